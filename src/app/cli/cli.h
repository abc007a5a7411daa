#pragma once
// nodra-cli: the configurator's operations without windows. Messages are the
// program's own texts on standard error; results go to standard output.
// Exit status: 0 success, 1 the operation failed, 2 bad usage or bad input
// file, 130 Ctrl+C stopped it.

#include "app/cli/cli_view.h"
#include "base/command_line.h"
#include "base/outcome.h"
#include "config/defaults.h"
#include "config/settings_comparison.h"
#include "link/named_port.h"
#include "link/panel_link.h"
#include "session/session.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>
#include <span>
#include <utility>

namespace nodra::cli {

enum Exit { kSuccess = 0, kFailed = 1, kUsage = 2, kInterrupted = 130 };

// Options may stand anywhere on the line, before or after the command; each
// is one row of the table in options.cpp.
struct Options {
    QString port;                       // --port NAME: first listed port when absent
    qint32 baud = 115200;               // --baud N
    int netTimeoutMs = link::kDefaultNetworkAllowanceMs;  // --net-timeout MS: a network port's allowance
    QString deviceAddress = QStringLiteral("00");  // --address DDD, as the frame carries it
    bool addressGiven = false;          // --address was on the line
    QString out;                        // --out FILE
    QString csv;                        // --csv FILE
    QString pdf;                        // --pdf FILE
    bool panel = false;                 // --panel: diff against the panel on --port
    bool defaults = false;              // --defaults: diff against the factory defaults
    bool verify = false;                // --verify: write reads the panel back
    bool full = false;                  // --full: write sends every block, as before the safe write
    bool acceptWarnings = false;        // --accept-warnings: write all the same despite the findings
    bool last = false;                  // --last: restore the newest backup
    QString dataDir;                    // --data-dir DIR: where the backups are kept
    QString site;                       // --site NAME: the site a panel command is recorded under
    QString database;                   // --database URL|FILE: the site archive (the data folder's file when empty)
    bool noArchive = false;             // --no-archive: nothing recorded
    qint64 snapshot = 0;                // --snapshot ID: restore writes that snapshot of --site (0: none)
    QString eventKind;                  // --kind K: journal-archive's events of that group only
    int loop = 0;                       // --loop N: journal-archive's events of loop N only
    QDateTime since;                    // --since T: journal-archive's events from T on
    bool json = false;                  // --json: show, diff, search print JSON
    bool all = false;                   // --all: search sweeps the whole line and lists every panel
    bool quiet = false;                 // --quiet: no progress lines
    bool allowEmptyServers = false;     // --allow-empty-servers: gprs-write sends empty server entries
    bool help = false;                  // --help
    bool version = false;               // --version
    bool man = false;                   // --man: the help as a man page (roff)
};

// What a command gets: its arguments, the options, and a session as a
// window that has just started holds it, on the line to the panel.
class Context {
public:
    // The machine's ports are not listed here: preparePort looks for one
    // only when no --port names it, and the commands on files never do.
    Context(const Options& options, QStringList args);

    const Options& options() const { return options_; }
    const QStringList& args() const { return args_; }
    session::Session& session() { return session_; }
    link::PanelLink& link() { return session_.link(); }
    link::NamedPort& port() { return port_; }
    // What the panel sequences show goes to standard error.
    CliView& view() { return view_; }

    // Sets the chosen port name and speed, for sequences that open the port
    // themselves; false (and why) when no port can be chosen. The commands
    // call it once their arguments and files are checked: the site asked for
    // with recordUnderSite is chosen then.
    bool preparePort();

    QTextStream& out() { return out_; }
    QTextStream& err() { return err_; }

