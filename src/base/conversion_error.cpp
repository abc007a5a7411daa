/*
 * Builds the installer's message for a failed conversion, naming the block when one failed and
 * otherwise the field.
 */
#include "base/conversion_error.h"

#include "base/hex.h"

namespace nodra::base {

QString ConversionError::message() const
{
    if (!block.isEmpty())
        return QStringLiteral("Неверное значение \"%1\" в блоке %2 (%3)").arg(Quoted(text), block, setting);
    return QStringLiteral("Неверное значение \"%1\" в поле \"%2\"").arg(Quoted(text), setting);
}

}  // namespace nodra::base
