// nodra-cli recording into the site archive against nodra-panel-sim on a
// pseudo-terminal, the same tests on an SQLite file and on a throw-away
// PostgreSQL server: reads of an unchanged panel kept once, a write's both
// sides and its changes in words, a restore from a snapshot, the site
// commands' output for scripts, and an archive that cannot be reached
// changing nothing of the panel's work.

#include "file_bytes.h"
#include "pg_cluster.h"
#include "sim_process.h"
#include "test_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra;
using namespace nodra::test;

namespace {

// A panel whose journal holds three events: "Включение прибора" and two more.
const QByteArray kJournalPanel = "ram 0300 010203\nram 0033 03\n";

// Parses the command's standard output as UTF-8 JSON. On a parse error it only warns, showing the
// reason and the raw output, and still returns the document. That document is null, so the
// caller's array() or object() comes back empty and the next QCOMPARE fails on a size or value,
// with the warning explaining why.
QJsonDocument Json(const CliResult& result)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON (%s): %s", qPrintable(error.errorString()), qPrintable(result.out));
    return document;
}

// Returns the object's keys in sorted order. A value that is not an object gives an empty list,
// because toObject() then yields an empty object.
QStringList Keys(const QJsonValue& value)
{
    QStringList keys = value.toObject().keys();
    keys.sort();
    return keys;
}

// Extra keys are allowed; only the wanted ones must be present. The first missing key is warned
// about together with the keys that are present, and false is returned so the caller's QVERIFY
// fails. An empty wanted list is always true.
bool HasKeys(const QJsonValue& value, const QStringList& wanted)
{
    const QStringList keys = Keys(value);
    for (const QString& key : wanted)
        if (!keys.contains(key)) {
            qWarning("no \"%s\" in %s", qPrintable(key), qPrintable(keys.join(u',')));
            return false;
        }
    return true;
}

// Both checks are needed. A text such as one ending in "+03:00" parses as ISO date-time but fails
// the 'Z' check. A non-string value becomes an empty text and fails both.
bool IsUtcTime(const QJsonValue& value)
{
    const QString text = value.toString();
    return text.endsWith(u'Z') && QDateTime::fromString(text, Qt::ISODate).isValid();
}

}  // namespace

// Rows made by addBackends run each of those tests once on SQLite and once on PostgreSQL. init()
// gives every row a fresh folder, while cluster_ lives for the whole class.
class ArchiveCliTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    // Each _data function that calls addBackends doubles its test into one SQLite row and one
    // PostgreSQL row. The remaining tests have their own rows or none.
    void twoReadsOfAnUnchangedPanelKeepOneSnapshot_data() { addBackends(); }
    void twoReadsOfAnUnchangedPanelKeepOneSnapshot();
    void changedWriteKeepsBothSidesAndNamesTheChanges_data() { addBackends(); }
    void changedWriteKeepsBothSidesAndNamesTheChanges();
    void restoredSnapshotIsWhatThePanelHolds_data() { addBackends(); }
    void restoredSnapshotIsWhatThePanelHolds();
    void scriptsReadTheSiteCommands_data() { addBackends(); }
    void scriptsReadTheSiteCommands();
    void unknownSiteOrSnapshotIsAnError();
    void misuseNeverTouchesTheArchive_data();
    void misuseNeverTouchesTheArchive();
    void lookingIntoNoArchiveMakesNone_data();
    void lookingIntoNoArchiveMakesNone();
    void unreachableArchiveChangesNothingOfTheOperation_data();
    void unreachableArchiveChangesNothingOfTheOperation();

private:
    void addBackends();
    // Builds a path inside the row's temporary folder. It is valid only after init() has made
    // dir_.
    QString path(const QString& name) const { return dir_->filePath(name); }
    // The row's archive, new for each test, and the site NAME on it.
    QStringList archive();
    // Without a name it records under "Школа 5", the site every test then asks history and
    // site-show about.
    QStringList site(const QString& name = u"Школа 5"_qs) { return archive() + QStringList{u"--site"_qs, name}; }
    CliResult run(const QStringList& arguments);

    // A single server is shared by all rows; each PostgreSQL row gets its own database from
    // createDatabase().
    PgCluster cluster_;
    // Holds whether start() succeeded. USE_BACKEND reads it to skip or fail a PostgreSQL row.
    bool postgres_ = false;
    std::unique_ptr<QTemporaryDir> dir_;
    QString database_;  // the row's PostgreSQL URL, once made
};

