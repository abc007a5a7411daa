/*
 * Records panel operations in the session's site archive and opens that archive. RecordedLine,
 * RecordReadAll and WriteRecord each build a Recorded value: its outcome, its change lines, the
 * settings kept before and after, any journal read or clear, and the site card. Record then stores
 * that value under the current site. It returns an empty string when everything was stored or
 * nothing needed storing, and otherwise a kNotArchived line, which RecordAndTell shows as
 * information. MessageTap passes each message and question on to the view it wraps and remembers
 * the last text said.
 */
#include "session/recording.h"

#include "base/whole_file.h"
#include "config/settings_file.h"
#include "gprs/settings_file.h"
#include "sites/sql_archive.h"

#include <QDateTime>

namespace nodra::session {

namespace {

// Only Succeeded and Cancelled keep their own result; every other outcome is stored as Failed.
// Record has already returned for Refused and NotStarted before it calls this.
sites::OperationResult ResultOf(base::Outcome outcome)
{
    switch (outcome) {
    case base::Outcome::Succeeded: return sites::OperationResult::Succeeded;
    case base::Outcome::Cancelled: return sites::OperationResult::Cancelled;
    default: return sites::OperationResult::Failed;
    }
}

// A backup file's bytes; empty when there is none (or it has gone since).
QByteArray FileBytes(const QString& path)
{
    if (path.isEmpty())
        return {};
    const base::InputFile file = base::ReadInputFile(path);
    // An unreadable file gives empty bytes, the same as no path. WriteRecord then treats it as a
    // backup that keeps nothing.
    return file.status == base::InputFile::Status::Read ? file.bytes : QByteArray();
}

// The codes as a codes file holds them (and as the backup keeps them).
QByteArray CodesFileBytes(const config::ConfigImage& image)
{
    // The codes block is upper-cased and ended with CRLF, so the stored bytes have the codes
    // file's form.
    return image.block(config::block::kCodes).toUpper().toLatin1() + QByteArrayLiteral("\r\n");
}

}  // namespace

// Returns the problem, or empty when the archive was opened or turned off. On a problem the
// session is left with no archive and keeps the problem text.
QString OpenSessionArchive(Session& session, const QString& database, bool off)
{
    if (off) {
        session.setArchive(nullptr);
        return {};
    }
    // The location is resolved with the session's data folder. The result holds either the problem
    // text or the location.
    const auto location = sites::ParseArchiveLocation(database, session.dataFolder());
    if (const QString* problem = std::get_if<QString>(&location)) {
        session.setArchive(nullptr, *problem);
        return *problem;
    }
    auto opened = sites::OpenArchive(std::get<sites::ArchiveLocation>(location));
    if (QString* problem = std::get_if<QString>(&opened)) {
        session.setArchive(nullptr, *problem);
        return *problem;
    }
    session.setArchive(std::move(std::get<std::unique_ptr<sites::SiteArchive>>(opened)));
    return {};
}

// Only kind, outcome and message are set, so Record stores just the operation line, with no
// snapshots, journal or card.
Recorded RecordedLine(sites::OperationKind kind, base::Outcome outcome, const QString& message)
{
    Recorded recorded;
    recorded.kind = kind;
    recorded.outcome = outcome;
    recorded.message = message;
    return recorded;
}

// Returns empty when there is no archive or current site. The steps run in order and stop at the
// first error, so a failed snapshot also leaves the operation line unstored.
QString Record(Session& session, const Recorded& recorded)
{
    sites::SiteArchive* archive = session.archive();
    if (!archive || !session.currentSite())
        return {};
    // Refused or never begun: nothing reached the panel.
    if (recorded.outcome == base::Outcome::Refused || recorded.outcome == base::Outcome::NotStarted)
        return {};
    const qint64 site = session.currentSite()->id;
    // One timestamp is shared by the operation, its snapshots and a journal clear.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    sites::Operation operation;
    operation.time = now;
    operation.kind = recorded.kind;
    operation.result = ResultOf(recorded.outcome);
    operation.changes = recorded.changes;
    operation.message = recorded.message;
    // Writes the snapshot id into `id` only when the snapshot was stored, and returns the error
    // text, empty on success.
    const auto keep = [&](const KeptSettings& kept, std::optional<qint64>& id) {
        const sites::Stored<qint64> snapshot = archive->addSnapshot(site, kept.source, kept.data, now);
        if (snapshot.ok())
            id = snapshot.value;
        return snapshot.error;
    };
    // Snapshots are stored before the operation so that their ids can go into beforeSnapshot and
    // snapshot.
    if (recorded.before)
        if (const QString error = keep(*recorded.before, operation.beforeSnapshot); !error.isEmpty())
            return kNotArchived.arg(error);
    if (recorded.after)
        if (const QString error = keep(*recorded.after, operation.snapshot); !error.isEmpty())
            return kNotArchived.arg(error);
    if (recorded.journal)
        if (const auto merged = archive->appendJournalRead(site, *recorded.journal); !merged.ok())
            return kNotArchived.arg(merged.error);
    if (recorded.journalCleared)
        if (const auto cleared = archive->recordJournalClear(site, now); !cleared.ok())
            return kNotArchived.arg(cleared.error);
    if (const auto appended = archive->appendOperation(site, operation); !appended.ok())
        return kNotArchived.arg(appended.error);
    // The card is written only when it differs. The session's current site takes the new card only
    // after the archive has accepted it.
    if (recorded.card && *recorded.card != session.currentSite()->card) {
        if (const auto updated = archive->updateSite(site, *recorded.card); !updated.ok())
            return kNotArchived.arg(updated.error);
        sites::Site changed = *session.currentSite();
        changed.card = *recorded.card;
        session.setCurrentSite(changed);
    }
    return {};
}

std::optional<sites::SiteCard> CardWherePanelIs(Session& session)
{
    // With no current site there is no card to start from, so none is returned.
    if (!session.currentSite())
        return std::nullopt;
    sites::SiteCard card = session.currentSite()->card;
    card.panelAddress = session.link().deviceAddress();
    card.panelSpeed = session.port().baudRate();
    card.port = session.port().portName();
    return card;
}

void RecordAndTell(Session& session, link::OperationView& view, const Recorded& recorded)
{
    if (const QString line = Record(session, recorded); !line.isEmpty())
        view.showMessage(link::MessageKind::Information, QString(), line);
}

QString ObjectNumberOf(const config::FormState& form)
{
    return form.numbers.telephones[0].objectNumber;
}

QString DeviceCodeOf(const config::FormState& form)
{
    // Joins the parts with dots; for example, parts "1", "2", "3" become "1.2.3".
    return QStringList(form.parameters.deviceCode.begin(), form.parameters.deviceCode.end()).join(u'.');
}

QString RecordReadAll(Session& session, const config::FormState& form, const QString& message)
{
    Recorded read;
    read.kind = sites::OperationKind::Read;
    read.message = message;
    // The settings stored are the session's image, which ReadAll has already replaced with what
    // was read.
    read.after = KeptSettings{sites::SnapshotSource::Read, {config::SettingsFileBytes(session.image()), {}, {}}};
    read.card = CardWherePanelIs(session);
    if (read.card) {
        read.card->objectNumber = ObjectNumberOf(form);
        read.card->deviceCode = DeviceCodeOf(form);
    }
    return Record(session, read);
}

Recorded WriteRecord(sites::OperationKind kind, const config::SafeWriteResult& result,
                     const config::ConfigImage& written, bool withCodes, const QString& message)
{
    Recorded write;
    write.kind = kind;
    write.outcome = result.outcome;
    write.message = message;
    const config::SafeWriteReport& report = result.data;
    // A write cut short changed what its ledger names, not all it set out to.
    const QList<config::SettingDifference>& changes = report.ledger ? report.ledger->settings : report.changes;
    for (const config::SettingDifference& change : changes)
        write.changes << config::ChangeLine(change);
    // The backup as the safe write kept it (a backup gone since keeps nothing).
    if (report.backup) {
        const QByteArray settings = FileBytes(report.backup->settingsPath);
        // Empty settings bytes mean either no backup or one that can no longer be read; then no
        // before-snapshot is kept.
        if (!settings.isEmpty())
            write.before =
                KeptSettings{sites::SnapshotSource::BeforeWrite, {settings, FileBytes(report.backup->codesPath), {}}};
    }
    // Only a write read back whole says what the panel holds now.
    if (result.succeeded()) {
        // Restore operations are kept as Restore snapshots; any other kind is kept as Written.
        const auto source =
            kind == sites::OperationKind::Restore ? sites::SnapshotSource::Restore : sites::SnapshotSource::Written;
        write.after =
            KeptSettings{source,
                         {config::SettingsFileBytes(written), withCodes ? CodesFileBytes(written) : QByteArray(), {}}};
    }
    return write;
}

sites::SnapshotData CommunicatorSnapshot(const gprs::GprsState& state)
{
    // Only the third field is filled. When the state gives no settings bytes, that field is empty.
    return {{}, {}, gprs::CommunicatorSettingsBytes(state).value_or(QByteArray())};
}

void MessageTap::showMessage(link::MessageKind kind, const QString& headline, const QString& message)
{
    // For example, headline "A" with message "B" gives "A\nB"; when one of them is empty, the
    // other is kept alone.
    last_ = message.isEmpty() ? headline : headline.isEmpty() ? message : headline + u'\n' + message;
    view_.showMessage(kind, headline, message);
}

bool MessageTap::ask(const link::Question& question)
{
    // The message is kept, or the headline when the message is empty.
    last_ = question.message.isEmpty() ? question.headline : question.message;
    return view_.ask(question);
}

void MessageTap::showPlainMessage(const QString& text)
{
    last_ = text;
    view_.showPlainMessage(text);
}

}  // namespace nodra::session
