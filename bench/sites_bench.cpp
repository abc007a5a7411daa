// The site archive at the size of a large installer's firm: 10,000 sites and
// 1,000,000 journal events. Opening it with the site list, searching the
// list and filtering a site's journal are held against 200 ms; recording a
// read-all (its snapshot and its operation) against 5 % of the read-all's
// time on the line at 115200. On an SQLite file
// and on a throw-away PostgreSQL server on loopback, as the tests start it.

#include "bench_support.h"
#include "pg_cluster.h"
#include "sites/schema.h"
#include "sites/sql_archive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace nodra;
using namespace nodra::sites;

namespace {

// Fills a fresh site archive directly through SQL, then times opening, listing, searching, journal
// filtering and recording a read-all, kRuns times each, and compares each median with its limit.
// Measure opens the archive once first so that it creates the tables, then Fill writes rows over
// its own connection, which is removed before the timed work opens the archive again. main runs
// this on an SQLite file and, if a PostgreSQL cluster starts, on that as well. The exit code is 1
// if any limit is exceeded.
constexpr int kSites = 10000;
// With kSitesWithJournal this gives 1,000 × 1,000 = 1,000,000 events, the count Measure prints.
constexpr int kEventsPerSite = 1000;  // on the first 1,000 sites
constexpr int kSitesWithJournal = 1000;
constexpr int kRuns = 7;
constexpr double kLimitMs = 200;
// A read-all's bytes on the line at 115200, the least it can take: its
// recording is held to 5 % of it.
constexpr double kReadAllWireMs = 165;
// 165 × 0.05 = 8.25 ms, which the median recording must stay under.
constexpr double kRecordingLimitMs = kReadAllWireMs * 0.05;

// The connection is named "fill", so the name has to be released with removeDatabase once every
// copy of the handle is gone; Fill does this.
QSqlDatabase Raw(const ArchiveLocation& location)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(
        location.kind == ArchiveLocation::Kind::SqliteFile ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
        QStringLiteral("fill"));
    if (location.kind == ArchiveLocation::Kind::SqliteFile) {
        db.setDatabaseName(location.file);
    } else {
        db.setHostName(location.host);
        db.setPort(location.port);
        db.setUserName(location.user);
        db.setDatabaseName(location.database);
    }
    return db;
}

// Reports the driver's error on stderr and returns false, so the caller's loop condition stops
// further statements.
bool Exec(QSqlQuery& query, const QString& sql)
{
    if (query.exec(sql))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
    return false;
}