void ArchiveCliTest::initTestCase()
{
    // Neither a skip nor a failure here: either would stop the classes the shared main runs after this one.
    postgres_ = cluster_.start();
    // The reason is only logged here. The PostgreSQL rows decide later whether to skip (not
    // installed) or fail (installed but not started).
    if (!postgres_)
        qInfo("PostgreSQL rows skip or fail: %s", qPrintable(cluster_.why()));
}

void ArchiveCliTest::cleanupTestCase()
{
    // Runs once, after every row of every test has finished with the shared server.
    cluster_.stop();
}

void ArchiveCliTest::init()
{
    // Replacing the pointer deletes the previous row's folder. The data folder, its SQLite file
    // and its backups therefore start absent in each row.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Without this, the URL from a PostgreSQL row would carry into the next test's SQLite row, and
    // that row would record into PostgreSQL as well.
    database_.clear();
}

void ArchiveCliTest::addBackends()
{
    // The column name must match the QFETCH(QString, backend) inside USE_BACKEND.
    QTest::addColumn<QString>("backend");
    QTest::newRow("SQLite") << u"sqlite"_qs;
    QTest::newRow("PostgreSQL") << u"postgresql"_qs;
}

// The SQLite file of the data folder, or a new database on the test's server.
#define USE_BACKEND()                                                                                                  \
    do {                                                                                                               \
        QFETCH(QString, backend);                                                                                      \
        if (backend == u"postgresql"_qs) {                                                                             \
            if (!postgres_ && cluster_.notInstalled())                                                                 \
                QSKIP(qPrintable(u"PostgreSQL cannot run here: "_qs + cluster_.why()));                                \
            QVERIFY2(postgres_, qPrintable(cluster_.why()));                                                           \
            database_ = cluster_.createDatabase();                                                                     \
            QVERIFY2(!database_.isEmpty(), qPrintable(cluster_.why()));                                                \
        }                                                                                                              \
    } while (false)

// --data-dir is always passed; --database is added only once USE_BACKEND has set a URL. A SQLite
// row gives {"--data-dir", <tmp>/data}, and a PostgreSQL row appends "--database", <URL>. Tests
// without the macro always get the SQLite form.
QStringList ArchiveCliTest::archive()
{
    QStringList options{u"--data-dir"_qs, path("data")};
    if (!database_.isEmpty())
        options << u"--database"_qs << database_;
    return options;
}

CliResult ArchiveCliTest::run(const QStringList& arguments)
{
    // Every command goes through RunCli, so the CliResult fields exitCode, out and err are checked
    // the same way throughout.
    return RunCli(arguments);
}

