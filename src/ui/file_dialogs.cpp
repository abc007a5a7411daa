/*
 * Builds every file dialog of the program as a FileDialog value and sends each Choose... call
 * through choose(). choose() hands the value to the chooser a ScopedFileChooser installed, or else
 * shows it as a modal QFileDialog through ShowFileDialog. The chooser in force lives in one
 * function-local static: a ScopedFileChooser swaps its own in when it is built and puts the
 * earlier one back when it is destroyed. The communicator dialogs work out their starting folder
 * anew on each call, through CommunicatorFolder.
 */
#include "ui/file_dialogs.h"

#include "codes/codes_file.h"
#include "config/settings_file.h"
#include "gprs/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace nodra::ui {

namespace {

// The platform gives these dialogs no title of their own; on this one that
// would be an English one, so they carry the Russian titles of their kind.
const QString kSettingsOpenTitle = QStringLiteral("Открытие установок");
const QString kSettingsSaveTitle = QStringLiteral("Сохранение установок");
const QString kCodesOpenTitle = QStringLiteral("Открытие кодов");
const QString kCodesSaveTitle = QStringLiteral("Сохранение кодов");
const QString kJournalSaveTitle = QStringLiteral("Сохранение журнала");
const QString kComparisonSaveTitle = QStringLiteral("Сохранение сравнения");

// The extension a save dialog adds to a bare name: the part of "(*.cd2)" after the dot.
QString suffixOf(const QString& extension)
{
    // Drops one leading dot, so ".cd2" gives "cd2"; an extension without a dot comes back
    // unchanged.
    return extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
}

// Initialised empty on first use; an empty std::function means no chooser is installed and the
// real dialog is shown.
FileChooser& currentChooser()
{
    static FileChooser chooser;
    return chooser;
}

std::optional<QString> choose(QWidget* parent, const FileDialog& dialog)
{
    // An empty std::function converts to false, so the modal dialog runs; an installed chooser
    // receives only the dialog's data, not the parent widget.
    if (const FileChooser& chooser = currentChooser())
        return chooser(dialog);
    return ShowFileDialog(parent, dialog);
}

}  // namespace

// Open dialogs carry no folder, preset name or default suffix, and no overwrite question.
FileDialog SettingsOpenDialog()
{
    return {FileDialog::Mode::Open, kSettingsOpenTitle, {}, {}, config::kSettingsFileFilter, {}, false};
}

// The extension is added to a bare name here already, so that the overwrite
// question names the file the save will really replace.
FileDialog SettingsSaveDialog()
{
    return {FileDialog::Mode::Save, kSettingsSaveTitle, {}, config::kSettingsDefaultName, config::kSettingsFileFilter,
            suffixOf(config::kSettingsExtension), true};
}

FileDialog CodesOpenDialog()
{
    return {FileDialog::Mode::Open, kCodesOpenTitle, {}, {}, codes::kCodesFileFilter, {}, false};
}

FileDialog CodesSaveDialog()
{
    return {FileDialog::Mode::Save, kCodesSaveTitle, {}, codes::kCodesDefaultName, codes::kCodesFileFilter,
            suffixOf(codes::kCodesExtension), true};
}

// gprs::CommunicatorFolder picks between the program's folder and the user's data folder, given
// whether the program's folder is writable.
QString CommunicatorFolder()
{
    const QString program = QCoreApplication::applicationDirPath();
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString folder = gprs::CommunicatorFolder(program, QFileInfo(program).isWritable(), user);
    // The data folder is created only when it is the one picked, and only when the returned string
    // equals it exactly, so that the dialog can start inside it.
    if (folder == user)
        QDir().mkpath(user);
    return folder;
}

namespace {
// Compares the two as directories rather than as strings; the result decides which title the
// communicator dialogs carry.
bool IsProgramFolder(const QString& folder)
{
    return QDir(folder) == QDir(QCoreApplication::applicationDirPath());
}
}  // namespace

FileDialog CommunicatorOpenDialog(const QString& folder)
{
    return {FileDialog::Mode::Open, gprs::CommunicatorOpenTitle(folder, IsProgramFolder(folder)), folder, {},
            gprs::kFileFilter, {}, false};
}

FileDialog CommunicatorSaveDialog(const QString& folder)
{
    // Unlike the open dialog, the save adds "ini" to a bare name and asks before it overwrites.
    return {FileDialog::Mode::Save, gprs::CommunicatorSaveTitle(folder, IsProgramFolder(folder)), folder, {},
            gprs::kFileFilter, QStringLiteral("ini"), true};
}

