// The panel operations against the line's own limit: nodra-cli against
// nodra-panel-sim, which runs the line at its speed in both directions
// (--pace). Every figure is timed twice in each run: inside nodra-cli, from
// the port's opening to the outcome (NODRA_TIMING), and with the process,
// from its start to its end. The median of the runs is held against the
// limit and every run is printed beside it, with the load average and the
// file system of the port's lock folder at the end of the figure. The table
// is Markdown, to go into the README as it stands.
//
//   bench_line BIN_DIR [NAME...]   NAME: read write safe journal nopanel search remembered files network

#include "link/connection.h"
#include "link/device_search.h"
#include "link/frame.h"
#include "link/port.h"
#include "link/transactions.h"
#include "remembered_site.h"
#include "ser2net_process.h"

#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

using namespace nodra;

namespace {

using nodra::bench::HoldUps;
using nodra::bench::LoadAverage;
using nodra::bench::Median;
using nodra::bench::Runs;

QString binDir;
QTemporaryDir* work = nullptr;
QString lockFolder;  // where the port's lock files go, and on what file system
HoldUps* holdUps = nullptr;

// The simulated panel busy-waits out each character's time; where the
// machine has two cores or more it runs on the last one and everything else
// of the benchmark (nodra-cli with it) on the others, as taskset would.
int simCore = -1;

void KeepOffTheSimulatorsCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
        return;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            simCore = cpu;
            break;
        }
    CPU_CLR(simCore, &allowed);
    sched_setaffinity(0, sizeof allowed, &allowed);
}


QString LockFolder()
{
    QProcess findmnt;
    findmnt.start(QStringLiteral("findmnt"), {QStringLiteral("-n"), QStringLiteral("-o"), QStringLiteral("FSTYPE"),
                                              QStringLiteral("-T"), QStringLiteral("/var/lock")});
    findmnt.waitForFinished(10000);
    const QString type = QString::fromLocal8Bit(findmnt.readAllStandardOutput()).trimmed();
    const QString folder = QFileInfo(QStringLiteral("/var/lock")).canonicalFilePath();
    return QStringLiteral("%1 (%2)").arg(folder.isEmpty() ? QStringLiteral("/var/lock") : folder,
                                         type.isEmpty() ? QStringLiteral("?") : type);
}

// A simulated panel on its own terminal, logging every frame.
class Sim {
public:
    Sim(qint32 baud, const QStringList& faults)
        : log_(work->filePath(QStringLiteral("line-%1.log").arg(++count_))),
          trace_(work->filePath(QStringLiteral("line-%1.trace").arg(count_)))
    {
        process_.setStandardErrorFile(QProcess::nullDevice());
        if (simCore >= 0) {
            const int core = simCore;
            process_.setChildProcessModifier([core] {
                cpu_set_t only;
                CPU_ZERO(&only);
                CPU_SET(core, &only);
                sched_setaffinity(0, sizeof only, &only);
            });
        }
        process_.start(binDir + QStringLiteral("/nodra-panel-sim"),
                       QStringList{QStringLiteral("--pace"), QStringLiteral("--baud"), QString::number(baud),
                                   QStringLiteral("--log"), log_, QStringLiteral("--trace"), trace_}
                           + faults);
        while (process_.state() != QProcess::NotRunning && !process_.canReadLine())
            process_.waitForReadyRead(10000);
        terminal_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~Sim()
    {
        process_.terminate();
        process_.waitForFinished(10000);
    }
    QString terminal() const { return terminal_; }
    // Characters on the line both ways, from the log: every frame in and out.
    qint64 lineCharacters() const
    {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        qint64 characters = 0;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.startsWith("-> ") || line.startsWith("<- "))
                characters += line.size() - 3;
        }
        return characters;
    }
    // The last `lines` lines of the log.
    QByteArray logTail(int lines) const
    {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QList<QByteArray> all = file.readAll().trimmed().split('\n');
        return all.mid(std::max<qsizetype>(0, all.size() - lines)).join('\n');
    }
    // The trace's lines about replies (each with the read before it) and
    // hold-ups, the last `lines` of them: a search's hundreds of unanswered
    // probes left out.
    QByteArray traceOfReplies(int lines) const
    {
        QFile file(trace_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QList<QByteArray> all = file.readAll().trimmed().split('\n');
        QList<QByteArray> kept;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const bool reply = all[i].contains(" reply ") || all[i].contains(" held up ");
            if (reply && i > 0 && all[i - 1].contains(" read ") && (kept.isEmpty() || kept.last() != all[i - 1]))
                kept << all[i - 1];
            if (reply || i + 1 == all.size())
                kept << all[i];
        }
        return kept.mid(std::max<qsizetype>(0, kept.size() - lines)).join('\n');
    }
    // The requests the panel answered, in order, from the log.
    QList<QByteArray> answeredRequests() const
    {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> answered;
        QByteArray request;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.startsWith("-> "))
                request = line.mid(3);
            else if (line.startsWith("<- ") && !request.isEmpty())
                answered << std::exchange(request, QByteArray());
        }
        return answered;
    }

