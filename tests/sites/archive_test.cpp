/*
 * Runs the same archive checks against an SQLite file and a PostgreSQL database. Each slot with a
 * _data companion gets a "backend" row from addBackends, and FRESH_ARCHIVE turns that row into a
 * new, empty location and an opened SiteArchive. freshLocation numbers SQLite files inside one
 * temporary directory. PostgreSQL rows ask the cluster, started once in initTestCase, for a new
 * database, or get an empty string that makes the row skip or fail. Results come back as values
 * with ok(), value and error, and the tests compare error texts against the shared message
 * constants.
 */
#include "file_bytes.h"
#include "pg_cluster.h"
#include "sites/messages.h"
#include "sites/schema.h"
#include "sites/sql_archive.h"
#include "test_registry.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra;
using namespace nodra::sites;

namespace {

// Three fixed UTC instants in increasing order. They serve as read and snapshot times, so the
// journal's after/before bounds and the snapshot order can be compared exactly.
const QDateTime kMarch = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
const QDateTime kJune = QDateTime(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);
const QDateTime kSeptember = QDateTime(QDate(2026, 9, 1), QTime(9, 0), Qt::UTC);

// Sets only name, address, object number and device code, the fields the search test looks
// through. Every other card field keeps its default.
SiteCard Card(const QString& name, const QString& address = {}, const QString& object = {},
              const QString& device = {})
{
    SiteCard card;
    card.name = name;
    card.address = address;
    card.objectNumber = object;
    card.deviceCode = device;
    return card;
}

// A settings file's bytes as the program writes them: every byte value, Windows-1251 text, CR LF.
SnapshotData Settings(char variant)
{
    // A header line comes ahead of all 256 byte values, including bare CR and LF. Any conversion
    // that alters a byte or translates line ends on the way through the archive would make the
    // round-trip comparison fail.
    QByteArray settings = "CN2\r\n";
    for (int i = 0; i < 256; ++i)
        settings += char(i);
    settings += "\r\n\xCE\xE1\xFA\xE5\xEA\xF2 ";  // "Объект" in Windows-1251
    // The variant byte is the only difference between calls. Settings('1') twice gives equal data
    // and the same SHA-256, while '1' and '2' give different snapshots.
    settings += variant;
    // The other two parts are fixed: 320 ASCII zeros (eighty copies of "0000") and an INI text
    // with CR LF line ends.
    return {settings, QByteArray("0000").repeated(80), QByteArray("[Main]\r\nAPN=internet\r\n")};
}

// Builds a full-size journal reading at the given time. Records start zeroed, events are written
// from position 0 on, and pointer ends just past the last one modulo journal::kRecordCount. For
// {16, 32}, records begin 16, 32, 0 and pointer is 2.
JournalReading Journal(const QDateTime& time, const QList<int>& events)
{
    JournalReading reading{time, 0, QByteArray(journal::kRecordCount, 0)};
    for (int event : events) {
        reading.records[reading.pointer] = char(event);
        reading.pointer = (reading.pointer + 1) % journal::kRecordCount;
    }
    return reading;
}

// Reduces rows to event numbers, so a whole result list, gap rows included, compares in one
// QCOMPARE.
QList<int> EventNumbers(const QList<ArchivedEvent>& rows)
{
    QList<int> numbers;
    for (const ArchivedEvent& row : rows)
        numbers << row.event;  // 0 for a gap row
    return numbers;
}

}  // namespace

// The same tests on an SQLite file and on a PostgreSQL database of a real server.
class ArchiveTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    // Each slot paired with a _data slot runs once per backend row. The password and lost-server
    // tests have none because they need the server alone.
    void sitesAreFoundByAnyOfTheirWords_data() { addBackends(); }
    void sitesAreFoundByAnyOfTheirWords();
    void siteNamesStayUnique_data() { addBackends(); }
    void siteNamesStayUnique();
    void twoReadsOfAnUnchangedPanelKeepOneSnapshot_data() { addBackends(); }
    void twoReadsOfAnUnchangedPanelKeepOneSnapshot();
    void writeKeepsBothSidesAndTheChangesInWords_data() { addBackends(); }
    void writeKeepsBothSidesAndTheChangesInWords();
    void journalArchiveMergesAndFilters_data() { addBackends(); }
    void journalArchiveMergesAndFilters();
    void deletingASiteTakesEverythingOfItsOnly_data() { addBackends(); }
    void deletingASiteTakesEverythingOfItsOnly();
    void missingSiteIsAMessage_data() { addBackends(); }
    void missingSiteIsAMessage();
    void firstSchemaVersionIsMigrated_data() { addBackends(); }
    void firstSchemaVersionIsMigrated();
    void newerSchemaIsRefused_data() { addBackends(); }
    void newerSchemaIsRefused();
    void twoProgramsRecordAtOnce_data() { addBackends(); }
    void twoProgramsRecordAtOnce();
    void passwordComesFromPgpassOrEnvironment();
    void lostServerIsAMessageThenComesBack();

