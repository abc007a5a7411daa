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
#include "link/operation_view.h"

#include <QString>

namespace nodra::gprs {

// The file the configurator loads by itself at start-up, from its own folder.
inline const QString kStartupFileName = QStringLiteral("dUzuzo.ini");

inline const QString kOpenDone = QStringLiteral("Открыто успешно.");
inline const QString kSaveDone = QStringLiteral("Сохранено успешно.");
// The dialogs' filter and titles: the file always lies in the program's folder.
inline const QString kFileFilter = QStringLiteral("Settings .ini (*.ini)");
inline const QString kOpenTitle = QStringLiteral("Открытие конфигурации (должна находиться в папке с .ехе)");
inline const QString kSaveTitle = QStringLiteral("Збереження конфігурації (повинна знаходитися в папці з .ехе)");

enum class LoadOutcome {
    Loaded,      // the file's values are in place, the defaults of its missing keys too
    Unreadable,  // no such file, or it could not be read: every field has its row's default
    TooLarge,    // larger than any real one: refused, nothing changed
};

// Puts the file's values into the 25 fields in the file's row order; a
// missing key gives that row's default (so a missing file gives defaults
// everywhere). The object number's change rule runs on the way, and the
// keep-alive message read after it wins.
LoadOutcome LoadCommunicatorSettings(const QString& path, GprsState& state);

// Writes the 25 keys into the file, replacing them where they stand and
// keeping everything else of an existing file. Empty on success, else the
// message for the installer ("Unable to write to" the file, and the system's
// reason where there is one); the file is left as it was then.
QString SaveCommunicatorSettings(const QString& path, const GprsState& state);

// "Открыть GPRS настройки": the file's values into the tab's state and
// "Открыто успешно.". A file that cannot be read, or is larger than any real
// one, changes nothing and says why (a name picked in another folder is
// looked for in the program's folder and may well not be there).
base::Done OpenCommunicatorSettings(const QString& path, GprsState& state, link::OperationView& view);

// "Сохранить GPRS настройки": "Сохранено успешно.", or why not.
base::Done SaveCommunicatorSettingsFile(const QString& path, const GprsState& state, link::OperationView& view);

// At start-up: the start-up file in the program's folder, when it is there,
// replaces the tab's start values; without it they stay. Nothing is shown
// either way. True when the file was loaded.
bool LoadStartupCommunicatorSettings(const QString& programFolder, GprsState& state);

// Where the communicator's settings files lie: the program's folder, as on
// the installers' Windows machines, when the installer may write there;
// otherwise (an installed program in /usr/bin) `userFolder`, so that saving
// and opening them still works.
QString CommunicatorFolder(const QString& programFolder, bool programFolderWritable, const QString& userFolder);

// The program's folder joined with the name part of the file the installer chose.
QString CommunicatorFilePath(const QString& programFolder, const QString& chosen);

}  // namespace nodra::gprs
