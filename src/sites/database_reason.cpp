/*
 * Reduces a database error to one trimmed line: the first non-blank line of the database's text,
 * or of the driver's text when the database's has none.
 */
#include "sites/database_reason.h"

#include <QSqlError>
#include <QStringList>

namespace nodra::sites {

QString FirstLine(const QString& text)
{
    for (const QString& line : text.split(u'\n'))
        if (const QString simplified = line.simplified(); !simplified.isEmpty())
            return simplified;
    return {};
}

QString DatabaseReason(const QSqlError& error)
{
    const QString reason = FirstLine(error.databaseText());
    return reason.isEmpty() ? FirstLine(error.driverText()) : reason;
}

}  // namespace nodra::sites
