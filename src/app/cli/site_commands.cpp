// The site archive from the command line: the sites, a site's card and
// snapshots, its history, a snapshot saved as a file and its journal
// archive, as tab-separated lines or one JSON document (--json) for scripts.

#include "app/cli/cli.h"
#include "base/printable.h"
#include "base/whole_file.h"
#include "codes/codes_file.h"
#include "config/settings_file.h"
#include "session/recording.h"
#include "sites/messages.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

QString IdText(const std::optional<qint64>& id)
{
    return id ? QString::number(*id) : QString();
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

QJsonObject CardJson(const sites::Site& site)
{
    const sites::SiteCard& card = site.card;
    return QJsonObject{{QStringLiteral("name"), card.name},
                       {QStringLiteral("address"), card.address},
                       {QStringLiteral("customer"), card.customer},
                       {QStringLiteral("contacts"), card.contacts},
                       {QStringLiteral("notes"), card.notes},
                       {QStringLiteral("objectNumber"), card.objectNumber},
                       {QStringLiteral("deviceCode"), card.deviceCode},
                       {QStringLiteral("panelAddress"), card.panelAddress},
                       {QStringLiteral("speed"), card.panelSpeed},
                       {QStringLiteral("port"), card.port},
                       {QStringLiteral("created"), TimeJson(site.created)},
                       {QStringLiteral("changed"), TimeJson(site.changed)}};
}

// What a call into the archive failed with, said; the exit status.
int ArchiveFailed(Context& context, const QString& error)
{
    context.err() << QStringLiteral("nodra-cli: ") << error << Qt::endl;
    return kFailed;
}

}  // namespace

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
    sites::SiteArchive* archive = ArchiveForSites(context);
    if (!archive)
        return kFailed;
    const auto found = archive->searchSites(QString());
    if (!found.ok())
        return ArchiveFailed(context, found.error);
    if (context.options().json) {
        QJsonArray list;
        for (const sites::Site& site : found.value)
            list.append(CardJson(site));
        PrintJson(context, QJsonDocument(list));
        return kSuccess;
    }
    for (const sites::Site& site : found.value) {
        const sites::SiteCard& card = site.card;
        context.out() << TabLine({card.name, card.address, card.objectNumber, card.deviceCode, card.panelAddress,
                                  card.panelSpeed ? QString::number(card.panelSpeed) : QString(), card.port,
                                  TimeText(site.changed)})
                      << Qt::endl;
    }
    return kSuccess;
}