private:
    // Adds the two rows, SQLite and PostgreSQL, under the "backend" column.
    void addBackends();
    // A new, empty location on the row's database; empty when PostgreSQL cannot run here.
    QString freshLocation(const QString& backend);
    // Parses and opens a location. On either failure it logs the message and returns null, so
    // callers only QVERIFY the pointer.
    std::unique_ptr<SiteArchive> open(const QString& location);

    // One PostgreSQL server for the whole class; each row that needs it asks for its own new
    // database.
    test::PgCluster cluster_;
    // Whether cluster_.start() succeeded. freshLocation and the two PostgreSQL-only tests check it
    // before touching the cluster.
    bool postgres_ = false;
    // Holds every SQLite archive, migration backup and pgpass file the tests make; QTemporaryDir
    // removes it with the test object.
    QTemporaryDir files_;
    // Counter that gives each SQLite row its own file name, so no test sees tables left by an
    // earlier one.
    int sqliteFiles_ = 0;
};

// No server: skipped only where none can run here; one that is installed
// but did not start, or a database that cannot be made, fails the test.
#define WITHOUT_POSTGRES_SKIP_OR_FAIL()                                                                 \
    do {                                                                                                \
        if (cluster_.notInstalled())                                                                    \
            QSKIP(qPrintable(QStringLiteral("PostgreSQL cannot run here: ") + cluster_.why()));         \
        QFAIL(qPrintable(QStringLiteral("the test PostgreSQL server: ") + cluster_.why()));             \
    } while (false)

// Expands to plain statements, not a do-while block, because it declares backend, location and the
// archive variable for the rest of the test body. Both the skip-or-fail macro and QVERIFY return
// from the slot.
#define FRESH_ARCHIVE(archive)                                                                          \
    QFETCH(QString, backend);                                                                           \
    const QString location = freshLocation(backend);                                                    \
    if (location.isEmpty())                                                                             \
        WITHOUT_POSTGRES_SKIP_OR_FAIL();                                                                \
    auto archive = open(location);                                                                      \
    QVERIFY(archive)

void ArchiveTest::initTestCase()
{
    // Neither a skip nor a failure here: either would stop every class the shared main runs after this one.
    postgres_ = cluster_.start();
    // A failed start is only logged. Each PostgreSQL row then gets an empty location and decides
    // between skip and fail through WITHOUT_POSTGRES_SKIP_OR_FAIL.
    if (!postgres_)
        qInfo("PostgreSQL rows skip or fail: %s", qPrintable(cluster_.why()));
}

// Stops the cluster once all slots of the class have run.
void ArchiveTest::cleanupTestCase() { cluster_.stop(); }

void ArchiveTest::addBackends()
{
    // The column name must match QFETCH(QString, backend) in FRESH_ARCHIVE and in the tests that
    // fetch it directly.
    QTest::addColumn<QString>("backend");
    QTest::newRow("SQLite") << QStringLiteral("sqlite");
    QTest::newRow("PostgreSQL") << QStringLiteral("postgresql");
}

QString ArchiveTest::freshLocation(const QString& backend)
{
    // The counter is bumped first, so names go archive-1.sqlite, archive-2.sqlite and so on. Each
    // name is new, so the archive opened there starts empty.
    if (backend == QLatin1String("sqlite"))
        return files_.filePath(QStringLiteral("archive-%1.sqlite").arg(++sqliteFiles_));
    // A PostgreSQL row gets a new database when the server started, and an empty string otherwise,
    // which callers turn into a skip or failure.
    return postgres_ ? cluster_.createDatabase() : QString();
}

std::unique_ptr<SiteArchive> ArchiveTest::open(const QString& location)
{
    // The temporary directory is passed as the second argument, the same directory freshLocation
    // builds file names in.
    const auto parsed = ParseArchiveLocation(location, files_.path());
    // A parse failure comes back as the QString alternative. Logging it puts the reason in the
    // output beside the QVERIFY that then fails.
    if (!std::holds_alternative<ArchiveLocation>(parsed)) {
        qWarning("%s", qPrintable(std::get<QString>(parsed)));
        return nullptr;
    }
    auto opened = OpenArchive(std::get<ArchiveLocation>(parsed));
    if (auto* error = std::get_if<QString>(&opened)) {
        qWarning("%s", qPrintable(*error));
        return nullptr;
    }
    // Moving out of the variant hands ownership of the archive to the caller.
    return std::move(std::get<std::unique_ptr<SiteArchive>>(opened));
}

