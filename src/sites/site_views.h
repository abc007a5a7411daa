#pragma once
// What the site window shows of the archive, in the installer's words: the
// list's rows, a site's history and snapshots, its journal archive, the CSV
// of that journal, and which site a panel just read may be. Pure functions
// over the archive's values (the suggestion asks the archive), so that the
// window only places these texts.

#include "sites/archive.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace nodra::sites {

// The command column's site field when no site is current.
inline const QString kNoSiteChosen = QStringLiteral("Объект не выбран");
inline const QString kArchiveOff = QStringLiteral("Архив выключен");
// A site made from a panel whose "Объект" text is empty.
inline const QString kUnnamedSite = QStringLiteral("Новый объект");

// The list's columns: name, address, object number, device code.
QStringList SiteRowTexts(const Site& site);

// A time as the window shows it: local, "dd.MM.yyyy HH:mm".
QString ShownTime(const QDateTime& time);

// An operation and its result in words: "Чтение установок", "успешно".
QString OperationWords(OperationKind kind);
QString ResultWords(OperationResult result);

// A history row: time, who ("user@host"), what, result, the changed settings
// (one a line; empty when none were named).
QStringList OperationRowTexts(const Operation& operation);

// What made a snapshot, in words: "Чтение из прибора", "Перед записью", ...
QString SourceWords(SnapshotSource source);
// A snapshot row: time, what made it, the first 12 digits of its SHA-256.
QStringList SnapshotRowTexts(const SnapshotInfo& snapshot);
// How the comparison names a snapshot: "Снимок 12.03.2026 10:15 (чтение из прибора)".
QString SnapshotTitle(const SnapshotInfo& snapshot);

// When an event of the archive happened, between the two reads that bracket
// it: "12.03.2026 10:15 – 13.03.2026 09:00", or "до 13.03.2026 09:00" when
// the read before it is unknown.
QString EventInterval(const ArchivedEvent& event);
// A journal row: the event's number (empty on a gap row), its name, when.
QStringList ArchivedEventRowTexts(const ArchivedEvent& event);

// The kinds the journal view offers, in its order, with their words.
QList<EventKind> EventKinds();
QString EventKindWords(EventKind kind);

// The journal archive as a spreadsheet set up for Russian opens it (as the
// journal tab's CSV): "№;Событие;Код;После;До", newest first, numbered from
// the oldest event (1); a gap row has no number and no code. Times in ISO
// form, local.
QString SiteJournalCsv(const QList<ArchivedEvent>& events);

// A site whose last read found this device code and object number (the
// most recently changed when several did): the panel just read is likely
// that site. None when either is empty or no site matches.
Stored<std::optional<Site>> SuggestSite(SiteArchive& archive, const QString& deviceCode, const QString& objectNumber);

// What the window offers after a read-all with no site current: the
// suggested site, else a new one named after the panel's "Объект" text.
struct SiteOffer {
    std::optional<Site> existing;
    QString newName;   // when there is no existing site: free in the archive
    QString question;  // the question in words
};
Stored<SiteOffer> OfferSite(SiteArchive& archive, const QString& objectText, const QString& deviceCode,
                            const QString& objectNumber);
// The site the installer accepted: the existing one, or the new one created.
Stored<Site> AcceptOffer(SiteArchive& archive, const SiteOffer& offer);

}  // namespace nodra::sites
