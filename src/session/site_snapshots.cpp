/*
 * Lets the installer work with a snapshot the archive keeps by turning its bytes back into files
 * the existing settings readers and writers take. SettingsAsFile writes the settings bytes into a
 * temporary file that is removed when its owner is destroyed, so each caller keeps it alive until
 * the reading or the restore has finished. Comparison reads both snapshots over start-up images
 * and compares their descriptions; open and write hand the temporary file to OpenSettings and
 * RestoreBackup; saving picks the part by the path's extension.
 */
#include "session/site_snapshots.h"

#include "base/whole_file.h"
#include "codes/codes_file.h"
#include "config/defaults.h"
#include "config/image.h"
#include "config/settings_comparison.h"
#include "config/settings_file.h"
#include "journal/messages.h"
#include "sites/site_views.h"

#include <QDir>
#include <QTemporaryFile>

#include <memory>

namespace nodra::session {

using link::MessageKind;

namespace {

// Put ahead of the CSV text in SaveSiteJournalCsv as the UTF-8 byte-order mark.
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
const QString kIniExtension = QStringLiteral(".ini");

// The snapshot's settings as a file the settings file reader takes; closed
// (and removed) when it goes. Nothing when it cannot be written.
std::unique_ptr<QTemporaryFile> SettingsAsFile(const QString& folder, const QByteArray& bytes)
{
    // The folder is made first so that a data folder that does not exist yet can still take the
    // file; a failure here shows up as the open below failing.
    QDir().mkpath(folder);
    // QTemporaryFile fills the XXXXXX with a unique part and by default removes the file when the
    // object is destroyed, which is why the object is returned owned rather than as a name.
    auto file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral("snapshot-XXXXXX.cn2")));
    // A short write returns nothing; the unique_ptr then destroys the object and with it the
    // partial file.
    if (!file->open() || file->write(bytes) != bytes.size() || !file->flush())
        return nullptr;
    // Closed so that the reader opens it by name, while the object keeps the file on disk until it
    // is destroyed.
    file->close();
    return file;
}

// The snapshot's settings over `base`, or why not.
std::optional<QString> ReadSnapshotImage(const QByteArray& bytes, config::ConfigImage& base)
{
    // The file goes to the system's temporary folder, so comparing and taking codes from settings
    // need no data folder; `base` is read over in place.
    const auto file = SettingsAsFile(QDir::tempPath(), bytes);
    if (!file)
        return kSnapshotUnreadable;
    if (const auto problem = config::ReadSettingsFile(file->fileName(), base))
        return problem->message;
    return std::nullopt;
}

}  // namespace

ComparisonResult CompareSnapshots(const sites::SnapshotData& first, const sites::SnapshotData& second,
                                  const config::FormState& shown, link::OperationView& view)
{
    using base::Outcome;
    const config::ConfigImage start = config::Startup().image;
    // Each side is read over its own copy of the start-up image, so nothing from the first reading
    // carries into the second.
    config::ConfigImage images[2] = {start, start};
    const sites::SnapshotData* data[2] = {&first, &second};
    QList<config::SettingLine> words[2];
    for (int side = 0; side < 2; ++side) {
        // The first side that cannot be read or described ends the comparison as Failed, and the
        // second side is not read.
        if (const auto problem = ReadSnapshotImage(data[side]->settingsFile, images[side])) {
            view.showMessage(MessageKind::Error, kCompareFailed, *problem);
            return {Outcome::Failed};
        }
        config::SettingsWords described = config::DescribeImage(images[side], shown);
        if (described.error) {
            view.showMessage(MessageKind::Error, kCompareFailed, described.error->message());
            return {Outcome::Failed};
        }
        words[side] = std::move(described.lines);
    }
    // The first snapshot's words go first, so each difference shows the first's value first.
    ComparisonResult result{Outcome::Succeeded, config::CompareWords(words[0], words[1])};
    // No differences is still a success, told as a confirmation.
    if (result.data.isEmpty())
        view.showMessage(MessageKind::Confirmation, QString(), kSettingsEqual);
    return result;
}

