// A snapshot of the site archive saved as the installer's files: the
// settings file as kept, the codes from the settings when they were not
// read apart, no communicator file where none was read; the journal
// archive as CSV a Russian spreadsheet opens.

#include "config/defaults.h"
#include "config/settings_file.h"
#include "file_bytes.h"
#include "recording_view.h"
#include "session/site_snapshots.h"
#include "test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra;

// Lets SnapshotData travel in a QTest data column.
Q_DECLARE_METATYPE(nodra::sites::SnapshotData)

class SiteSnapshotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savedAs_data();
    void savedAs();
    void journalCsvHasTheMarkSpreadsheetsNeed();
};

void SiteSnapshotsTest::savedAs_data()
{
    const config::ConfigImage image = config::Startup().image;
    const QByteArray settings = config::SettingsFileBytes(image);
    // The codes taken from the settings are the image's codes block, upper-cased, with a CRLF line
    // end.
    const QByteArray codesFromSettings = image.block(config::block::kCodes).toUpper().toLatin1() + "\r\n";
    // A codes file read apart: 320 characters and CRLF, unlike what the settings hold.
    const QByteArray codes = QByteArray(320, '1') + "\r\n";
    const QByteArray ini = QByteArrayLiteral("[Edit1]\r\nText=internet\r\n");

    QTest::addColumn<sites::SnapshotData>("data");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");      // the file's name; empty: none
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Each row gives the snapshot, the name chosen, the name actually written, its expected bytes
    // and the single message said.
    QTest::newRow("settings file") << sites::SnapshotData{settings, codes, ini} << u"a.cn2"_qs << u"a.cn2"_qs
                                   << settings << session::kSnapshotSaved;
    // A name without an extension gets ".cn2" and holds the settings file.
    QTest::newRow("a bare name is a settings file")
        << sites::SnapshotData{settings, {}, {}} << u"a"_qs << u"a.cn2"_qs << settings << session::kSnapshotSaved;
    // The extension decides the file: ".CD2" in capitals is still a codes file, and the name stays
    // as typed.
    QTest::newRow("codes read apart") << sites::SnapshotData{settings, codes, {}} << u"c.CD2"_qs << u"c.CD2"_qs
                                      << codes << session::kSnapshotSaved;
    QTest::newRow("codes from the settings") << sites::SnapshotData{settings, {}, {}} << u"c.cd2"_qs << u"c.cd2"_qs
                                             << codesFromSettings << session::kSnapshotSaved;
    QTest::newRow("communicator INI") << sites::SnapshotData{settings, {}, ini} << u"g.ini"_qs << u"g.ini"_qs << ini
                                      << session::kSnapshotSaved;
    // With no communicator INI in the snapshot nothing is written, and the message says so
    // instead.
    QTest::newRow("no communicator read: nothing written")
        << sites::SnapshotData{settings, {}, {}} << u"g.ini"_qs << QString() << QByteArray()
        << session::kNoGprsInSnapshot;
}

void SiteSnapshotsTest::savedAs()
{
    QFETCH(sites::SnapshotData, data);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    test::RecordingView view;
    const bool saved = session::SaveSnapshotAs(data, dir.filePath(chosen), view).succeeded();
    QCOMPARE(saved, !written.isEmpty());
    // One message either way: the saved notice or the reason nothing was saved.
    QCOMPARE(view.messages.size(), 1);
    QCOMPARE(view.messages[0].message, message);
    if (saved)
        QCOMPARE(test::ReadFileBytes(dir.filePath(written)), bytes);
    else
        QVERIFY(!QFile::exists(dir.filePath(chosen)));
}

void SiteSnapshotsTest::journalCsvHasTheMarkSpreadsheetsNeed()
{
    QTemporaryDir dir;
    test::RecordingView view;
    const QList<sites::ArchivedEvent> events{{1, 4, QStringLiteral("Включение"), sites::GapReason::None, std::nullopt,
                                              QDateTime(QDate(2026, 3, 1), QTime(9, 0))}};
    // A bare name gets ".csv" added.
    QVERIFY(session::SaveSiteJournalCsv(dir.filePath(u"j"_qs), events, view).succeeded());
    const QByteArray bytes = test::ReadFileBytes(dir.filePath(u"j.csv"_qs));
    // The file opens with the UTF-8 byte order mark, then a header whose columns are split by
    // semicolons, with lines ending in LF alone.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF№;Событие;Код;После;До\n"));
    // The row gives the date as year-month-day with seconds, and the column after the code stays
    // empty for this event.
    QVERIFY(bytes.endsWith(QStringLiteral("1;Включение;4;;2026-03-01 09:00:00\n").toUtf8()));
    // A folder that cannot take it: said, nothing claimed.
    QVERIFY(!session::SaveSiteJournalCsv(dir.filePath(u"none/j.csv"_qs), events, view).succeeded());
    // A path inside a folder that does not exist fails, and the failure is said as an error.
    QCOMPARE(view.messages.last().kind, link::MessageKind::Error);
}

NODRA_TEST(SiteSnapshotsTest)
#include "site_snapshots_test.moc"
