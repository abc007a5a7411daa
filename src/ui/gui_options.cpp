#include "ui/gui_options.h"

#include "link/connection.h"
#include "link/network_port.h"

namespace nodra::ui {

using base::HelpSection;

namespace {

struct Option {
    const char* name;
    const char* value;  // empty: the option takes none
    const char* meaning;
    QString (*apply)(GuiOptions&, const QString&);  // what is wrong with the value; empty when nothing
};

const Option kOptions[] = {
    {"--port", "NAME", "the serial port to select (a device path such as /dev/ttyUSB0, or a simulated panel's "
                       "terminal; added to the list when the system does not list it), or a panel behind a serial "
                       "device server: tcp://HOST:PORT or rfc2217://HOST:PORT",
     [](GuiOptions& o, const QString& v) {
         o.port = v;
         return QString();
     }},
    {"--baud", "N", "the line speed to select: 9600, 19200, 38400, 56000, 57600, 115200 or 256000",
     [](GuiOptions& o, const QString& v) {
         bool ok = false;
         const qint32 baud = v.toInt(&ok);
         if (!ok || link::BaudIndex(baud) < 0)
             return QStringLiteral("скорость %1 не из списка").arg(v);
         o.baud = baud;
         return QString();
     }},
    {"--address", "DDD", "the panel's address to select, decimal 000 to 254",
     [](GuiOptions& o, const QString& v) {
         if (!link::DeviceAddressFromField(v))
             return QStringLiteral("адрес %1: нужно число от 000 до 254").arg(v);
         o.address = v;
         return QString();
     }},
    {"--net-timeout", "MS", "on a network port (tcp://HOST:PORT, rfc2217://HOST:PORT), how long a reply is awaited "
                            "beyond the line's own time, in milliseconds; the window's own setting otherwise",
     [](GuiOptions& o, const QString& v) {
         bool ok = false;
         const int ms = v.toInt(&ok);
         if (!ok || ms < link::kMinNetworkAllowanceMs || ms > link::kMaxNetworkAllowanceMs)
             return QStringLiteral("--net-timeout %1: нужно число миллисекунд от %2 до %3")
                 .arg(v)
                 .arg(link::kMinNetworkAllowanceMs)
                 .arg(link::kMaxNetworkAllowanceMs);
         o.netTimeoutMs = ms;
         return QString();
     }},
    {"--data-dir", "DIR", "the folder for the program's own data: the copies of the panel's settings kept before "
                          "each write (DIR/backups); ~/.local/share/nodra-configurator otherwise, shared with "
                          "nodra-cli",
     [](GuiOptions& o, const QString& v) {
         o.dataDir = v;
         return QString();
     }},
    {"--screenshots", "DIR", "render the main window with each tab in front and every other window to PNG files in DIR, "
                             "offscreen, then exit",
     [](GuiOptions& o, const QString& v) {
         o.screenshotsDir = v;
         return QString();
     }},
    {"--help", "", "show this text", [](GuiOptions& o, const QString&) {
         o.help = true;
         return QString();
     }},
    {"--man", "", "show this text in the man page format (roff), as installed for man nodra-configurator",
     [](GuiOptions& o, const QString&) {
         o.man = true;
         return QString();
     }},
};

const Option* Find(const QString& name)
{
    for (const Option& option : kOptions)
        if (name == QLatin1String(option.name))
            return &option;
    return nullptr;
}

}  // namespace

GuiCommandLine ParseGuiCommandLine(const QStringList& arguments)
{
    GuiCommandLine line;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        const qsizetype eq = arg.indexOf(u'=');
        const QString name = eq > 0 ? arg.left(eq) : arg;
        const Option* option = Find(name);
        if (!option) {
            line.problem = QStringLiteral("неизвестный параметр %1").arg(arg);
            return line;
        }
        QString value;
        if (*option->value) {
            if (eq > 0) {
                value = arg.mid(eq + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            }
            if (value.isEmpty()) {
                line.problem = QStringLiteral("параметру %1 нужно значение").arg(name);
                return line;
            }
        } else if (eq > 0) {
            line.problem = QStringLiteral("параметр %1 не принимает значения").arg(name);
            return line;
        }
        line.problem = option->apply(line.options, value);
        if (!line.problem.isEmpty())
            return line;
    }
    return line;
}

base::HelpPage GuiHelpPage()
{
    base::HelpPage page{QStringLiteral("nodra-configurator"),
                        QStringLiteral("configurator of the Нодра-1/2 fire and security alarm panel"),
                        QStringLiteral(NODRA_VERSION),
                        {}};
    page.section(QStringLiteral("SYNOPSIS"))
        .literal(QStringLiteral("nodra-configurator [--port NAME] [--baud N] [--address DDD] [--net-timeout MS] [--data-dir DIR]"))
        .literal(QStringLiteral("nodra-configurator --screenshots DIR"))
        .literal(QStringLiteral("nodra-configurator --help | --man"));
    page.section(QStringLiteral("DESCRIPTION"))
        .paragraph(QStringLiteral(
            "The window through which an installer reads the settings of a Нодра-1/2 panel over its serial line, "
            "changes them on eight tabs, writes them back, compares them with the panel, keeps them in files and "
            "prints them; reads and clears the panel's journal, edits its report codes, sets its clock, finds a "
            "panel whose address and speed are unknown and configures its GPRS communicator. The window speaks "
            "Russian; the installer's manual (in Russian) opens from its help button."))
        .paragraph(QStringLiteral(
            "The serial ports are listed in the window; the user needs to be in the group that owns them "
            "(dialout on Debian: sudo adduser $USER dialout, then log in again)."));
    HelpSection& options = page.section(QStringLiteral("OPTIONS"));
    for (const Option& option : kOptions)
        options.item(QLatin1String(option.name) + (*option.value ? QLatin1String(" ") : QLatin1String())
                         + QLatin1String(option.value),
                     QLatin1String(option.meaning));
    page.section(QStringLiteral("FILES"))
        .item(QStringLiteral("ZuvavIrudaz2.pdf"),
              QStringLiteral("The installer's manual, looked for in the current directory, then in the program's "
                             "folder, then in ../share/doc/nodra-configurator beside it."))
        .item(QStringLiteral("*.cn2, *.cd2"), QStringLiteral("Settings files and report codes files, anywhere."))
        .item(QStringLiteral("~/.local/share/nodra-configurator/backups/"),
              QStringLiteral("The panel's settings as they were before each write "
                             "(YYYYMMDDTHHMMSSZ-before-write.cn2, and .cd2 for a codes write), for \"Вернуть прежние "
                             "установки\"; the newest 200 and every one of the last 30 days are kept. --data-dir "
                             "names another folder."))
        .item(QStringLiteral("dUzuzo.ini, *.ini"),
              QStringLiteral("GPRS communicator settings, in the program's folder; dUzuzo.ini is loaded at start-up."));
    page.section(QStringLiteral("SEE ALSO")).paragraph(QStringLiteral("nodra-cli(1)"));
    return page;
}

QString GuiUsage()
{
    return base::HelpText(GuiHelpPage());
}

}  // namespace nodra::ui
