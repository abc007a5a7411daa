#pragma once
// What a database said, as one line the installer reads in the message
// window or on standard error: the client library's reason comes first,
// its hints, the statement's place and the driver's own words follow on
// lines of their own.

#include <QString>

class QSqlError;

namespace nodra::sites {

// The first line of `text` that is not blank, trimmed, each run of blanks
// in it (a tab, the server's two spaces after "FATAL:") made one.
QString FirstLine(const QString& text);

// A database's error in one line: the first line of the server's or the
// client library's text, or the driver's own words when it gave none.
QString DatabaseReason(const QSqlError& error);

}  // namespace nodra::sites