// The site list's search field: name, address, object number or device
// code, in either case of Cyrillic letters, a % taken as itself.
void ArchiveTest::sitesAreFoundByAnyOfTheirWords()
{
    FRESH_ARCHIVE(archive);
    // Only this site has all four searchable fields, so the queries below can each match through a
    // different field.
    QVERIFY(archive->createSite(Card(QStringLiteral("Школа №5"), QStringLiteral("ул. Садовая, 12"),
                                     QStringLiteral("0042"), QStringLiteral("A1B2")))
                .ok());
    QVERIFY(archive->createSite(Card(QStringLiteral("Склад 100%"), QStringLiteral("пр. Мира, 3"))).ok());
    QVERIFY(archive->createSite(Card(QStringLiteral("АЗС"), QStringLiteral("трасса М4"), QStringLiteral("0007")))
                .ok());
    // Collects names in the order searchSites returns them. Only value is read, so a failed search
    // shows as an empty list.
    auto names = [&](const QString& text) {
        QStringList found;
        const auto sites = archive->searchSites(text);
        for (const Site& site : sites.value)
            found << site.card.name;
        return found;
    };
    // An empty text matches every site. The expected order is by name, not the order the sites
    // were created in.
    QCOMPARE(names(QString()), (QStringList{QStringLiteral("АЗС"), QStringLiteral("Склад 100%"),
                                            QStringLiteral("Школа №5")}));
    QCOMPARE(names(QStringLiteral("ШКОЛА")), QStringList{QStringLiteral("Школа №5")});
    QCOMPARE(names(QStringLiteral("садовая")), QStringList{QStringLiteral("Школа №5")});
    // "0007" is the object number of the third site only; the first site's "0042" does not contain
    // it.
    QCOMPARE(names(QStringLiteral("0007")), QStringList{QStringLiteral("АЗС")});
    // Lower-case "a1b2" finds device code "A1B2", so Latin letters match in either case too.
    QCOMPARE(names(QStringLiteral("a1b2")), QStringList{QStringLiteral("Школа №5")});
    // If % were a wildcard, "0%" would match all three sites, through "0042", "0007" and "100%".
    // Getting one site shows it is matched literally.
    QCOMPARE(names(QStringLiteral("0%")), QStringList{QStringLiteral("Склад 100%")});
    // As a wildcard, _ would match any character and return every site. The empty list shows it is
    // literal as well.
    QCOMPARE(names(QStringLiteral("_")), QStringList());

    // findSite matches the exact name. The returned id and timestamps are kept to compare after
    // the update.
    const auto school = archive->findSite(QStringLiteral("Школа №5"));
    QVERIFY(school.ok() && school.value);
    SiteCard card = school.value->card;
    card.name = QStringLiteral("Гимназия №5");
    card.notes = QStringLiteral("ключ у сторожа");
    card.panelAddress = QStringLiteral("0C");
    card.panelSpeed = 19200;
    card.port = QStringLiteral("/dev/ttyUSB0");
    // The update replaces the whole card, including fields search never reads (notes, panel
    // address and speed, port). The QCOMPARE with site() below checks they all round-trip.
    QVERIFY(archive->updateSite(school.value->id, card).ok());
    QCOMPARE(names(QStringLiteral("гимназ")), QStringList{QStringLiteral("Гимназия №5")});
    // The old name no longer matches, so search reads the stored current card.
    QCOMPARE(names(QStringLiteral("школа")), QStringList());
    const auto updated = archive->site(school.value->id);
    QCOMPARE(updated.value->card, card);
    // created survives the update, while changed may only stay or move forward. >= allows both to
    // fall on the same clock tick.
    QCOMPARE(updated.value->created, school.value->created);
    QVERIFY(updated.value->changed >= school.value->changed);
}

void ArchiveTest::siteNamesStayUnique()
{
    FRESH_ARCHIVE(archive);
    const auto first = archive->createSite(Card(QStringLiteral("Котельная")));
    QVERIFY(first.ok());
    // Surrounding spaces are trimmed before the uniqueness check. The name with spaces collides,
    // and the message names the trimmed form.
    QCOMPARE(archive->createSite(Card(QStringLiteral(" Котельная "))).error, kSiteExists.arg(QStringLiteral("Котельная")));
    // A name of spaces trims to empty and gets its own message rather than a duplicate error.
    QCOMPARE(archive->createSite(Card(QStringLiteral("  "))).error, kSiteNameEmpty);
    const auto second = archive->createSite(Card(QStringLiteral("Гараж")));
    // Renaming another site onto a taken name is refused with the same message as creating one.
    QCOMPARE(archive->updateSite(second.value, Card(QStringLiteral("Котельная"))).error,
             kSiteExists.arg(QStringLiteral("Котельная")));
    // An id built to differ from both created ones. Updating it reports kNoSuchSite instead of
    // creating a site.
    QCOMPARE(archive->updateSite(first.value + second.value + 100, Card(QStringLiteral("Новый"))).error, kNoSuchSite);
}

