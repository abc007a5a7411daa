// The whole panel to and from settings files, and the codes alone, through
// the same sequences as "Прочитать все", "Записать все" and the "Записать"
// of the "Коды" tab, as a window that has just started would run them.

#include "app/cli/cli.h"

#include "base/hex.h"
#include "base/printable.h"
#include "base/whole_file.h"
#include "config/backups.h"
#include "config/settings_file.h"
#include "link/connection.h"
#include "link/device_search.h"
#include "session/operations.h"

#include <QTemporaryDir>
#include <algorithm>

namespace nodra::cli {

namespace {

// The two sides of a write's check, as the list names them.
const QString kWrittenSide = QStringLiteral("записано");
const QString kPanelSide = QStringLiteral("в приборе");

}  // namespace

// "Прочитать все", then "Сохранить": the file holds the image after the form
// has been decoded from it and encoded again, byte for byte what the window
// would save. A panel whose settings cannot be decoded writes no file.
int RunRead(Context& context)
{
    if (!NeedOut(context, config::kSettingsExtension))
        return kUsage;
    const QString path = base::WithExtension(context.options().out, config::kSettingsExtension);
    if (!CanCreate(context, path))
        return kUsage;
    if (!context.preparePort())
        return kFailed;
    CancelOnInterrupt(context);
    config::FormState form = context.session().startForm();
    const base::Done read = session::ReadAll(context.session(), context.view(), form);
    if (!read.succeeded())
        return ExitFor(read.outcome);
    const CliView::FileScope file(context.view(), path);
    return ExitFor(session::SaveSettings(context.session(), path, context.view(), form).outcome);
}

std::optional<int> OpenForThePanel(Context& context, const QString& path, config::FormState& form)
{
    if (const auto status = OpenInStartedWindow(context, path, form))
        return status;
    if (context.options().addressGiven)
        context.link().setDeviceAddress(context.options().deviceAddress);
    if (!context.preparePort())
        return kFailed;
    CancelOnInterrupt(context);
    return std::nullopt;
}

namespace {

// Where the panel listens once it has restarted, answered or not: what the
// next command needs, on standard output.
void PrintWhereThePanelListens(Context& context)
{
    const int address = int(base::HexNumber(context.link().deviceAddress()).value_or(0));
    context.out() << link::SearchFoundText(address, link::BaudIndex(context.port().baudRate())) << Qt::endl;
}

}  // namespace

// "Открыть", then "Записать все" as a safe write (with --full every block,
// as before it: no reading before, no backup, no read-back). Opening the
// file makes its panel address the current one, as in the window;
// --address, when given, names the panel to write instead. Findings about
// the settings stop the write (exit 2) unless --accept-warnings is given.
// Once the link has moved, the panel's new address and speed go to
// standard output. With --verify the panel is read back there and compared
// with the file: what differs goes to standard output too, and the write
// counts as failed.
int RunWrite(Context& context)
{
    config::FormState form = context.session().startForm();
    if (const auto status = OpenForThePanel(context, context.args()[0], form))
        return *status;
    const session::WriteMode mode = context.options().full ? session::WriteMode::Full : session::WriteMode::Safe;
    const config::SafeWriteResult written = session::WriteAll(context.session(), context.view(), form, mode);
    if (written.data.linkMoved)
        PrintWhereThePanelListens(context);
    if (!written.succeeded() || !context.options().verify)
        return ExitFor(written.outcome);
    const session::ComparisonResult verified = session::VerifyWritten(context.session(), context.view(), form);
    context.out() << PrintableComparison(verified.data, kWrittenSide, kPanelSide);
    return ExitFor(verified.outcome);
}

// "Открыть" on the "Коды" tab, then "Записать".
int RunCodesWrite(Context& context)
{
    config::FormState form = context.session().startForm();
    const CliView::FileScope file(context.view(), context.args()[0]);
    const base::Done loaded = session::OpenCodes(context.session(), context.args()[0], context.view(), form);
    if (!loaded.succeeded())
        return InputExit(loaded.outcome);
    if (!context.preparePort())
        return kFailed;
    CancelOnInterrupt(context);
    return ExitFor(session::WriteCodes(context.session(), context.view(), form.codes, form).outcome);
}

namespace {

// restore --site NAME --snapshot ID: the snapshot's settings file, put where
// the restore reads a backup from; the exit status when it cannot be had.
std::optional<int> SnapshotToFile(Context& context, const QTemporaryDir& folder, QString& path)
{
    const Options& options = context.options();
    if (options.site.isEmpty() || options.noArchive) {
        context.err() << QStringLiteral("nodra-cli: restore --snapshot ID: нужен --site NAME, и без --no-archive")
                      << Qt::endl;
        return kUsage;
    }
    context.chooseSite();
    sites::SiteArchive* archive = context.session().archive();
    if (!archive) {
        context.err() << QStringLiteral("nodra-cli: ") << context.session().archiveProblem() << Qt::endl;
        context.takeArchiveLine();
        return kFailed;
    }
    int status = kSuccess;
    const std::optional<sites::Site> site = NamedSite(context, *archive, options.site, status);
    if (!site)
        return status;
    const auto snapshots = archive->snapshots(site->id);
    if (!snapshots.ok()) {
        context.err() << QStringLiteral("nodra-cli: ") << snapshots.error << Qt::endl;
        return kFailed;
    }
    const bool ofTheSite = std::any_of(snapshots.value.begin(), snapshots.value.end(),
                                       [&](const sites::SnapshotInfo& s) { return s.id == options.snapshot; });
    const auto data = ofTheSite ? archive->snapshotData(options.snapshot) : sites::Stored<sites::SnapshotData>{};
    if (!data.ok()) {
        context.err() << QStringLiteral("nodra-cli: ") << data.error << Qt::endl;
        return kFailed;
    }
    if (!ofTheSite || data.value.settingsFile.isEmpty()) {
        context.err() << QStringLiteral("nodra-cli: у объекта «%1» нет снимка установок %2")
                             .arg(base::EscapeControls(site->card.name))
                             .arg(options.snapshot)
                      << Qt::endl;
        return kUsage;
    }
    path = folder.filePath(QStringLiteral("snapshot-%1%2").arg(options.snapshot).arg(config::kSettingsExtension));
    if (const auto reason = base::SaveWholeFile(path, data.value.settingsFile)) {
        context.err() << FileProblem(path, QStringLiteral("Не удалось создать файл"), *reason) << Qt::endl;
        return kFailed;
    }
    return std::nullopt;
}

}  // namespace

int RunRestore(Context& context)
{
    const int sources = int(context.options().last) + int(!context.args().isEmpty())
        + int(context.options().snapshot > 0);
    if (sources != 1) {
        context.err() << QStringLiteral("nodra-cli: restore BACKUP.cn2 | --last | --site NAME --snapshot ID")
                      << Qt::endl;
        return kUsage;
    }
    QString path;
    QTemporaryDir snapshotFolder;
    if (context.options().snapshot > 0) {
        if (const auto status = SnapshotToFile(context, snapshotFolder, path))
            return *status;
    } else if (context.options().last) {
        const std::optional<config::Backup> newest = config::NewestBackup(context.session().dataFolder());
        if (!newest) {
            context.err() << config::kNoBackup << QStringLiteral(" (") << config::BackupsFolder(context.session().dataFolder())
                          << QStringLiteral(")") << Qt::endl;
            return kFailed;
        }
        path = newest->settingsPath;
        context.err() << path << Qt::endl;
    } else {
        path = context.args()[0];
    }
    config::FormState form = context.session().startForm();
    if (const auto status = OpenForThePanel(context, path, form))
        return *status;
    const config::SafeWriteResult restored = session::RestoreBackup(context.session(), context.view(), form, path);
    if (restored.data.linkMoved)
        PrintWhereThePanelListens(context);
    return ExitFor(restored.outcome);
}

}  // namespace nodra::cli