void ArchiveCliTest::twoReadsOfAnUnchangedPanelKeepOneSnapshot()
{
    USE_BACKEND();
    // Each test starts its own simulator. Its terminal name is both the --port value and, after
    // the reads, the port the site card must show.
    SimProcess sim;
    QVERIFY2(!sim.terminal().isEmpty(), qPrintable(sim.errors()));
    // The same arguments serve both reads. Only site() adds the archive, so both reads are
    // recorded under one site.
    const QStringList read{u"read"_qs, u"--out"_qs, path("site.cn2"), u"--port"_qs, sim.terminal()};
    const CliResult first = run(read + site());
    QCOMPARE(first.exitCode, 0);
    // The first recorded read creates the site and says so on standard error.
    QVERIFY2(first.err.contains(u"Новый объект в архиве объектов: Школа 5"_qs), qPrintable(first.err));
    const CliResult second = run(read + site());
    QCOMPARE(second.exitCode, 0);
    // The second read must neither create the site again nor report a failure to record.
    QVERIFY2(!second.err.contains(u"Новый объект"_qs) && !second.err.contains(u"Не записано"_qs),
             qPrintable(second.err));

    // Both reads appear as separate history entries, even though only one snapshot is kept.
    const QJsonArray history = Json(run(QStringList{u"history"_qs, u"Школа 5"_qs, u"--json"_qs} + archive())).array();
    QCOMPARE(history.size(), 2);
    for (const QJsonValue& operation : history) {
        QCOMPARE(operation[u"operation"_qs].toString(), u"read"_qs);
        QCOMPARE(operation[u"result"_qs].toString(), u"succeeded"_qs);
    }
    // Equal snapshot ids show that the second read, of unchanged content, points back to the first
    // read's snapshot instead of storing another.
    QCOMPARE(history[0][u"snapshot"_qs], history[1][u"snapshot"_qs]);
    const QJsonObject shown = Json(run(QStringList{u"site-show"_qs, u"Школа 5"_qs, u"--json"_qs} + archive())).object();
    QCOMPARE(shown[u"snapshots"_qs].toArray().size(), 1);
    QCOMPARE(shown[u"snapshots"_qs][0][u"source"_qs].toString(), u"read"_qs);
    // The card follows the panel.
    QCOMPARE(shown[u"panelAddress"_qs].toString(), u"00"_qs);
    // The speed and port recorded on the card come from how the simulator was reached, not from
    // the command line, which gives no baud.
    QCOMPARE(shown[u"speed"_qs].toInt(), 115200);
    QCOMPARE(shown[u"port"_qs].toString(), sim.terminal());
}

// The panel holds user 1's code; the factory file written over it: the
// panel before and after kept, the code named among the changes.
void ArchiveCliTest::changedWriteKeepsBothSidesAndNamesTheChanges()
{
    USE_BACKEND();
    {
        // This simulator lives only inside the block. It produces site.cn2 from its default state
        // and is gone before the coded panel starts. The read has no --site, so it is not
        // recorded, which is why history later holds a single entry.
        SimProcess factory;
        QCOMPARE(run({u"read"_qs, u"--out"_qs, path("site.cn2"), u"--port"_qs, factory.terminal()}).exitCode, 0);
    }
    // The simulator loads this state file through --state. The write of site.cn2 over it must then
    // report a change mentioning "Пользователь 1".
    QVERIFY(WriteFileBytes(path("coded.state"), "eeprom 03A0 04\neeprom 03A1 05020709\n"));
    SimProcess sim({u"--state"_qs, path("coded.state")});
    const CliResult write =
        run(QStringList{u"write"_qs, path("site.cn2"), u"--accept-warnings"_qs, u"--port"_qs, sim.terminal()} + site());
    QCOMPARE(write.exitCode, 0);

    const QJsonArray history = Json(run(QStringList{u"history"_qs, u"Школа 5"_qs, u"--json"_qs} + archive())).array();
    // Only the write is in history, because the earlier read was not given a site.
    QCOMPARE(history.size(), 1);
    const QJsonValue written = history[0];
    QCOMPARE(written[u"operation"_qs].toString(), u"write"_qs);
    QCOMPARE(written[u"result"_qs].toString(), u"succeeded"_qs);
    // "before" and "snapshot" are numeric snapshot ids. They differ because the panel's content
    // changed with the write.
    QVERIFY(written[u"before"_qs].isDouble() && written[u"snapshot"_qs].isDouble());
    QVERIFY(written[u"before"_qs] != written[u"snapshot"_qs]);
    // The changes come back as a JSON array of strings. They are joined only for the search and
    // for the failure message.
    const QStringList changes = written[u"changes"_qs].toVariant().toStringList();
    QVERIFY2(!changes.isEmpty() && changes.join(u'\n').contains(u"Пользователь 1"_qs), qPrintable(changes.join(u'\n')));

    QStringList sources;
    for (const QJsonValue& snapshot :
         Json(run(QStringList{u"site-show"_qs, u"Школа 5"_qs, u"--json"_qs} + archive()))[u"snapshots"_qs].toArray())
        sources << snapshot[u"source"_qs].toString();
    // Sorting makes the check independent of the order in which site-show lists the snapshots.
    sources.sort();
    QCOMPARE(sources, (QStringList{u"before-write"_qs, u"written"_qs}));
    // The before-write snapshot is the backup the safe write kept.
    QCOMPARE(run(QStringList{u"snapshot-export"_qs, u"Школа 5"_qs, QString::number(written[u"before"_qs].toInteger()),
                             u"--out"_qs, path("before.cn2")}
                 + archive())
                 .exitCode,
             0);
    // The write left exactly one .cn2 file in the data folder's backups. The exported before-write
    // snapshot must match it byte for byte.
    const QStringList backups = QDir(path("data/backups")).entryList({u"*.cn2"_qs}, QDir::Files);
    QCOMPARE(backups.size(), 1);
    QCOMPARE(ReadFileBytes(path("before.cn2")), ReadFileBytes(path("data/backups/") + backups[0]));
}