// Two reads of a panel that did not change: one snapshot, two lines of history,
// and the bytes come back exactly as they were kept.
void ArchiveTest::twoReadsOfAnUnchangedPanelKeepOneSnapshot()
{
    FRESH_ARCHIVE(archive);
    const qint64 site = archive->createSite(Card(QStringLiteral("Аптека"))).value;
    QList<qint64> ids;
    // The same Settings('1') bytes are added twice at different times, and each read also gets an
    // operation referring to the returned id.
    for (const QDateTime& time : {kMarch, kJune}) {
        const auto snapshot = archive->addSnapshot(site, SnapshotSource::Read, Settings('1'), time);
        QVERIFY2(snapshot.ok(), qPrintable(snapshot.error));
        ids << snapshot.value;
        Operation read;
        read.time = time;
        read.kind = OperationKind::Read;
        read.snapshot = snapshot.value;
        QVERIFY(archive->appendOperation(site, read).ok());
    }
    // Identical bytes give the same snapshot id; only the history records both reads.
    QCOMPARE(ids[0], ids[1]);
    const auto snapshots = archive->snapshots(site);
    QCOMPARE(snapshots.value.size(), 1);
    // The kept snapshot retains the time of its first read; the second add did not overwrite it.
    QCOMPARE(snapshots.value[0].time, kMarch);
    QCOMPARE(snapshots.value[0].source, SnapshotSource::Read);
    QCOMPARE(snapshots.value[0].sha256, SnapshotSha256(Settings('1')));
    // A SHA-256 digest written in hex is 64 characters.
    QCOMPARE(snapshots.value[0].sha256.size(), 64);
    const auto operations = archive->operations(site);
    QCOMPARE(operations.value.size(), 2);
    // The second operation refers to the snapshot both reads share.
    QCOMPARE(operations.value[1].snapshot, std::optional(ids[0]));

    const auto data = archive->snapshotData(ids[0]);
    QVERIFY(data.ok());
    QCOMPARE(data.value, Settings('1'));
    // An id 1000 past the only snapshot is reported with kNoSuchSnapshot rather than empty data.
    QCOMPARE(archive->snapshotData(ids[0] + 1000).error, kNoSuchSnapshot);

    // The same bytes on another site are that site's own snapshot; its
    // history never names the first site's.
    const qint64 other = archive->createSite(Card(QStringLiteral("Аптека 2"))).value;
    // Deduplication is per site: the same bytes on another site get a new id.
    const auto copy = archive->addSnapshot(other, SnapshotSource::File, Settings('1'), kJune);
    QVERIFY(copy.ok() && copy.value != ids[0]);
    Operation foreign;
    foreign.snapshot = ids[0];
    // An operation may only refer to its own site's snapshots. This holds for snapshot and
    // beforeSnapshot alike, and a refused append stores nothing, as the zero count below shows.
    QCOMPARE(archive->appendOperation(other, foreign).error, kNoSuchSnapshot);
    foreign.snapshot = copy.value;
    foreign.beforeSnapshot = ids[0];
    QCOMPARE(archive->appendOperation(other, foreign).error, kNoSuchSnapshot);
    QCOMPARE(archive->operations(other).value.size(), 0);
}

// A write: what the panel held before and what was written, the settings
// that changed in words, who did it on which computer.
void ArchiveTest::writeKeepsBothSidesAndTheChangesInWords()
{
    FRESH_ARCHIVE(archive);
    const qint64 site = archive->createSite(Card(QStringLiteral("Банк"))).value;
    // Different variants mean different bytes, so before and written get distinct ids even with
    // equal times.
    const qint64 before = archive->addSnapshot(site, SnapshotSource::BeforeWrite, Settings('1'), kMarch).value;
    const qint64 written = archive->addSnapshot(site, SnapshotSource::Written, Settings('2'), kMarch).value;
    QVERIFY(before != written);
    Operation write;
    write.time = kMarch;
    write.kind = OperationKind::Write;
    write.result = OperationResult::Succeeded;
    write.changes = {QStringLiteral("Шлейфы — ШС 1, Тип: охранный → пожарный"),
                     QStringLiteral("Параметры — Скорость: 9600 → 19200")};
    write.message = QStringLiteral("Установки в приборе проверены");
    write.snapshot = written;
    write.beforeSnapshot = before;
    // The id returned here is the one the history later reports for this row.
    const auto id = archive->appendOperation(site, write);
    QVERIFY2(id.ok(), qPrintable(id.error));
    Operation failed;
    failed.time = kJune;
    failed.kind = OperationKind::GprsWrite;
    failed.result = OperationResult::Cancelled;
    failed.user = QStringLiteral("monter");
    failed.host = QStringLiteral("laptop-7");
    QVERIFY(archive->appendOperation(site, failed).ok());

    const auto history = archive->operations(site).value;
    QCOMPARE(history.size(), 2);
    QCOMPARE(history[0].id, id.value);
    QCOMPARE(history[0].time, kMarch);
    QCOMPARE(history[0].kind, OperationKind::Write);
    QCOMPARE(history[0].changes, write.changes);
    QCOMPARE(history[0].message, write.message);
    QCOMPARE(history[0].snapshot, std::optional(written));
    QCOMPARE(history[0].beforeSnapshot, std::optional(before));
    // User and host were left unset on the write, yet come back filled in. The failed operation's
    // explicit values are kept as given.
    QVERIFY(!history[0].user.isEmpty());
    QVERIFY(!history[0].host.isEmpty());
    QCOMPARE(history[1].kind, OperationKind::GprsWrite);
    QCOMPARE(history[1].result, OperationResult::Cancelled);
    QCOMPARE(history[1].user, QStringLiteral("monter"));
    QCOMPARE(history[1].host, QStringLiteral("laptop-7"));
    // Unset fields read back as nullopt and an empty list, not as placeholder values.
    QCOMPARE(history[1].snapshot, std::nullopt);
    QCOMPARE(history[1].changes, QStringList());
    const auto snapshots = archive->snapshots(site).value;
    QCOMPARE(snapshots.size(), 2);
    // Both snapshots share the time kMarch, so the one added later is listed first.
    QCOMPARE(snapshots[0].id, written);  // newest first
    QCOMPARE(snapshots[0].source, SnapshotSource::Written);
    QCOMPARE(snapshots[1].source, SnapshotSource::BeforeWrite);
}

