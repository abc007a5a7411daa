#pragma once
// The window program's command line. Each option is one row of the table in
// gui_options.cpp; a settings file may follow.

#include "base/command_line.h"
#include "base/help_page.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace nodra::ui {

struct GuiOptions {
    QString port;                 // --port: preselected, listed even when the system does not list it
    std::optional<qint32> baud;   // --baud: the link speed preselected
    QString address;              // --address: the device address preselected, as typed in Edit17
    std::optional<int> netTimeoutMs;  // --net-timeout: the network allowance for this run
    QString dataDir;         // --data-dir: where the backups of the panel's settings are kept
    QString database;        // --database: the site archive (postgresql://... or an SQLite file)
    bool noArchive = false;  // --no-archive: nothing recorded in the site archive this run
    QString site;            // --site: the site the work is recorded under
    QString screenshotsDir;  // --screenshots: render every window into it and end
    QString settingsFile;    // opened as "Открыть" opens it, once the window is up
    bool help = false;
    bool version = false;
    bool man = false;  // --man: the help as a man page (roff)
};

struct GuiCommandLine {
    GuiOptions options;
    QString problem;  // set when the line cannot be used
};

// `arguments` without the program's name.
GuiCommandLine ParseGuiCommandLine(const QStringList& arguments);
// The help page: what the program is, its options, its files.
base::HelpPage GuiHelpPage();
// The help as --help prints it.
QString GuiUsage();

}  // namespace nodra::ui
