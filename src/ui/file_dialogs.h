#pragma once
// The program's file dialogs, one function per dialog: each shows its dialog
// modally and returns the path the installer chose, or nothing when the
// dialog was cancelled. What a dialog looks like (title, starting folder,
// preset name, filter, default extension, overwrite question) is plain data,
// so that tests read it, and a test puts its own chooser in place of the
// modal dialog with ScopedFileChooser.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace nodra::ui {

struct FileDialog {
    enum class Mode { Open, Save };

    Mode mode = Mode::Open;
    QString title;          // the window title
    QString folder;         // where the dialog starts; empty: where the last one ended
    QString presetName;     // the file name it shows at first
    QString filter;         // one entry, "Коды (*.cd2)"
    QString defaultSuffix;  // added to a name typed without extension; empty: none
    bool confirmOverwrite = true;  // a save asks before it replaces a file

    friend bool operator==(const FileDialog&, const FileDialog&) = default;
};

// Journal lists saved by "Сохранить журнал"; the same file `nodra-cli journal --csv` writes.
inline const QString kJournalFileFilter = QStringLiteral("Журнал (*.csv)");
inline const QString kJournalDefaultName = QStringLiteral("Nodra2Journal");
// The comparison window's list saved as text.
inline const QString kComparisonFileFilter = QStringLiteral("Текст (*.txt)");
inline const QString kComparisonDefaultName = QStringLiteral("Nodra2Compare");

// A list a question window shows, saved as text.
inline const QString kListDefaultName = QStringLiteral("Nodra2List");

// The dialogs as data. The communicator's open dialog starts in the
// program's folder, where its files must lie.
FileDialog SettingsOpenDialog();
FileDialog SettingsSaveDialog();
FileDialog CodesOpenDialog();
FileDialog CodesSaveDialog();
// Both open in the communicator's folder, and their titles say where the
// file lies: the Windows program's words for the program's own folder, the
// folder by name otherwise.
FileDialog CommunicatorOpenDialog(const QString& folder);
FileDialog CommunicatorSaveDialog(const QString& folder);
FileDialog JournalSaveDialog();
FileDialog ComparisonSaveDialog();
FileDialog ListSaveDialog();

// "Открыть" / "Сохранить" of the command column: a settings file (.cn2).
std::optional<QString> ChooseSettingsFileToOpen(QWidget* parent);
std::optional<QString> ChooseSettingsFileToSave(QWidget* parent);
// "Открыть" / "Сохранить" of the "Коды" tab: a codes file (.cd2).
std::optional<QString> ChooseCodesFileToOpen(QWidget* parent);
std::optional<QString> ChooseCodesFileToSave(QWidget* parent);
// The folder of the communicator's settings files: the program's own for a
// portable copy, the installer's data folder for an installed program or
// one whose folder cannot be written (gprs::CommunicatorFolder).
QString CommunicatorFolder();

// "Открыть GPRS настройки" / "Сохранить GPRS настройки": the file the
// installer picked; only its name counts, joined to the program's folder
// (gprs::CommunicatorFilePath).
std::optional<QString> ChooseCommunicatorFileToOpen(QWidget* parent);
std::optional<QString> ChooseCommunicatorFileToSave(QWidget* parent);
// "Сохранить журнал": a CSV file.
std::optional<QString> ChooseJournalFileToSave(QWidget* parent);
// "Сохранить..." of the comparison window: a text file.
std::optional<QString> ChooseComparisonFileToSave(QWidget* parent);
// "Сохранить..." of a question's list: a text file.
std::optional<QString> ChooseListFileToSave(QWidget* parent);

// "Сохранить как..." of the site window: a snapshot as a settings file
// (.cn2), a codes file (.cd2) or the communicator's settings (.ini), by the
// extension given; and the site's journal archive as CSV.
FileDialog SnapshotSaveDialog(const QString& extension);
std::optional<QString> ChooseSnapshotFileToSave(QWidget* parent, const QString& extension);
std::optional<QString> ChooseSiteJournalFileToSave(QWidget* parent);

// Shows one dialog modally.
std::optional<QString> ShowFileDialog(QWidget* parent, const FileDialog& dialog);

using FileChooser = std::function<std::optional<QString>(const FileDialog& dialog)>;

// While it lives, every Choose... function asks this chooser instead of
// showing a dialog; the one before it comes back when it goes.
class ScopedFileChooser {
public:
    explicit ScopedFileChooser(FileChooser chooser);
    ~ScopedFileChooser();
    ScopedFileChooser(const ScopedFileChooser&) = delete;
    ScopedFileChooser& operator=(const ScopedFileChooser&) = delete;

private:
    FileChooser previous_;
};

}  // namespace nodra::ui