// Reads merged one after another, a clear by the program, and the journal
// view's filters: kind, loop, text in either case, interval.
void ArchiveTest::journalArchiveMergesAndFilters()
{
    FRESH_ARCHIVE(archive);
    const qint64 site = archive->createSite(Card(QStringLiteral("Магазин"))).value;
    // 16 "Включение ШС 1", 32 "Пожар в ШС 1", 33 "Пожар в ШС 2", 64 "Отсутствие сети ~220 В".
    const auto first = archive->appendJournalRead(site, Journal(kMarch, {16, 32}));
    QVERIFY2(first.ok(), qPrintable(first.error));
    QCOMPARE(first.value.newEvents, 2);
    // This reading starts with the events already stored, so only 33 and 64 after that overlap are
    // new, and no gap is recorded.
    const auto second = archive->appendJournalRead(site, Journal(kJune, {16, 32, 33, 64}));
    QCOMPARE(second.value.newEvents, 2);
    QCOMPARE(second.value.gaps, 0);
    // Repeating the same reading adds nothing.
    QCOMPARE(archive->appendJournalRead(site, Journal(kJune, {16, 32, 33, 64})).value.newEvents, 0);
    // A clear recorded between reads makes the next reading count from scratch. Event 17 is new,
    // and the gap row that appears comes from the clear, with gaps still 0.
    QVERIFY(archive->recordJournalClear(site, kJune.addSecs(60)).ok());
    const auto afterClear = archive->appendJournalRead(site, Journal(kSeptember, {17}));
    QCOMPARE(afterClear.value.newEvents, 1);
    QCOMPARE(afterClear.value.gaps, 0);

    const auto all = archive->journal(site, {}).value;
    // Stored order: the four merged events, the clear's gap row (event 0), then 17.
    QCOMPARE(EventNumbers(all), (QList<int>{16, 32, 33, 64, 0, 17}));
    QCOMPARE(all[0].name, QStringLiteral("Включение ШС 1"));
    // after and before bound when an event happened. The first reading has no earlier read, so
    // after is empty; before is the time of the read that first saw the event.
    QCOMPARE(all[0].after, std::nullopt);
    QCOMPARE(all[0].before, kMarch);
    // Event 33, first seen in the kJune reading, happened after the kMarch read and before the
    // kJune one.
    QCOMPARE(all[2].after, std::optional(kMarch));
    QCOMPARE(all[2].before, kJune);
    QCOMPARE(all[4].gap, GapReason::Cleared);
    QCOMPARE(all[4].name, kGapCleared);
    // The event read after the clear can only have happened after the clear, sixty seconds past
    // the kJune read.
    QCOMPARE(all[5].after, std::optional(kJune.addSecs(60)));

    JournalFilter alarms;
    alarms.kind = EventKind::Alarm;
    // The Alarm filter keeps 32 and 33. With gaps left on, the gap row stays too; turning gaps off
    // below drops it.
    QCOMPARE(EventNumbers(archive->journal(site, alarms).value), (QList<int>{32, 33, 0}));
    alarms.gaps = false;
    QCOMPARE(EventNumbers(archive->journal(site, alarms).value), (QList<int>{32, 33}));
    JournalFilter loop2;
    loop2.loop = 2;
    loop2.gaps = false;
    QCOMPARE(EventNumbers(archive->journal(site, loop2).value), (QList<int>{33, 17}));
    JournalFilter text;
    text.text = QStringLiteral("ПОЖАР");
    text.gaps = false;
    // The upper-case text matches names written in mixed case, finding the two fire events.
    QCOMPARE(EventNumbers(archive->journal(site, text).value), (QList<int>{32, 33}));
    JournalFilter spring;
    // The interval runs from a day after the kMarch read to a day before the kJune one. 16 and 32
    // had happened by the kMarch read, and 17 after the clear, so all three fall outside.
    spring.from = kMarch.addDays(1);
    spring.to = kJune.addDays(-1);
    spring.gaps = false;
    // Only the events read in June can have happened between March and June.
    QCOMPARE(EventNumbers(archive->journal(site, spring).value), (QList<int>{33, 64}));
    JournalFilter nothing;
    nothing.text = QStringLiteral("нет такого");
    // With gaps on, the gap row is returned even when the text matches no event.
    QCOMPARE(EventNumbers(archive->journal(site, nothing).value), (QList<int>{0}));
}