// A panel read, changed, restored from the first read's snapshot and read
// again: the second read is the same snapshot, and its export the same
// bytes as the first's; the files read are equal too.
void ArchiveCliTest::restoredSnapshotIsWhatThePanelHolds()
{
    USE_BACKEND();
    SimProcess sim;
    const QStringList port{u"--port"_qs, sim.terminal()};
    // This recorded read gives the site its first snapshot. The two eeprom-writes that follow pass
    // no --site, so they change the panel without any history entry.
    QCOMPARE(run(QStringList{u"read"_qs, u"--out"_qs, path("first.cn2")} + port + site()).exitCode, 0);
    // Another pause between the telephone numbers and another object text.
    QCOMPARE(run(QStringList{u"eeprom-write"_qs, u"0105"_qs, u"07"_qs} + port).exitCode, 0);
    // This second direct write makes the panel's content differ from the first read. The restore
    // then has something to put back.
    QCOMPARE(run(QStringList{u"eeprom-write"_qs, u"0110"_qs, u"D1EAEBE0E4"_qs} + port).exitCode, 0);
    const QJsonArray before = Json(run(QStringList{u"history"_qs, u"Школа 5"_qs, u"--json"_qs} + archive())).array();
    QCOMPARE(before.size(), 1);
    // The id is turned into decimal text because the CLI takes it as an argument.
    const QString firstSnapshot = QString::number(before[0][u"snapshot"_qs].toInteger());

    // A restore by site and snapshot, rather than from a file or with --last.
    const CliResult restore = run(QStringList{u"restore"_qs, u"--snapshot"_qs, firstSnapshot} + port + site());
    // On failure the CLI's standard error is shown, since it is what explains the exit code.
    QVERIFY2(restore.exitCode == 0, qPrintable(restore.err));
    QCOMPARE(run(QStringList{u"read"_qs, u"--out"_qs, path("second.cn2")} + port + site()).exitCode, 0);

    const QJsonArray history = Json(run(QStringList{u"history"_qs, u"Школа 5"_qs, u"--json"_qs} + archive())).array();
    // Three entries in order: read, restore, read. The eeprom-writes are absent because they were
    // given no site.
    QCOMPARE(history.size(), 3);
    QCOMPARE(history[1][u"operation"_qs].toString(), u"restore"_qs);
    QCOMPARE(history[1][u"result"_qs].toString(), u"succeeded"_qs);
    QVERIFY2(!history[1][u"changes"_qs].toArray().isEmpty(), "the restore names what it put back");
    QCOMPARE(history[2][u"operation"_qs].toString(), u"read"_qs);
    const QString lastSnapshot = QString::number(history[2][u"snapshot"_qs].toInteger());
    // The read after the restore finds content equal to the first read, so it maps to the same
    // snapshot id.
    QCOMPARE(lastSnapshot, firstSnapshot);
    // Both ids are exported to separate files through the same command, so the bytes can be
    // compared below.
    for (const auto& [id, file] : {std::pair{firstSnapshot, u"a.cn2"_qs}, std::pair{lastSnapshot, u"b.cn2"_qs}})
        QCOMPARE(run(QStringList{u"snapshot-export"_qs, u"Школа 5"_qs, id, u"--out"_qs, path(file)} + archive())
                     .exitCode,
                 0);
    // Without this check, two empty exports would still compare equal below.
    QVERIFY(!ReadFileBytes(path("a.cn2")).isEmpty());
    QCOMPARE(ReadFileBytes(path("b.cn2")), ReadFileBytes(path("a.cn2")));
    // Besides the archive, the files written by the two reads themselves must be identical.
    QCOMPARE(ReadFileBytes(path("second.cn2")), ReadFileBytes(path("first.cn2")));
}