FileDialog JournalSaveDialog()
{
    return {FileDialog::Mode::Save, kJournalSaveTitle, {}, kJournalDefaultName, kJournalFileFilter,
            QStringLiteral("csv"), true};
}

FileDialog ComparisonSaveDialog()
{
    return {FileDialog::Mode::Save, kComparisonSaveTitle, {}, kComparisonDefaultName, kComparisonFileFilter,
            QStringLiteral("txt"), true};
}

FileDialog ListSaveDialog()
{
    // Shares the comparison window's text filter and "txt" suffix; only its title and preset name
    // differ.
    return {FileDialog::Mode::Save, QStringLiteral("Сохранение списка"), {}, kListDefaultName, kComparisonFileFilter,
            QStringLiteral("txt"), true};
}

std::optional<QString> ChooseSettingsFileToOpen(QWidget* parent)
{
    return choose(parent, SettingsOpenDialog());
}

std::optional<QString> ChooseSettingsFileToSave(QWidget* parent)
{
    return choose(parent, SettingsSaveDialog());
}

std::optional<QString> ChooseCodesFileToOpen(QWidget* parent)
{
    return choose(parent, CodesOpenDialog());
}

std::optional<QString> ChooseCodesFileToSave(QWidget* parent)
{
    return choose(parent, CodesSaveDialog());
}

std::optional<QString> ChooseCommunicatorFileToOpen(QWidget* parent)
{
    return choose(parent, CommunicatorOpenDialog(CommunicatorFolder()));
}

std::optional<QString> ChooseCommunicatorFileToSave(QWidget* parent)
{
    // It opens where the file will go: the name is all that is taken of the choice.
    return choose(parent, CommunicatorSaveDialog(CommunicatorFolder()));
}

std::optional<QString> ChooseJournalFileToSave(QWidget* parent)
{
    return choose(parent, JournalSaveDialog());
}

std::optional<QString> ChooseComparisonFileToSave(QWidget* parent)
{
    return choose(parent, ComparisonSaveDialog());
}

std::optional<QString> ChooseListFileToSave(QWidget* parent)
{
    return choose(parent, ListSaveDialog());
}

FileDialog SnapshotSaveDialog(const QString& extension)
{
    // The filter follows the extension: the codes extension gives the codes filter, exactly ".ini"
    // gives the GPRS filter, and anything else gives the settings filter. The suffix always comes
    // from the extension itself, so ".ini" yields the suffix "ini".
    const QString filter = extension == codes::kCodesExtension ? codes::kCodesFileFilter
                           : extension == QStringLiteral(".ini") ? QStringLiteral("Установки GPRS (*.ini)")
                                                                 : config::kSettingsFileFilter;
    return {FileDialog::Mode::Save, QStringLiteral("Сохранение снимка установок"), {}, QStringLiteral("Nodra2Snapshot"),
            filter, suffixOf(extension), true};
}

std::optional<QString> ChooseSnapshotFileToSave(QWidget* parent, const QString& extension)
{
    return choose(parent, SnapshotSaveDialog(extension));
}

std::optional<QString> ChooseSiteJournalFileToSave(QWidget* parent)
{
    // The site window's journal archive uses the very same dialog as the journal list, title and
    // preset name included.
    return choose(parent, JournalSaveDialog());
}

std::optional<QString> ShowFileDialog(QWidget* parent, const FileDialog& dialog)
{
    QFileDialog box(parent, dialog.title, dialog.folder);
    const bool save = dialog.mode == FileDialog::Mode::Save;
    box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open names a file the operation then reports on if it is missing.
    box.setFileMode(QFileDialog::AnyFile);
    box.setNameFilter(dialog.filter);
    box.setDefaultSuffix(dialog.defaultSuffix);
    // The option is the inverse of confirmOverwrite: with true, the dialog asks before replacing.
    box.setOption(QFileDialog::DontConfirmOverwrite, !dialog.confirmOverwrite);
    // An empty preset name leaves the name field as the dialog starts it.
    if (!dialog.presetName.isEmpty())
        box.selectFile(dialog.presetName);
    // Cancelling, or accepting with nothing selected, both give nullopt; otherwise only the first
    // selected path is returned.
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return std::nullopt;
    return box.selectedFiles().constFirst();
}

// The chooser in force is moved into previous_ before the new one is installed. Each restore is
// right only when scopes end in the reverse order of their creation, as automatic objects do.
ScopedFileChooser::ScopedFileChooser(FileChooser chooser) : previous_(std::move(currentChooser()))
{
    currentChooser() = std::move(chooser);
}

ScopedFileChooser::~ScopedFileChooser()
{
    // Puts back whatever was in force when this object was built, an empty function included.
    currentChooser() = std::move(previous_);
}

}  // namespace nodra::ui