// "Удалить объект": the site with its snapshots, history and journal; the other sites keep theirs.
void ArchiveTest::deletingASiteTakesEverythingOfItsOnly()
{
    FRESH_ARCHIVE(archive);
    QList<qint64> sites;
    QList<qint64> snapshots;
    for (const QString& name : {QStringLiteral("Первый"), QStringLiteral("Второй")}) {
        const qint64 site = archive->createSite(Card(name)).value;
        sites << site;
        // Both sites store identical bytes, yet each has its own snapshot, so deleting one must
        // leave the other's data readable.
        snapshots << archive->addSnapshot(site, SnapshotSource::Read, Settings('1'), kMarch).value;
        Operation read;
        read.snapshot = snapshots.last();
        QVERIFY(archive->appendOperation(site, read).ok());
        // Two events each; the surviving site's journal count of 2 confirms them afterwards.
        QVERIFY(archive->appendJournalRead(site, Journal(kMarch, {16, 40})).ok());
    }
    const auto removed = archive->deleteSiteWithEverything(sites[0]);
    QVERIFY2(removed.ok(), qPrintable(removed.error));
    QCOMPARE(archive->site(sites[0]).value, std::nullopt);
    QCOMPARE(archive->snapshotData(snapshots[0]).error, kNoSuchSnapshot);
    QCOMPARE(archive->operations(sites[0]).value.size(), 0);
    QCOMPARE(archive->journal(sites[0], {}).value.size(), 0);
    // Deleting an already deleted site reports kNoSuchSite rather than succeeding again.
    QCOMPARE(archive->deleteSiteWithEverything(sites[0]).error, kNoSuchSite);
    QCOMPARE(archive->snapshotData(snapshots[1]).value, Settings('1'));
    QCOMPARE(archive->operations(sites[1]).value.size(), 1);
    QCOMPARE(archive->journal(sites[1], {}).value.size(), 2);
    // The name is free again.
    QVERIFY(archive->createSite(Card(QStringLiteral("Первый"))).ok());
}

void ArchiveTest::missingSiteIsAMessage()
{
    FRESH_ARCHIVE(archive);
    // No site exists yet, so 404 names none. Each writing call refuses it instead of storing rows
    // for a missing site.
    QCOMPARE(archive->appendOperation(404, Operation{}).error, kNoSuchSite);
    QCOMPARE(archive->addSnapshot(404, SnapshotSource::Read, Settings('1'), kMarch).error, kNoSuchSite);
    QCOMPARE(archive->appendJournalRead(404, Journal(kMarch, {16})).error, kNoSuchSite);
    QCOMPARE(archive->recordJournalClear(404, kMarch).error, kNoSuchSite);
    // A read cut short is not merged: the next whole read would count its events again.
    const qint64 site = archive->createSite(Card(QStringLiteral("Почта"))).value;
    JournalReading cut = Journal(kMarch, {16, 17});
    // Dropping one byte leaves records shorter than journal::kRecordCount. The read is refused as
    // incomplete, and nothing is stored.
    cut.records.chop(1);
    QCOMPARE(archive->appendJournalRead(site, cut).error, kIncompleteJournal);
    QCOMPARE(archive->journal(site, {}).value.size(), 0);
    // site() reports an unknown id as an empty value.
    QCOMPARE(archive->site(404).value, std::nullopt);
}

