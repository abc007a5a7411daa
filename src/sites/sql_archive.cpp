/*
 * Implements the site archive over a Qt SQL connection to either a SQLite file or a PostgreSQL
 * server. OpenArchive picks OpenSqlite or OpenPostgres; each registers a uniquely named
 * connection, opens it, sets it up and migrates its schema. On success it hands the connection
 * name to SqlArchive, which owns that connection and removes it in its destructor. Each public
 * SqlArchive method first calls revive, then runs Statements over the shared Connection; a failed
 * Statement marks the connection suspect, so the next call pings the server and reconnects if
 * needed. Journal writes and site deletion go through inTransaction, which begins, locks or checks
 * the site, runs the work, then commits or rolls back.
 */
#include "sites/sql_archive.h"

#include "journal/event_table.h"
#include "sites/database_reason.h"
#include "sites/messages.h"
#include "sites/schema.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace nodra::sites {

namespace {

// Rows per INSERT when a read adds up to a whole journal.
constexpr int kRowsPerInsert = 128;

// Every opened archive needs its own Qt connection name, because a second addDatabase under an
// existing name would replace the first connection.
QString NextConnectionName()
{
    // The counter is static and atomic, so opens from different threads never draw the same
    // number. fetchAndAddRelaxed returns the old value, so the names run "nodra-sites-0",
    // "nodra-sites-1", and so on.
    static QAtomicInteger<int> counter;
    return QStringLiteral("nodra-sites-%1").arg(counter.fetchAndAddRelaxed(1));
}

// A time never set is taken as now: the archive has no row without one.
qint64 Ms(const QDateTime& time)
{
    return time.isValid() ? time.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}
// Stored milliseconds come back as a UTC time. Together with Ms this keeps the instant: a time
// written through Ms and read through Time names the same moment.
QDateTime Time(const QVariant& ms) { return QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), Qt::UTC); }
// An absent id is bound as a typed null qlonglong, so the column gets SQL NULL rather than 0.
// Statement::bind passes this through unchanged, because it only rewrites null texts and null byte
// arrays.
QVariant OptionalId(const std::optional<qint64>& id)
{
    return id ? QVariant(*id) : QVariant(QMetaType::fromType<qlonglong>());
}
// The inverse of OptionalId: a NULL column reads as no id, and any other value as its number.
std::optional<qint64> IdOf(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

// Prefers the password entry of the effective user id. It falls back to the USER environment
// variable when getpwuid finds no entry or the entry has no name. appendOperation uses this only
// when the operation names no user.
QString OperatingSystemUser()
{
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

// A real event is stored with an empty gap key. The journal query relies on this, using gap = ''
// for "not a gap" and gap <> '' for gap rows.
QString GapKey(GapReason reason)
{
    switch (reason) {
    case GapReason::None: return {};
    case GapReason::Cleared: return QStringLiteral("cleared");
    case GapReason::Unmatched: return QStringLiteral("unmatched");
    }
    return {};
}

// Any non-empty key other than "cleared" reads as Unmatched, so a key this code does not know
// still shows as a gap, never as a real event.
GapReason GapOf(const QString& key)
{
    if (key == QLatin1String("cleared"))
        return GapReason::Cleared;
    return key.isEmpty() ? GapReason::None : GapReason::Unmatched;
}

// Builds a contains-pattern for searchSites' LIKE ... ESCAPE '\'. The backslash is escaped first,
// so the backslashes added for % and _ are not doubled afterwards. Example: "50%_A" becomes
// "%50\%\_a%".
QString LikePattern(const QString& text)
{
    QString escaped = text.toLower();
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// The event numbers (0 to 255) that the filter's kind, loop and text let through.
QList<int> EventsPassing(const JournalFilter& filter)
{
    // Tests each event number from 1 to 255 against every filter part that is set. An event must
    // pass all of them to be kept.
    QList<int> events;
    // The $ anchors the loop number at the end of the name. With loop 3 the pattern "ШС 3$"
    // matches a name ending in "ШС 3", but not one ending in "ШС 13", because there "1" follows
    // "ШС ".
    const QRegularExpression loop(QStringLiteral("ШС %1$").arg(filter.loop));
    for (int event = 1; event <= 255; ++event) {
        const QString name = journal::EventName(event);
        if (filter.kind && KindOfEvent(event) != *filter.kind)
            continue;
        // The loop test only applies when a loop is chosen (loop > 0). It also drops events that
        // journal::IsKnownEvent rejects, whatever their names say.
        if (filter.loop > 0 && !(journal::IsKnownEvent(event) && loop.match(name).hasMatch()))
            continue;
        if (!filter.text.isEmpty() && !name.contains(filter.text, Qt::CaseInsensitive))
            continue;
        events << event;
    }
    return events;
}

// The archive's connection; a failed statement marks it, so that the next
// call looks whether the server went away (restarted overnight, a network
// that dropped) and connects again.
struct Connection {
    // The name of the registered Qt connection; every Statement fetches the database by this name.
    QString name;
    QString location;  // as messages name it
    // Set by Statement::exec and inTransaction on any failure; cleared only by revive.
    bool suspect = false;

    // The false argument fetches the registered connection without trying to open it; reopening is
    // left to revive.
    QSqlDatabase handle() const { return QSqlDatabase::database(name, false); }
    operator QSqlDatabase() const { return handle(); }
};

// One query with its binds, failing with the database's name and reason.
class Statement {
public:
    // Prepares at construction. A failed prepare is remembered, so exec then fails and marks the
    // connection suspect. Binds are positional, so bind calls must follow the order of the ?
    // marks.
    Statement(Connection& connection, const QString& sql) : query_(connection.handle()), connection_(connection)
    {
        query_.setForwardOnly(true);  // read once, in order: no copy of the rows kept
        prepared_ = query_.prepare(sql);
    }
    Statement& bind(const QVariant& value)
    {
        // A text never set is an empty text in the archive, not a missing
        // one; so are the bytes of a part that was not read (a snapshot
        // without codes).
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        const bool nullBytes = value.typeId() == QMetaType::QByteArray && value.toByteArray().isNull();
        query_.addBindValue(nullText ? QVariant(QStringLiteral("")) : nullBytes ? QVariant(QByteArray("", 0)) : value);
        return *this;
    }
    bool exec()
    {
        // Every failure marks the connection suspect, including a failed prepare or a rejected
        // row. The next call's revive then pings, and returns at once when the server still
        // answers.
        const bool done = prepared_ && query_.exec();
        if (!done)
            connection_.suspect = true;
        return done;
    }
    QSqlQuery& query() { return query_; }
    // Names the archive's location and the driver's reason for the last error of this query.
    QString error() const { return kDatabaseError.arg(connection_.location, DatabaseReason(query_.lastError())); }

private:
    QSqlQuery query_;
    bool prepared_ = false;
    Connection& connection_;
};

// The id the statement returns in its first row (an INSERT ... RETURNING,
// a SELECT of one id).
Stored<qint64> FirstId(Statement& statement)
{
    // Fails both when the statement fails and when it returns no row, so a caller always gets a
    // real id or an error.
    if (!statement.exec() || !statement.query().next())
        return Stored<qint64>::failed(statement.error());
    return {statement.query().value(0).toLongLong(), {}};
}

class SqlArchive final : public SiteArchive {
public:
    // Takes the name of a connection that OpenSqlite or OpenPostgres has already opened, set up
    // and migrated. The Dialect is derived once from that database and supplies the transaction
    // start, the site lock and the postgres flag.
    SqlArchive(const QString& connection, const QString& location)
        : connection_{connection, location},
          location_(location),
          dialect_(Dialect::Of(QSqlDatabase::database(connection)))
    {
    }
    // Closes the connection and removes it from Qt's registry. The handle is only a temporary and
    // no Statement outlives its method, so nothing still holds the connection when it is removed.
    ~SqlArchive() override
    {
        connection_.handle().close();
        QSqlDatabase::removeDatabase(connection_.name);
    }

    QString location() const override { return location_; }

    // Rejects blank names and names already in use before inserting. The name is stored trimmed,
    // so " Школа " and "Школа" count as the same site.
    Stored<qint64> createSite(const SiteCard& card) override
    {
        revive();
        if (card.name.trimmed().isEmpty())
            return Stored<qint64>::failed(kSiteNameEmpty);
        const auto existing = findSite(card.name);
        if (!existing.ok())
            return Stored<qint64>::failed(existing.error);
        if (existing.value)
            return Stored<qint64>::failed(kSiteExists.arg(card.name.trimmed()));
        // created_ms and changed_ms get the same instant on creation; only updateSite moves
        // changed_ms later.
        const qint64 now = Ms(QDateTime::currentDateTimeUtc());
        Statement insert(db(), QStringLiteral(
            "INSERT INTO sites (name, address, customer, contacts, notes, object_number, device_code, "
            "panel_address, panel_speed, port, created_ms, changed_ms, search_key) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"));
        // bindCard fills the first ten marks. Then come created, changed and the search key,
        // matching the column list above.
        bindCard(insert, card).bind(now).bind(now).bind(searchKey(card));
        // A failed insert is checked again by name. If the site now exists, the installer sees the
        // name clash rather than the database's constraint text.
        if (!insert.exec() || !insert.query().next()) {
            // Another installer may have created it a moment ago.
            const auto raced = findSite(card.name);
            if (raced.ok() && raced.value)
                return Stored<qint64>::failed(kSiteExists.arg(card.name.trimmed()));
            return Stored<qint64>::failed(insert.error());
        }
        return {insert.query().value(0).toLongLong(), {}};
    }

    Stored<std::optional<Site>> site(qint64 id) override
    {
        revive();
        // oneSite binds the id as given; only name lookups are trimmed.
        return oneSite(QStringLiteral("id = ?"), id);
    }

    Stored<std::optional<Site>> findSite(const QString& name) override
    {
        revive();
        return oneSite(QStringLiteral("name = ?"), name);
    }

    Stored<QList<Site>> searchSites(const QString& text) override
    {
        revive();
        // Blank or whitespace-only text lists every site. Any other text is matched as a substring
        // of the stored search key. Either way the result is ordered by name.
        const bool all = text.trimmed().isEmpty();
        Statement select(db(), siteSelect() + (all ? QString() : QStringLiteral(" WHERE search_key LIKE ? ESCAPE '\\'"))
                                   + QStringLiteral(" ORDER BY name"));
        if (!all)
            select.bind(LikePattern(text.trimmed()));
        if (!select.exec())
            return Stored<QList<Site>>::failed(select.error());
        QList<Site> sites;
        while (select.query().next())
            sites << siteOf(select.query());
        return {sites, {}};
    }

    // Uses the same name rules as createSite, except that the site may keep its own name.
    // created_ms is never rewritten.
    Stored<> updateSite(qint64 id, const SiteCard& card) override
    {
        revive();
        if (card.name.trimmed().isEmpty())
            return Stored<>::failed(kSiteNameEmpty);
        const auto other = findSite(card.name);
        if (!other.ok())
            return Stored<>::failed(other.error);
        if (other.value && other.value->id != id)
            return Stored<>::failed(kSiteExists.arg(card.name.trimmed()));
        Statement update(db(), QStringLiteral(
            "UPDATE sites SET name = ?, address = ?, customer = ?, contacts = ?, notes = ?, object_number = ?, "
            "device_code = ?, panel_address = ?, panel_speed = ?, port = ?, changed_ms = ?, search_key = ? "
            "WHERE id = ?"));
        bindCard(update, card).bind(Ms(QDateTime::currentDateTimeUtc())).bind(searchKey(card)).bind(id);
        if (!update.exec())
            return Stored<>::failed(update.error());
        // The update succeeded but touched no row, so no site has this id.
        if (update.query().numRowsAffected() == 0)
            return Stored<>::failed(kNoSuchSite);
        return {};
    }

    Stored<> deleteSiteWithEverything(qint64 id) override
    {
        revive();
        // Runs in a transaction that holds the site, so either all of the site's rows go or none
        // do.
        return inTransaction(id, [&]() -> QString {
            // Operations name snapshots, so they go first; the site last.
            for (const char* table : {"journal_events", "journal_reads", "operations", "snapshots", "sites"}) {
                // The sites table is keyed by id; every other table names its site in site_id.
                const QString column = QLatin1String(table) == QLatin1String("sites") ? QStringLiteral("id")
                                                                                       : QStringLiteral("site_id");
                Statement remove(db(), QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(table), column));
                remove.bind(id);
                if (!remove.exec())
                    return remove.error();
            }
            return {};
        });
    }

    // Snapshots are unique per site and content hash. Storing bytes the site already has adds
    // nothing and returns the older snapshot's id, keeping that snapshot's time and source; this
    // call's time and source are dropped.
    Stored<qint64> addSnapshot(qint64 site, SnapshotSource source, const SnapshotData& data,
                               const QDateTime& time) override
    {
        revive();
        if (QString error = siteMissing(site); !error.isEmpty())
            return Stored<qint64>::failed(error);
        const QString sha = SnapshotSha256(data);
        Statement insert(db(), QStringLiteral(
            "INSERT INTO snapshots (site_id, time_ms, source, sha256, settings_file, codes_file, communicator_ini) "
            "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (site_id, sha256) DO NOTHING RETURNING id"));
        // A part that was not read is kept empty: a null array would be bound as NULL.
        const auto part = [](const QByteArray& bytes) { return bytes.isNull() ? QByteArray("") : bytes; };
        insert.bind(site).bind(Ms(time)).bind(SourceKey(source)).bind(sha).bind(part(data.settingsFile))
            .bind(part(data.codesFile)).bind(part(data.communicatorIni));
        if (!insert.exec())
            return Stored<qint64>::failed(insert.error());
        // With ON CONFLICT DO NOTHING, a row comes back only when the insert really happened.
        if (insert.query().next())
            return {insert.query().value(0).toLongLong(), {}};
        // The site has these bytes already: the first snapshot of them stands.
        Statement select(db(), QStringLiteral("SELECT id FROM snapshots WHERE site_id = ? AND sha256 = ?"));
        select.bind(site).bind(sha);
        return FirstId(select);
    }

    Stored<QList<SnapshotInfo>> snapshots(qint64 site) override
    {
        revive();
        Statement select(db(), QStringLiteral(
            "SELECT id, site_id, time_ms, source, sha256 FROM snapshots WHERE site_id = ? ORDER BY id DESC"));
        select.bind(site);
        if (!select.exec())
            return Stored<QList<SnapshotInfo>>::failed(select.error());
        QList<SnapshotInfo> list;
        QSqlQuery& q = select.query();
        while (q.next()) {
            list << SnapshotInfo{q.value(0).toLongLong(), q.value(1).toLongLong(), Time(q.value(2)),
                                 SourceFromKey(q.value(3).toString()).value_or(SnapshotSource::Read),
                                 q.value(4).toString()};
        }
        return {list, {}};
    }

    Stored<SnapshotData> snapshotData(qint64 snapshot) override
    {
        revive();
        Statement select(db(), QStringLiteral(
            "SELECT settings_file, codes_file, communicator_ini FROM snapshots WHERE id = ?"));
        select.bind(snapshot);
        if (!select.exec())
            return Stored<SnapshotData>::failed(select.error());
        // The query worked but found no row, so no snapshot has this id.
        if (!select.query().next())
            return Stored<SnapshotData>::failed(kNoSuchSnapshot);
        QSqlQuery& q = select.query();
        return {{q.value(0).toByteArray(), q.value(1).toByteArray(), q.value(2).toByteArray()}, {}};
    }

    // Before inserting, it checks that the site exists and that each named snapshot belongs to it.
    // A blank user or host is filled in from this computer's user and host name.
    Stored<qint64> appendOperation(qint64 site, const Operation& operation) override
    {
        revive();
        if (QString error = siteMissing(site); !error.isEmpty())
            return Stored<qint64>::failed(error);
        // A line of one site's history never names another site's snapshot:
        // that site could then not be deleted.
        for (const auto& snapshot : {operation.snapshot, operation.beforeSnapshot}) {
            if (!snapshot)
                continue;
            Statement owner(db(), QStringLiteral("SELECT site_id FROM snapshots WHERE id = ?"));
            owner.bind(*snapshot);
            if (!owner.exec())
                return Stored<qint64>::failed(owner.error());
            // A snapshot that is missing, or that belongs to another site, gets the same answer:
            // no such snapshot.
            if (!owner.query().next() || owner.query().value(0).toLongLong() != site)
                return Stored<qint64>::failed(kNoSuchSnapshot);
        }
        Statement insert(db(), QStringLiteral(
            "INSERT INTO operations (site_id, time_ms, os_user, host, operation, result, changes, message, "
            "snapshot_id, before_snapshot_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"));
        insert.bind(site)
            .bind(Ms(operation.time))
            .bind(operation.user.isEmpty() ? OperatingSystemUser() : operation.user)
            .bind(operation.host.isEmpty() ? QSysInfo::machineHostName() : operation.host)
            .bind(OperationKey(operation.kind))
            .bind(ResultKey(operation.result))
            .bind(operation.changes.join(QLatin1Char('\n')))
            .bind(operation.message)
            .bind(OptionalId(operation.snapshot))
            .bind(OptionalId(operation.beforeSnapshot));
        return FirstId(insert);
    }

    Stored<QList<Operation>> operations(qint64 site) override
    {
        revive();
        Statement select(db(), QStringLiteral(
            "SELECT id, time_ms, os_user, host, operation, result, changes, message, snapshot_id, before_snapshot_id "
            "FROM operations WHERE site_id = ? ORDER BY id"));
        select.bind(site);
        if (!select.exec())
            return Stored<QList<Operation>>::failed(select.error());
        QList<Operation> list;
        QSqlQuery& q = select.query();
        while (q.next()) {
            Operation operation;
            operation.id = q.value(0).toLongLong();
            operation.time = Time(q.value(1));
            operation.user = q.value(2).toString();
            operation.host = q.value(3).toString();
            // Unknown operation and result keys read as a read and as failed, so an old or unknown
            // row still shows.
            operation.kind = OperationFromKey(q.value(4).toString()).value_or(OperationKind::Read);
            operation.result = ResultFromKey(q.value(5).toString()).value_or(OperationResult::Failed);
            const QString changes = q.value(6).toString();
            // An empty text gives an empty list, not a list holding one empty item.
            operation.changes = changes.isEmpty() ? QStringList() : changes.split(QLatin1Char('\n'));
            operation.message = q.value(7).toString();
            operation.snapshot = IdOf(q.value(8));
            operation.beforeSnapshot = IdOf(q.value(9));
            list << operation;
        }
        return {list, {}};
    }

    // Accepts only a full journal image: exactly journal::kRecordCount records and a pointer in
    // the range 0 to kRecordCount − 1. Anything else fails before the database is touched.
    Stored<JournalAppend> appendJournalRead(qint64 site, const JournalReading& reading) override
    {
        revive();
        if (reading.records.size() != journal::kRecordCount || reading.pointer < 0
            || reading.pointer >= journal::kRecordCount)
            return Stored<JournalAppend>::failed(kIncompleteJournal);
        JournalAppend added;
        const auto done = inTransaction(site, [&]() -> QString {
            std::optional<JournalReading> previous;
            if (QString error = lastReading(site, previous); !error.isEmpty())
                return error;
            // MergeJournal compares the new reading with the last stored one (or none) and yields
            // the rows to add. Some of these rows are new events and the rest are gap rows.
            const JournalMerge merge = MergeJournal(previous, reading);
            if (QString error = insertRows(site, merge.rows); !error.isEmpty())
                return error;
            added.newEvents = merge.newEvents;
            // Gap rows are whatever the merge added beyond new events. For example, 5 rows with 4
            // new events give 1 gap.
            added.gaps = int(merge.rows.size()) - merge.newEvents;
            // The reading itself is stored last, inside the same transaction, so the next read
            // merges against it only if its rows were stored too.
            return insertReading(site, reading);
        });
        if (!done.ok())
            return Stored<JournalAppend>::failed(done.error);
        return {added, {}};
    }

    // Adds one Cleared gap row, bracketed by the previous read's time (or unknown) and the clear
    // time. It then stores a reading with pointer 0 and zeroed records as the new base for the
    // next merge.
    Stored<> recordJournalClear(qint64 site, const QDateTime& time) override
    {
        revive();
        return inTransaction(site, [&]() -> QString {
            std::optional<JournalReading> previous;
            if (QString error = lastReading(site, previous); !error.isEmpty())
                return error;
            const JournalReading empty{time, 0, QByteArray(journal::kRecordCount, 0)};
            QList<MergedRow> gap;
            // Event 0 on a gap row; ArchivedEventRowTexts shows gap rows without a number.
            gap << MergedRow{0, GapReason::Cleared, previous ? std::optional(previous->time) : std::nullopt, time};
            if (QString error = insertRows(site, gap); !error.isEmpty())
                return error;
            return insertReading(site, empty);
        });
    }

    // Builds its WHERE clause from the filter. Binds are collected in the same order as the ?
    // marks they fill.
    Stored<QList<ArchivedEvent>> journal(qint64 site, const JournalFilter& filter) override
    {
        revive();
        QString sql = QStringLiteral("SELECT id, event, gap, after_ms, before_ms FROM journal_events WHERE site_id = ?");
        QVariantList binds{site};
        if (filter.kind || filter.loop > 0 || !filter.text.isEmpty()) {
            QStringList numbers;
            for (int event : EventsPassing(filter))
                numbers << QString::number(event);
            // The event numbers are integers produced here, so they are written into the SQL
            // directly. When no event passes, "1 = 0" leaves only gap rows.
            const QString events = numbers.isEmpty() ? QStringLiteral("1 = 0")
                                                     : QStringLiteral("event IN (%1)").arg(numbers.join(QLatin1Char(',')));
            // Gap rows ignore the kind, loop and text filters; only filter.gaps removes them.
            sql += QStringLiteral(" AND (%1 OR gap <> '')").arg(events);
        }
        if (!filter.gaps)
            sql += QStringLiteral(" AND gap = ''");
        if (filter.from.isValid()) {
            // Keeps events whose bracket overlaps the chosen span. For example, an event bracketed
            // 10:00–12:00 is kept for from 11:00 (12:00 ≥ 11:00).
            sql += QStringLiteral(" AND before_ms >= ?");
            binds << Ms(filter.from);
        }
        if (filter.to.isValid()) {
            // The same event is dropped for to 09:00, because 10:00 > 09:00. An event whose
            // earlier read is unknown passes any to.
            sql += QStringLiteral(" AND (after_ms IS NULL OR after_ms <= ?)");
            binds << Ms(filter.to);
        }
        sql += QStringLiteral(" ORDER BY id");
        Statement select(db(), sql);
        for (const QVariant& value : binds)
            select.bind(value);
        if (!select.exec())
            return Stored<QList<ArchivedEvent>>::failed(select.error());
        QList<ArchivedEvent> events;
        QSqlQuery& q = select.query();
        while (q.next()) {
            ArchivedEvent row;
            row.id = q.value(0).toLongLong();
            row.event = q.value(1).toInt();
            row.gap = GapOf(q.value(2).toString());
            row.name = row.gap == GapReason::None       ? journal::EventName(row.event)
                       : row.gap == GapReason::Cleared ? kGapCleared
                                                        : kGapUnmatched;
            // A NULL after_ms leaves row.after unset; EventInterval then shows only "до …".
            if (!q.value(3).isNull())
                row.after = Time(q.value(3));
            row.before = Time(q.value(4));
            events << row;
        }
        return {events, {}};
    }

private:
    Connection& db() { return connection_; }

    // After a failure: connects again when the connection is gone. The call
    // that failed has told its failure; this one and the next ones may work.
    void revive()
    {
        if (!connection_.suspect)
            return;
        connection_.suspect = false;
        QSqlDatabase database = connection_.handle();
        if (QSqlQuery ping(database); ping.exec(QStringLiteral("SELECT 1")))
            return;
        database.close();
        if (!database.open())
            return;
        // A reopened connection is new to the server, so the per-connection setting made at open
        // time is applied again: the message level on PostgreSQL, foreign keys on SQLite.
        QSqlQuery(database).exec(dialect_.postgres ? QStringLiteral("SET client_min_messages = WARNING")
                                                   : QStringLiteral("PRAGMA foreign_keys = ON"));
    }

    // The column order here is the index order siteOf reads; changing one means changing the
    // other.
    static QString siteSelect()
    {
        return QStringLiteral("SELECT id, name, address, customer, contacts, notes, object_number, device_code, "
                              "panel_address, panel_speed, port, created_ms, changed_ms FROM sites");
    }

    static Site siteOf(const QSqlQuery& q)
    {
        Site site;
        site.id = q.value(0).toLongLong();
        // Positional: the indices follow siteSelect's columns, in the same field order bindCard
        // binds.
        site.card = {q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                     q.value(5).toString(), q.value(6).toString(), q.value(7).toString(), q.value(8).toString(),
                     q.value(9).toInt(),    q.value(10).toString()};
        site.created = Time(q.value(11));
        site.changed = Time(q.value(12));
        return site;
    }

    // Only the name is trimmed. The ten values fill the first ten marks of both the INSERT and the
    // UPDATE column lists.
    static Statement& bindCard(Statement& statement, const SiteCard& card)
    {
        return statement.bind(card.name.trimmed())
            .bind(card.address)
            .bind(card.customer)
            .bind(card.contacts)
            .bind(card.notes)
            .bind(card.objectNumber)
            .bind(card.deviceCode)
            .bind(card.panelAddress)
            .bind(card.panelSpeed)
            .bind(card.port);
    }

    // Recomputed on every create and update, so searchSites matches the current name, address,
    // object number and device code.
    static QString searchKey(const SiteCard& card)
    {
        return SiteSearchKey(card.name.trimmed(), card.address, card.objectNumber, card.deviceCode);
    }

    Stored<std::optional<Site>> oneSite(const QString& where, const QVariant& value)
    {
        Statement select(db(), siteSelect() + QStringLiteral(" WHERE ") + where);
        // Name lookups bind the trimmed name, matching how bindCard stores it: " A " finds the
        // site "A".
        select.bind(where.startsWith(QLatin1String("name")) ? QVariant(value.toString().trimmed()) : value);
        if (!select.exec())
            return Stored<std::optional<Site>>::failed(select.error());
        if (!select.query().next())
            return {std::nullopt, {}};
        return {siteOf(select.query()), {}};
    }

    // Empty when the site exists. Otherwise it returns the failed lookup's error or kNoSuchSite.
    QString siteMissing(qint64 site)
    {
        const auto found = this->site(site);
        if (!found.ok())
            return found.error;
        return found.value ? QString() : kNoSuchSite;
    }

    // Runs `work` in a write transaction that holds the site, so that two
    // programs recording one site's journal take turns.
    Stored<> inTransaction(qint64 site, const std::function<QString()>& work)
    {
        // work returns empty text on success and an error text otherwise. Every failure after
        // BEGIN rolls back and marks the connection suspect, so revive checks it on the next call.
        QSqlDatabase database = db();
        QSqlQuery begin(database);
        if (!begin.exec(dialect_.beginWrite)) {
            connection_.suspect = true;
            return Stored<>::failed(kDatabaseError.arg(location_, DatabaseReason(begin.lastError())));
        }
        auto rollback = [&](const QString& error) {
            connection_.suspect = true;
            QSqlQuery(database).exec(QStringLiteral("ROLLBACK"));
            return Stored<>::failed(error);
        };
        // When the dialect has a site lock, that statement must return the site's row, and a
        // missing row means no such site. Without one, the site's existence is checked inside the
        // transaction instead.
        if (!dialect_.lockSite.isEmpty()) {
            Statement lock(db(), dialect_.lockSite);
            lock.bind(site);
            if (!lock.exec())
                return rollback(lock.error());
            if (!lock.query().next())
                return rollback(kNoSuchSite);
        } else if (QString error = siteMissing(site); !error.isEmpty()) {
            return rollback(error);
        }
        if (QString error = work(); !error.isEmpty())
            return rollback(error);
        QSqlQuery commit(database);
        // A failed COMMIT is rolled back too, so the transaction is not left open on the
        // connection.
        if (!commit.exec(QStringLiteral("COMMIT")))
            return rollback(kDatabaseError.arg(location_, DatabaseReason(commit.lastError())));
        return {};
    }

    // Fills reading with the newest stored reading by id, or leaves it empty when there is none.
    // The return is error text only.
    QString lastReading(qint64 site, std::optional<JournalReading>& reading)
    {
        Statement select(db(), QStringLiteral(
            "SELECT time_ms, pointer, records FROM journal_reads WHERE site_id = ? ORDER BY id DESC LIMIT 1"));
        select.bind(site);
        if (!select.exec())
            return select.error();
        if (!select.query().next()) {
            reading.reset();
            return {};
        }
        const QSqlQuery& q = select.query();
        reading = JournalReading{Time(q.value(0)), q.value(1).toInt(),
                                 QByteArray::fromHex(q.value(2).toString().toLatin1())};
        if (reading->records.size() != journal::kRecordCount)
            reading.reset();
        return {};
    }

    QString insertReading(qint64 site, const JournalReading& reading)
    {
        Statement insert(db(), QStringLiteral(
            "INSERT INTO journal_reads (site_id, time_ms, pointer, records) VALUES (?, ?, ?, ?)"));
        insert.bind(site).bind(Ms(reading.time)).bind(reading.pointer)
            .bind(QString::fromLatin1(reading.records.toHex().toUpper()));
        return insert.exec() ? QString() : insert.error();
    }

    QString insertRows(qint64 site, const QList<MergedRow>& rows)
    {
        // Groups rows into multi-row INSERTs of kRowsPerInsert. For example, 300 rows take three
        // statements of 128, 128 and 44 rows, with five binds per row. No rows means no statement.
        // Both callers run this inside inTransaction, so a failed chunk also undoes the earlier
        // chunks.
        for (qsizetype start = 0; start < rows.size(); start += kRowsPerInsert) {
            const QList<MergedRow> chunk = rows.mid(start, kRowsPerInsert);
            QStringList values;
            for (qsizetype i = 0; i < chunk.size(); ++i)
                values << QStringLiteral("(?, ?, ?, ?, ?)");
            Statement insert(db(), QStringLiteral(
                "INSERT INTO journal_events (site_id, event, gap, after_ms, before_ms) VALUES ")
                                       + values.join(QStringLiteral(", ")));
            for (const MergedRow& row : chunk) {
                insert.bind(site).bind(row.event).bind(GapKey(row.gap))
                    .bind(row.after ? QVariant(Ms(*row.after)) : QVariant(QMetaType::fromType<qlonglong>()))
                    .bind(Ms(row.before));
            }
            if (!insert.exec())
                return insert.error();
        }
        return {};
    }

    // Shared by every Statement through db(); its suspect flag carries a failure over to the next
    // call.
    Connection connection_;
    QString location_;
    Dialect dialect_;
};

QString SetUpSqlite(QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !query.next())
        return DatabaseReason(query.lastError());
    if (query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("журнал WAL недоступен (%1)").arg(query.value(0).toString());
    // In WAL mode a commit need not wait for the disk: the file stays whole
    // whatever happens, and only the last recordings may be lost if the
    // computer itself loses power. A panel operation's recording then costs
    // no disk flush of its own (the checkpoints flush).
    if (!query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kSqliteBusyTimeoutMs))
        || !query.exec(QStringLiteral("PRAGMA synchronous = NORMAL"))
        || !query.exec(QStringLiteral("PRAGMA foreign_keys = ON")))
        return DatabaseReason(query.lastError());
    return {};
}