// The shapes a script relies on: history, site-show, journal-archive with
// a gap row after a clear, and the tab-separated site list.
void ArchiveCliTest::scriptsReadTheSiteCommands()
{
    USE_BACKEND();
    // The simulator starts from kJournalPanel, so the first journal read finds the state's events
    // numbered 1 to 3.
    QVERIFY(WriteFileBytes(path("journal.state"), kJournalPanel));
    SimProcess sim({u"--state"_qs, path("journal.state")});
    const QStringList port{u"--port"_qs, sim.terminal()};
    // Recorded journal reads store their events in the archive. The clear between them is also
    // recorded, as its own operation.
    QCOMPARE(run(QStringList{u"journal"_qs} + port + site()).exitCode, 0);
    QCOMPARE(run(QStringList{u"clear-journal"_qs} + port + site()).exitCode, 0);
    // These two ram-writes have no --site and are not recorded. They change the RAM the state file
    // set, so the final journal read finds a new event, checked below as number 5.
    QCOMPARE(run(QStringList{u"ram-write"_qs, u"0300"_qs, u"05"_qs} + port).exitCode, 0);
    QCOMPARE(run(QStringList{u"ram-write"_qs, u"0033"_qs, u"01"_qs} + port).exitCode, 0);
    QCOMPARE(run(QStringList{u"journal"_qs} + port + site()).exitCode, 0);

    const QJsonArray history = Json(run(QStringList{u"history"_qs, u"Школа 5"_qs, u"--json"_qs} + archive())).array();
    QStringList operations;
    for (const QJsonValue& operation : history) {
        QVERIFY(HasKeys(operation, {u"time"_qs, u"operation"_qs, u"result"_qs, u"user"_qs}));
        QVERIFY(IsUtcTime(operation[u"time"_qs]));
        QVERIFY(!operation[u"user"_qs].toString().isEmpty());
        operations << operation[u"operation"_qs].toString();
    }
    // The order follows the commands. clear-journal is recorded under the operation name
    // "journal-clear".
    QCOMPARE(operations, (QStringList{u"journal"_qs, u"journal-clear"_qs, u"journal"_qs}));

    const QJsonObject shown = Json(run(QStringList{u"site-show"_qs, u"Школа 5"_qs, u"--json"_qs} + archive())).object();
    QCOMPARE(shown[u"name"_qs].toString(), u"Школа 5"_qs);
    QVERIFY(shown[u"snapshots"_qs].isArray());

    const QJsonArray events =
        Json(run(QStringList{u"journal-archive"_qs, u"Школа 5"_qs, u"--json"_qs} + archive())).array();
    QList<int> numbers;
    QList<bool> gaps;
    for (const QJsonValue& event : events) {
        // Every row, including the gap row, must carry the same five keys.
        QVERIFY(HasKeys(event, {u"event"_qs, u"name"_qs, u"after"_qs, u"before"_qs, u"gap"_qs}));
        QVERIFY(IsUtcTime(event[u"before"_qs]));
        numbers << event[u"event"_qs].toInt();
        gaps << event[u"gap"_qs].toBool();
    }
    // The state's three events and those the panel logs as it starts, then
    // the clear's gap and the one event after it.
    QVERIFY2(numbers.size() > 5, qPrintable(QString::number(numbers.size())));
    // The first three archived events are the state's events, in order.
    QCOMPARE(numbers.mid(0, 3), (QList<int>{1, 2, 3}));
    // The last two rows are the gap, with event 0, and the single event after the clear, number 5.
    QCOMPARE(numbers.mid(numbers.size() - 2), (QList<int>{0, 5}));
    // There is exactly one gap, and it sits just before the last event, where the clear happened.
    QCOMPARE(gaps.count(true), 1);
    QVERIFY(gaps[gaps.size() - 2]);
    // The events of the first read are of unknown age; the one after the clear is bracketed.
    QVERIFY(events[0][u"after"_qs].isNull());
    QVERIFY(IsUtcTime(events[events.size() - 1][u"after"_qs]));

    // The same rows as a CSV file, and filtered by the panel's groups: the
    // events of the kind "power", and the gap that stays visible among them.
    QCOMPARE(run(QStringList{u"journal-archive"_qs, u"Школа 5"_qs, u"--csv"_qs, path("journal.csv")} + archive())
                 .exitCode,
             0);
    // The file must start with three leading bytes, then a header whose columns are separated by
    // semicolons and ended by CRLF.
    const QByteArray csv = ReadFileBytes(path("journal.csv"));
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"
                           "event;name;after;before;gap\r\n"));
    // There is one CRLF per event plus one for the header; 7 events, for example, give 8. This
    // holds only while no field itself contains CRLF.
    QCOMPARE(csv.count("\r\n"), events.size() + 1);
    // Filtering by --kind must drop some events but keep at least one.
    const QJsonArray power =
        Json(
            run(QStringList{u"journal-archive"_qs, u"Школа 5"_qs, u"--kind"_qs, u"power"_qs, u"--json"_qs} + archive()))
            .array();
    QVERIFY(!power.isEmpty() && power.size() < events.size());
    // Real events must be of kind "power". A gap row's kind must read as an empty string, which is
    // also what a missing or null "kind" gives.
    for (const QJsonValue& event : power)
        QCOMPARE(event[u"kind"_qs].toString(), event[u"gap"_qs].toBool() ? QString() : u"power"_qs);

    const CliResult list = run(QStringList{u"sites"_qs} + archive());
    QCOMPARE(list.exitCode, 0);
    // The archive holds one site, so the list is one line of 8 tab-separated fields. trimmed()
    // removes the final newline before the split.
    const QStringList fields = list.out.trimmed().split(u'\t');
    QCOMPARE(fields.size(), 8);
    QCOMPARE(fields[0], u"Школа 5"_qs);
}