// An archive of the first schema version is brought to this one, its data
// kept (an SQLite file copied aside first, untouched).
void ArchiveTest::firstSchemaVersionIsMigrated()
{
    QFETCH(QString, backend);
    const QString location = freshLocation(backend);
    if (location.isEmpty())
        WITHOUT_POSTGRES_SKIP_OR_FAIL();
    // std::get assumes the location parses, which holds for one freshLocation has just made.
    const auto parsed = std::get<ArchiveLocation>(ParseArchiveLocation(location, files_.path()));
    {
        // A named connection of its own, separate from any archive's. It is closed and removed
        // before the archive opens the same database.
        QSqlDatabase db = QSqlDatabase::addDatabase(backend == QLatin1String("sqlite") ? QStringLiteral("QSQLITE")
                                                                                       : QStringLiteral("QPSQL"),
                                                    QStringLiteral("first-version"));
        if (backend == QLatin1String("sqlite")) {
            db.setDatabaseName(parsed.file);
        } else {
            db.setHostName(parsed.host);
            db.setPort(parsed.port);
            db.setUserName(parsed.user);
            db.setDatabaseName(parsed.database);
        }
        QVERIFY(db.open());
        // Builds the database straight at schema version 1, then inserts a site with the version-1
        // columns: data the migration must keep.
        QCOMPARE(MigrateSchema(db, 1), QString());
        QCOMPARE(ReadSchemaVersion(db).version, 1);
        QSqlQuery insert(db);
        QVERIFY(insert.exec(QStringLiteral(
            "INSERT INTO sites (name, address, customer, contacts, notes, object_number, device_code, panel_address, "
            "panel_speed, port, created_ms, changed_ms) VALUES ('ДЕТСКИЙ САД', 'ул. Лесная', '', '', '', '0012', "
            "'', '01', 9600, '', 0, 0)")));
        db.close();
    }
    // removeDatabase comes after the scope closes, so no QSqlDatabase object still uses the
    // connection; Qt warns otherwise.
    QSqlDatabase::removeDatabase(QStringLiteral("first-version"));
    // A file already at the backup name stands for a copy from an earlier attempt; migration must
    // leave its bytes alone.
    if (backend == QLatin1String("sqlite"))
        QVERIFY(test::WriteFileBytes(MigrationBackupFile(parsed.file, 1), "an earlier copy"));

    auto archive = open(location);
    QVERIFY(archive);
    // A lower-case search finds the upper-case name stored under version 1, with its panel speed
    // intact.
    const auto found = archive->searchSites(QStringLiteral("детский"));
    QCOMPARE(found.value.size(), 1);
    QCOMPARE(found.value[0].card.panelSpeed, 9600);
    // The migrated archive accepts a journal read for the migrated site.
    QVERIFY(archive->appendJournalRead(found.value[0].id, Journal(kMarch, {16})).ok());
    if (backend == QLatin1String("sqlite")) {
        // A copy left by an earlier attempt is kept; this one is beside it.
        QCOMPARE(test::ReadFileBytes(MigrationBackupFile(parsed.file, 1)), QByteArray("an earlier copy"));
        // With the first backup name taken, the new copy goes to that name plus ".2".
        const QString backup = MigrationBackupFile(parsed.file, 1) + QStringLiteral(".2");
        QVERIFY(QFile::exists(backup));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup"));
        db.setDatabaseName(backup);
        QVERIFY(db.open());
        // The copy is still at version 1 and holds the one site, so it was taken before migration
        // changed anything.
        QCOMPARE(ReadSchemaVersion(db).version, 1);
        QSqlQuery count(db);
        QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM sites")) && count.next());
        QCOMPARE(count.value(0).toInt(), 1);
        db.close();
        // The handle is cleared before removeDatabase for the same reason as the scope above.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("backup"));
    }
    // Closing the archive makes the reopen below go through the version check again.
    archive.reset();
    QVERIFY(open(location));  // opened again: nothing more to migrate, no second copy needed
}

// An archive a newer program made is left alone, with a message saying so.
void ArchiveTest::newerSchemaIsRefused()
{
    FRESH_ARCHIVE(archive);
    // The archive is created at the current version and then closed, so the raw connection can
    // edit its version row.
    archive.reset();
    const auto parsed = std::get<ArchiveLocation>(ParseArchiveLocation(location, files_.path()));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(backend == QLatin1String("sqlite") ? QStringLiteral("QSQLITE")
                                                                                       : QStringLiteral("QPSQL"),
                                                    QStringLiteral("newer"));
        // For SQLite the file is the database name. Host, port and user are set for both backends,
        // and the SQLite driver ignores them.
        db.setDatabaseName(backend == QLatin1String("sqlite") ? parsed.file : parsed.database);
        db.setHostName(parsed.host);
        db.setPort(parsed.port);
        db.setUserName(parsed.user);
        QVERIFY(db.open());
        // A version above the program's own makes the next open refuse the archive.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE schema_version SET version = 99")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    const auto opened = OpenArchive(parsed);
    QVERIFY(std::holds_alternative<QString>(opened));
    // The message gives the archive's version first and the program's second.
    QCOMPARE(std::get<QString>(opened), kNewerSchema.arg(99).arg(kSchemaVersion));
}