// The sites and their journals, written straight into the tables in a few
// large statements (the archive writes one read at a time).
bool Fill(const ArchiveLocation& location)
{
    // Once one statement fails, ok stays false: the remaining batches are skipped and COMMIT is
    // never sent.
    bool ok = true;
    {
        // The handle lives in an inner block so that it is destroyed before removeDatabase below;
        // otherwise Qt warns that the connection is still in use.
        QSqlDatabase db = Raw(location);
        if (!db.open())
            return false;
        QSqlQuery query(db);
        // The whole fill runs as one transaction.
        ok = Exec(query, QStringLiteral("BEGIN"));
        // Each INSERT carries 500 rows, so 10,000 sites take 20 statements. kSites must be a
        // multiple of 500, because the inner loop always writes full batches.
        for (int first = 0; ok && first < kSites; first += 500) {
            QStringList rows;
            for (int i = first; i < first + 500; ++i) {
                // Every name contains "школа", and the second number repeats every 97 sites.
                const QString name = QStringLiteral("Объект %1 школа %2").arg(i).arg(i % 97);
                const QString address = QStringLiteral("ул. Садовая, %1").arg(i);
                // The object number is i % 10000, which equals i for all 10,000 sites. The key
                // comes from the same name, address, number and device code the row stores.
                const QString key = SiteSearchKey(name, address, QString::number(i % 10000), QStringLiteral("A1B2"));
                // The values follow the INSERT's column list: customer, contacts and notes are
                // empty, and the created and changed times are 0.
                rows << QStringLiteral("('%1', '%2', '', '', '', '%3', 'A1B2', '01', 9600, '/dev/ttyUSB0', 0, 0, '%4')")
                            .arg(name, address, QString::number(i % 10000), key);
            }
            ok = Exec(query, QStringLiteral("INSERT INTO sites (name, address, customer, contacts, notes, object_number, "
                                            "device_code, panel_address, panel_speed, port, created_ms, changed_ms, "
                                            "search_key) VALUES ")
                                 + rows.join(QLatin1Char(',')));
        }
        for (int site = 1; ok && site <= kSitesWithJournal; ++site) {
            QStringList rows;
            for (int e = 0; e < kEventsPerSite; ++e) {
                // before_ms rises by one day every 100 events: e = 0..99 gives base + 1 day, e =
                // 100..199 gives base + 2 days. after_ms is always one day earlier, and the event
                // codes cycle through 4..83.
                const qint64 before = 1767225600000LL + qint64(e / 100 + 1) * 86400000LL;
                rows << QStringLiteral("(%1, %2, '', %3, %4)").arg(site).arg(4 + e % 80).arg(before - 86400000LL).arg(before);
            }
            ok = Exec(query, QStringLiteral("INSERT INTO journal_events (site_id, event, gap, after_ms, before_ms) VALUES ")
                                 + rows.join(QLatin1Char(',')));
        }
        ok = ok && Exec(query, QStringLiteral("COMMIT"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

QList<double> Time(const std::function<void()>& work)
{
    QList<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        runs << timer.nsecsElapsed() / 1e6;
    }
    return runs;
}

bool Report(const char* what, const QList<double>& runs, double limit)
{
    const double median = bench::Median(runs);
    // A limit of 0 or less only reports the median and never fails. Otherwise the median must be
    // strictly below the limit.
    const bool held = limit <= 0 || median < limit;
    if (limit > 0)
        std::printf("  %-52s %8.2f ms (limit %.1f ms: %s)  runs %s\n", what, median, limit, held ? "held" : "EXCEEDED",
                    qPrintable(bench::Runs(runs, 2)));
    else
        std::printf("  %-52s %8.2f ms  runs %s\n", what, median, qPrintable(bench::Runs(runs, 2)));
    return held;
}

bool Measure(const char* backend, const ArchiveLocation& location)
{
    std::printf("%s: %d sites, %d journal events\n", backend, kSites, kSitesWithJournal * kEventsPerSite);
    {
        // The archive is dropped at the end of this block, before Fill writes, and is opened only
        // so that the tables exist.
        auto opened = OpenArchive(location);  // creates the tables
        if (auto* error = std::get_if<QString>(&opened)) {
            std::printf("  cannot open: %s\n", qPrintable(*error));
            return false;
        }
    }
    QElapsedTimer filling;
    filling.start();
    if (!Fill(location))
        return false;
    std::printf("  (filled in %.1f s)\n", filling.nsecsElapsed() / 1e9);
    bool held = true;
    // Each run opens a new archive and lists it with an empty search, which must return all kSites
    // rows.
    held &= Report("open and list every site", Time([&] {
                       auto opened = OpenArchive(location);
                       auto& archive = *std::get<std::unique_ptr<SiteArchive>>(opened);
                       if (archive.searchSites({}).value.size() != kSites)
                           std::printf("  wrong site count\n");
                   }),
                   kLimitMs);
    // These breakdown rows have no limit and do not affect the result.
    Report("  of which: open", Time([&] { OpenArchive(location); }), 0);
    auto opened = OpenArchive(location);
    auto& archive = *std::get<std::unique_ptr<SiteArchive>>(opened);
    Report("  of which: list every site", Time([&] { archive.searchSites({}); }), 0);
    held &= Report("search the list (a Cyrillic word in capitals)", Time([&] { archive.searchSites(QStringLiteral("ШКОЛА 42")); }),
                   kLimitMs);
    // Site 500 is among the first kSitesWithJournal sites, so its journal holds 1,000 events.
    held &= Report("a site's whole journal (1,000 events)", Time([&] { archive.journal(500, {}); }), kLimitMs);
    JournalFilter filter;
    filter.kind = EventKind::Alarm;
    filter.text = QStringLiteral("пожар");
    // The window runs from base + 2 days to base + 5 days, the span whose before_ms values belong
    // to event groups e / 100 = 1 to 4.
    filter.from = QDateTime::fromMSecsSinceEpoch(1767225600000LL + 2 * 86400000LL, Qt::UTC);
    filter.to = filter.from.addDays(3);
    held &= Report("a site's journal by kind, text and interval", Time([&] { archive.journal(500, filter); }),
                   kLimitMs);

    // A read-all as it is recorded: the panel's settings (a new snapshot each
    // time, as when they changed) and the operation that names it.
    int round = 0;
    held &= Report("record a read-all (snapshot + operation)", Time([&] {
               SnapshotData data;
               // ++round makes every settings file differ, so each run stores a new snapshot
               // rather than repeating one.
               data.settingsFile = QByteArray("CN2\r\n") + QByteArray::number(++round) + QByteArray(2600, 'A');
               data.codesFile = QByteArray(320, '0');
               // The snapshot is stored for site id kSites, and its returned value becomes the
               // operation's snapshot.
               const auto snapshot = archive.addSnapshot(kSites, SnapshotSource::Read, data,
                                                         QDateTime::currentDateTimeUtc());
               Operation read;
               read.snapshot = snapshot.value;
               archive.appendOperation(kSites, read);
           }),
           kRecordingLimitMs);
    return held;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("load average: %s\n", qPrintable(bench::LoadAverage()));
    bool held = true;
    QTemporaryDir dir;
    ArchiveLocation sqlite;
    sqlite.file = dir.filePath(QStringLiteral("sites.sqlite"));
    held &= Measure("SQLite", sqlite);

    test::PgCluster cluster;
    if (!cluster.start()) {
        std::printf("PostgreSQL: skipped, %s\n", qPrintable(cluster.why()));
    } else {
        const QString url = cluster.createDatabase();
        // std::get throws std::bad_variant_access if the URL does not parse into an
        // ArchiveLocation.
        held &= Measure("PostgreSQL on loopback", std::get<ArchiveLocation>(ParseArchiveLocation(url, {})));
        cluster.stop();
    }
    std::printf("load average: %s\n", qPrintable(bench::LoadAverage()));
    // The exit code is 0 only if every limited measurement on every backend that ran was held.
    return held ? 0 : 1;
}