void ArchiveCliTest::unknownSiteOrSnapshotIsAnError()
{
    // This test has no rows and no USE_BACKEND, so it runs once, against the data folder's SQLite
    // file.
    SimProcess sim;
    // The recorded read makes the archive exist. The errors below then come from the unknown site
    // or snapshot, not from a missing archive.
    QCOMPARE(
        run(QStringList{u"read"_qs, u"--out"_qs, path("site.cn2"), u"--port"_qs, sim.terminal()} + site()).exitCode, 0);
    struct Case {
        QStringList arguments;
        QString said;
    };
    // Each case pairs a command with a fragment of its expected standard error. The snapshot case
    // uses the real site with an id that was never made.
    const Case cases[] = {
        {{u"history"_qs, u"Нет такого"_qs}, u"объекта «Нет такого» нет в архиве объектов"_qs},
        {{u"site-show"_qs, u"Нет такого"_qs, u"--json"_qs}, u"объекта «Нет такого» нет"_qs},
        {{u"journal-archive"_qs, u"Нет такого"_qs}, u"объекта «Нет такого» нет"_qs},
        {{u"snapshot-export"_qs, u"Школа 5"_qs, u"999"_qs, u"--out"_qs, path("x.cn2")}, u"нет снимка 999"_qs},
        {{u"restore"_qs, u"--site"_qs, u"Нет такого"_qs, u"--snapshot"_qs, u"1"_qs, u"--port"_qs, sim.terminal()},
         u"объекта «Нет такого» нет"_qs},
    };
    // Each command must fail with exit code 2, name the problem on standard error, and print
    // nothing on standard output.
    for (const Case& c : cases) {
        const CliResult result = run(c.arguments + archive());
        QVERIFY2(result.exitCode == 2 && result.err.contains(c.said),
                 qPrintable(c.arguments.join(u' ') + u": "_qs + QString::number(result.exitCode) + u' ' + result.err));
        QVERIFY(result.out.isEmpty());
    }
    // Nothing was made of the names asked about.
    QCOMPARE(run(QStringList{u"sites"_qs} + archive()).out.count(u'\n'), 1);
}