int RunSiteShow(Context& context)
{
    const SiteAt at = OpenNamedSite(context);
    if (!at.site)
        return at.status;
    const auto snapshots = at.archive->snapshots(at.site->id);
    if (!snapshots.ok())
        return ArchiveFailed(context, snapshots.error);
    if (context.options().json) {
        QJsonObject object = CardJson(*at.site);
        QJsonArray list;
        for (const sites::SnapshotInfo& snapshot : snapshots.value)
            list.append(QJsonObject{{QStringLiteral("id"), snapshot.id},
                                    {QStringLiteral("time"), TimeJson(snapshot.time)},
                                    {QStringLiteral("source"), sites::SourceKey(snapshot.source)},
                                    {QStringLiteral("sha256"), snapshot.sha256}});
        object.insert(QStringLiteral("snapshots"), list);
        PrintJson(context, QJsonDocument(object));
        return kSuccess;
    }
    const QJsonObject card = CardJson(*at.site);
    for (const QString& key :
         {u"name"_qs, u"address"_qs, u"customer"_qs, u"contacts"_qs, u"notes"_qs, u"objectNumber"_qs, u"deviceCode"_qs,
          u"panelAddress"_qs, u"speed"_qs, u"port"_qs, u"created"_qs, u"changed"_qs}) {
        const QJsonValue value = card.value(key);
        context.out() << TabLine(
            {key, value.isDouble() ? (value.toInt() ? QString::number(value.toInt()) : QString()) : value.toString()})
                      << Qt::endl;
    }
    for (const sites::SnapshotInfo& snapshot : snapshots.value)
        context.out() << TabLine({QStringLiteral("snapshot"), QString::number(snapshot.id), TimeText(snapshot.time),
                                  sites::SourceKey(snapshot.source), snapshot.sha256})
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
    if (context.options().json) {
        QJsonArray list;
        for (const sites::Operation& operation : operations.value)
            list.append(QJsonObject{{QStringLiteral("time"), TimeJson(operation.time)},
                                    {QStringLiteral("operation"), sites::OperationKey(operation.kind)},
                                    {QStringLiteral("result"), sites::ResultKey(operation.result)},
                                    {QStringLiteral("user"), operation.user},
                                    {QStringLiteral("host"), operation.host},
                                    {QStringLiteral("changes"), QJsonArray::fromStringList(operation.changes)},
                                    {QStringLiteral("message"), operation.message},
                                    {QStringLiteral("snapshot"), IdJson(operation.snapshot)},
                                    {QStringLiteral("before"), IdJson(operation.beforeSnapshot)}});
        PrintJson(context, QJsonDocument(list));
        return kSuccess;
    }
    QList<QStringList> rows;
    for (const sites::Operation& operation : operations.value)
        rows.push_back({TimeText(operation.time), sites::OperationKey(operation.kind),
                        sites::ResultKey(operation.result), operation.user, operation.host, IdText(operation.snapshot),
                        IdText(operation.beforeSnapshot), operation.changes.join(QStringLiteral("; ")),
                        operation.message});
    if (!context.options().csv.isEmpty())
        return WriteCsv(context, context.options().csv,
                        {QStringLiteral("time"), QStringLiteral("operation"), QStringLiteral("result"),
                         QStringLiteral("user"), QStringLiteral("host"), QStringLiteral("snapshot"),
                         QStringLiteral("before"), QStringLiteral("changes"), QStringLiteral("message")},
                        rows);
    for (const QStringList& row : rows)
        context.out() << TabLine(row) << Qt::endl;
    return kSuccess;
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
    const auto snapshots = at.archive->snapshots(at.site->id);
    if (!snapshots.ok())
        return ArchiveFailed(context, snapshots.error);
    if (std::none_of(snapshots.value.begin(), snapshots.value.end(),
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
    const auto gapKey = [](sites::GapReason gap) {
        switch (gap) {
        case sites::GapReason::Cleared: return QStringLiteral("cleared");
        case sites::GapReason::Unmatched: return QStringLiteral("unmatched");
        default: return QString();
        }
    };
    if (context.options().json) {
        QJsonArray list;
        for (const sites::ArchivedEvent& event : events.value) {
            const bool gap = event.gap != sites::GapReason::None;
            list.append(QJsonObject{{QStringLiteral("event"), event.event},
                                    {QStringLiteral("name"), event.name},
                                    {QStringLiteral("kind"),
                                     gap ? QJsonValue(QJsonValue::Null)
                                         : QJsonValue(sites::EventKindKey(sites::KindOfEvent(event.event)))},
                                    {QStringLiteral("after"),
                                     event.after ? TimeJson(*event.after) : QJsonValue(QJsonValue::Null)},
                                    {QStringLiteral("before"), TimeJson(event.before)},
                                    {QStringLiteral("gap"), gap}});
        }
        PrintJson(context, QJsonDocument(list));
        return kSuccess;
    }
    QList<QStringList> rows;
    for (const sites::ArchivedEvent& event : events.value)
        rows.push_back({QString::number(event.event), event.name, event.after ? TimeText(*event.after) : QString(),
                        TimeText(event.before), gapKey(event.gap)});
    if (!context.options().csv.isEmpty())
        return WriteCsv(context, context.options().csv,
                        {QStringLiteral("event"), QStringLiteral("name"), QStringLiteral("after"),
                         QStringLiteral("before"), QStringLiteral("gap")},
                        rows);
    for (const QStringList& row : rows)
        context.out() << TabLine(row) << Qt::endl;
    return kSuccess;
}

}  // namespace nodra::cli
