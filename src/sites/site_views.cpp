/*
 * Turns archive records into the texts shown in tables, titles and CSV export, and offers an
 * archive site for a panel just read. OfferSite uses SuggestSite to find a site by device code and
 * object number; failing that, it picks a free name. AcceptOffer then returns the existing site,
 * or creates the new one and reads it back. All shown times are local.
 */
#include "sites/site_views.h"

#include "sites/messages.h"

#include <algorithm>

namespace nodra::sites {

namespace {

constexpr int kShortHash = 12;  // enough to tell the snapshots of one site apart at a glance
// The limit on numbered name variants OfferSite tries before it gives up.
constexpr int kMaxNameTries = 1000;

// A CSV field, quoted when it holds a separator, a comma, a quotation mark
// or a line break (a spreadsheet set up for Russian takes ";").
QString CsvField(const QString& text)
{
    // Text without these characters passes unchanged. Otherwise it is wrapped in quotes with each
    // quote doubled, so say "hi" becomes "say ""hi""".
    if (!text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char(','))
        && !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString CsvTime(const std::optional<QDateTime>& time)
{
    // A missing or invalid time gives an empty field. Valid times are local and given to the
    // second, while ShownTime shows minutes.
    return time && time->isValid() ? time->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

}  // namespace

QStringList SiteRowTexts(const Site& site)
{
    return {site.card.name, site.card.address, site.card.objectNumber, site.card.deviceCode};
}

QString ShownTime(const QDateTime& time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

QString OperationWords(OperationKind kind)
{
    switch (kind) {
    case OperationKind::Read: return QStringLiteral("Чтение установок");
    case OperationKind::Write: return QStringLiteral("Запись установок");
    case OperationKind::BeforeWrite: return QStringLiteral("Копия перед записью");
    case OperationKind::CodesWrite: return QStringLiteral("Запись кодов");
    case OperationKind::Journal: return QStringLiteral("Чтение журнала");
    case OperationKind::JournalClear: return QStringLiteral("Очистка журнала");
    case OperationKind::GprsRead: return QStringLiteral("Чтение установок GPRS");
    case OperationKind::GprsWrite: return QStringLiteral("Запись установок GPRS");
    case OperationKind::Restore: return QStringLiteral("Возврат прежних установок");
    }
    return {};
}

QString ResultWords(OperationResult result)
{
    switch (result) {
    case OperationResult::Succeeded: return QStringLiteral("успешно");
    case OperationResult::Failed: return QStringLiteral("не удалось");
    case OperationResult::Cancelled: return QStringLiteral("отменено");
    }
    return {};
}

QStringList OperationRowTexts(const Operation& operation)
{
    QString who = operation.user;
    // The host is added only when it is known, giving user@host.
    if (!operation.host.isEmpty())
        who += QLatin1Char('@') + operation.host;
    // The changes are joined one per line into a single cell.
    return {ShownTime(operation.time), who, OperationWords(operation.kind), ResultWords(operation.result),
            operation.changes.join(QLatin1Char('\n'))};
}

QString SourceWords(SnapshotSource source)
{
    switch (source) {
    case SnapshotSource::Read: return QStringLiteral("Чтение из прибора");
    case SnapshotSource::BeforeWrite: return QStringLiteral("Перед записью");
    case SnapshotSource::Written: return QStringLiteral("Записано в прибор");
    case SnapshotSource::File: return QStringLiteral("Открыт файл");
    case SnapshotSource::Restore: return QStringLiteral("Возврат прежних установок");
    }
    return {};
}

QStringList SnapshotRowTexts(const SnapshotInfo& snapshot)
{
    // Only the first kShortHash characters of the hash are shown.
    return {ShownTime(snapshot.time), SourceWords(snapshot.source), snapshot.sha256.left(kShortHash)};
}

QString SnapshotTitle(const SnapshotInfo& snapshot)
{
    // The source words are lowercased to fit inside the parentheses.
    return QStringLiteral("Снимок %1 (%2)").arg(ShownTime(snapshot.time), SourceWords(snapshot.source).toLower());
}

QString EventInterval(const ArchivedEvent& event)
{
    // With a known start, the interval is shown as a range; otherwise only its upper bound is
    // shown, after "до".
    if (event.after && event.after->isValid())
        return QStringLiteral("%1 – %2").arg(ShownTime(*event.after), ShownTime(event.before));
    return QStringLiteral("до %1").arg(ShownTime(event.before));
}

QStringList ArchivedEventRowTexts(const ArchivedEvent& event)
{
    const bool gap = event.gap != GapReason::None;
    // Gap rows show no event number, only their name and interval.
    return {gap ? QString() : QString::number(event.event), event.name, EventInterval(event)};
}

QList<EventKind> EventKinds()
{
    // The order in which the kinds are listed.
    return {EventKind::Alarm, EventKind::Fault, EventKind::Attention, EventKind::Control,
            EventKind::User,  EventKind::Power, EventKind::Other};
}

QString EventKindWords(EventKind kind)
{
    switch (kind) {
    case EventKind::User: return QStringLiteral("Пользователи");
    case EventKind::Control: return QStringLiteral("Управление");
    case EventKind::Attention: return QStringLiteral("Внимание");
    case EventKind::Alarm: return QStringLiteral("Тревоги");
    case EventKind::Fault: return QStringLiteral("Неисправности");
    case EventKind::Power: return QStringLiteral("Питание");
    case EventKind::Other: return QStringLiteral("Прочие");
    }
    return {};
}

QString SiteJournalCsv(const QList<ArchivedEvent>& events)
{
    QString csv = QStringLiteral("№;Событие;Код;После;До\n");
    // The loop walks the list from its end, so event rows are numbered down from the count of
    // non-gap events. With three events and one gap, the last event gets 3 and the first gets 1;
    // gap rows get neither a number nor a code.
    int number = int(
        std::count_if(events.begin(), events.end(), [](const ArchivedEvent& e) { return e.gap == GapReason::None; }));
    for (auto event = events.crbegin(); event != events.crend(); ++event) {
        const bool gap = event->gap != GapReason::None;
        // Only the name is escaped; the other fields are numbers or times that hold no separators.
        const QStringList fields{gap ? QString() : QString::number(number--), CsvField(event->name),
                                 gap ? QString() : QString::number(event->event), CsvTime(event->after),
                                 CsvTime(event->before)};
        csv += fields.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return csv;
}

Stored<std::optional<Site>> SuggestSite(SiteArchive& archive, const QString& deviceCode, const QString& objectNumber)
{
    using Found = Stored<std::optional<Site>>;
    // Both keys are trimmed; if either is blank, a default Stored with no site is returned without
    // searching.
    if (deviceCode.trimmed().isEmpty() || objectNumber.trimmed().isEmpty())
        return {};
    const Stored<QList<Site>> candidates = archive.searchSites(objectNumber.trimmed());
    if (!candidates.ok())
        return Found::failed(candidates.error);
    std::optional<Site> best;
    // The search only narrows the candidates by object number. This loop keeps exact matches on
    // both trimmed fields, and the most recently changed one wins; on equal times the first one
    // found stays.
    for (const Site& site : candidates.value) {
        if (site.card.deviceCode != deviceCode.trimmed() || site.card.objectNumber != objectNumber.trimmed())
            continue;
        if (!best || site.changed > best->changed)
            best = site;
    }
    return {best, {}};
}

Stored<SiteOffer> OfferSite(SiteArchive& archive, const QString& objectText, const QString& deviceCode,
                            const QString& objectNumber)
{
    const Stored<std::optional<Site>> suggested = SuggestSite(archive, deviceCode, objectNumber);
    if (!suggested.ok())
        return Stored<SiteOffer>::failed(suggested.error);
    SiteOffer offer;
    // A matching site is offered as it is, with a question naming it.
    if (suggested.value) {
        offer.existing = suggested.value;
        offer.question = QStringLiteral("Прибор с кодом %1 и номером объекта %2 уже есть в архиве: объект «%3». "
                                        "Работать с этим объектом?")
                             .arg(deviceCode.trimmed(), objectNumber.trimmed(), suggested.value->card.name);
        return {offer, {}};
    }
    // Blank object text falls back to kUnnamedSite.
    const QString base = objectText.trimmed().isEmpty() ? kUnnamedSite : objectText.trimmed();
    // Tries base, then "base (2)", "base (3)" and so on up to kMaxNameTries, stopping at the first
    // name findSite does not know. A lookup error ends the search with that error.
    for (int n = 1; n <= kMaxNameTries && offer.newName.isEmpty(); ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(n);
        const auto taken = archive.findSite(name);
        if (!taken.ok())
            return Stored<SiteOffer>::failed(taken.error);
        if (!taken.value)
            offer.newName = name;
    }
    // When every name is taken, this is reported as the base name already existing.
    if (offer.newName.isEmpty())
        return Stored<SiteOffer>::failed(kSiteExists.arg(base));
    offer.question = QStringLiteral("Прибора нет в архиве объектов. Создать объект «%1» и записывать в него "
                                    "работу с прибором?")
                         .arg(offer.newName);
    return {offer, {}};
}

Stored<Site> AcceptOffer(SiteArchive& archive, const SiteOffer& offer)
{
    if (offer.existing)
        return {*offer.existing, {}};
    // The new site is created with only its name; the other card fields keep their defaults.
    SiteCard card;
    card.name = offer.newName;
    const Stored<qint64> created = archive.createSite(card);
    if (!created.ok())
        return Stored<Site>::failed(created.error);
    // The site is read back by its new id so the caller gets the stored record; a missing row
    // reports kNoSuchSite.
    const auto site = archive.site(created.value);
    if (!site.ok())
        return Stored<Site>::failed(site.error);
    if (!site.value)
        return Stored<Site>::failed(kNoSuchSite);
    return {*site.value, {}};
}

}  // namespace nodra::sites