void ArchiveCliTest::misuseNeverTouchesTheArchive_data()
{
    // Every row is a misused command line plus the fragment its error must contain.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    const QString restoreUsage = u"restore BACKUP.cn2 | --last | --site NAME --snapshot ID"_qs;
    // One message covers --snapshot without --site and --snapshot together with --no-archive.
    const QString needsSite = u"restore --snapshot ID: нужен --site NAME"_qs;
    const QString site = u"Школа 5"_qs;
    QTest::newRow("restore --site without --snapshot")
        << QStringList{u"restore"_qs, u"--site"_qs, site} << restoreUsage;
    QTest::newRow("restore --snapshot with --last")
        << QStringList{u"restore"_qs, u"--site"_qs, site, u"--snapshot"_qs, u"1"_qs, u"--last"_qs} << restoreUsage;
    QTest::newRow("restore --snapshot with a backup file")
        << QStringList{u"restore"_qs, u"backup.cn2"_qs, u"--site"_qs, site, u"--snapshot"_qs, u"1"_qs} << restoreUsage;
    QTest::newRow("restore --snapshot without --site")
        << QStringList{u"restore"_qs, u"--snapshot"_qs, u"1"_qs} << needsSite;
    QTest::newRow("restore --snapshot with --no-archive")
        << QStringList{u"restore"_qs, u"--site"_qs, site, u"--snapshot"_qs, u"1"_qs, u"--no-archive"_qs} << needsSite;
    QTest::newRow("restore --snapshot not a number")
        << QStringList{u"restore"_qs, u"--site"_qs, site, u"--snapshot"_qs, u"третий"_qs} << u"нужен номер снимка"_qs;
    QTest::newRow("read --site without --out")
        << QStringList{u"read"_qs, u"--site"_qs, site} << u"нужен параметр --out"_qs;
    QTest::newRow("site-show of a blank name") << QStringList{u"site-show"_qs, u" "_qs} << u"нужно название объекта"_qs;
    QTest::newRow("history --csv with --json")
        << QStringList{u"history"_qs, site, u"--json"_qs, u"--csv"_qs, u"history.csv"_qs} << u"--csv и --json"_qs;
    // Here the usage is correct but the CSV path lies in a folder that does not exist. This must
    // still fail before the archive is opened.
    QTest::newRow("journal-archive --csv that cannot be made")
        << QStringList{u"journal-archive"_qs, site, u"--csv"_qs, u"/nonexistent/journal.csv"_qs}
        << u"Не удалось создать файл"_qs;
    QTest::newRow("snapshot-export without --out")
        << QStringList{u"snapshot-export"_qs, site, u"1"_qs} << u"нужен параметр --out"_qs;
}

// A command given wrongly says so (exit 2) before the archive is opened:
// no file is made for it and no site.
void ArchiveCliTest::misuseNeverTouchesTheArchive()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    // A port that does not exist and the archive options are added. A command that got past its
    // argument checks would therefore fail in some other way than the expected exit 2.
    const CliResult result = run(arguments + QStringList{u"--port"_qs, path("no-such-port")} + archive());
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(said), qPrintable(result.err));
    // The error must not mention the archive, which shows the command stopped before reaching it.
    QVERIFY2(!result.err.contains(u"архив объектов"_qs), qPrintable(result.err));
    // No backend rows run here and init() cleared database_, so archive() names only the data
    // folder. Its SQLite file must not have been created.
    QVERIFY(!QFileInfo::exists(path("data/sites.sqlite")));
}

void ArchiveCliTest::lookingIntoNoArchiveMakesNone_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // An existing comment; left as is.
    QTest::addColumn<QString>("says");  // on standard output on success, else on standard error
    const QString noSite = u"объекта «Школа 5» нет в архиве объектов"_qs;
    // With no archive, the plain site list prints nothing.
    QTest::newRow("sites") << QStringList{u"sites"_qs} << 0 << QString();
    // The JSON site list prints exactly an empty array, with these line breaks.
    QTest::newRow("sites --json") << QStringList{u"sites"_qs, u"--json"_qs} << 0 << u"[\n]\n"_qs;
    QTest::newRow("site-show") << QStringList{u"site-show"_qs, u"Школа 5"_qs} << 2 << noSite;
    QTest::newRow("history") << QStringList{u"history"_qs, u"Школа 5"_qs} << 2 << noSite;
    QTest::newRow("journal-archive") << QStringList{u"journal-archive"_qs, u"Школа 5"_qs} << 2 << noSite;
    QTest::newRow("snapshot-export")
        << QStringList{u"snapshot-export"_qs, u"Школа 5"_qs, u"1"_qs, u"--out"_qs, u"s.cn2"_qs} << 2 << noSite;
}

