/*
 * Sets up the command-line program's shared Context, turns outcomes and file errors into exit
 * codes and messages, and holds the table of command-line options. The constructor starts a
 * session with no communicator start-up file and no port list, applies the address and data
 * folder, and pre-answers the write questions, since nobody can answer them at run time. Each
 * panel command then calls preparePort, which picks the port and speed and hands over to
 * chooseSite to open the site archive and pick or create the --site site. Archive problems only
 * fill archiveLine_, so the panel work still goes on. Each option row's setter stores one value
 * into Options and returns an empty string on success, or the message to show.
 */
#include "app/cli/cli.h"

#include "base/printable.h"
#include "base/whole_file.h"
#include "config/safe_write.h"
#include "link/connection.h"
#include "session/recording.h"
#include "sites/messages.h"

namespace nodra::cli {

Context::Context(const Options& options, QStringList args)
    : options_(options), args_(std::move(args)), out_(stdout), err_(stderr)
{
    port_.setNetworkAllowanceMs(options_.netTimeoutMs);
    // No communicator start-up file: the commands start from the tab's own values.
    view_.setQuiet(options_.quiet);
    // An empty start-up file name together with PortList::Skipped starts the session without
    // reading a communicator file or listing ports; preparePort chooses the port later.
    session::Start(session_, QString(), view_, session::PortList::Skipped);
    session_.link().setDeviceAddress(options_.deviceAddress);
    if (!options_.dataDir.isEmpty())
        session_.setDataFolder(options_.dataDir);
    // A question of a write that nobody is there to answer: the findings
    // go on with --accept-warnings, everything else takes the safe side.
    view_.answerQuestion(config::kWriteAnyway, options_.acceptWarnings,
                         QStringLiteral("Ничего не записано: чтобы записать так, добавьте --accept-warnings"));
    // Always answered no, so a write that would skip the comparison stops and the message points
    // to --full instead.
    view_.answerQuestion(config::kWriteWithoutComparing, false,
                         QStringLiteral("Ничего не записано: чтобы записать все установки без сравнения, "
                                        "добавьте --full"));
    // Also answered no; the message names the restore command and adds --data-dir only when one
    // was given, so the suggested line finds the same backups.
    view_.answerQuestion(config::kRestorePrevious, false,
                         QStringLiteral("Чтобы вернуть прежние установки: nodra-cli restore --last%1")
                             .arg(options_.dataDir.isEmpty() ? QString()
                                                             : QStringLiteral(" --data-dir ") + options_.dataDir));
}

bool Context::preparePort()
{
    QString name = options_.port;
    // With no --port, the first port the list returns is used, and an empty list fails before
    // anything is sent.
    if (name.isEmpty()) {
        const QStringList ports = port_.listPorts();
        if (ports.isEmpty()) {
            err_ << QStringLiteral("Com-порт не найден") << Qt::endl;
            return false;
        }
        name = ports.first();
    }
    port_.setPortName(name);
    port_.setBaudRate(options_.baud);
    // The site is chosen only after the port is set, so the archive is opened only for commands
    // that actually reach the panel.
    chooseSite();
    return true;
}

void Context::chooseSite()
{
    // siteWanted_ holds a value only when a command has asked for a site, and its bool says
    // whether a missing site may be created.
    if (!siteWanted_)
        return;
    // std::exchange empties siteWanted_, so a second preparePort in the same run does not open the
    // archive or create the site again.
    const bool create = *std::exchange(siteWanted_, std::nullopt);
    // With no --site, or with --no-archive, no site is chosen and nothing is recorded.
    if (options_.site.isEmpty() || options_.noArchive)
        return;
    // A failure here and in the steps below only sets archiveLine_ and returns; preparePort still
    // returns true, so the panel command goes on without recording.
    if (const QString problem = session::OpenSessionArchive(session_, options_.database, false); !problem.isEmpty()) {
        archiveLine_ = session::kNotArchived.arg(problem);
        return;
    }
    sites::SiteArchive& archive = *session_.archive();
    const auto found = archive.findSite(options_.site);
    // A failed lookup is an error, while a lookup that works but finds nothing leaves found.value
    // empty and falls through to creation.
    if (!found.ok()) {
        archiveLine_ = session::kNotArchived.arg(found.error);
        return;
    }
    if (found.value) {
        session_.setCurrentSite(found.value);
        return;
    }
    // When the command does not allow creation, an unknown site is left unselected and no message
    // is given.
    if (!create)
        return;
    sites::SiteCard card;
    card.name = options_.site;
    const auto created = archive.createSite(card);
    if (!created.ok()) {
        archiveLine_ = session::kNotArchived.arg(created.error);
        return;
    }
    // The site is read back by the id createSite returned. A missing result is reported as
    // kNoSuchSite, and a failed read is reported with its own error.
    const auto site = archive.site(created.value);
    if (!site.ok() || !site.value) {
        archiveLine_ = session::kNotArchived.arg(site.ok() ? sites::kNoSuchSite : site.error);
        return;
    }
    session_.setCurrentSite(site.value);
    // Creating a site is announced on standard error with the archive's location, so the results
    // on standard output stay unchanged.
    err_ << QStringLiteral("Новый объект в архиве объектов: %1 (%2)")
                .arg(base::EscapeControls(options_.site), archive.location())
         << Qt::endl;
}

int ExitFor(base::Outcome outcome)
{
    // Refused maps to the usage exit, while every other outcome that is not Succeeded, including
    // cancellation, maps to kFailed.
    switch (outcome) {
    case base::Outcome::Succeeded: return kSuccess;
    case base::Outcome::Refused: return kUsage;
    default: return kFailed;
    }
}

// Used where the input itself is at fault, so any failure becomes the usage exit rather than
// kFailed.
int InputExit(base::Outcome outcome)
{
    return outcome == base::Outcome::Succeeded ? kSuccess : kUsage;
}

QString FileProblem(const QString& path, const QString& what, const QString& reason)
{
    QString text = QStringLiteral("nodra-cli: %1: %2").arg(base::EscapeControls(path), what);
    if (reason.isEmpty())
        return text;
    // A reason that already starts with the raw path, e.g. path "a.csv" and reason "a.csv:
    // Permission denied", gives "nodra-cli: a.csv: <what>: Permission denied" without the path
    // twice.
    const QString prefix = path + QLatin1String(": ");
    return text + QLatin1String(": ") + base::EscapeControls(reason.startsWith(prefix) ? reason.mid(prefix.size()) : reason);
}

bool CanCreate(Context& context, const QString& path)
{
    // CannotSave returns no reason when the file can be created. CanCreate is called before the
    // panel is touched, so a bad --csv path stops with the usage exit and nothing is sent.
    const auto reason = base::CannotSave(path);
    if (!reason)
        return true;
    context.err() << FileProblem(path, QStringLiteral("Не удалось создать файл"), *reason) << Qt::endl;
    return false;
}

namespace {

// Shared setter for the switch options: it sets the given bool member of Options and returns an
// empty string, meaning no problem.
QString Flag(bool Options::*member, Options& options)
{
    options.*member = true;
    return QString();
}

// Each row gives the option's name, its value placeholder (empty for a switch), its help text and
// a setter. A setter's non-empty return is the message for the rejected value.
const base::Option<Options> kOptionRows[] = {
    {"port", "NAME",
     "the serial port (/dev/ttyUSB0, a simulated panel's terminal), or a panel behind a serial device server: "
     "tcp://HOST:PORT (raw, the speed set on the server) or rfc2217://HOST:PORT (the speed set through the "
     "connection); ?rts after the address sends the RTS changes around each frame; the first serial port listed "
     "when absent",
     [](Options& o, const QString& v) {
         o.port = v;
         return QString();
     }},
    {"net-timeout", "MS",
     "on a network port, how long a reply is awaited beyond the line's own time, in milliseconds (3000 by default)",
     [](Options& o, const QString& v) {
         bool ok = false;
         o.netTimeoutMs = v.toInt(&ok);
         // A value that is not a number, or that lies outside the link's allowed range, is
         // rejected with both limits in the message.
         if (!ok || o.netTimeoutMs < link::kMinNetworkAllowanceMs || o.netTimeoutMs > link::kMaxNetworkAllowanceMs)
             return QStringLiteral("--net-timeout %1: нужно число миллисекунд от %2 до %3")
                 .arg(v)
                 .arg(link::kMinNetworkAllowanceMs)
                 .arg(link::kMaxNetworkAllowanceMs);
         return QString();
     }},
    {"baud", "N", "the line speed: 9600, 19200, 38400, 56000, 57600, 115200 (the default) or 256000",
     [](Options& o, const QString& v) {
         bool ok = false;
         o.baud = v.toInt(&ok);
         // A negative BaudIndex means the speed is not one of the supported rates, so only those
         // listed speeds get through.
         if (!ok || link::BaudIndex(o.baud) < 0)
             return QStringLiteral("скорость %1 не поддерживается (9600, 19200, 38400, 56000, 57600, 115200, 256000)")
                 .arg(v);
         return QString();
     }},
    {"address", "DDD", "the panel's address, decimal 000 (the default) to 254",
     [](Options& o, const QString& v) {
         const auto address = link::DeviceAddressFromField(v);
         if (!address)
             return QStringLiteral("адрес прибора %1: нужно десятичное число 000-254").arg(v);
         o.deviceAddress = *address;
         // addressGiven records that --address was given at all, since the default 000 on its own
         // cannot tell the two cases apart.
         o.addressGiven = true;
         return QString();
     }},
    {"out", "FILE", "the file read, defaults, resave, gprs-read and snapshot-export write",
     [](Options& o, const QString& v) {
         o.out = v;
         return QString();
     }},
    {"csv", "FILE",
     "journal also saves the journal as a comma-separated file; history and journal-archive write theirs there "
     "(- for standard output)",
     [](Options& o, const QString& v) {
         o.csv = v;
         return QString();
     }},
    {"pdf", "FILE", "the PDF file a printout is written to",
     [](Options& o, const QString& v) {
         o.pdf = v;
         return QString();
     }},
    {"panel", "", "diff compares the file with the panel on --port",
     [](Options& o, const QString&) { return Flag(&Options::panel, o); }},
    {"defaults", "", "diff compares the file with the factory defaults",
     [](Options& o, const QString&) { return Flag(&Options::defaults, o); }},
    {"verify", "", "write reads the panel back and compares",
     [](Options& o, const QString&) { return Flag(&Options::verify, o); }},
    {"accept-warnings", "",
     "write sends settings the checks before a write have findings about (a user code at its factory value, "
     "shared or shorter than 4 digits, an empty telephone number or the object number 0000 while reporting, "
     "every loop off); without it the findings are listed on standard error and nothing is sent (exit 2)",
     [](Options& o, const QString&) { return Flag(&Options::acceptWarnings, o); }},
    {"full", "",
     "write sends every block as the write always did: no reading of the panel before, no backup, no comparison, "
     "no read-back",
     [](Options& o, const QString&) { return Flag(&Options::full, o); }},
    {"last", "", "restore takes the newest backup of the data folder",
     [](Options& o, const QString&) { return Flag(&Options::last, o); }},
    {"data-dir", "DIR",
     "the folder of the program's own data, shared with nodra-configurator: DIR/backups holds the panel's settings "
     "as they were before each write (YYYYMMDDTHHMMSSZ-before-write.cn2, and .cd2 for a codes write; the newest "
     "200 and every one of the last 30 days are kept); ~/.local/share/nodra-configurator by default",
     [](Options& o, const QString& v) {
         o.dataDir = v;
         return QString();
     }},
    {"site", "NAME",
     "the site the panel commands (read, write, codes-write, restore, journal, clear-journal, print-journal, "
     "gprs-read, gprs-write) are recorded under in the site archive: the settings read or written, the history "
     "line, the journal's events; a site of that name is made when there is none. Without it nothing is recorded",
     [](Options& o, const QString& v) {
         // A name made only of blanks is refused, but an accepted name is stored untrimmed.
         if (v.trimmed().isEmpty())
             return QStringLiteral("--site: нужно название объекта");
         o.site = v;
         return QString();
     }},
    {"database", "URL|FILE",
     "the site archive: postgresql://USER@HOST[:PORT]/DATABASE for a team's server (the password from ~/.pgpass "
     "or PGPASSWORD) or an SQLite file; DATA-DIR/sites.sqlite by default. An archive that cannot be reached never "
     "stops the panel's work: the operation goes on, and \"Не записано в архив объектов\" says why on standard "
     "error",
     [](Options& o, const QString& v) {
         o.database = v;
         return QString();
     }},
    {"no-archive", "", "the panel commands record nothing in the site archive",
     [](Options& o, const QString&) { return Flag(&Options::noArchive, o); }},
    {"snapshot", "ID", "restore writes this snapshot of the --site's archive (the ids site-show lists)",
     [](Options& o, const QString& v) {
         bool ok = false;
         o.snapshot = v.toLongLong(&ok);
         // Snapshot ids must be positive, so zero or a negative number is refused like text.
         if (!ok || o.snapshot <= 0)
             return QStringLiteral("--snapshot %1: нужен номер снимка (site-show его показывает)").arg(v);
         return QString();
     }},
    {"kind", "K",
     "journal-archive lists the events of one group only: user, control, attention, alarm, fault, power, other",
     [](Options& o, const QString& v) {
         // The key is only checked here and is stored as the text given; turning it into an event
         // kind happens elsewhere.
         if (!sites::EventKindFromKey(v))
             return QStringLiteral("--kind %1: user, control, attention, alarm, fault, power или other").arg(v);
         o.eventKind = v;
         return QString();
     }},
    {"loop", "N", "journal-archive lists the events of loop N (1-4) only",
     [](Options& o, const QString& v) {
         bool ok = false;
         o.loop = v.toInt(&ok);
         if (!ok || o.loop < 1 || o.loop > 4)
             return QStringLiteral("--loop %1: нужен номер шлейфа 1-4").arg(v);
         return QString();
     }},
    {"since", "T",
     "journal-archive lists the events that may have happened at or after T (2026-03-01 or 2026-03-01T09:00:00Z; "
     "a time without a zone is UTC)",
     [](Options& o, const QString& v) {
         QDateTime time = QDateTime::fromString(v, Qt::ISODate);
         // When the full date-time cannot be read, the value is read as a date alone at 00:00 UTC,
         // e.g. 2026-03-01 becomes 2026-03-01T00:00:00Z.
         if (!time.isValid())
             time = QDateTime(QDate::fromString(v, Qt::ISODate), QTime(0, 0), Qt::UTC);
         if (!time.isValid())
             return QStringLiteral("--since %1: нужна дата ГГГГ-ММ-ДД или время ГГГГ-ММ-ДДTЧЧ:ММ:ССZ").arg(v);
         // A time read without a zone is taken as UTC, not local time, so 2026-03-01T09:00:00
         // means 09:00 UTC. A time with an offset keeps it and is converted by toUTC.
         if (time.timeSpec() == Qt::LocalTime)
             time.setTimeSpec(Qt::UTC);
         o.since = time.toUTC();
         return QString();
     }},
    {"allow-empty-servers", "",
     "gprs-write sends a file whose server entries are partly empty (the communicator then cannot reach those "
     "servers); without it such a file is refused",
     [](Options& o, const QString&) { return Flag(&Options::allowEmptyServers, o); }},
    {"all", "",
     "search sweeps the whole line, every address at every speed, and lists every panel that answers (several "
     "panels on one bus), each confirmed by a second probe",
     [](Options& o, const QString&) { return Flag(&Options::all, o); }},
    {"json", "",
     "show, diff, search, sites, site-show, history and journal-archive print their result as one JSON document "
     "(see JSON OUTPUT)",
     [](Options& o, const QString&) { return Flag(&Options::json, o); }},
    {"quiet q", "", "no progress lines; messages and results as usual",
     [](Options& o, const QString&) { return Flag(&Options::quiet, o); }},
    {"help h", "", "shows this text", [](Options& o, const QString&) { return Flag(&Options::help, o); }},
    {"version", "", "shows the program's name and version",
     [](Options& o, const QString&) { return Flag(&Options::version, o); }},
    {"man", "", "shows this text in the man page format (roff), as installed for man nodra-cli",
     [](Options& o, const QString&) { return Flag(&Options::man, o); }},
};

}  // namespace

std::span<const base::Option<Options>> OptionTable()
{
    return kOptionRows;
}

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    // ApplyOptions fills line.options and line.problem through the rows' setters and returns the
    // remaining positional arguments.
    line.positional = base::ApplyOptions(OptionTable(), arguments, line.options, line.problem, base::QtOptions::Accepted);
    return line;
}

}  // namespace nodra::cli
