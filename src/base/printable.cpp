/*
 * Replaces each control character with a visible C escape, keeping line feeds when asked to. The
 * controls are everything below 0x20 and DEL through 0x9F.
 */
#include "base/printable.h"

namespace nodra::base {

namespace {

constexpr char16_t kDelete = 0x7F;
constexpr char16_t kLastC1 = 0x9F;

bool IsControl(char16_t c)
{
    return c < 0x20 || (c >= kDelete && c <= kLastC1);
}

QString Escape(char16_t c)
{
    switch (c) {
    case u'\a': return QStringLiteral("\\a");
    case u'\b': return QStringLiteral("\\b");
    case u'\t': return QStringLiteral("\\t");
    case u'\n': return QStringLiteral("\\n");
    case u'\v': return QStringLiteral("\\v");
    case u'\f': return QStringLiteral("\\f");
    case u'\r': return QStringLiteral("\\r");
    // ESC (0x1B) becomes "\x1B" and 0x9B becomes "\x9B". Every control here is at most 0x9F, so
    // two padded digits always suffice.
    default: return QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, u'0');
    }
}

}  // namespace

QString EscapeControls(const QString& text, LineBreaks lineBreaks)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        if (IsControl(c) && !(c == u'\n' && lineBreaks == LineBreaks::Kept))
            shown += Escape(c);
        else
            shown += character;
    }
    return shown;
}

}  // namespace nodra::base