    // --site NAME on a panel command: the operation is to be recorded under
    // that site, chosen by chooseSite once the command has checked what it
    // was given (in preparePort), so that a misuse never opens or creates
    // the archive. With `create`, a site of that name is made when there is
    // none (and that is said on standard error).
    void recordUnderSite(bool create) { siteWanted_ = create; }
    // The archive opened and the site found, once, when recordUnderSite
    // asked for it (restore --snapshot asks before the port). An archive
    // that cannot be had leaves the line "Не записано в архив объектов: ..."
    // for after the operation, which goes on unrecorded.
    void chooseSite();
    // That line, once.
    QString takeArchiveLine() { return std::exchange(archiveLine_, QString()); }

private:
    Options options_;
    QStringList args_;
    link::NamedPort port_;
    session::Session session_{port_};
    QTextStream out_;
    QTextStream err_;
    CliView view_{err_};
    QString archiveLine_;
    std::optional<bool> siteWanted_;  // recordUnderSite's `create`, until the site is chosen
};

// The exit status of an operation that has told its outcome: 0 succeeded,
// 2 refused (bad input: nothing was sent or written), 1 anything else.
int ExitFor(base::Outcome outcome);
// The same for opening an input file: anything but success is bad input (2).
int InputExit(base::Outcome outcome);

using Run = int (*)(Context&);

struct Command {
    const char* name;
    const char* arguments;  // as shown in the usage text
    const char* meaning;    // what it does, for the help page
    int minArgs;
    int maxArgs;
    Run run;
    bool paints = false;  // draws pages: needs the fonts of a GUI application
    const char* flags = "";  // the flags and file options it takes besides the link's ("--panel --defaults --out")
    bool records = false;    // a panel operation recorded in the site archive under --site
};

// Parses the whole command line; a usage problem is set in `problem`.
struct CommandLine {
    Options options;
    QStringList positional;  // the command, then its arguments
    QString problem;
};
CommandLine ParseCommandLine(const QStringList& arguments);
// The rows, for the help page.
std::span<const base::Option<Options>> OptionTable();

// Commands of the panel link (ports, the raw memory window's operations).
int RunPorts(Context& context);
int RunEepromRead(Context& context);
int RunEepromWrite(Context& context);
int RunRamRead(Context& context);
int RunRamWrite(Context& context);
int RunRestart(Context& context);

// Ctrl+C asks the running sequence to stop, as "Отмена" does in the busy
// window; a second Ctrl+C ends the program at once.
void CancelOnInterrupt(Context& context);
// The same for a sequence that asks by itself (the communicator's): true
// once for each Ctrl+C since CatchInterrupt.
void CatchInterrupt();
bool TakeInterrupt();
// Whether Ctrl+C came at all since CatchInterrupt.
bool Interrupted();

// Panel operations (search, journal, clock, service commands).
int RunSearch(Context& context);
int RunJournal(Context& context);
int RunClearJournal(Context& context);
int RunClockGet(Context& context);
int RunClockSet(Context& context);
int RunResetSound(Context& context);
int RunResetDevice(Context& context);

// Commands of the GPRS communicator (always 115200 baud at device address 00).
int RunGprsRead(Context& context);
int RunGprsWrite(Context& context);

// Settings files (.cn2): the file saved right after start-up (--out), a file
// opened and saved again (--out), a file shown by tab in words. A file that
// cannot be opened, is rejected or cannot be decoded exits 2, nothing written.
int RunDefaults(Context& context);
int RunResave(Context& context);
int RunShow(Context& context);
// Two settings files, a file and the panel (--panel), or a file and the
// factory defaults (--defaults), compared setting by setting in words: the
// differences on standard output; 0 when there are none, 1 when there are
// (or the panel could not be read), 2 for bad usage or a refused file.
int RunDiff(Context& context);
// A comparison as text for standard output: the files' names and the
// settings' values with their control characters escaped.
QString PrintableComparison(QList<config::SettingDifference> differences, const QString& firstName,
                            const QString& secondName);

// False (and why) when the command's --out is missing.
bool NeedOut(Context& context, const QString& extension);
// False (and why) when the file cannot be created there; asked before the
// panel is, so that nothing is read for a file that cannot be written.
bool CanCreate(Context& context, const QString& path);
// A file's error as a command line tells it: "nodra-cli: FILE: what", then
// the system's reason when there is one (given as "FILE: why", the name
// said once).
QString FileProblem(const QString& path, const QString& what, const QString& reason = QString());
// Opens a settings file in a window that has just started, into `form`
// (the start form); the exit status (2) when it fails.
std::optional<int> OpenInStartedWindow(Context& context, const QString& path, config::FormState& form);

// "Открыть" in a window that has just started, then the port made ready for
// the panel at the address the file holds (or --address names), with Ctrl+C
// as "Отмена"; the exit status when either fails.
std::optional<int> OpenForThePanel(Context& context, const QString& path, config::FormState& form);

// The whole panel to and from settings files, and the codes alone: "Прочитать
// все" then "Сохранить" (--out), "Открыть" then "Записать все", "Открыть" on
// the "Коды" tab then "Записать".
int RunRead(Context& context);
int RunWrite(Context& context);
int RunCodesWrite(Context& context);
// "Вернуть прежние установки": a backup (or --last, the newest in the data
// folder) written back as a safe write, at the address the backup holds
// unless --address names another.
int RunRestore(Context& context);

// The site archive (--database, or the data folder's file): the sites as a
// table, a site's card and snapshots, its history, a snapshot saved as a
// file, its journal archive. Tab-separated lines, or one JSON document
// with --json. A site that is not in the archive exits 2 (as a file that
// is not there); an archive that cannot be opened exits 1.
int RunSites(Context& context);
int RunSiteShow(Context& context);
int RunHistory(Context& context);
int RunSnapshotExport(Context& context);
int RunJournalArchive(Context& context);
// The site's archive, opened for a site command; nothing (and the message
// said) when it cannot be.
sites::SiteArchive* ArchiveForSites(Context& context);
// The data folder's archive file when no --database is given and the file
// has not been made yet (nothing was ever recorded there): the commands that
// only look into the archive say so without creating it.
std::optional<QString> ArchiveNotMadeYet(Context& context);
// The named site of that archive; nothing (the message said, `status` the
// exit status) when it has none of that name or cannot be asked.
std::optional<sites::Site> NamedSite(Context& context, sites::SiteArchive& archive, const QString& name,
                                     int& status);

// The printouts as PDF files (--pdf): a settings file as a window that has
// just started shows it after "Открыть", a codes file, the panel's journal.
// Exit 1 when the PDF cannot be written (or the journal cannot be read), 2
// for bad usage or an input file that is refused.
int RunPrintSettings(Context& context);
int RunPrintCodes(Context& context);
int RunPrintJournal(Context& context);

}  // namespace nodra::cli