private:
    static inline int count_ = 0;
    QProcess process_;
    QString log_;
    QString trace_;
    QString terminal_;
};

// One run of nodra-cli: seconds with the process, and inside it from the
// port's opening to the outcome (when it opened a port).
struct Timed {
    double withProcess = 0;
    std::optional<double> inside;
};

// Runs nodra-cli to its end; nothing when it did not end with this status.
std::optional<Timed> RunCli(const QStringList& arguments, int status = 0)
{
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODRA_TIMING"), QStringLiteral("1"));
    cli.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    cli.start(binDir + QStringLiteral("/nodra-cli"), arguments);
    cli.waitForFinished(600000);
    Timed timed;
    timed.withProcess = timer.nsecsElapsed() / 1e9;
    const QByteArray err = cli.readAllStandardError();
    if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != status) {
        std::fprintf(stderr, "nodra-cli %s ended with %d:\n%s", qPrintable(arguments.join(u' ')), cli.exitCode(),
                     err.constData());
        return std::nullopt;
    }
    static const QRegularExpression timing(QStringLiteral("timing: (\\d+) us"));
    if (const auto match = timing.match(QString::fromLocal8Bit(err)); match.hasMatch())
        timed.inside = match.captured(1).toLongLong() / 1e6;
    return timed;
}



// A figure: runs inside the process and with it, against one limit.
struct Figure {
    QString name;
    QList<double> inside;
    QList<double> withProcess;
    double limit = 0;
    QString limitText;
    double goal = 0;  // 0: for the record
    QString note;
    bool byProcess = false;  // the goal holds for the time with the process, not inside it
    qint64 startUs = HoldUps::nowUs();  // for the machine's hold-ups under it
    QStringList repeated;               // runs made again, and why

    // A run that failed while the machine stood still under it is made
    // again, twice at most, and the table says so: the simulated panel was
    // held up with the machine, where a real one would have answered.
    bool repeatAfterHoldUp(int run, qint64 runStartUs)
    {
        constexpr int kMostRepeats = 2;
        const HoldUps::Span span = holdUps->since(runStartUs);
        if (span.count == 0 || repeated.size() >= kMostRepeats)
            return false;
        repeated << QStringLiteral("run %1 made again, failed while the machine stood still %2 ms")
                        .arg(run + 1)
                        .arg(span.longestUs / 1000);
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(repeated.last()));
        return true;
    }
};

// A run that failed: the simulator's trace of its line is said, for telling
// a panel held up from a reply lost, and whether the run is made again.
bool MadeAgain(Figure& figure, const Sim& sim, int run, qint64 runStartUs)
{
    std::fprintf(stderr, "the simulator's trace of that run's line (monotonic seconds):\n%s\n",
                 sim.traceOfReplies(40).constData());
    return figure.repeatAfterHoldUp(run, runStartUs);
}

