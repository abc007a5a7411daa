/*
 * Describes the window program's command line as one table of base::Option rows, each holding a
 * name, a value placeholder, an English help text and a handler. A handler checks its value,
 * stores it in GuiOptions and returns an empty string on success or a Russian message naming the
 * problem. ParseGuiCommandLine runs the table through base::ApplyOptions and then deals with
 * whatever file arguments are left over. GuiHelpPage builds the help page, taking its OPTIONS
 * section from the same table, and GuiUsage renders that page as text.
 */
#include "ui/gui_options.h"

#include "link/connection.h"
#include "link/network_port.h"

namespace nodra::ui {

using base::HelpSection;

namespace {

// Shared handler for options that take no value: it sets the bool member the pointer-to-member
// names and always reports success, whatever value is passed.
QString Flag(bool GuiOptions::*member, GuiOptions& options)
{
    options.*member = true;
    return QString();
}

// Every handler returns an empty QString when it accepts the value; a non-empty string is the
// message reported for the line.
const base::Option<GuiOptions> kOptions[] = {
    {"port", "NAME", "the serial port to select (a device path such as /dev/ttyUSB0, or a simulated panel's "
                     "terminal; added to the list when the system does not list it), or a panel behind a serial "
                     "device server: tcp://HOST:PORT or rfc2217://HOST:PORT",
     [](GuiOptions& o, const QString& v) {
         // The port name is taken without any check; the help text says a name the system does not
         // list is added to the list.
         o.port = v;
         return QString();
     }},
    {"baud", "N", "the line speed to select: 9600, 19200, 38400, 56000, 57600, 115200 or 256000",
     [](GuiOptions& o, const QString& v) {
         // A value that is not a number fails toInt, and one BaudIndex does not know gives a
         // negative index; "19200" passes, "19201" does not. baud stays empty unless a value is
         // accepted.
         bool ok = false;
         const qint32 baud = v.toInt(&ok);
         if (!ok || link::BaudIndex(baud) < 0)
             return QStringLiteral("скорость %1 не из списка").arg(v);
         o.baud = baud;
         return QString();
     }},
    {"address", "DDD", "the panel's address to select, decimal 000 to 254",
     [](GuiOptions& o, const QString& v) {
         // The value is only checked as a device address and is then kept as the typed text, so
         // "007" stays "007" rather than becoming 7.
         if (!link::DeviceAddressFromField(v))
             return QStringLiteral("адрес %1: нужно число от 000 до 254").arg(v);
         o.address = v;
         return QString();
     }},
    {"net-timeout", "MS", "on a network port (tcp://HOST:PORT, rfc2217://HOST:PORT), how long a reply is awaited "
                          "beyond the line's own time, in milliseconds; the window's own setting otherwise",
     [](GuiOptions& o, const QString& v) {
         bool ok = false;
         const int ms = v.toInt(&ok);
         // Both bounds are inclusive, and the message quotes them; a value outside them leaves
         // netTimeoutMs empty.
         if (!ok || ms < link::kMinNetworkAllowanceMs || ms > link::kMaxNetworkAllowanceMs)
             return QStringLiteral("--net-timeout %1: нужно число миллисекунд от %2 до %3")
                 .arg(v)
                 .arg(link::kMinNetworkAllowanceMs)
                 .arg(link::kMaxNetworkAllowanceMs);
         o.netTimeoutMs = ms;
         return QString();
     }},
    {"data-dir", "DIR", "the folder for the program's own data: the copies of the panel's settings kept before "
                        "each write (DIR/backups); ~/.local/share/nodra-configurator otherwise, shared with "
                        "nodra-cli",
     [](GuiOptions& o, const QString& v) {
         // An empty folder name is refused rather than kept as empty, which would mean the default
         // folder.
         if (v.isEmpty())
             return QStringLiteral("параметру --data-dir нужно значение");
         o.dataDir = v;
         return QString();
     }},
    {"database", "URL|FILE", "the site archive: a PostgreSQL database a team shares "
                             "(postgresql://user@host[:port]/db; the password from ~/.pgpass or PGPASSWORD) or an "
                             "SQLite file; the window's archive setting otherwise (by default DIR/sites.sqlite in "
                             "the data folder)",
     [](GuiOptions& o, const QString& v) {
         if (v.isEmpty())
             return QStringLiteral("параметру --database нужно значение");
         o.database = v;
         return QString();
     }},
    {"no-archive", "", "record nothing in the site archive during this run",
     [](GuiOptions& o, const QString&) { return Flag(&GuiOptions::noArchive, o); }},
    {"site", "NAME", "the site of the archive the work is recorded under, as \"Выбрать объект...\" chooses it",
     [](GuiOptions& o, const QString& v) {
         // A name made only of spaces is refused, but an accepted name is kept untrimmed.
         if (v.trimmed().isEmpty())
             return QStringLiteral("параметру --site нужно название объекта");
         o.site = v;
         return QString();
     }},
    {"screenshots", "DIR", "render the main window with each tab in front and every other window to PNG files in DIR, "
                           "offscreen, then exit",
     [](GuiOptions& o, const QString& v) {
         if (v.isEmpty())
             return QStringLiteral("параметру --screenshots нужно значение");
         o.screenshotsDir = v;
         return QString();
     }},
    {"help h", "", "show this text", [](GuiOptions& o, const QString&) { return Flag(&GuiOptions::help, o); }},
    {"version", "", "show the program's name and version",
     [](GuiOptions& o, const QString&) { return Flag(&GuiOptions::version, o); }},
    {"man", "", "show this text in the man page format (roff), as installed for man nodra-configurator",
     [](GuiOptions& o, const QString&) { return Flag(&GuiOptions::man, o); }},
};

}  // namespace

GuiCommandLine ParseGuiCommandLine(const QStringList& arguments)
{
    GuiCommandLine line;
    const QStringList files =
        base::ApplyOptions<GuiOptions>(kOptions, arguments, line.options, line.problem, base::QtOptions::Accepted);
    // When an option failed, the file arguments are not looked at, and the options set before the
    // failure stay in the result.
    if (!line.problem.isEmpty())
        return line;
    // At most one settings file may be named; with none, settingsFile stays empty.
    if (files.size() > 1)
        line.problem = QStringLiteral("можно открыть только один файл установок");
    else if (!files.isEmpty())
        line.options.settingsFile = files.first();
    return line;
}

base::HelpPage GuiHelpPage()
{
    // The version comes from the NODRA_VERSION macro set at build time.
    base::HelpPage page{QStringLiteral("nodra-configurator"),
                        QStringLiteral("configurator of the Нодра-1/2 fire and security alarm panel"),
                        QStringLiteral(NODRA_VERSION),
                        {}};
    page.section(QStringLiteral("SYNOPSIS"))
        .literal(QStringLiteral("nodra-configurator [--port NAME] [--baud N] [--address DDD] [--net-timeout MS] [--data-dir DIR] "
                                 "[--database URL|FILE | --no-archive] [--site NAME] [FILE.cn2]"))
        .literal(QStringLiteral("nodra-configurator --screenshots DIR"))
        .literal(QStringLiteral("nodra-configurator --help | --man | --version"));
    page.section(QStringLiteral("DESCRIPTION"))
        .paragraph(QStringLiteral(
            "The window through which an installer reads the settings of a Нодра-1/2 panel over its serial line, "
            "changes them on eight tabs, writes them back, compares them with the panel, keeps them in files and "
            "prints them; reads and clears the panel's journal, edits its report codes, sets its clock, finds a "
            "panel whose address and speed are unknown and configures its GPRS communicator. The window speaks "
            "Russian; the installer's manual (in Russian) opens from its help button."))
        .paragraph(QStringLiteral(
            "The serial ports are listed in the window; the user needs to be in the group that owns them "
            "(dialout on Debian: sudo adduser $USER dialout, then log in again)."))
        .paragraph(QStringLiteral(
            "A settings file named on the line (FILE.cn2, as the file manager passes it when one is opened) is "
            "opened once the window is up, as \"Открыть\" opens it, with the same message."));
    // The options section lists the table's rows first, then Qt's own options, then the "--"
    // separator, all in that order.
    HelpSection& options = page.section(QStringLiteral("OPTIONS"));
    base::DescribeOptions<GuiOptions>(options, kOptions);
    base::DescribeQtOptions(options);
    options.item(QStringLiteral("--"),
                 QStringLiteral("ends the options: what follows is the settings file, even when it starts with a dash"));
    // The manual's search order given here is the one HelpFileCandidates uses: current directory,
    // program folder, then the installed documentation folder.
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
        .item(QStringLiteral("~/.local/share/nodra-configurator/sites.sqlite"),
              QStringLiteral("The site archive: each site's card, the settings read from and written to its panel, "
                             "the history of the work and its journal events. --database names another file or a "
                             "PostgreSQL server, --no-archive turns it off for a run."))
        .item(QStringLiteral("dUzuzo.ini, *.ini"),
              QStringLiteral("GPRS communicator settings, in the program's folder; dUzuzo.ini is loaded at start-up."));
    page.section(QStringLiteral("SEE ALSO")).paragraph(QStringLiteral("nodra-cli(1)"));
    return page;
}

QString GuiUsage()
{
    // The --help text is the same page rendered as plain text, so the help and the man page cannot
    // differ in content.
    return base::HelpText(GuiHelpPage());
}

}  // namespace nodra::ui
