/*
 * Carries out the session's operations on the panel and on files: reading and writing the
 * settings, restoring a backup, comparing and verifying, opening and saving settings and codes
 * files, and handling the communicator's settings and the event journal. Most public functions run
 * the work against a MessageTap that wraps the view, then record one line from the outcome and the
 * last message through RecordAndTell. The session's image is the shared state. Reads and opened
 * files replace it, writes replace it or its codes block once past refusal, and encodings start
 * from a copy of it. A write that asks for a backup restore calls RestoreBackup after its own line
 * is recorded.
 */
#include "session/operations.h"

#include "codes/code_table.h"
#include "codes/codes_file.h"
#include "codes/messages.h"
#include "config/settings_file.h"
#include "gprs/communicator_link.h"
#include "gprs/gprs_sequences.h"
#include "link/device_search.h"
#include "session/recording.h"

namespace nodra::session {

namespace {

using link::MessageKind;

// An image that is to replace the session's, decoded over a copy of `form`
// and taken over only when every step converts. Nothing of the session or
// `form` changes otherwise; the conversion error is returned to be told.
std::optional<base::ConversionError> Adopt(Session& session, config::ConfigImage image, config::FormState& form,
                                           link::OperationView& view, const std::function<void()>& beforeTakeOver)
{
    // Decoding goes into a copy, so a failing image leaves both form and session untouched.
    // beforeTakeOver runs only after decoding has succeeded and before anything is replaced.
    config::FormState decodedForm = form;
    const config::DecodeResult decoded = config::DecodeImage(image, decodedForm);
    if (decoded.error)
        return decoded.error;
    if (beforeTakeOver)
        beforeTakeOver();
    // The session takes the image and the decoded result first, and the form then receives the
    // decoded copy.
    session.adopt(std::move(image), decoded, view);
    form = std::move(decodedForm);
    return std::nullopt;
}

// Fills the fields every safe write shares: the image to write, the form shown and the session's
// data folder.
config::SafeWriteRequest Request(const Session& session, const config::ConfigImage& toWrite,
                                 const config::FormState& shown)
{
    config::SafeWriteRequest request;
    request.toWrite = toWrite;
    request.shown = shown;
    request.dataFolder = session.dataFolder();
    return request;
}

// A communicator sequence on the session's port, which returns to the link
// speed afterwards.
template <class Sequence>
base::Done OnCommunicator(Session& session, link::OperationView& view, const ProgressShown& showProgress,
                          Sequence sequence)
{
    // linkBaud is read before the sequence runs and restored after it, whatever the sequence
    // returned.
    gprs::GprsProgress progress;
    gprs::CommunicatorLink communicator(session.link(), view, progress);
    if (showProgress)
        communicator.setProgressObserver(showProgress);
    link::Port& port = session.port();
    const qint32 linkBaud = port.baudRate();
    const base::Done done = sequence(communicator, port.portName());
    // The port is closed only if it is still open, then set back to the link speed for later panel
    // operations.
    if (port.isOpen())
        port.close();
    port.setBaudRate(linkBaud);
    return done;
}

}  // namespace

namespace {

base::Done ReadAllOnly(Session& session, link::OperationView& view, config::FormState& form)
{
    // An unsuccessful read returns its outcome and changes neither the form nor the image.
    config::PanelImage read = config::ReadPanelImage(session.link(), view, config::kReadCaption);
    if (!read.succeeded())
        return {read.outcome};
    // The tabs change once the installer has closed the confirmation.
    const auto confirm = [&] { view.showMessage(MessageKind::Confirmation, QString(), config::kReadDone); };
    // The confirmation runs inside Adopt once decoding succeeds, so it appears before the tabs
    // change. A decode failure shows no confirmation, only the error.
    if (const auto error = Adopt(session, std::move(read.data), form, view, confirm)) {
        view.showMessage(MessageKind::Error, config::kReadUndecodable, error->message());
        return {base::Outcome::Failed};
    }
    return {base::Outcome::Succeeded};
}

}  // namespace

base::Done ReadAll(Session& session, link::OperationView& view, config::FormState& form)
{
    // The tap keeps the last message shown, and that message goes into the recorded line.
    MessageTap tap(view);
    const base::Done read = ReadAllOnly(session, tap, form);
    if (read.succeeded()) {
        // On success the read is recorded by RecordReadAll, and its line, if any, is shown as
        // information. A failure records and tells a plain read line.
        if (const QString line = RecordReadAll(session, form, tap.lastMessage()); !line.isEmpty())
            view.showMessage(MessageKind::Information, QString(), line);
    } else {
        RecordAndTell(session, view, RecordedLine(sites::OperationKind::Read, read.outcome, tap.lastMessage()));
    }
    return read;
}

namespace {

config::SafeWriteResult WriteAllOnly(Session& session, link::OperationView& view, const config::FormState& form,
                                     WriteMode mode)
{
    using base::Outcome;
    // Encoded into a copy: a form that cannot be sent whole leaves the
    // session's image as it was, and nothing goes to the panel.
    config::ConfigImage toWrite = session.image();
    // A form that cannot be encoded is refused before anything is sent.
    if (const config::EncodeResult encoded = config::EncodeForm(form, toWrite); !encoded.ok()) {
        view.showMessage(MessageKind::Error, config::kWriteFailed, encoded.error->message());
        return {Outcome::Refused};
    }
    // A unit carries its blocks one after the other: a block of the wrong
    // length would put the ones after it at the wrong addresses.
    if (const auto problem = config::CheckBlockLengths(toWrite, config::LengthCheck::WrittenBlocks)) {
        view.showMessage(MessageKind::Error, config::kWriteFailed, problem->message());
        return {Outcome::Refused};
    }

    // Full mode asks the installer to accept the findings and then writes through WriteAll. The
    // other mode goes through SafeWrite.
    if (mode == WriteMode::Full) {
        if (!config::FindingsAccepted(view, form))
            return {Outcome::Refused};
        config::SafeWriteResult result;
        const config::WriteAllResult written = config::WriteAll(session.link(), view, form, toWrite);
        result.outcome = written.outcome;
        result.data.linkMoved = written.data;
        // The session's image becomes the encoded one for every outcome except Refused and
        // NotStarted, so a write that began and then failed also replaces it.
        if (written.outcome != Outcome::Refused && written.outcome != Outcome::NotStarted)
            session.image() = std::move(toWrite);
        return result;
    }

    config::SafeWriteRequest request = Request(session, toWrite, form);
    config::SafeWriteResult result = config::SafeWrite(session.link(), view, request);
    if (result.outcome != Outcome::Refused && result.outcome != Outcome::NotStarted)
        session.image() = std::move(toWrite);
    return result;
}

config::SafeWriteResult RestoreOnly(Session& session, link::OperationView& view, const config::FormState& shown,
                                    const QString& backupPath, config::ConfigImage& restored)
{
    using base::Outcome;
    // An empty path means the newest backup in the data folder. If there is none, the restore
    // fails before the panel is touched.
    QString path = backupPath;
    if (path.isEmpty()) {
        const std::optional<config::Backup> newest = config::NewestBackup(session.dataFolder());
        if (!newest) {
            view.showMessage(MessageKind::Error, config::kRestorePrevious, config::kNoBackup);
            return {Outcome::Failed};
        }
        path = newest->settingsPath;
    }
    // The blocks a settings file does not carry are written back as the
    // panel holds them (the safe write takes them from its reading).
    restored = session.image();
    // restored belongs to the caller, and RestoreBackup records it as the image of the restore
    // line.
    if (const auto problem = config::ReadSettingsFile(path, restored)) {
        view.showMessage(MessageKind::Error, problem->headline, problem->message);
        return {problem->refused ? Outcome::Refused : Outcome::Failed};
    }
    config::SafeWriteRequest request = Request(session, restored, shown);
    request.restoring = true;
    return config::SafeWrite(session.link(), view, request);
}

}  // namespace

config::SafeWriteResult WriteAll(Session& session, link::OperationView& view, const config::FormState& form,
                                 WriteMode mode)
{
    MessageTap tap(view);
    const config::SafeWriteResult result = WriteAllOnly(session, tap, form, mode);
    // Recorded with the session's image, which is the written one unless the write was refused or
    // never started.
    Recorded write = WriteRecord(sites::OperationKind::Write, result, session.image(), false, tap.lastMessage());
    // The panel listens where it was written to now.
    if (result.data.linkMoved)
        write.card = CardWherePanelIs(session);
    // The write's line is recorded before any restore, and the restore records its own line.
    RecordAndTell(session, view, write);
    // A restore runs only when the safe write asked for it and named a backup.
    if (result.data.restoreRequested && result.data.backup)
        RestoreBackup(session, view, form, result.data.backup->settingsPath);
    return result;
}

config::SafeWriteResult RestoreBackup(Session& session, link::OperationView& view, const config::FormState& shown,
                                      const QString& backupPath)
{
    MessageTap tap(view);
    config::ConfigImage restored;
    // Follows WriteAll's recording pattern: a moved link sets the line's card from
    // CardWherePanelIs.
    const config::SafeWriteResult result = RestoreOnly(session, tap, shown, backupPath, restored);
    Recorded restore = WriteRecord(sites::OperationKind::Restore, result, restored, false, tap.lastMessage());
    if (result.data.linkMoved)
        restore.card = CardWherePanelIs(session);
    RecordAndTell(session, view, restore);
    return result;
}

ComparisonResult ComparePanel(Session& session, link::OperationView& view, const config::FormState& form)
{
    using base::Outcome;
    // The window as the panel would get it: what the tabs show encoded over
    // the image, which also holds the loops' extended settings.
    config::ConfigImage window = session.image();
    // A form that cannot be encoded refuses the comparison before the panel is read.
    if (const config::EncodeResult encoded = config::EncodeForm(form, window); !encoded.ok()) {
        view.showMessage(MessageKind::Error, kCompareFailed, encoded.error->message());
        return {Outcome::Refused};
    }
    const config::PanelImage read = config::ReadPanelImage(session.link(), view, kCompareCaption);
    if (!read.succeeded())
        return {read.outcome};
    const config::ConfigImage& panel = read.data;

    // Both sides decoded over the tabs, so that what an image leaves open
    // (a format nibble of 0, an unknown speed code) reads the same on both.
    const config::SettingsWords panelWords = config::DescribeImage(panel, form);
    const config::SettingsWords windowWords = config::DescribeImage(window, form);
    // When both sides fail to describe, the panel's error is the one reported.
    if (const auto& error = panelWords.error ? panelWords.error : windowWords.error) {
        view.showMessage(MessageKind::Error, kCompareFailed, error->message());
        return {Outcome::Failed};
    }
    // The panel's lines are passed first and the window's second. VerifyWritten relies on that
    // order when it swaps the values.
    ComparisonResult result{Outcome::Succeeded, config::CompareWords(panelWords.lines, windowWords.lines)};
    if (result.data.isEmpty())
        view.showMessage(MessageKind::Confirmation, QString(), kSettingsEqual);
    return result;
}

ComparisonResult VerifyWritten(Session& session, link::OperationView& view, const config::FormState& form)
{
    // Waits for the panel before reading it back.
    link::AwaitPanel(session.link());
    ComparisonResult compared = ComparePanel(session, view, form);
    // Any difference after a write turns the outcome to Failed. Each difference's two values are
    // swapped, so a pair held as first "5", second "7" becomes first "7", second "5".
    if (compared.succeeded() && !compared.data.isEmpty()) {
        for (config::SettingDifference& difference : compared.data)
            std::swap(difference.first, difference.second);
        view.showMessage(MessageKind::Error, QString(), kVerifyFailed);
        compared.outcome = base::Outcome::Failed;
    }
    return compared;
}

base::Done OpenSettings(Session& session, const QString& path, link::OperationView& view, config::FormState& form)
{
    // The seven blocks a file does not carry keep what the session holds.
    config::ConfigImage loaded = session.image();
    // The file is read over the session's image, so blocks it lacks keep the session's values. A
    // file problem returns Refused or Failed as the reader's result says.
    if (const auto problem = config::ReadSettingsFile(path, loaded)) {
        view.showMessage(MessageKind::Error, problem->headline, problem->message);
        return {problem->refused ? base::Outcome::Refused : base::Outcome::Failed};
    }
    // A file the tabs cannot show is refused whole, as one that is damaged.
    if (const auto error = Adopt(session, std::move(loaded), form, view, {})) {
        view.showMessage(MessageKind::Error, base::kBadFileFormat, error->message());
        return {base::Outcome::Refused};
    }
    view.showMessage(MessageKind::Confirmation, QString(), config::kSettingsLoaded);
    return {base::Outcome::Succeeded};
}

base::Done SaveSettings(Session& session, const QString& chosen, link::OperationView& view,
                        const config::FormState& form)
{
    return config::SaveSettings(chosen, form, session.image(), view);
}

config::SafeWriteResult WriteCodes(Session& session, link::OperationView& view, const codes::CodesState& codes,
                                   const config::FormState& shown)
{
    using base::Outcome;
    // A cell that is not hex would reach the panel as it stands.
    if (const auto error = codes::NotHexCode(codes.cells)) {
        view.showMessage(MessageKind::Error, codes::kWriteFailed, error->message());
        return {Outcome::Refused};
    }
    // Only the codes block of a copy changes. The request is marked codes-only and carries its own
    // caption and done headline.
    config::ConfigImage toWrite = session.image();
    toWrite.setBlock(config::block::kCodes, codes::CodesTextFromGrid(codes.cells, codes::CodeCase::AsTyped));
    config::SafeWriteRequest request = Request(session, toWrite, shown);
    request.codesOnly = true;
    request.writeCaption = codes::kCodesWriteCaption;
    request.doneHeadline = codes::kWritten;
    MessageTap tap(view);
    config::SafeWriteResult result = config::SafeWrite(session.link(), tap, request);
    // Only the codes block is copied back into the session, and only for outcomes other than
    // Refused and NotStarted.
    if (result.outcome != Outcome::Refused && result.outcome != Outcome::NotStarted)
        session.image().setBlock(config::block::kCodes, toWrite.block(config::block::kCodes));
    // The record uses toWrite with the codes flag set, whatever the outcome.
    RecordAndTell(session, view,
                  WriteRecord(sites::OperationKind::CodesWrite, result, toWrite, true, tap.lastMessage()));
    if (result.data.restoreRequested && result.data.backup)
        RestoreBackup(session, view, shown, result.data.backup->settingsPath);
    return result;
}

base::Done OpenCodes(Session& session, const QString& path, link::OperationView& view, config::FormState& form)
{
    // On success both the session's codes block and the codes grid take the loaded text. On
    // failure neither changes.
    const base::Result<QString> loaded = codes::LoadCodesFile(path, view);
    if (loaded.succeeded()) {
        session.image().setBlock(config::block::kCodes, loaded.data);
        form.codes.cells = codes::GridFromCodesText(loaded.data);
    }
    return {loaded.outcome};
}

base::Done SaveCodes(Session& session, const QString& chosen, link::OperationView& view,
                     const codes::CodesState& codes)
{
    // The session's codes block becomes the saved text only when saving succeeded; the grid is
    // left as it is.
    const base::Result<QString> saved = codes::SaveCodesFile(chosen, codes, view);
    if (saved.succeeded())
        session.image().setBlock(config::block::kCodes, saved.data);
    return {saved.outcome};
}

namespace {

// A communicator sequence, recorded: the settings it leaves in `state` are
// kept as the snapshot when it succeeded.
template <class Sequence>
base::Done RecordedOnCommunicator(Session& session, link::OperationView& view, const ProgressShown& showProgress,
                                  sites::OperationKind kind, sites::SnapshotSource source,
                                  const gprs::GprsState& state, Sequence sequence)
{
    // The snapshot is taken from state after the sequence has run, so after a read it holds what
    // was just read.
    MessageTap tap(view);
    const base::Done done = OnCommunicator(session, tap, showProgress, sequence);
    Recorded recorded = RecordedLine(kind, done.outcome, tap.lastMessage());
    if (done.succeeded())
        recorded.after = KeptSettings{source, CommunicatorSnapshot(state)};
    RecordAndTell(session, view, recorded);
    return done;
}

}  // namespace

base::Done ReadCommunicator(Session& session, link::OperationView& view, gprs::GprsState& state,
                            const ProgressShown& showProgress)
{
    // state is captured by reference, so the read sequence fills the caller's state, which is then
    // snapshotted with source Read.
    return RecordedOnCommunicator(session, view, showProgress, sites::OperationKind::GprsRead,
                                  sites::SnapshotSource::Read, state,
                                  [&](gprs::CommunicatorLink& link, const QString& port) {
                                      return gprs::ReadCommunicatorSettings(link, port, state);
                                  });
}

base::Done WriteCommunicator(Session& session, link::OperationView& view, const gprs::GprsState& state,
                             const ProgressShown& showProgress)
{
    // On success the settings just written are snapshotted with source Written.
    return RecordedOnCommunicator(session, view, showProgress, sites::OperationKind::GprsWrite,
                                  sites::SnapshotSource::Written, state,
                                  [&](gprs::CommunicatorLink& link, const QString& port) {
                                      return gprs::WriteCommunicatorSettings(link, port, state);
                                  });
}

journal::JournalReadResult ReadJournal(Session& session, link::OperationView& view, journal::JournalList& list)
{
    MessageTap tap(view);
    const journal::JournalReadResult read = journal::ReadJournal(session.link(), tap, list);
    Recorded recorded = RecordedLine(sites::OperationKind::Journal, read.outcome, tap.lastMessage());
    // A successful read records the reading time in UTC together with the journal's pointer and
    // records.
    if (read.succeeded())
        recorded.journal = sites::JournalReading{QDateTime::currentDateTimeUtc(), read.data.pointer, read.data.records};
    RecordAndTell(session, view, recorded);
    return read;
}

journal::JournalClearResult ClearJournal(Session& session, link::OperationView& view, journal::JournalList& list)
{
    MessageTap tap(view);
    const journal::JournalClearResult cleared = journal::ClearJournal(session.link(), tap, list);
    Recorded recorded = RecordedLine(sites::OperationKind::JournalClear, cleared.outcome, tap.lastMessage());
    // A clear cut short leaves records the next read does not continue:
    // the merge finds that by itself and shows the gap.
    recorded.journalCleared = cleared.succeeded();
    RecordAndTell(session, view, recorded);
    return cleared;
}

}  // namespace nodra::session
