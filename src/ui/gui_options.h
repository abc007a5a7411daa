#pragma once
// The window program's command line. Each option is one row of the table in
// gui_options.cpp.

#include <QString>
#include <QStringList>
#include <optional>

namespace nodra::ui {

struct GuiOptions {
    QString port;                 // --port: preselected, listed even when the system does not list it
    std::optional<qint32> baud;   // --baud: the link speed preselected
    QString address;              // --address: the device address preselected, as typed in Edit17
    QString screenshotsDir;  // --screenshots: render every window into it and end
    bool help = false;
};

struct GuiCommandLine {
    GuiOptions options;
    QString problem;  // set when the line cannot be used
};

// `arguments` without the program's name.
GuiCommandLine ParseGuiCommandLine(const QStringList& arguments);
// The usage text, one option a line.
QString GuiUsage();

}  // namespace nodra::ui
