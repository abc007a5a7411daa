#pragma once
// The communicator settings file: an INI file with one section per field of
// the "GPRS" tab, named after its control, each holding one key. Files made
// on installers' Windows machines load here and the other way round.
//
//   [CheckEnTst]
//   Checked=1
//   [sComboBox_ChProtocol]
//   ItemIndex=0
//   [AdvEdit_Object]
//   Text=2222
//   ...

#include "base/outcome.h"
#include "gprs/gprs_state.h"
#include "gprs/messages.h"
#include "link/operation_view.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace nodra::gprs {

// The file the configurator loads by itself at start-up, from its own folder.
inline const QString kStartupFileName = QStringLiteral("dUzuzo.ini");

// The dialogs' filter and titles: the file always lies in the program's folder.
inline const QString kFileFilter = QStringLiteral("Settings .ini (*.ini)");
inline const QString kOpenTitle = QStringLiteral("Открытие конфигурации (должна находиться в папке с .ехе)");
inline const QString kSaveTitle = QStringLiteral("Збереження конфігурації (повинна знаходитися в папці з .ехе)");
// The same when the files lie in the installer's data folder, named.
inline const QString kOpenTitleIn = QStringLiteral("Открытие конфигурации (должна находиться в папке %1)");
inline const QString kSaveTitleIn = QStringLiteral("Збереження конфігурації (буде збережена в папці %1)");
// The dialogs' titles for the communicator's folder; `programFolder`: it is the program's own.
QString CommunicatorOpenTitle(const QString& folder, bool programFolder);
QString CommunicatorSaveTitle(const QString& folder, bool programFolder);


enum class LoadOutcome {
    Loaded,      // every row's value is in place
    Unreadable,  // no such file, or it could not be read: nothing changed
    TooLarge,    // larger than any real one: refused, nothing changed
    Incomplete,  // a section of the table, or its key, is missing: refused, nothing changed
};

// Puts the file's values into the 25 fields in the file's row order. A
// check box or list index that is no whole number gives its row's default.
// The object number's change rule runs on the way, and the keep-alive
// message read after it wins. A file that lacks a row's section or key is
// refused whole, `missing` naming those sections ("[AdvEdit_Sim1Serv1]").
LoadOutcome LoadCommunicatorSettings(const QString& path, GprsState& state, QStringList* missing = nullptr);

// The fields whose text is longer than the communicator takes, each as
// "caption (N из M знаков)".
QStringList OverlongFields(const GprsState& state);
// The server entries left empty, by caption ("SIM1, сервер 2").
QStringList EmptyServerEntries(const GprsState& state);
// The question before a write with those servers empty.
QString EmptyServersQuestion(const QStringList& captions);

// Writes the 25 keys into the file, replacing them where they stand and
// keeping everything else of an existing file. Empty on success, else the
// message for the installer ("Unable to write to" the file, and the system's
// reason where there is one); the file is left as it was then.
QString SaveCommunicatorSettings(const QString& path, const GprsState& state);

// The 25 keys alone, as a new communicator settings file holds them; nothing
// when a field cannot be written so.
std::optional<QByteArray> CommunicatorSettingsBytes(const GprsState& state);

// "Открыть GPRS настройки": the file's values into the tab's state and
// "Открыто успешно." (naming the fields longer than the communicator takes,
// which the tab shows whole). A file that cannot be read, is larger than any
// real one or lacks rows of the table changes nothing and says why (a name
// picked in another folder is looked for in the program's folder and may
// well not be there).
base::Done OpenCommunicatorSettings(const QString& path, GprsState& state, link::OperationView& view);

// "Сохранить GPRS настройки": "Сохранено успешно.", or why not.
base::Done SaveCommunicatorSettingsFile(const QString& path, const GprsState& state, link::OperationView& view);

// At start-up: the start-up file in the program's folder, when it is there,
// replaces the tab's start values; without it they stay. Nothing is shown
// either way. True when the file was loaded.
bool LoadStartupCommunicatorSettings(const QString& programFolder, GprsState& state);

// Where the communicator's settings files lie: the program's folder, as on
// the installers' Windows machines, when it is a portable copy's own folder
// (writable, and none of the system's: an installed program in /usr/bin run
// as root must not write into the package manager's folder); otherwise
// `userFolder`, the installer's data folder.
QString CommunicatorFolder(const QString& programFolder, bool programFolderWritable, const QString& userFolder);
// /usr, /bin, /etc and the like, and every folder under them.
bool IsSystemFolder(const QString& folder);

// The program's folder joined with the name part of the file the installer chose.
QString CommunicatorFilePath(const QString& programFolder, const QString& chosen);

}  // namespace nodra::gprs