// Two programs (two installers' computers) recording into one new archive
// at once: both make the tables and the site, neither fails, nothing is lost.
void ArchiveTest::twoProgramsRecordAtOnce()
{
    QFETCH(QString, backend);
    const QString location = freshLocation(backend);
    if (location.isEmpty())
        WITHOUT_POSTGRES_SKIP_OR_FAIL();
    // The helper program is expected beside the test binary.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/sites_append_operations");
    QList<QProcess*> processes;
    for (int i = 0; i < 2; ++i) {
        auto* process = new QProcess(this);
        // Both processes start before either is waited for. They race to create the tables and the
        // same site, and each appends 20 operations.
        process->start(program, {location, QStringLiteral("Общий объект"), QStringLiteral("20")});
        processes << process;
    }
    for (QProcess* process : processes) {
        // A timeout of 120 seconds leaves room for the two to contend for the database; a timeout
        // fails the slot.
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        // On failure, the helper's stderr, which carries the archive's message, becomes the
        // failure text.
        QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
        QCOMPARE(process->readAllStandardOutput(), QByteArray("appended 20\n"));
        delete process;
    }
    auto archive = open(location);
    QVERIFY(archive);
    const auto sites = archive->searchSites({}).value;
    // One site even though both created it. 40 operations with 40 distinct ids show no append was
    // lost or given a duplicate id.
    QCOMPARE(sites.size(), 1);
    const auto operations = archive->operations(sites[0].id).value;
    QCOMPARE(operations.size(), 40);
    QSet<qint64> ids;
    for (const Operation& operation : operations)
        ids << operation.id;
    QCOMPARE(ids.size(), 40);
}

// The server's password reaches the client library from PGPASSWORD or
// ~/.pgpass (PGPASSFILE here); without either the connection is refused with a message.
void ArchiveTest::passwordComesFromPgpassOrEnvironment()
{
    if (!postgres_)
        WITHOUT_POSTGRES_SKIP_OR_FAIL();
    const QString location = cluster_.createDatabase();
    QVERIFY(!location.isEmpty());
    // PGPASSWORD is saved and cleared, and PGPASSFILE points at a file not written yet, so the
    // first open below has no password source.
    const QByteArray password = qgetenv("PGPASSWORD");
    qunsetenv("PGPASSWORD");
    const QString passFile = files_.filePath(QStringLiteral("pgpass"));
    qputenv("PGPASSFILE", QFile::encodeName(passFile));
    const auto parsed = std::get<ArchiveLocation>(ParseArchiveLocation(location, {}));
    const auto refused = OpenArchive(parsed);
    {
        QFile file(passFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A pgpass line is host:port:database:user:password; * matches any database on this
        // cluster's port.
        file.write(QStringLiteral("127.0.0.1:%1:*:%2:%3\n")
                       .arg(cluster_.port())
                       .arg(test::PgCluster::kUser, test::PgCluster::kPassword)
                       .toUtf8());
        file.close();
        // The client library ignores a password file that others can read, so it is made
        // owner-only.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    const auto fromFile = OpenArchive(parsed);
    // The environment is restored before the checks, since a failing QVERIFY returns from the slot
    // and would leave it changed.
    qputenv("PGPASSWORD", password);
    qunsetenv("PGPASSFILE");
    QVERIFY(std::holds_alternative<QString>(refused));
    // The refusal starts with kCannotConnect, filled with the location and an empty reason, and
    // stays on one line.
    QVERIFY2(std::get<QString>(refused).startsWith(kCannotConnect.arg(location, QString()))
                 && !std::get<QString>(refused).contains(u'\n'),
             qPrintable(std::get<QString>(refused)));
    QVERIFY2(std::holds_alternative<std::unique_ptr<SiteArchive>>(fromFile),
             std::holds_alternative<QString>(fromFile) ? qPrintable(std::get<QString>(fromFile)) : "");
}

// The server dropped the program's connection (restarted overnight): the
// call that met it says so, and the archive connects again for the next.
void ArchiveTest::lostServerIsAMessageThenComesBack()
{
    if (!postgres_)
        WITHOUT_POSTGRES_SKIP_OR_FAIL();
    const QString location = cluster_.createDatabase();
    auto archive = open(location);
    QVERIFY(archive);
    QVERIFY(archive->createSite(Card(QStringLiteral("Почта"))).ok());
    // The database name is the last path part of the location.
    const QString database = location.section(QLatin1Char('/'), -1);
    // Ends the server processes serving this program's connections to this database, picked by
    // application name and database. admin returns an empty string when the statement ran.
    QCOMPARE(cluster_.admin(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                           "WHERE application_name = 'nodra-configurator' AND datname = '%1'")
                                .arg(database)),
             QString());
    // The first call after the drop fails with a message rather than a crash or a silent retry.
    const auto lost = archive->searchSites({});
    QVERIFY(!lost.ok());
    // Which database and why, in one line.
    QVERIFY2(lost.error.startsWith(kDatabaseError.arg(archive->location(), QString())) && !lost.error.contains(u'\n'),
             qPrintable(lost.error));
    // The very next call succeeds and still finds the site created before, so the archive
    // reconnected on its own.
    const auto back = archive->searchSites({});
    QVERIFY2(back.ok(), qPrintable(back.error));
    QCOMPARE(back.value.size(), 1);
}

// Registers the class with the shared test main, which runs it along with the other test classes.
NODRA_TEST(ArchiveTest)
#include "archive_test.moc"