// Brings an opened archive to this program's schema; the SQLite file is
// copied aside first when it has data of an older version.
QString Migrate(QSqlDatabase& db, const ArchiveLocation& location)
{
    // Order of checks: unreadable version, newer than this program (refused), equal (nothing to
    // do), then older.
    const SchemaVersion found = ReadSchemaVersion(db);
    if (!found.error.isEmpty())
        return location.kind == ArchiveLocation::Kind::SqliteFile
                   ? kCannotOpenFile.arg(location.file, found.error)
                   : kCannotConnect.arg(location.text(), found.error);
    if (found.version > kSchemaVersion)
        return kNewerSchema.arg(found.version).arg(kSchemaVersion);
    if (found.version == kSchemaVersion)
        return {};
    // Only a SQLite file that already holds data (version > 0) is copied; a new empty archive and
    // PostgreSQL are migrated in place.
    if (found.version > 0 && location.kind == ArchiveLocation::Kind::SqliteFile) {
        // A copy an earlier attempt left stays as it is: this one gets a name of its own.
        QString backup = MigrationBackupFile(location.file, found.version);
        // Tries the plain name first, then adds .2, .3, … For example, with "a.db.v2.bak" taken,
        // the copy becomes "a.db.v2.bak.2".
        for (int n = 2; QFile::exists(backup); ++n)
            backup = MigrationBackupFile(location.file, found.version) + QStringLiteral(".%1").arg(n);
        QSqlQuery copy(db);
        copy.prepare(QStringLiteral("VACUUM INTO ?"));
        copy.addBindValue(backup);
        if (!copy.exec())
            return kMigrationBackupFailed.arg(backup, DatabaseReason(copy.lastError()));
        // The copy holds the same data as the archive, so it gets owner-only access like the
        // archive file.
        QFile::setPermissions(backup, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return MigrateSchema(db);
}

// Order of work: driver check, folder creation, refusal on a network file system (probe returns
// its reason), creation of the file, then open, set-up and migration.
OpenedArchive OpenSqlite(const ArchiveLocation& location, const FileSystemProbe& probe)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return kNoDriver.arg(QStringLiteral("SQLite"), QStringLiteral("libqt6sql6-sqlite"));
    const QFileInfo info(location.file);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        return kCannotOpenFile.arg(location.file, QStringLiteral("не удалось создать папку %1").arg(folder));
    if (const auto network = probe(folder))
        return kNetworkFileSystem.arg(location.file, *network);
    if (!info.exists()) {
        // Created by us first, so that the archive (and its WAL files after it) is the installer's alone.
        // Another program starting at the same moment may have made it first.
        QFile file(location.file);
        // NewOnly fails if the file already exists. A failure is tolerated when the file is now
        // there, which is the case of another program creating it at the same moment.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                return kCannotOpenFile.arg(location.file, file.errorString());
        } else if (!QFile::exists(location.file)) {
            return kCannotOpenFile.arg(location.file, file.errorString());
        }
    }
    const QString name = NextConnectionName();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(location.file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteBusyTimeoutMs));
        if (!db.open())
            error = kCannotOpenFile.arg(location.file, DatabaseReason(db.lastError()));
        else if (QString setUp = SetUpSqlite(db); !setUp.isEmpty())
            error = kCannotOpenFile.arg(location.file, setUp);
        else
            error = Migrate(db, location);
        if (!error.isEmpty())
            db.close();
    }
    if (!error.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
        return error;
    }
    // The SQLite archive names itself by its file path in messages.
    return std::make_unique<SqlArchive>(name, location.file);
}

