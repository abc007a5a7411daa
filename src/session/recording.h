#pragma once
// What the session records in the site archive: the panel's settings as read
// or written, under the site the installer works on, with a line in the
// site's history. A database that cannot be reached never changes what the
// panel's work came to: the recording says why it kept nothing, and the
// installer is told so after the operation's own message.

#include "base/outcome.h"
#include "config/form_state.h"
#include "config/image.h"
#include "config/safe_write.h"
#include "gprs/gprs_state.h"
#include "link/operation_view.h"
#include "session/session.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace nodra::session {

inline const QString kNotArchived = QStringLiteral("Не записано в архив объектов: %1");

// Opens the archive the session records in: `database` names a PostgreSQL
// server (postgresql://user@host/db) or an SQLite file; empty is the file
// "sites.sqlite" in the session's data folder. With `off` (--no-archive,
// the window's setting) the session records nothing. Returns the message
// when the archive could not be opened; the session then works without it.
QString OpenSessionArchive(Session& session, const QString& database, bool off);

// Bytes the archive keeps, and what made them.
struct KeptSettings {
    sites::SnapshotSource source = sites::SnapshotSource::Read;
    sites::SnapshotData data;
};

// One operation on the panel as the site's history keeps it.
struct Recorded {
    sites::OperationKind kind = sites::OperationKind::Read;
    base::Outcome outcome = base::Outcome::Succeeded;
    QString message;                               // what the installer was told last
    QStringList changes;                           // the settings the operation changed, in words
    std::optional<KeptSettings> before;            // what the panel held before a write
    std::optional<KeptSettings> after;             // what was read, or what the panel holds after a write
    std::optional<sites::JournalReading> journal;  // a journal read, merged into the site's journal archive
    bool journalCleared = false;                   // the panel's journal was emptied: a new stretch begins
    std::optional<sites::SiteCard> card;  // the site's card as the operation leaves it (where the panel was met)
};

// An operation's line with nothing kept beside it yet.
Recorded RecordedLine(sites::OperationKind kind, base::Outcome outcome, const QString& message);

// The one place an operation is recorded: its snapshots kept, its line
// appended. Nothing for an operation that was refused or never started
// (the panel was not touched), nor without an archive or a current site.
// Empty when kept; otherwise "Не записано в архив объектов: ...".
QString Record(Session& session, const Recorded& recorded);
// The same, the line told through the view (an information message after
// the operation's own).
void RecordAndTell(Session& session, link::OperationView& view, const Recorded& recorded);

// The session's image, as a read-all has just taken it over (`form` is what
// the tabs show of it), kept under the current site as a "read" snapshot
// with an operation "read" that succeeded; the site's card takes the
// panel's object number, device code, address, speed and port. Empty when
// it was kept (or there is no site or no archive); otherwise the
// installer's line "Не записано в архив объектов: ...".
QString RecordReadAll(Session& session, const config::FormState& form, const QString& message = QString());

// The current site's card with the address, speed and port the link now
// uses: where the panel was met last. Nothing without a current site.
std::optional<sites::SiteCard> CardWherePanelIs(Session& session);

// The snapshots a safe write leaves: the panel before it (its backup files)
// and, once the write has been read back whole, `written`.
Recorded WriteRecord(sites::OperationKind kind, const config::SafeWriteResult& result,
                     const config::ConfigImage& written, bool withCodes, const QString& message);

// The communicator's settings as the archive keeps them (an INI of their own).
sites::SnapshotData CommunicatorSnapshot(const gprs::GprsState& state);

// What a site's card says of the panel the form shows: its object number
// (the first telephone number's) and its device code ("1.2.3.4").
QString ObjectNumberOf(const config::FormState& form);
QString DeviceCodeOf(const config::FormState& form);

// Passes everything on to the installer's view and keeps the last message,
// for the operation's line in the history.
class MessageTap final : public link::OperationView {
public:
    explicit MessageTap(link::OperationView& view) : view_(view) { }
    const QString& lastMessage() const { return last_; }

    void operationBegins(link::CancelToken& cancel) override { view_.operationBegins(cancel); }
    void operationEnds() override { view_.operationEnds(); }
    void showBusy(const QString& caption) override { view_.showBusy(caption); }
    void setBusyCaption(const QString& caption) override { view_.setBusyCaption(caption); }
    void setProgress(double percent) override { view_.setProgress(percent); }
    void closeBusy() override { view_.closeBusy(); }
    void showMessage(link::MessageKind kind, const QString& headline, const QString& message) override;
    bool ask(const link::Question& question) override;
    void showPlainMessage(const QString& text) override;
    bool askPlain(const QString& question, const QString& goOn) override { return view_.askPlain(question, goOn); }
    void showConnection(const link::ConnectionShown& shown) override { view_.showConnection(shown); }

private:
    link::OperationView& view_;
    QString last_;
};

}  // namespace nodra::session
