// The site archive from the command line: the sites, a site's card and
// snapshots, its history, a snapshot saved as a file and its journal
// archive, as tab-separated lines or one JSON document (--json) for scripts.

#include "app/cli/cli.h"
#include "base/printable.h"
#include "base/whole_file.h"
#include "codes/codes_file.h"
#include "config/settings_file.h"
#include "session/recording.h"
#include "sites/location.h"
#include "sites/messages.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <span>

namespace nodra::cli {

namespace {

const QString kNoSuchSite = QStringLiteral("nodra-cli: объекта «%1» нет в архиве объектов (%2)");
const QString kNoSuchSnapshot = QStringLiteral("nodra-cli: у объекта «%1» нет снимка %2");
const QString kSnapshotLacks = QStringLiteral("nodra-cli: в снимке %1 нет %2");

// Times as scripts read them: ISO 8601 in UTC.
QString TimeText(const QDateTime& time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QString();
}

QJsonValue TimeJson(const QDateTime& time)
{
    return time.isValid() ? QJsonValue(TimeText(time)) : QJsonValue(QJsonValue::Null);
}

QJsonValue IdJson(const std::optional<qint64>& id)
{
    return id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null);
}

// A field of a tab-separated line: a tab or a line break in it would break the line.
QString Field(const QString& text)
{
    return base::EscapeControls(text);
}

QString TabLine(const QStringList& fields)
{
    QStringList escaped;
    for (const QString& field : fields)
        escaped << Field(field);
    return escaped.join(u'\t');
}

// A CSV line as the journal's file has it: ";" between fields, quoted where needed.
QString CsvLine(const QStringList& fields)
{
    QStringList quoted;
    for (QString field : fields) {
        if (field.contains(u';') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r'))
            field = u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
        quoted << field;
    }
    return quoted.join(u';');
}

void PrintJson(Context& context, const QJsonDocument& document)
{
    context.out() << document.toJson(QJsonDocument::Indented);
}

// The lines as a CSV file (UTF-8 with a byte-order mark, as the journal's),
// or on standard output for "-"; the exit status.
int WriteCsv(Context& context, const QString& path, const QStringList& header, const QList<QStringList>& rows)
{
    QString text = CsvLine(header) + QStringLiteral("\r\n");
    for (const QStringList& row : rows)
        text += CsvLine(row) + QStringLiteral("\r\n");
    if (path == u"-") {
        context.out() << text;
        return kSuccess;
    }
    if (const auto reason = base::SaveWholeFile(path, QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8())) {
        context.err() << FileProblem(path, QStringLiteral("Не удалось сохранить файл"), *reason) << Qt::endl;
        return kFailed;
    }
    return kSuccess;
}

// One column of a listing, for the JSON document and the lines alike: its
// key (the JSON member, the CSV header) and its value as JSON. The lines
// show the JSON value (a text as it is, a number in digits, null empty)
// unless the column gives a text of its own; a column not `inLines` is in
// the JSON only.
template <class Row>
struct Column {
    QString key;
    QJsonValue (*json)(const Row&);
    QString (*text)(const Row&) = nullptr;
    bool inLines = true;
};

template <class Row>
using Columns = std::span<const Column<Row>>;

template <class Row>
QString TextOf(const Column<Row>& column, const Row& row)
{
    if (column.text)
        return column.text(row);
    const QJsonValue value = column.json(row);
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString();
}

template <class Row>
QJsonObject JsonOf(const Row& row, Columns<Row> columns)
{
    QJsonObject object;
    for (const Column<Row>& column : columns)
        object.insert(column.key, column.json(row));
    return object;
}

template <class Row>
QJsonArray JsonOf(const QList<Row>& rows, Columns<Row> columns)
{
    QJsonArray list;
    for (const Row& row : rows)
        list.append(JsonOf(row, columns));
    return list;
}

template <class Row>
QStringList FieldsOf(const Row& row, Columns<Row> columns)
{
    QStringList fields;
    for (const Column<Row>& column : columns)
        if (column.inLines)
            fields << TextOf(column, row);
    return fields;
}

// A listing: one JSON array with --json, else tab-separated lines, or the
// CSV file --csv names where the command takes it; the exit status.
template <class Row>
int PrintListing(Context& context, const QList<Row>& rows, Columns<Row> columns, bool takesCsv = false)
{
    if (context.options().json) {
        PrintJson(context, QJsonDocument(JsonOf(rows, columns)));
        return kSuccess;
    }
    QList<QStringList> lines;
    for (const Row& row : rows)
        lines << FieldsOf(row, columns);
    if (takesCsv && !context.options().csv.isEmpty()) {
        QStringList header;
        for (const Column<Row>& column : columns)
            if (column.inLines)
                header << column.key;
        return WriteCsv(context, context.options().csv, header, lines);
    }
    for (const QStringList& fields : lines)
        context.out() << TabLine(fields) << Qt::endl;
    return kSuccess;
}

// A site: its card, and when it was made and last changed. The list of
// sites leaves the customer, the contacts, the notes and the creation out
// of its lines.
const Column<sites::Site> kSiteColumns[] = {
    {u"name"_qs, [](const sites::Site& s) -> QJsonValue { return s.card.name; }},
    {u"address"_qs, [](const sites::Site& s) -> QJsonValue { return s.card.address; }},
    {u"customer"_qs, [](const sites::Site& s) -> QJsonValue { return s.card.customer; }, nullptr, false},
    {u"contacts"_qs, [](const sites::Site& s) -> QJsonValue { return s.card.contacts; }, nullptr, false},
    {u"notes"_qs, [](const sites::Site& s) -> QJsonValue { return s.card.notes; }, nullptr, false},
    {u"objectNumber"_qs, [](const sites::Site& s) -> QJsonValue { return s.card.objectNumber; }},
    {u"deviceCode"_qs, [](const sites::Site& s) -> QJsonValue { return s.card.deviceCode; }},
    {u"panelAddress"_qs, [](const sites::Site& s) -> QJsonValue { return s.card.panelAddress; }},
    // 0, a speed not known, is an empty field.
    {u"speed"_qs, [](const sites::Site& s) -> QJsonValue { return s.card.panelSpeed; },
     [](const sites::Site& s) { return s.card.panelSpeed ? QString::number(s.card.panelSpeed) : QString(); }},
    {u"port"_qs, [](const sites::Site& s) -> QJsonValue { return s.card.port; }},
    {u"created"_qs, [](const sites::Site& s) { return TimeJson(s.created); }, nullptr, false},
    {u"changed"_qs, [](const sites::Site& s) { return TimeJson(s.changed); }},
};

const Column<sites::SnapshotInfo> kSnapshotColumns[] = {
    {u"id"_qs, [](const sites::SnapshotInfo& s) -> QJsonValue { return s.id; }},
    {u"time"_qs, [](const sites::SnapshotInfo& s) { return TimeJson(s.time); }},
    {u"source"_qs, [](const sites::SnapshotInfo& s) -> QJsonValue { return sites::SourceKey(s.source); }},
    {u"sha256"_qs, [](const sites::SnapshotInfo& s) -> QJsonValue { return s.sha256; }},
};

const Column<sites::Operation> kOperationColumns[] = {
    {u"time"_qs, [](const sites::Operation& o) { return TimeJson(o.time); }},
    {u"operation"_qs, [](const sites::Operation& o) -> QJsonValue { return sites::OperationKey(o.kind); }},
    {u"result"_qs, [](const sites::Operation& o) -> QJsonValue { return sites::ResultKey(o.result); }},
    {u"user"_qs, [](const sites::Operation& o) -> QJsonValue { return o.user; }},
    {u"host"_qs, [](const sites::Operation& o) -> QJsonValue { return o.host; }},
    {u"snapshot"_qs, [](const sites::Operation& o) { return IdJson(o.snapshot); }},
    {u"before"_qs, [](const sites::Operation& o) { return IdJson(o.beforeSnapshot); }},
    {u"changes"_qs, [](const sites::Operation& o) -> QJsonValue { return QJsonArray::fromStringList(o.changes); },
     [](const sites::Operation& o) { return o.changes.join(QStringLiteral("; ")); }},
    {u"message"_qs, [](const sites::Operation& o) -> QJsonValue { return o.message; }},
};

bool IsGap(const sites::ArchivedEvent& event)
{
    return event.gap != sites::GapReason::None;
}

// A gap row is event 0 of no kind; its line says why ("cleared",
// "unmatched"), its JSON only that it is one.
const Column<sites::ArchivedEvent> kEventColumns[] = {
    {u"event"_qs, [](const sites::ArchivedEvent& e) -> QJsonValue { return e.event; }},
    {u"name"_qs, [](const sites::ArchivedEvent& e) -> QJsonValue { return e.name; }},
    {u"kind"_qs,
     [](const sites::ArchivedEvent& e) {
         return IsGap(e) ? QJsonValue(QJsonValue::Null) : QJsonValue(sites::EventKindKey(sites::KindOfEvent(e.event)));
     },
     nullptr, false},
    {u"after"_qs,
     [](const sites::ArchivedEvent& e) { return e.after ? TimeJson(*e.after) : QJsonValue(QJsonValue::Null); }},
    {u"before"_qs, [](const sites::ArchivedEvent& e) { return TimeJson(e.before); }},
    {u"gap"_qs, [](const sites::ArchivedEvent& e) -> QJsonValue { return IsGap(e); },
     [](const sites::ArchivedEvent& e) {
         switch (e.gap) {
         case sites::GapReason::Cleared: return QStringLiteral("cleared");
         case sites::GapReason::Unmatched: return QStringLiteral("unmatched");
         default: return QString();
         }
     }},
};

// What a call into the archive failed with, said; the exit status.
int ArchiveFailed(Context& context, const QString& error)
{
    context.err() << QStringLiteral("nodra-cli: ") << error << Qt::endl;
    return kFailed;
}

}  // namespace

std::optional<QString> ArchiveNotMadeYet(Context& context)
{
    if (!context.options().database.isEmpty())
        return std::nullopt;
    const QString file = sites::DefaultArchiveFile(context.session().dataFolder());
    if (QFileInfo::exists(file))
        return std::nullopt;
    return file;
}

sites::SiteArchive* ArchiveForSites(Context& context)
{
    session::Session& session = context.session();
    if (const QString problem = session::OpenSessionArchive(session, context.options().database, false);
        !problem.isEmpty()) {
        ArchiveFailed(context, problem);
        return nullptr;
    }
    return session.archive();
}

std::optional<sites::Site> NamedSite(Context& context, sites::SiteArchive& archive, const QString& name, int& status)
{
    const auto found = archive.findSite(name);
    if (!found.ok()) {
        status = ArchiveFailed(context, found.error);
        return std::nullopt;
    }
    if (!found.value) {
        context.err() << kNoSuchSite.arg(base::EscapeControls(name), archive.location()) << Qt::endl;
        status = kUsage;
    }
    return found.value;
}

namespace {

// The archive and the site the command's first argument names; the exit
// status when either is not there.
struct SiteAt {
    sites::SiteArchive* archive = nullptr;
    std::optional<sites::Site> site;
    int status = kSuccess;
};

// What the site commands are given is checked before the archive is
// opened: a misuse never opens it, nor makes its file. The exit status
// (2) when the name is blank, or when --csv goes with --json (the one
// would be left out) or names a file that cannot be made.
std::optional<int> Misused(Context& context, bool takesCsv)
{
    if (context.args()[0].trimmed().isEmpty()) {
        context.err() << QStringLiteral("nodra-cli: нужно название объекта") << Qt::endl;
        return kUsage;
    }
    const QString csv = context.options().csv;
    if (!takesCsv || csv.isEmpty())
        return std::nullopt;
    if (context.options().json) {
        context.err() << QStringLiteral("nodra-cli: --csv и --json вместе не даются: выберите одно") << Qt::endl;
        return kUsage;
    }
    if (csv != u"-" && !CanCreate(context, csv))
        return kUsage;
    return std::nullopt;
}

SiteAt OpenNamedSite(Context& context, bool takesCsv = false)
{
    SiteAt at;
    if (const auto status = Misused(context, takesCsv)) {
        at.status = *status;
        return at;
    }
    if (const auto file = ArchiveNotMadeYet(context)) {
        context.err() << kNoSuchSite.arg(base::EscapeControls(context.args()[0]), *file) << Qt::endl;
        at.status = kUsage;
        return at;
    }
    at.archive = ArchiveForSites(context);
    if (!at.archive) {
        at.status = kFailed;
        return at;
    }
    at.site = NamedSite(context, *at.archive, context.args()[0], at.status);
    return at;
}

}  // namespace

int RunSites(Context& context)
{
    if (ArchiveNotMadeYet(context))
        return PrintListing<sites::Site>(context, {}, kSiteColumns);
    sites::SiteArchive* archive = ArchiveForSites(context);
    if (!archive)
        return kFailed;
    const auto found = archive->searchSites(QString());
    if (!found.ok())
        return ArchiveFailed(context, found.error);
    return PrintListing<sites::Site>(context, found.value, kSiteColumns);
}

// The site's snapshots, newest first; nothing, and `status` set, when the
// archive failed.
std::optional<QList<sites::SnapshotInfo>> SnapshotsOf(Context& context, const SiteAt& at, int& status)
{
    auto snapshots = at.archive->snapshots(at.site->id);
    if (!snapshots.ok()) {
        status = ArchiveFailed(context, snapshots.error);
        return std::nullopt;
    }
    return std::move(snapshots.value);
}

// The card a field a line ("key", tab, value), then the snapshots.
int RunSiteShow(Context& context)
{
    const SiteAt at = OpenNamedSite(context);
    if (!at.site)
        return at.status;
    int status = kSuccess;
    const auto snapshots = SnapshotsOf(context, at, status);
    if (!snapshots)
        return status;
    if (context.options().json) {
        QJsonObject object = JsonOf<sites::Site>(*at.site, kSiteColumns);
        object.insert(QStringLiteral("snapshots"), JsonOf<sites::SnapshotInfo>(*snapshots, kSnapshotColumns));
        PrintJson(context, QJsonDocument(object));
        return kSuccess;
    }
    for (const Column<sites::Site>& column : kSiteColumns)
        context.out() << TabLine({column.key, TextOf(column, *at.site)}) << Qt::endl;
    for (const sites::SnapshotInfo& snapshot : *snapshots)
        context.out() << TabLine(QStringList{QStringLiteral("snapshot")}
                                 + FieldsOf<sites::SnapshotInfo>(snapshot, kSnapshotColumns))
                      << Qt::endl;
    return kSuccess;
}

int RunHistory(Context& context)
{
    const SiteAt at = OpenNamedSite(context, true);
    if (!at.site)
        return at.status;
    const auto operations = at.archive->operations(at.site->id);
    if (!operations.ok())
        return ArchiveFailed(context, operations.error);
    return PrintListing<sites::Operation>(context, operations.value, kOperationColumns, true);
}

int RunSnapshotExport(Context& context)
{
    const QString out = context.options().out;
    if (out.isEmpty()) {
        context.err() << QStringLiteral("nodra-cli: snapshot-export: нужен параметр --out FILE") << Qt::endl;
        return kUsage;
    }
    bool numeric = false;
    const qint64 id = context.args()[1].toLongLong(&numeric);
    if (!numeric || id <= 0) {
        context.err() << QStringLiteral("nodra-cli: снимок %1: нужен номер снимка (site-show его показывает)")
                             .arg(base::EscapeControls(context.args()[1]))
                      << Qt::endl;
        return kUsage;
    }
    if (!CanCreate(context, out))
        return kUsage;
    const SiteAt at = OpenNamedSite(context);
    if (!at.site)
        return at.status;
    int status = kSuccess;
    const auto snapshots = SnapshotsOf(context, at, status);
    if (!snapshots)
        return status;
    if (std::none_of(snapshots->begin(), snapshots->end(),
                     [id](const sites::SnapshotInfo& snapshot) { return snapshot.id == id; })) {
        context.err() << kNoSuchSnapshot.arg(base::EscapeControls(at.site->card.name)).arg(id) << Qt::endl;
        return kUsage;
    }
    const auto data = at.archive->snapshotData(id);
    if (!data.ok())
        return ArchiveFailed(context, data.error);
    // The file's extension picks the part: the codes, the communicator's INI, or the settings.
    QByteArray bytes = data.value.settingsFile;
    QString part = QStringLiteral("установок прибора");
    if (out.endsWith(codes::kCodesExtension, Qt::CaseInsensitive)) {
        bytes = data.value.codesFile;
        part = QStringLiteral("кодов");
    } else if (out.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive)) {
        bytes = data.value.communicatorIni;
        part = QStringLiteral("настроек GPRS");
    }
    if (bytes.isEmpty()) {
        context.err() << kSnapshotLacks.arg(id).arg(part) << Qt::endl;
        return kUsage;
    }
    if (const auto reason = base::SaveWholeFile(out, bytes)) {
        context.err() << FileProblem(out, QStringLiteral("Не удалось сохранить файл"), *reason) << Qt::endl;
        return kFailed;
    }
    return kSuccess;
}

int RunJournalArchive(Context& context)
{
    const SiteAt at = OpenNamedSite(context, true);
    if (!at.site)
        return at.status;
    sites::JournalFilter filter;
    if (!context.options().eventKind.isEmpty())
        filter.kind = sites::EventKindFromKey(context.options().eventKind);
    filter.loop = context.options().loop;
    filter.from = context.options().since;
    const auto events = at.archive->journal(at.site->id, filter);
    if (!events.ok())
        return ArchiveFailed(context, events.error);
    return PrintListing<sites::ArchivedEvent>(context, events.value, kEventColumns, true);
}

}  // namespace nodra::cli