void PrintHeader()
{
    std::printf("| benchmark | median inside (with the process) | runs inside, s | runs with the process, s | limit "
                "| ratio inside (with the process) | goal | load average | machine held up ≥ 20 ms | lock folder |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
}

void Print(const Figure& figure)
{
    const double inside = Median(figure.inside);
    const double with = Median(figure.withProcess);
    const double ratio = inside / figure.limit;
    const double judged = figure.byProcess ? with / figure.limit : ratio;
    QString goal = QStringLiteral("for the record");
    if (figure.goal > 0)
        goal = QStringLiteral("≤ %1%2, %3")
                   .arg(figure.goal, 0, 'f', 2)
                   .arg(figure.byProcess ? QStringLiteral(" with the process") : QString())
                   .arg(judged <= figure.goal ? u"met" : u"MISSED");
    if (!figure.note.isEmpty())
        goal += QStringLiteral("; ") + figure.note;
    for (const QString& repeat : figure.repeated)
        goal += QStringLiteral("; ") + repeat;
    std::printf("| %s | %.3f s (%.3f s) | %s | %s | %s %.3f s | %.2f (%.2f) | %s | %s | %s | %s |\n",
                qPrintable(figure.name), inside, with, qPrintable(Runs(figure.inside, 3)),
                qPrintable(Runs(figure.withProcess, 3)), qPrintable(figure.limitText), figure.limit, ratio,
                with / figure.limit, qPrintable(goal), qPrintable(LoadAverage()),
                qPrintable(HoldUps::describe(holdUps->since(figure.startUs))), qPrintable(lockFolder));
    std::fflush(stdout);
}

// A row for a figure that could not be measured: what happened in the
// median's column, the goal's verdict (if any) in its own.
void PrintUnmeasured(const QString& name, const QString& what, const QString& verdict, qint64 startUs)
{
    std::printf("| %s | %s | | | | | %s | %s | %s | %s |\n", qPrintable(name), qPrintable(what),
                qPrintable(verdict), qPrintable(LoadAverage()), qPrintable(HoldUps::describe(holdUps->since(startUs))),
                qPrintable(lockFolder));
    std::fflush(stdout);
}

constexpr int kRuns = 5;            // each line figure, the search aside
constexpr int kSearchRuns = 3;      // the search takes 37 s a run
constexpr double kLineGoal = 1.15;  // read-all, write-all, journal: inside / wire
constexpr double kFloorGoal = 1.05;  // no panel: inside / the tries' time-outs; the search likewise

// The floor of these exchanges on this machine: the same requests written
// to a fresh simulated panel's terminal by a bare loop (no Qt, no checks, no
// retries), each reply read to its ";", against their wire time; the median
// of three such replays. It is what the panel's wake-up on each request, the
// terminal's hand-over of each reply and a process's wake-up on it cost,
// which on a virtual machine come to about a character's time at 115200
// each: the program cannot be quicker than this. A panel restarted at
// another speed stops answering the replay: it ends there, and `replayed`
// tells how many exchanges it made.
double BareReplayRatio(qint32 baud, const QList<QByteArray>& requests, qsizetype& replayed)
{
    replayed = 0;
    if (requests.isEmpty() || (baud != 9600 && baud != 115200))
        return 0;
    Sim sim(baud, {});
    const int fd = ::open(qPrintable(sim.terminal()), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    termios line {};
    tcgetattr(fd, &line);
    cfmakeraw(&line);
    cfsetspeed(&line, baud == 9600 ? B9600 : B115200);
    tcsetattr(fd, TCSANOW, &line);
    QList<double> ratios;
    for (int replay = 0; replay < 3; ++replay) {
        qint64 characters = 0;
        qsizetype answered = 0;
        QElapsedTimer timer;
        timer.start();
        qint64 endNs = 0;
        for (const QByteArray& request : requests) {
            tcflush(fd, TCIFLUSH);
            if (::write(fd, request.constData(), size_t(request.size())) != request.size())
                break;
            QByteArray reply;
            while (!reply.endsWith(';')) {
                pollfd in{fd, POLLIN, 0};
                const timespec span{0, 300000000};
                if (::ppoll(&in, 1, &span, nullptr) <= 0)
                    break;
                char buffer[512];
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0)
                    reply.append(buffer, n);
            }
            if (!reply.endsWith(';'))
                break;
            characters += request.size() + reply.size();
            ++answered;
            endNs = timer.nsecsElapsed();
        }
        if (answered == 0)
            break;
        replayed = answered;
        ratios << endNs / 1e9 / (characters * double(link::kBitsPerCharacter) / baud);
    }
    ::close(fd);
    return ratios.isEmpty() ? 0 : Median(ratios);
}

// Runs a panel operation against a fresh simulated panel each time. The
// limit is the wire time (the characters both ways, from the simulator's
// log), unless `limit` gives one. Nothing when a run failed.
std::optional<Figure> LineFigure(const QString& name, const QStringList& command, qint32 baud,
                                 const QStringList& faults, int status = 0, int runs = kRuns)
{
    Figure figure;
    figure.name = name;
    QList<double> wire;
    QList<QByteArray> requests;  // those of the first run
    for (int run = 0; run < runs; ++run) {
        Sim sim(baud, faults);
        const qint64 runStartUs = HoldUps::nowUs();
        const auto once = RunCli(command + QStringList{QStringLiteral("--port"), sim.terminal(),
                                                       QStringLiteral("--baud"), QString::number(baud)},
                                 status);
        if (!once || !once->inside) {
            // What the panel heard and said, for telling a slow panel from a lost reply.
            std::fprintf(stderr, "the simulator's log of that run (its last frames):\n%s\n",
                         sim.logTail(12).constData());
            if (MadeAgain(figure, sim, run, runStartUs)) {
                --run;
                continue;
            }
            return std::nullopt;
        }
        figure.inside << *once->inside;
        figure.withProcess << once->withProcess;
        wire << sim.lineCharacters() * double(link::kBitsPerCharacter) / baud;
        if (requests.isEmpty())
            requests = sim.answeredRequests();
    }
    figure.limit = Median(wire);
    figure.limitText = QStringLiteral("wire");
    figure.goal = kLineGoal;
    // What the machine adds to the wire whatever the program does.
    qsizetype replayed = 0;
    if (const double floor = BareReplayRatio(baud, requests, replayed); floor > 0)
        figure.note = QStringLiteral("%1 %2 exchanges bare on this machine: %3")
                          .arg(replayed == requests.size() ? QStringLiteral("the same") : QStringLiteral("its first"))
                          .arg(replayed)
                          .arg(floor, 0, 'f', 2);
    return figure;
}

// The backups of the benchmarks' writes stay in the work folder.
QStringList DataDir()
{
    return {QStringLiteral("--data-dir"), work->filePath(QStringLiteral("data"))};
}

void ReadAndWrite(bool read, bool write)
{
    const QString out = work->filePath(QStringLiteral("read.cn2"));
    const QString site = work->filePath(QStringLiteral("site.cn2"));
    RunCli({QStringLiteral("defaults"), QStringLiteral("--out"), site});
    // The 20th request is answered 150 ms late, after its read has given up
    // even at 9600: the second try takes the panel's prompt reply to it, and
    // the line settles before the next request.
    const QStringList late = {QStringLiteral("--late"), QStringLiteral("20:150")};
    for (qint32 baud : {115200, 9600}) {
        const QStringList readAll = {QStringLiteral("read"), QStringLiteral("--out"), out};
        const QStringList writeAll =
            QStringList{QStringLiteral("write"), site, QStringLiteral("--accept-warnings")} + DataDir();
        for (const auto& [on, words, command] : {std::tuple{read, QStringLiteral("read-all"), readAll},
                                                  std::tuple{write, QStringLiteral("write-all"), writeAll}}) {
            if (!on)
                continue;
            const auto clean = LineFigure(QStringLiteral("%1 at %2").arg(words).arg(baud), command, baud, {});
            if (!clean)
                continue;
            Print(*clean);
            if (auto delayed = LineFigure(QStringLiteral("%1 at %2, one reply 150 ms late").arg(words).arg(baud),
                                          command, baud, late)) {
                delayed->goal = 0;
                delayed->note = QStringLiteral("the late reply costs %1 s")
                                    .arg(Median(delayed->inside) - Median(clean->inside), 0, 'f', 3);
                Print(*delayed);
            }
        }
    }
}

// The safe write against the frames it must send: the reading before, the
// units that differ, the restart, the probe of the restarted panel and the
// read-back (all counted from the simulator's log). The file is a factory
// panel's own settings; the panel differs from it in one setting (the pause
// between the numbers, one unit) or in none. The full write of the same
// change beside it, its wire time for the record: what the safety costs.
void SafeWrite()
{
    const QString site = work->filePath(QStringLiteral("factory.cn2"));
    {
        Sim factory(115200, {});
        if (!RunCli({QStringLiteral("read"), QStringLiteral("--out"), site, QStringLiteral("--port"),
                     factory.terminal()}))
            return;
    }
    const QString changed = work->filePath(QStringLiteral("changed.state"));
    {
        QFile state(changed);
        if (!state.open(QIODevice::WriteOnly) || state.write("eeprom 0105 07\n") < 0)
            return;
    }
    const QStringList write = QStringList{QStringLiteral("write"), site, QStringLiteral("--accept-warnings")} + DataDir();
    for (qint32 baud : {115200, 9600}) {
        const auto one = LineFigure(QStringLiteral("safe write of one changed setting at %1").arg(baud), write, baud,
                                    {QStringLiteral("--state"), changed});
        if (one)
            Print(*one);
        if (const auto none = LineFigure(QStringLiteral("safe write of an unchanged file at %1").arg(baud), write,
                                         baud, {}))
            Print(*none);
        auto full = LineFigure(QStringLiteral("full write (--full) of the same change at %1").arg(baud),
                               write + QStringList{QStringLiteral("--full")}, baud,
                               {QStringLiteral("--state"), changed});
        if (full) {
            full->goal = 0;
            if (one)
                full->note = QStringLiteral("the safe write takes %1 of its time")
                                 .arg(Median(one->inside) / Median(full->inside), 0, 'f', 2);
            Print(*full);
        }
    }
}

void Journal()
{
    for (qint32 baud : {115200, 9600})
        if (const auto figure = LineFigure(QStringLiteral("journal read at %1").arg(baud), {QStringLiteral("journal")},
                                           baud, {}))
            Print(*figure);
}

// A wrong port, address or speed: the first request draws nothing, and the
// operation fails after three tries, held against their three time-outs.
void NoPanel()
{
    const QString site = work->filePath(QStringLiteral("site.cn2"));
    RunCli({QStringLiteral("defaults"), QStringLiteral("--out"), site});
    const QStringList silent = {QStringLiteral("--no-answer")};
    const struct {
        QString name;
        QStringList command;
        int limit;
    } operations[] = {
        {QStringLiteral("read-all, no panel"), {QStringLiteral("read"), QStringLiteral("--out"), work->filePath("n.cn2")},
         link::kReadEepromLimit},
        // The safe write's reading before the write is what draws nothing.
        {QStringLiteral("write-all, no panel"), QStringList{QStringLiteral("write"), site,
                                                            QStringLiteral("--accept-warnings")} + DataDir(),
         link::kReadEepromLimit},
        {QStringLiteral("journal read, no panel"), {QStringLiteral("journal")}, link::kRamPointerLimit},
    };
    for (const auto& operation : operations) {
        auto figure = LineFigure(operation.name, operation.command, 115200, silent, 1);
        if (!figure)
            continue;
        figure->limit = link::kTries * link::ReadTimeoutUs(operation.limit) / 1e6;
        figure->limitText = QStringLiteral("3 read time-outs");
        figure->goal = kFloorGoal;
        Print(*figure);
    }
}

// A line with no panel: every one of the 1785 probes waits out its time-out
// of 21 ms.
// The machine's own floor under the search: this process doing nothing but
// waiting out probe time-outs, as the search's read does (ppoll to the
// microsecond), with no port, no frame and no progress. On a virtual
// machine each wait wakes up late by what the host lets it; the search
// cannot be quicker than this.
double BareWaitsRatio()
{
    constexpr int kWaits = 300;
    const qint64 waitUs = link::ReadTimeoutUs(link::kProbeLimit);
    QElapsedTimer timer;
    timer.start();
    for (int wait = 0; wait < kWaits; ++wait) {
        const timespec span{time_t(waitUs / 1000000), long(waitUs % 1000000) * 1000};
        ::ppoll(nullptr, 0, &span, nullptr);
    }
    return timer.nsecsElapsed() / 1e3 / (double(kWaits) * double(waitUs));
}

void Search()
{
    auto figure = LineFigure(QStringLiteral("search, no panel"), {QStringLiteral("search")}, 115200,
                             {QStringLiteral("--no-answer")}, 1, kSearchRuns);
    if (!figure)
        return;
    figure->limit = link::kSearchProbes * link::ReadTimeoutUs(link::kProbeLimit) / 1e6;
    figure->limitText = QStringLiteral("1785 × 21 ms");
    figure->goal = kFloorGoal;
    figure->note = QStringLiteral("bare 21 ms waits on this machine, nothing else: %1")
                       .arg(BareWaitsRatio(), 0, 'f', 2);
    Print(*figure);
}

// A panel the site archive remembers on this port, at each speed: the
// search probes its spot first and is done after the confirmation. The
// installer waits for all of it, so the time with the process (the archive
// opened and asked) is held against half a second.
void Remembered()
{
    constexpr int kAddress = 12;
    constexpr double kRememberedLimit = 0.5;
    for (const qint32 baud : link::kBauds) {
        Figure figure;
        figure.name = QStringLiteral("search, remembered panel at %1").arg(baud);
        for (int run = 0; run < kRuns; ++run) {
            Sim sim(baud, {QStringLiteral("--address"), QString::number(kAddress)});
            const QString data = work->filePath(
                QStringLiteral("remembered-%1-%2-%3").arg(baud).arg(run).arg(figure.repeated.size()));
            if (!test::RememberSite(data, QStringLiteral("Объект"), sim.terminal(), kAddress, baud))
                return;
            const qint64 runStartUs = HoldUps::nowUs();
            const auto once = RunCli({QStringLiteral("search"), QStringLiteral("--port"), sim.terminal(),
                                      QStringLiteral("--data-dir"), data, QStringLiteral("--quiet")});
            if (!once || !once->inside) {
                if (MadeAgain(figure, sim, run, runStartUs)) {
                    --run;
                    continue;
                }
                break;
            }
            figure.inside << *once->inside;
            figure.withProcess << once->withProcess;
        }
        if (figure.inside.size() < kRuns) {
            PrintUnmeasured(figure.name, QStringLiteral("not found in run %1").arg(figure.inside.size() + 1),
                            QStringLiteral("MISSED"), figure.startUs);
            continue;
        }
        figure.limit = kRememberedLimit;
        figure.limitText = QStringLiteral("the goal");
        figure.goal = 1.0;
        figure.byProcess = true;
        Print(figure);
    }
}

// Behind ser2net on the loopback, raw and RFC 2217, as a ratio to the
// direct line in the same run: what the device server and the network
// port add to an operation.
constexpr double kNetworkGoal = 1.3;

// Runs of a command against a fresh paced simulator, reached through the
// port `via` makes of it; nothing when no panel could be reached.
std::optional<Figure> Through(const QString& name, const QStringList& command, qint32 baud,
                              const std::function<QString(const QString& terminal, test::Ser2netProcess*&)>& via)
{
    Figure figure;
    figure.name = name;
    for (int run = 0; run < kRuns; ++run) {
        Sim sim(baud, {});
        test::Ser2netProcess* server = nullptr;
        const QString port = via(sim.terminal(), server);
        const std::unique_ptr<test::Ser2netProcess> owned(server);
        if (port.isEmpty())
            return std::nullopt;
        const qint64 runStartUs = HoldUps::nowUs();
        const auto once = RunCli(command + QStringList{QStringLiteral("--port"), port, QStringLiteral("--baud"),
                                                       QString::number(baud)});
        if (!once || !once->inside) {
            if (MadeAgain(figure, sim, run, runStartUs)) {
                --run;
                continue;
            }
            return std::nullopt;
        }
        figure.inside << *once->inside;
        figure.withProcess << once->withProcess;
    }
    return figure;
}

void Network()
{
    constexpr qint32 baud = 115200;
    const QString out = work->filePath(QStringLiteral("net.cn2"));
    const QString site = work->filePath(QStringLiteral("site.cn2"));
    RunCli({QStringLiteral("defaults"), QStringLiteral("--out"), site});
    const auto direct = [](const QString& terminal, test::Ser2netProcess*&) { return terminal; };
    const auto behind = [](bool rfc2217) {
        return [rfc2217](const QString& terminal, test::Ser2netProcess*& server) {
            server = new test::Ser2netProcess(terminal, baud);
            if (!server->ready())
                return QString();
            return rfc2217 ? server->rfc2217() : server->raw();
        };
    };
    const std::pair<const char*, QStringList> operations[] = {
        {"read-all", {QStringLiteral("read"), QStringLiteral("--out"), out}},
        {"write-all", QStringList{QStringLiteral("write"), site, QStringLiteral("--accept-warnings")} + DataDir()},
    };
    for (const auto& [name, command] : operations) {
        const qint64 startUs = HoldUps::nowUs();
        const auto local = Through(QLatin1String(name), command, baud, direct);
        if (!local) {
            PrintUnmeasured(QStringLiteral("%1 at %2 over the network").arg(QLatin1String(name)).arg(baud),
                            QStringLiteral("the direct serial run to hold it against failed"), QString(), startUs);
            continue;
        }
        for (const bool rfc2217 : {false, true}) {
            const QString over = rfc2217 ? QStringLiteral("RFC 2217") : QStringLiteral("raw TCP");
            const QString figureName = QStringLiteral("%1 at %2 over %3").arg(QLatin1String(name)).arg(baud).arg(over);
            auto networked = Through(figureName, command, baud, behind(rfc2217));
            if (!networked) {
                PrintUnmeasured(figureName, QStringLiteral("ser2net could not be used, or a run failed"), QString(),
                                startUs);
                continue;
            }
            networked->limit = Median(local->inside);
            networked->limitText = QStringLiteral("direct serial");
            networked->goal = kNetworkGoal;
            Print(*networked);
        }
    }
}

// Commands on files, with the process, against a program on Qt Core alone
// that reads the same file.
void Files()
{
    const QString site = work->filePath(QStringLiteral("site.cn2"));
    RunCli({QStringLiteral("defaults"), QStringLiteral("--out"), site});
    constexpr int kFileRuns = 9;
    QList<double> reader;
    for (int run = 0; run < kFileRuns; ++run) {
        QProcess core;
        QElapsedTimer timer;
        timer.start();
        core.start(binDir + QStringLiteral("/bench/bench_core_reader"), {site});
        core.waitForFinished(60000);
        reader << timer.nsecsElapsed() / 1e9;
    }
    const double limit = Median(reader);
    const struct {
        QString name;
        QStringList command;
        int status;
        double goal;
    } commands[] = {
        {QStringLiteral("nodra-cli show"), {QStringLiteral("show"), site}, 0, 2.0},
        {QStringLiteral("nodra-cli resave"), {QStringLiteral("resave"), site, QStringLiteral("--out"), work->filePath("r.cn2")}, 0, 0},
        {QStringLiteral("nodra-cli defaults"), {QStringLiteral("defaults"), QStringLiteral("--out"), work->filePath("d.cn2")}, 0, 0},
        {QStringLiteral("nodra-cli diff of two files"), {QStringLiteral("diff"), site, site}, 0, 0},
    };
    for (const auto& command : commands) {
        Figure figure;
        figure.name = command.name;
        for (int run = 0; run < kFileRuns; ++run) {
            const auto once = RunCli(command.command, command.status);
            if (!once)
                return;
            figure.withProcess << once->withProcess;
        }
        figure.inside = figure.withProcess;  // all of it is the process
        figure.limit = limit;
        figure.limitText = QStringLiteral("a Qt Core program reading it");
        figure.goal = command.goal;
        Print(figure);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList names = app.arguments().mid(1);
    if (names.isEmpty()) {
        std::fprintf(stderr,
                     "usage: bench_line BIN_DIR [read write safe journal nopanel search remembered files network]\n");
        return 2;
    }
    binDir = names.takeFirst();
    if (names.isEmpty())
        names = {QStringLiteral("read"),    QStringLiteral("write"),   QStringLiteral("safe"),
                 QStringLiteral("journal"), QStringLiteral("nopanel"),
                 QStringLiteral("search"), QStringLiteral("remembered"), QStringLiteral("files"),
                 QStringLiteral("network")};
    KeepOffTheSimulatorsCore();
    HoldUps watch;  // off the simulator's core, as the rest
    holdUps = &watch;
    lockFolder = LockFolder();
    QTemporaryDir dir;
    work = &dir;
    std::printf("Line figures: nodra-cli against nodra-panel-sim --pace, %d runs each (the search %d); the "
                "simulator %s.\n\n",
                kRuns, kSearchRuns,
                simCore >= 0 ? qPrintable(QStringLiteral("on core %1, everything else off it").arg(simCore))
                             : "on the same core as the rest (one core only)");
    PrintHeader();
    ReadAndWrite(names.contains(QStringLiteral("read")), names.contains(QStringLiteral("write")));
    if (names.contains(QStringLiteral("safe")))
        SafeWrite();
    if (names.contains(QStringLiteral("journal")))
        Journal();
    if (names.contains(QStringLiteral("nopanel")))
        NoPanel();
    if (names.contains(QStringLiteral("search")))
        Search();
    if (names.contains(QStringLiteral("remembered")))
        Remembered();
    if (names.contains(QStringLiteral("files")))
        Files();
    if (names.contains(QStringLiteral("network")))
        Network();
    return 0;
}