base::Done OpenSnapshot(Session& session, const sites::SnapshotData& data, link::OperationView& view,
                        config::FormState& form)
{
    const auto file = SettingsAsFile(session.dataFolder(), data.settingsFile);
    if (!file) {
        view.showMessage(MessageKind::Error, QString(), kSnapshotUnreadable);
        return {base::Outcome::Failed};
    }
    // `file` lives until OpenSettings returns, so the file is there for the whole reading and
    // removed right after; WriteSnapshot keeps it the same way around RestoreBackup.
    return OpenSettings(session, file->fileName(), view, form);
}

config::SafeWriteResult WriteSnapshot(Session& session, const sites::SnapshotData& data, link::OperationView& view,
                                      const config::FormState& shown)
{
    const auto file = SettingsAsFile(session.dataFolder(), data.settingsFile);
    if (!file) {
        view.showMessage(MessageKind::Error, config::kRestorePrevious, kSnapshotUnreadable);
        return {base::Outcome::Failed};
    }
    return RestoreBackup(session, view, shown, file->fileName());
}

base::Done SaveSnapshotAs(const sites::SnapshotData& data, const QString& path, link::OperationView& view)
{
    QByteArray bytes;
    QString target = path;
    // Extensions match in either case; a .cd2 or .ini path is saved as given, and only other paths
    // get the settings extension.
    if (path.endsWith(codes::kCodesExtension, Qt::CaseInsensitive)) {
        bytes = data.codesFile;
        if (bytes.isEmpty()) {
            // The settings file carries the codes too (block 0208).
            config::ConfigImage image = config::Startup().image;
            const QString codes =
                ReadSnapshotImage(data.settingsFile, image) ? QString() : image.block(config::block::kCodes);
            if (codes.isEmpty()) {
                view.showMessage(MessageKind::Error, kSnapshotNotSaved, kNoCodesInSnapshot);
                return {base::Outcome::Failed};
            }
            // The block is written upper-case with a CRLF: a block "0a1f" becomes the bytes
            // "0A1F\r\n".
            bytes = codes.toUpper().toLatin1() + QByteArrayLiteral("\r\n");
        }
    } else if (path.endsWith(kIniExtension, Qt::CaseInsensitive)) {
        bytes = data.communicatorIni;
        if (bytes.isEmpty()) {
            view.showMessage(MessageKind::Error, kSnapshotNotSaved, kNoGprsInSnapshot);
            return {base::Outcome::Failed};
        }
    } else {
        target = base::WithExtension(path, config::kSettingsExtension);
        bytes = data.settingsFile;
    }
    // Nothing is confirmed unless SaveWholeFile reports no reason; its reason is told under
    // kSnapshotNotSaved.
    if (const auto reason = base::SaveWholeFile(target, bytes)) {
        view.showMessage(MessageKind::Error, kSnapshotNotSaved, *reason);
        return {base::Outcome::Failed};
    }
    view.showMessage(MessageKind::Confirmation, QString(), kSnapshotSaved);
    return {base::Outcome::Succeeded};
}

base::Done SaveSiteJournalCsv(const QString& path, const QList<sites::ArchivedEvent>& events, link::OperationView& view)
{
    const QByteArray bytes = QByteArray(kUtf8Mark) + sites::SiteJournalCsv(events).toUtf8();
    // The path gets the .csv extension through base::WithExtension before saving, as the settings
    // path does above.
    if (const auto reason = base::SaveWholeFile(base::WithExtension(path, QStringLiteral(".csv")), bytes)) {
        view.showMessage(MessageKind::Error, journal::kCsvNotSaved, *reason);
        return {base::Outcome::Failed};
    }
    view.showMessage(MessageKind::Confirmation, QString(), journal::kCsvSaved);
    return {base::Outcome::Succeeded};
}

}  // namespace nodra::session
