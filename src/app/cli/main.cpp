/*
 * Runs one command line of nodra-cli: the arguments are parsed, --help, --man and --version
 * answered, then the command found in a table and its argument count and options checked before
 * anything else starts. Only then is the Qt application made, a GUI one just for commands that
 * paint, and a Context built over the options and arguments. The command runs inside that Context;
 * afterwards any archive line and the interruption notice go to standard error. Every ending that
 * writes a result passes through Finish, which turns a lost standard output into a failure.
 */
#include "app/cli/cli.h"

#include "base/help_page.h"

#include <QCoreApplication>
#if NODRA_CLI_PRINTING
#include <QGuiApplication>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace nodra::cli;

namespace {

// One row per command, in the order help and usage list them: name, argument synopsis, meaning,
// minimum and maximum positional arguments, the function that runs it, whether it paints, its
// space-separated options, and whether it records under a site. Fields left out take their
// defaults. main checks the counts and FlagProblem the options against this table before any run.
constexpr Command kCommands[] = {
    {"ports", "", "lists the serial ports, simulated panels included", 0, 0, RunPorts},
    {"eeprom-read", "COUNT ADDR",
     "reads COUNT bytes (two hex digits) of the panel's parameter memory at ADDR (four hex digits) and prints them "
     "as hex", 2, 2, RunEepromRead},
    {"eeprom-write", "ADDR DATA", "writes hex DATA into the panel's parameter memory at ADDR", 2, 2, RunEepromWrite},
    {"ram-read", "COUNT ADDR", "reads the panel's working memory", 2, 2, RunRamRead},
    {"ram-write", "ADDR DATA", "writes the panel's working memory", 2, 2, RunRamWrite},
    {"restart", "", "restarts the panel with the settings in its memory", 0, 0, RunRestart},
    {"search", "[--all] [--json]",
     "finds the panel on the port: first the addresses and speeds of the sites last met on this port (from the "
     "site archive: the data folder's, or the one --database names; not with --no-archive), then every address "
     "000-254 at each of the seven speeds (an archive that cannot answer is said on standard error, after the "
     "search); prints "
     "\"Адрес прибора: DDD, Скорость: N\"; with --all, every panel on the line, one such line each",
     0, 0, RunSearch, false, "--json --all --database --no-archive"},
    {"journal", "[--csv FILE]",
     "reads the panel's journal and prints one line per event, newest first; --csv also saves it as a "
     "CSV file (UTF-8 with a byte-order mark, \";\" between fields); with --site the read is added to the site's "
     "journal archive", 0, 0, RunJournal, false, "--csv", true},
    {"clear-journal", "", "erases the panel's journal", 0, 0, RunClearJournal, false, "", true},
    {"clock-get", "", "prints the panel's time as HH:MM:SS", 0, 0, RunClockGet},
    {"clock-set", "HH:MM:SS|now", "sets the panel's clock to that time, or to the computer's", 1, 1, RunClockSet},
    {"reset-sound", "", "silences the panel's sounder", 0, 0, RunResetSound},
    {"reset-device", "", "resets the panel", 0, 0, RunResetDevice},
    {"gprs-read", "--out FILE.ini",
     "reads the GPRS communicator's settings into a communicator settings file (always at 115200 baud, "
     "address 00)", 0, 0, RunGprsRead, false, "--out", true},
    {"gprs-write", "FILE.ini [--allow-empty-servers]",
     "writes a communicator settings file into the GPRS communicator; a file that lacks sections is refused, and "
     "one with empty server entries only with --allow-empty-servers", 1, 1, RunGprsWrite, false,
     "--allow-empty-servers", true},
    {"defaults", "--out FILE.cn2", "writes the settings file the window saves right after start-up", 0, 0,
     RunDefaults, false, "--out"},
    {"resave", "IN.cn2 --out OUT.cn2", "opens a settings file and saves it again, as the window would", 1, 1,
     RunResave, false, "--out"},
    {"show", "FILE.cn2 [--json]", "prints every setting of a settings file by tab, caption and value in words", 1,
     1, RunShow, false, "--json"},
    {"diff", "A.cn2 B.cn2 | FILE.cn2 --panel | FILE.cn2 --defaults",
     "compares two settings files, a file and the panel, or a file and the factory defaults, setting by setting "
     "in words; prints what differs, each side's value under its name ([--json] as JSON)", 1, 2, RunDiff, false,
     "--panel --defaults --json"},
    {"read", "--out FILE.cn2", "reads every setting of the panel into a settings file", 0, 0, RunRead, false, "--out",
     true},
    {"write", "FILE.cn2 [--accept-warnings] [--full] [--verify]",
     "writes a settings file into the panel as a safe write: the panel's settings are read first and kept as a "
     "backup in the data folder, only the blocks that differ are sent (the panel's speed and address last), the "
     "panel is restarted and what was written is read back; prints the panel's new address and speed. Settings "
     "that leave a site open (a user code at its factory value, shared or shorter than 4 digits, an empty "
     "telephone number or the object number 0000 while reporting, every loop off) are listed and nothing is "
     "sent (exit 2) unless --accept-warnings is given. --full sends every block without reading or keeping "
     "anything first and without the read-back, as the write always did; --verify then reads the whole panel "
     "back and fails, listing what differs, unless it holds what was written", 1, 1, RunWrite, false,
     "--verify --full --accept-warnings", true},
    {"codes-write", "FILE.cd2",
     "writes the 80 report codes of a codes file into the panel as a safe write (the panel's settings kept "
     "first, its codes as a .cd2 beside them; only the pieces that differ sent; read back) and restarts it", 1, 1,
     RunCodesWrite, false, "", true},
    {"restore", "BACKUP.cn2 | --last | --site NAME --snapshot ID",
     "writes a backup back into the panel (\"Вернуть прежние установки\"), itself as a safe write: the present "
     "settings kept first, only what differs sent, read back; --last takes the newest backup of the data "
     "folder, --snapshot a snapshot of the site's settings from the site archive (recorded as \"restore\"). "
     "The panel is addressed at the address the backup holds unless --address names another", 0, 1,
     RunRestore, false, "--last --snapshot", true},
    {"sites", "[--json]",
     "lists the sites of the site archive, one a line: name, address, object number, device code, panel address, "
     "speed, port, changed (tab-separated)", 0, 0, RunSites, false, "--json --database"},
    {"site-show", "NAME [--json]",
     "shows a site's card (a field a line: key, tab, value) and its snapshots (\"snapshot\", id, time, source, "
     "SHA-256)", 1, 1, RunSiteShow, false, "--json --database"},
    {"history", "NAME [--json | --csv FILE]",
     "lists what was done to a site's panel, oldest first: time, operation, result, user, host, snapshot, snapshot "
     "before, the settings changed (\"; \" between them), the message", 1, 1, RunHistory, false,
     "--json --csv --database"},
    {"snapshot-export", "NAME ID --out FILE",
     "saves a snapshot of the site as a file, its form by the file's extension: .cd2 the codes, .ini the "
     "communicator's settings, anything else the settings file (.cn2), byte for byte as kept", 2, 2,
     RunSnapshotExport, false, "--out --database"},
    {"journal-archive", "NAME [--kind K] [--loop N] [--since T] [--json | --csv FILE]",
     "lists a site's journal archive, oldest first: event number, name, after, before (the times of the two reads "
     "that bracket it; after is empty when unknown), gap (the reason on a gap row)", 1, 1, RunJournalArchive, false,
     "--json --csv --database --kind --loop --since"},
    {"print-settings", "FILE.cn2 --pdf OUT.pdf", "the settings printout of a settings file, two A4 pages, as PDF",
     1, 1, RunPrintSettings, true, "--pdf"},
    {"print-codes", "FILE.cd2 --pdf OUT.pdf", "the codes printout of a codes file, as PDF", 1, 1, RunPrintCodes,
     true, "--pdf"},
    {"print-journal", "--pdf OUT.pdf", "reads the panel's journal and writes its printout as PDF", 0, 0,
     RunPrintJournal, true, "--pdf", true},
};

nodra::base::HelpPage HelpPage()
{
    // The page's name, one-line summary and the version built in through NODRA_VERSION; the
    // sections follow in the order they are added.
    nodra::base::HelpPage page{QStringLiteral("nodra-cli"),
                        QStringLiteral("the Нодра-1/2 panel's configurator from the command line"),
                        QStringLiteral(NODRA_VERSION),
                        {}};
    page.section(QStringLiteral("SYNOPSIS"))
        .literal(QStringLiteral("nodra-cli COMMAND [ARGS] [--port NAME] [--baud N] [--address DDD] [--net-timeout MS]"))
        .literal(QStringLiteral("nodra-cli --help | --man | --version"));
    page.section(QStringLiteral("DESCRIPTION"))
        .paragraph(QStringLiteral(
            "Runs the operations of the configurator window without it, for scripted and batch work: reads and "
            "writes the panel's settings, compares them, reads and clears its journal, sets its clock, finds the "
            "panel, writes its report codes, configures its GPRS communicator, records its work in the site archive and "
            "prints to PDF. Messages are the "
            "window's own Russian texts on standard error, with the progress of long operations; results go to "
            "standard output. Ctrl+C stops a running operation as the window's \"Отмена\" does."))
        .paragraph(QStringLiteral(
            "Options may stand before or after the command. A settings file name gets \".cn2\" appended unless it "
            "ends with it. write and diff --panel talk to the panel at the address the file holds, as the window "
            "does after opening it, unless --address names another."));
    nodra::base::HelpSection& commands = page.section(QStringLiteral("COMMANDS"));
    for (const Command& command : kCommands)
        commands.item(QLatin1String(command.name) + (*command.arguments ? QLatin1String(" ") : QLatin1String())
                          + QString::fromUtf8(command.arguments),
                      QString::fromUtf8(command.meaning));
    nodra::base::HelpSection& options = page.section(QStringLiteral("OPTIONS"));
    // The program's own options from OptionTable, then Qt's, then the "--" that ends them.
    nodra::base::DescribeOptions(options, OptionTable());
    nodra::base::DescribeQtOptions(options);
    options.item(QStringLiteral("--"), QStringLiteral("ends the options: what follows is the command and its "
                                                      "arguments, even when it starts with a dash"));
    // The texts here describe the statuses the commands return; a change of a command's status
    // belongs in these lines too.
    page.section(QStringLiteral("EXIT STATUS"))
        .item(QStringLiteral("0"), QStringLiteral("success; diff: the settings are the same"))
        .item(QStringLiteral("1"),
              QStringLiteral("the operation failed (no panel answered, the port could not be used, a file could not "
                             "be written, Ctrl+C stopped it); diff: the settings differ, or the panel could not be "
                             "read; write, codes-write, restore: the panel could not be read before the write, the "
                             "backup could not be kept, or the panel holds something else than was written (the "
                             "blocks written and the settings they carry are listed, with how to restore); "
                             "restore --last: no backup; the site archive cannot be opened (the site commands, "
                             "restore --snapshot)"))
        .item(QStringLiteral("2"),
              QStringLiteral("bad usage, an input file that cannot be opened or is refused, a site or snapshot "
                             "that is not in the site archive, or write: findings "
                             "about the settings without --accept-warnings; nothing was sent"))
        .item(QStringLiteral("130"),
              QStringLiteral("Ctrl+C stopped the operation (a second Ctrl+C ends the program at once)"));
    page.section(QStringLiteral("OUTPUT"))
        .paragraph(QStringLiteral(
            "Results go to standard output, messages to standard error. A result that cannot be written to "
            "standard output (a full disk, a closed pipe) is an error of its own: a line on standard error "
            "and status 1. Every message about a file names the file. On a terminal the progress of a long "
            "operation is one line that updates in place; into a file or a pipe every step is a line of its "
            "own; --quiet leaves it out."));
    page.section(QStringLiteral("SITE ARCHIVE"))
        .paragraph(QStringLiteral(
            "With --site NAME, the panel commands record what they did under that site in the site archive (an "
            "SQLite file in the data folder, or the PostgreSQL database --database names; shared with "
            "nodra-configurator): the settings read and written as snapshots (identical ones kept once), the panel's "
            "settings before each write, a history line with the time, the computer's user and host, the result "
            "and the settings changed, and every journal read merged into the site's journal archive, which outlives "
            "the panel's 256 events. Failed and cancelled operations are recorded too. A site of that name is made "
            "when there is none. An archive that cannot be reached never changes an operation's result or exit "
            "status: \"Не записано в архив объектов\" and the reason follow on standard error."));
    page.section(QStringLiteral("JSON OUTPUT"))
        .paragraph(QStringLiteral(
            "With --json, show, diff, search and the site archive's commands print one JSON document (UTF-8) on standard output instead of "
            "their lines; messages stay on standard error and the exit status is the same. Texts are the "
            "window's own, as they stand."))
        .item(QStringLiteral("show"),
              QStringLiteral("{\"file\": PATH, \"settings\": [{\"tab\": TAB, \"caption\": CAPTION, "
                             "\"value\": VALUE}, ...]}, every setting in the order of the tabs"))
        .item(QStringLiteral("diff"),
              QStringLiteral("{\"left\": NAME, \"right\": NAME, \"differences\": [{\"tab\": TAB, "
                             "\"caption\": CAPTION, \"left\": VALUE, \"right\": VALUE}, ...]}; NAME is a file's "
                             "path as typed, \"прибор\" or \"заводские\"; a value is null where that side has no such "
                             "setting; an empty list when they are the same"))
        .item(QStringLiteral("search"),
              QStringLiteral("{\"address\": N, \"baud\": N} with the panel's address (0-254) and line speed "
                             "as numbers; with --all an array of them, one for every panel found"))
        .item(QStringLiteral("sites"),
              QStringLiteral("[{\"name\", \"address\", \"customer\", \"contacts\", \"notes\", \"objectNumber\", "
                             "\"deviceCode\", \"panelAddress\", \"speed\", \"port\", \"created\", \"changed\"}, ...]"))
        .item(QStringLiteral("site-show"),
              QStringLiteral("the site's object as in sites, with \"snapshots\": [{\"id\", \"time\", \"source\", "
                             "\"sha256\"}, ...], newest first; source is read, before-write, written, file or restore"))
        .item(QStringLiteral("history"),
              QStringLiteral("[{\"time\", \"operation\", \"result\", \"user\", \"host\", \"changes\": [...], "
                             "\"message\", \"snapshot\", \"before\"}, ...], oldest first; operation is read, write, "
                             "codes-write, restore, journal, journal-clear, gprs-read or gprs-write, result succeeded, "
                             "failed or cancelled; a snapshot id is null where there is none"))
        .item(QStringLiteral("journal-archive"),
              QStringLiteral("[{\"event\", \"name\", \"kind\", \"after\", \"before\", \"gap\"}, ...], oldest "
                             "first; event is 0 and gap true on a gap row (name says why); after is null when "
                             "unknown"))
        .paragraph(QStringLiteral("Times are ISO 8601 in UTC (2026-03-01T09:00:00Z)."));
    page.section(QStringLiteral("EXAMPLES"))
        .literal(QStringLiteral("nodra-cli search --port /dev/ttyUSB0"))
        .literal(QStringLiteral("nodra-cli search --all --json --port /dev/ttyUSB0"))
        .literal(QStringLiteral("nodra-cli read --out site.cn2 --port /dev/ttyUSB0 --baud 57600 --address 7"))
        .literal(QStringLiteral("nodra-cli write site.cn2 --verify --port /dev/ttyUSB0"))
        .literal(QStringLiteral("nodra-cli restore --last --port /dev/ttyUSB0"))
        .literal(QStringLiteral("nodra-cli diff site.cn2 --panel --port /dev/ttyUSB0"))
        .literal(QStringLiteral("nodra-cli diff site.cn2 --defaults"))
        .literal(QStringLiteral("nodra-cli read --out site.cn2 --port rfc2217://192.168.1.50:2000"))
        .literal(QStringLiteral("nodra-cli read --out site.cn2 --site \"Школа 5\" --port /dev/ttyUSB0"))
        .literal(QStringLiteral("nodra-cli history \"Школа 5\" --json"))
        .literal(QStringLiteral("nodra-cli restore --site \"Школа 5\" --snapshot 3 --port /dev/ttyUSB0"));
    page.section(QStringLiteral("SEE ALSO"))
        .paragraph(QStringLiteral("nodra-configurator(1); the installer's manual ZuvavIrudaz2.pdf (in Russian), in "
                                  "/usr/share/doc/nodra-configurator"));
    return page;
}

// Written straight to stderr, before any Context exists; the problem, when there is one, comes
// first, then the synopsis and every command name. Returns kUsage so callers can return it
// directly.
int Usage(const QString& problem)
{
    QTextStream err(stderr);
    if (!problem.isEmpty())
        err << "nodra-cli: " << problem << Qt::endl;
    err << "usage: nodra-cli COMMAND [ARGS] [--port NAME] [--baud N] [--address DDD] [--net-timeout MS]   (nodra-cli --help tells more)"
        << Qt::endl;
    err << "commands:" << Qt::endl;
    for (const Command& command : kCommands)
        err << "  " << command.name << (*command.arguments ? " " : "") << command.arguments << Qt::endl;
    return kUsage;
}

// A flag or file option the command does not take is a usage problem, not
// something to ignore: `show site.cn2 --out copy.cn2` would otherwise end
// with success and no copy.
QString FlagProblem(const Command& command, const Options& options)
{
    // Splitting with SkipEmptyParts makes an empty flags string an empty list, so such a command
    // takes none of these options.
    QStringList taken = QString::fromLatin1(command.flags).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A command that records also takes the archive options, whatever its own flags string says.
    if (command.records)
        taken << QStringLiteral("--site") << QStringLiteral("--database") << QStringLiteral("--no-archive");
    // Each option this check knows, with whether the command line gave it: --snapshot and --loop
    // count as given only above 0, --since only as a valid time. Options outside this table, such
    // as --port or --quiet, are never refused here.
    const std::pair<const char*, bool> given[] = {{"--out", !options.out.isEmpty()},
                                                  {"--csv", !options.csv.isEmpty()},
                                                  {"--pdf", !options.pdf.isEmpty()},
                                                  {"--panel", options.panel},
                                                  {"--site", !options.site.isEmpty()},
                                                  {"--database", !options.database.isEmpty()},
                                                  {"--no-archive", options.noArchive},
                                                  {"--snapshot", options.snapshot > 0},
                                                  {"--kind", !options.eventKind.isEmpty()},
                                                  {"--loop", options.loop > 0},
                                                  {"--since", options.since.isValid()},
                                                  {"--defaults", options.defaults},
                                                  {"--verify", options.verify},
                                                  {"--json", options.json},
                                                  {"--all", options.all},
                                                  {"--allow-empty-servers", options.allowEmptyServers},
                                                  {"--full", options.full},
                                                  {"--accept-warnings", options.acceptWarnings},
                                                  {"--last", options.last}};
    // The first given option in table order that the command does not take is the one reported.
    // show site.cn2 --out copy.cn2: show takes only "--json" and does not record, so the answer is
    // "команда show не принимает параметр --out".
    for (const auto& [flag, on] : given)
        if (on && !taken.contains(QLatin1String(flag)))
            return QStringLiteral("команда %1 не принимает параметр %2").arg(QLatin1String(command.name), QLatin1String(flag));
    return QString();
}

// Exact match on the name, first row first; nullptr when no row matches, which main turns into a
// usage message.
const Command* FindCommand(const QString& name)
{
    for (const Command& command : kCommands)
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

// The printouts need the fonts of a GUI application; with no display (a
// server, a script over ssh) the offscreen platform serves, unless the
// caller chose a platform. The other commands need no GUI at all.
// nodra-cli itself hands them over to nodra-cli-print (print_handover.cpp).
std::unique_ptr<QCoreApplication> MakeApplication(const Command& command, int& argc, char** argv)
{
    // Commands that do not paint, and every command in a build without printing, get a plain
    // QCoreApplication.
    if (!command.paints || !NODRA_CLI_PRINTING)
        return std::make_unique<QCoreApplication>(argc, argv);
#if NODRA_CLI_PRINTING
    // The platform is read while the GUI application is constructed, so it is set before; an unset
    // or empty QT_QPA_PLATFORM counts as not chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
#else
    return nullptr;
#endif
}

// Standard output is checked once everything is written: a result lost on a
// full disk or a closed pipe must not end with success.
int Finish(int status)
{
    // errno is cleared so that the error reported belongs to this flush; when the stream only has
    // its error flag from earlier writes, errno stays 0 and the generic text is printed.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        QTextStream(stderr) << "nodra-cli: стандартный вывод: "
                            << (error ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("ошибка записи"))
                            << Qt::endl;
        // Only success is turned into kFailed; a status that already reports a failure, usage or
        // an interruption is kept.
        return status == kSuccess ? kFailed : status;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    // argv[0] is skipped; each argument is decoded from the local 8-bit encoding.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // A parsing problem ends the run before anything else, help included.
    const CommandLine line = ParseCommandLine(arguments);
    if (!line.problem.isEmpty())
        return Usage(line.problem);
    // With both --help and --man the man page is printed; either goes through Finish, so a page
    // that cannot be written ends with status 1.
    if (line.options.help || line.options.man) {
        QTextStream(stdout) << (line.options.man ? nodra::base::ManPage(HelpPage()) : nodra::base::HelpText(HelpPage()));
        return Finish(kSuccess);
    }
    if (line.options.version) {
        QTextStream(stdout) << "nodra-cli " << NODRA_VERSION << Qt::endl;
        return Finish(kSuccess);
    }
    // No command at all: the usage lines without a problem line.
    if (line.positional.isEmpty())
        return Usage(QString());
    const QString name = line.positional.first();
    const QStringList args = line.positional.mid(1);
    const Command* command = FindCommand(name);
    if (!command)
        return Usage(QStringLiteral("неизвестная команда %1").arg(name));
    // diff takes one or two arguments: "diff" alone, or with three files, prints "diff A.cn2 B.cn2
    // | FILE.cn2 --panel | FILE.cn2 --defaults" as the problem.
    if (args.size() < command->minArgs || args.size() > command->maxArgs)
        return Usage(QStringLiteral("%1 %2").arg(name, QLatin1String(command->arguments)));
    if (const QString problem = FlagProblem(*command, line.options); !problem.isEmpty())
        return Usage(problem);
    // The application is made only after every usage check has passed, so bad usage never starts
    // Qt; it is declared before the Context and therefore outlives it.
    const auto app = MakeApplication(*command, argc, argv);
    int status = kSuccess;
    {
        // The block ends the Context's life before Finish checks standard output.
        Context context(line.options, args);
        // restore --snapshot takes a site that is there; the others make one.
        // A printout's recording is nodra-cli-print's, which it hands over to.
        if (command->records && (!command->paints || NODRA_CLI_PRINTING))
            context.recordUnderSite(line.options.snapshot == 0);
        // The command's own exit status; everything after only adds lines or replaces a failing
        // status.
        status = command->run(context);
        // Taken after the run so the archive line follows the operation's own messages, and
        // printed whatever the status is.
        if (const QString archiveLine = context.takeArchiveLine(); !archiveLine.isEmpty())
            context.err() << archiveLine << Qt::endl;
        // The text stream's buffer is pushed out here so that Finish's check of standard output
        // covers the result.
        context.out().flush();
        // Ctrl+C that stopped the operation: the shell's status for it, after
        // what the operation said.
        if (status != kSuccess && Interrupted()) {
            context.err() << QStringLiteral("nodra-cli: прервано (Ctrl+C)") << Qt::endl;
            status = kInterrupted;
        }
        // For the benchmarks: the operation's own time, from the port's opening
        // to its outcome, without the process's start and end.
        if (qEnvironmentVariableIsSet("NODRA_TIMING") && context.port().firstOpenUs() >= 0)
            QTextStream(stderr) << "timing: " << context.port().clockUs() - context.port().firstOpenUs()
                                << " us from the port's opening to the outcome" << Qt::endl;
    }
    // Through Finish, so a result lost on standard output still turns a success into a failure.
    return Finish(status);
}
