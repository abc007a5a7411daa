/*
 * Reads the configurator's command line and answers --version, --help, --man or a usage problem on
 * the terminal without starting the window. Otherwise it builds the application, its look, the
 * port, the session and the configurator, in that order, each on top of the one before. With a
 * screenshots folder it renders offscreen, saves the pictures and exits. Without one it opens the
 * archive, shows the window and runs the event loop.
 */
#include "base/help_page.h"
#include "link/named_port.h"
#include "session/session.h"
#include "ui/configurator.h"
#include "ui/file_dialogs.h"
#include "ui/gui_options.h"
#include "ui/look.h"
#include "ui/plain_message.h"
#include "ui/screenshots.h"
#include "ui/site_commands.h"
#include "ui/window_support.h"

#include <QTextStream>

int main(int argc, char** argv)
{
    using namespace nodra;
    // argv[0], the program's name, is skipped, and each argument is decoded from the local 8-bit
    // encoding.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ui::GuiCommandLine line = ui::ParseGuiCommandLine(arguments);
    // --version wins only on a clean line; with a problem it falls through to the usage branch
    // below.
    if (line.options.version && line.problem.isEmpty()) {
        QTextStream(stdout) << "nodra-configurator " << NODRA_VERSION << Qt::endl;
        return 0;
    }
    if (!line.problem.isEmpty() || line.options.help || line.options.man) {
        // Plain --help prints the usage to stdout and exits 0. An unknown option prints the
        // problem and the usage to stderr and exits 2. --man is honoured only when there is no
        // problem.
        QTextStream out(line.problem.isEmpty() ? stdout : stderr);
        if (!line.problem.isEmpty())
            out << "nodra-configurator: " << line.problem << Qt::endl;
        out << (line.options.man && line.problem.isEmpty() ? base::ManPage(ui::GuiHelpPage()) : ui::GuiUsage());
        return line.problem.isEmpty() ? 0 : 2;
    }
    const bool screenshots = !line.options.screenshotsDir.isEmpty();
    // This must be set before the application is constructed below, since Qt chooses its platform
    // plugin then.
    if (screenshots)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    ui::Application app(argc, argv);
    ui::ApplyLook(app);
    link::NamedPort port;
    session::Session session(port);
    if (!line.options.dataDir.isEmpty())
        session.setDataFolder(line.options.dataDir);
    ui::Configurator configurator(session, ui::CommunicatorFolder(),
                                  {line.options.port, line.options.baud, line.options.address, line.options.netTimeoutMs});

    if (screenshots) {
        // The pictures show a site window of their own: the installer's archive is left alone.
        const QStringList failed = ui::SaveScreenshots(configurator.window(), line.options.screenshotsDir);
        for (const QString& path : failed)
            QTextStream(stderr) << "nodra-configurator: cannot write " << path << Qt::endl;
        // Exit status 1 if any picture could not be written.
        return failed.isEmpty() ? 0 : 1;
    }
    // The archive is opened only on the interactive path, after the screenshot branch has
    // returned.
    configurator.siteCommands().openArchive({line.options.database, line.options.noArchive, line.options.site});
    // For the benchmarks: says when the window has become opaque.
    if (qEnvironmentVariableIsSet("NODRA_TIMING"))
        QObject::connect(&configurator.window().fade(), &ui::Fade::finished, [] {
            QTextStream(stdout) << "opaque" << Qt::endl;
        });
    configurator.window().show();
    // The file manager's "open" on a settings file.
    if (!line.options.settingsFile.isEmpty())
        configurator.openWhenRunning(line.options.settingsFile);
    return app.exec();
}