// Nothing was ever recorded in the data folder: the commands that only look
// into the archive say what they find there, and make no archive file.
void ArchiveCliTest::lookingIntoNoArchiveMakesNone()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    // The relative s.cn2 becomes a path in the temporary folder. Any export would then land where
    // the check below looks, not in the working directory.
    if (const qsizetype out = arguments.indexOf(u"s.cn2"_qs); out >= 0)
        arguments[out] = path("s.cn2");
    // Only --data-dir is given, never --database, so the only archive that could appear is the
    // SQLite file.
    const CliResult result = run(arguments + QStringList{u"--data-dir"_qs, path("data")});
    QCOMPARE(result.exitCode, exitCode);
    if (exitCode == 0)
        QCOMPARE(result.out, says);
    else
        QVERIFY2(result.err.contains(says), qPrintable(result.err));
    // Neither a successful listing nor a failed lookup may create the archive file or the export.
    QVERIFY(!QFileInfo::exists(path("data/sites.sqlite")));
    QVERIFY(!QFileInfo::exists(path("s.cn2")));
}

void ArchiveCliTest::unreachableArchiveChangesNothingOfTheOperation_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("exitCode");
    // A command ending in "--out" gets its file name appended by withFile.
    QTest::newRow("read") << QStringList{u"read"_qs, u"--out"_qs} << 0;
    QTest::newRow("journal") << QStringList{u"journal"_qs} << 0;
    // The panel at 115200, the line at 57600: no answer.
    QTest::newRow("read that fails") << QStringList{u"read"_qs, u"--baud"_qs, u"57600"_qs, u"--out"_qs} << 1;
}

// A server at a closed port: the same exit status and messages as without
// an archive, then the line that says it was not recorded.
void ArchiveCliTest::unreachableArchiveChangesNothingOfTheOperation()
{
    QFETCH(QStringList, command);
    QFETCH(int, exitCode);
    QVERIFY(WriteFileBytes(path("journal.state"), kJournalPanel));
    SimProcess sim({u"--state"_qs, path("journal.state")});
    // Builds the command line for one run. It appends a file name only after a trailing "--out",
    // then the simulator's port and the data folder. The two runs thus differ only in the output
    // file and the archive options.
    const auto withFile = [&](const QString& file) {
        QStringList arguments = command;
        if (arguments.last() == u"--out"_qs)
            arguments << path(file);
        return arguments + QStringList{u"--port"_qs, sim.terminal(), u"--data-dir"_qs, path("data")};
    };
    // The plain run has no --site, so nothing is recorded and its output is the reference.
    const CliResult plain = run(withFile(u"plain.cn2"_qs));
    const CliResult unrecorded =
        run(withFile(u"unrecorded.cn2"_qs)
            + QStringList{u"--site"_qs, u"Школа 5"_qs, u"--database"_qs, u"postgresql://nodra@127.0.0.1:1/sites"_qs});
    QCOMPARE(plain.exitCode, exitCode);
    QCOMPARE(unrecorded.exitCode, exitCode);
    // Standard output must be identical, whether the operation succeeds or fails.
    QCOMPARE(unrecorded.out, plain.out);
    QVERIFY2(unrecorded.err.startsWith(plain.err), qPrintable(unrecorded.err));
    // After the plain run's standard error, the unrecorded run may add only one line, the one
    // saying the operation was not recorded.
    const QString added = unrecorded.err.mid(plain.err.size());
    QVERIFY2(added.startsWith(u"Не записано в архив объектов: "_qs) && added.count(u'\n') == 1, qPrintable(added));
    // For the successful read, the file written beside the unreachable archive must match the
    // plain one.
    if (exitCode == 0 && command.last() == u"--out"_qs)
        QCOMPARE(ReadFileBytes(path("unrecorded.cn2")), ReadFileBytes(path("plain.cn2")));
}

NODRA_TEST(ArchiveCliTest)
#include "archive_cli_test.moc"
