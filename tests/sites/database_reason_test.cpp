// What a database said, in one line: the reason the installer acts on,
// without the hints, the statement's place and the driver's own words.

#include "sites/database_reason.h"
#include "test_registry.h"

#include <QSqlError>
#include <QTest>

using namespace nodra::sites;

// Checks FirstLine, which cuts a database's multi-line text down to its first line, and
// DatabaseReason, which picks between a QSqlError's database text and driver text.
class DatabaseReasonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstLine_data();
    void firstLine();
    void driverWordsOnlyWhenTheDatabaseSaidNothing();
};

void DatabaseReasonTest::firstLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    // The second value in each row is what FirstLine must return; here the tab-indented hint after
    // the first newline is dropped.
    QTest::newRow("the client library's refusal, its hint left out")
        << u"connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n\tIs the server running on "
           "that host and accepting TCP/IP connections?\n"_qs
        << u"connection to server at \"127.0.0.1\", port 1 failed: Connection refused"_qs;
    // The two spaces after "ERROR:" become one, so spaces inside the line are collapsed, not only
    // trimmed at the ends.
    QTest::newRow("the server's error, the statement's place left out")
        << u"ERROR:  relation \"sites\" does not exist\nLINE 1: SELECT id FROM sites\n                       ^\n(42P01)"_qs
        << u"ERROR: relation \"sites\" does not exist"_qs;
    // Lines holding only spaces or tabs are skipped before the first line is taken.
    QTest::newRow("blank lines before the reason")
        << u"\n  \n\tFATAL:  password authentication failed for user \"nodra\"\n"_qs
        << u"FATAL: password authentication failed for user \"nodra\""_qs;
    QTest::newRow("a server gone away, its explanation left out")
        << u"server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally\n"
           "\tbefore or while processing the request.\n"_qs
        << u"server closed the connection unexpectedly"_qs;
    // The "\r" before "\n" must not stay at the end of the line.
    QTest::newRow("line ends of another system") << u"disk I/O error\r\nmore\r\n"_qs << u"disk I/O error"_qs;
    QTest::newRow("one line, as it is") << u"database is locked"_qs << u"database is locked"_qs;
    // Text that is only whitespace gives an empty string.
    QTest::newRow("nothing said") << u" \n\t\n"_qs << QString();
}

void DatabaseReasonTest::firstLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(FirstLine(text), line);
}

// Qt puts the client library's text in the database text, its own generic
// words ("QPSQL: Unable to connect") in the driver text.
void DatabaseReasonTest::driverWordsOnlyWhenTheDatabaseSaidNothing()
{
    // QSqlError takes the driver text first and the database text second. Here the database text
    // is present, so it is the reason, cut to its first line without the trailing newline.
    QCOMPARE(DatabaseReason(QSqlError(u"QPSQL: Unable to connect"_qs,
                                      u"could not translate host name \"archive\" to address: Name or service not "
                                      "known\n"_qs,
                                      QSqlError::ConnectionError)),
             u"could not translate host name \"archive\" to address: Name or service not known"_qs);
    // With the database text empty, the driver's words become the reason.
    QCOMPARE(DatabaseReason(QSqlError(u"Unable to fetch row"_qs, QString(), QSqlError::StatementError)),
             u"Unable to fetch row"_qs);
}

NODRA_TEST(DatabaseReasonTest)
#include "database_reason_test.moc"