// Connects with the client library's own password lookup. The keepalive settings derive from
// kPostgresSilenceLimitS: with a limit of 60 s, probing starts after 30 s idle, repeats every 10 s
// up to 3 times, and tcp_user_timeout is 60000 ms.
OpenedArchive OpenPostgres(const ArchiveLocation& location)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return kNoDriver.arg(QStringLiteral("PostgreSQL"), QStringLiteral("libqt6sql6-psql"));
    const QString name = NextConnectionName();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(location.host);
        db.setPort(location.port);
        db.setUserName(location.user);
        db.setDatabaseName(location.database);
        // No password: the client library reads ~/.pgpass or PGPASSWORD itself.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=nodra-configurator;"
                                            "keepalives=1;keepalives_idle=%2;keepalives_interval=%3;"
                                            "keepalives_count=3;tcp_user_timeout=%4")
                                 .arg(kPostgresConnectTimeoutS)
                                 .arg(kPostgresSilenceLimitS / 2)
                                 .arg(kPostgresSilenceLimitS / 6)
                                 .arg(kPostgresSilenceLimitS * 1000));
        if (!db.open())
            error = kCannotConnect.arg(location.text(), DatabaseReason(db.lastError()));
        else if (QSqlQuery quiet(db); !quiet.exec(QStringLiteral("SET client_min_messages = WARNING")))
            error = kCannotConnect.arg(location.text(), DatabaseReason(quiet.lastError()));
        else
            error = Migrate(db, location);
        if (!error.isEmpty())
            db.close();
    }
    if (!error.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
        return error;
    }
    // The PostgreSQL archive names itself by the location's text.
    return std::make_unique<SqlArchive>(name, location.text());
}

}  // namespace

// For example "archive.db" at version 3 gives "archive.db.v3.bak".
QString MigrationBackupFile(const QString& file, int version)
{
    return file + QStringLiteral(".v%1.bak").arg(version);
}

// A SQLite location uses the file-system probe; any other kind opens PostgreSQL, and the probe is
// not used.
OpenedArchive OpenArchive(const ArchiveLocation& location, const FileSystemProbe& probe)
{
    return location.kind == ArchiveLocation::Kind::SqliteFile ? OpenSqlite(location, probe) : OpenPostgres(location);
}

}  // namespace nodra::sites
