// The panel operations against the line's own limit: nodra-cli against
// nodra-panel-sim, which runs the line at its speed in both directions
// (--pace). Each figure is printed as a ratio to the limit measured in the
// same run, beside its goal.
//
//   bench_line BIN_DIR [NAME...]   NAME: read write journal search files network

#include "link/connection.h"
#include "link/device_search.h"
#include "link/port.h"
#include "link/serial_port.h"
#include "link/transactions.h"
#include "ser2net_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

using namespace nodra;

namespace {

QString binDir;
QTemporaryDir* work = nullptr;
double processOverhead = 0;  // nodra-cli's own start and end, measured first

// A simulated panel on its own terminal, logging every frame.
class Sim {
public:
    Sim(qint32 baud, const QStringList& faults)
        : log_(work->filePath(QStringLiteral("line-%1.log").arg(++count_)))
    {
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(binDir + QStringLiteral("/nodra-panel-sim"),
                       QStringList{QStringLiteral("--pace"), QStringLiteral("--baud"), QString::number(baud),
                                   QStringLiteral("--log"), log_}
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

private:
    static inline int count_ = 0;
    QProcess process_;
    QString log_;
    QString terminal_;
};

// Runs nodra-cli to its end; its wall time in seconds, or nothing when it
// did not end with this status.
std::optional<double> RunCli(const QStringList& arguments, int status = 0)
{
    QProcess cli;
    QElapsedTimer timer;
    timer.start();
    cli.start(binDir + QStringLiteral("/nodra-cli"), arguments);
    cli.waitForFinished(600000);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != status) {
        std::fprintf(stderr, "nodra-cli %s failed:\n%s", qPrintable(arguments.join(u' ')),
                     cli.readAllStandardError().constData());
        return std::nullopt;
    }
    return seconds;
}

// One line of the table; a goal of 0 is a figure for the record.
void Row(const char* name, double seconds, double limitSeconds, const char* limit, double goal, const QString& note = {})
{
    const double ratio = seconds / limitSeconds;
    const QString verdict = goal <= 0 ? QStringLiteral("          ")
        : QStringLiteral("%1 %2 %3").arg(ratio <= goal ? u"<=" : u"> ").arg(goal, 0, 'f', 2).arg(ratio <= goal ? u"met" : u"MISSED");
    std::printf("%-40s %8.3f s  %-22s %8.3f s  %5.2f  %s%s\n", name, seconds, limit, limitSeconds, ratio,
                qPrintable(verdict), qPrintable(note));
    std::fflush(stdout);
}

// Process start and end of nodra-cli alone, to tell it apart from the line.
double ProcessOverhead()
{
    double best = 1e9;
    for (int i = 0; i < 5; ++i)
        if (const auto s = RunCli({QStringLiteral("defaults"), QStringLiteral("--out"), work->filePath("o.cn2")}))
            best = std::min(best, *s);
    return best;
}

constexpr int kRuns = 3;              // read-all, write-all, journal: the best of these
constexpr double kLineGoal = 1.15;    // read-all, write-all, journal: wall / wire
constexpr double kSearchGoal = 1.10;  // search: wall / (1785 probe time-outs)

// The operation's wall time less nodra-cli's own start and end; nothing when it failed.
std::optional<double> LineOperation(const char* name, const QStringList& command, qint32 baud,
                                    const QStringList& faults = {}, std::optional<double> clean = {})
{
    // The best of a few runs: the machine is shared, and what is measured is the line.
    std::optional<double> seconds;
    double wire = 0;
    for (int run = 0; run < kRuns; ++run) {
        Sim sim(baud, faults);
        const auto once = RunCli(command + QStringList{QStringLiteral("--port"), sim.terminal(),
                                                       QStringLiteral("--baud"), QString::number(baud)});
        if (!once)
            return std::nullopt;
        if (!seconds || *once < *seconds) {
            seconds = once;
            wire = sim.lineCharacters() * double(link::kBitsPerCharacter) / baud;
        }
    }
    const double operation = *seconds - processOverhead;
    const QString withProcess = QStringLiteral("  (with the process: %1)").arg(*seconds / wire, 0, 'f', 2);
    if (clean)
        Row(name, operation, wire, "wire time", 0,
            QStringLiteral("  (the late reply costs %1 s)").arg(operation - *clean, 0, 'f', 3));
    else
        Row(name, operation, wire, "wire time", kLineGoal, withProcess);
    return operation;
}

void ReadAndWrite()
{
    const QString out = work->filePath(QStringLiteral("read.cn2"));
    const QString site = work->filePath(QStringLiteral("site.cn2"));
    RunCli({QStringLiteral("defaults"), QStringLiteral("--out"), site});
    // The 20th request is answered after its read has given up, even at
    // 9600: one retry and the settling around it.
    const QStringList late = {QStringLiteral("--late"), QStringLiteral("20:150")};
    for (qint32 baud : {115200, 9600}) {
        const QStringList read = {QStringLiteral("read"), QStringLiteral("--out"), out};
        const QStringList write = {QStringLiteral("write"), site};
        const auto readClean = LineOperation(qPrintable(QStringLiteral("read-all at %1").arg(baud)), read, baud);
        const auto writeClean = LineOperation(qPrintable(QStringLiteral("write-all at %1").arg(baud)), write, baud);
        if (readClean)
            LineOperation(qPrintable(QStringLiteral("read-all at %1, one late reply").arg(baud)), read, baud, late,
                          readClean);
        if (writeClean)
            LineOperation(qPrintable(QStringLiteral("write-all at %1, one late reply").arg(baud)), write, baud, late,
                          writeClean);
    }
}

void Journal()
{
    for (qint32 baud : {115200, 9600})
        LineOperation(qPrintable(QStringLiteral("journal read at %1").arg(baud)), {QStringLiteral("journal")}, baud);
}

// A line with no panel: every one of the 1785 probes waits out its time-out.
void Search()
{
    double limit = 0;
    for (qint32 baud : link::kBauds)
        limit += link::kSearchAddresses * link::ReadTimeoutUs(link::kProbeLimit, baud) / 1e6;
    Sim sim(115200, {QStringLiteral("--no-answer")});
    // What closing and opening the port at each new speed costs by itself.
    link::SerialPort port;
    port.setPortName(sim.terminal());
    QElapsedTimer timer;
    timer.start();
    for (int a = 0; a < link::kSearchAddresses; ++a)
        for (qint32 baud : link::kBauds) {
            port.close();
            port.setBaudRate(baud);
            port.open();
        }
    port.close();
    const double reopening = timer.nsecsElapsed() / 1e9;
    // Nothing is found: the search ends with status 1.
    const auto seconds = RunCli({QStringLiteral("search"), QStringLiteral("--port"), sim.terminal()}, 1);
    if (!seconds)
        return;
    Row("search, no panel", *seconds - processOverhead, limit, "1785 probe time-outs", kSearchGoal,
        QStringLiteral("  (closing and reopening the port 1785 times alone: %1 s)").arg(reopening, 0, 'f', 3));
}

// Behind ser2net on the loopback, raw and RFC 2217, as a ratio to the
// direct line in the same run: what the device server and the network
// port add to an operation.
constexpr double kNetworkGoal = 1.3;

// The best of kRuns of a command against a fresh paced simulator, reached
// through the port `via` makes of it (empty: no panel could be reached).
std::optional<double> BestThrough(const QStringList& command, qint32 baud,
                                  const std::function<QString(const QString& terminal, test::Ser2netProcess*&)>& via)
{
    std::optional<double> best;
    for (int run = 0; run < kRuns; ++run) {
        Sim sim(baud, {});
        test::Ser2netProcess* server = nullptr;
        const QString port = via(sim.terminal(), server);
        const std::unique_ptr<test::Ser2netProcess> owned(server);
        if (port.isEmpty())
            return std::nullopt;
        const auto once = RunCli(command + QStringList{QStringLiteral("--port"), port, QStringLiteral("--baud"),
                                                       QString::number(baud)});
        if (!once)
            return std::nullopt;
        if (!best || *once < *best)
            best = once;
    }
    return *best - processOverhead;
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
        {"write-all", {QStringLiteral("write"), site}},
    };
    for (const auto& [name, command] : operations) {
        const auto local = BestThrough(command, baud, direct);
        if (!local)
            continue;
        for (const bool rfc2217 : {false, true}) {
            const auto networked = BestThrough(command, baud, behind(rfc2217));
            if (!networked) {
                std::printf("%s over %s: ser2net could not be used\n", name, rfc2217 ? "RFC 2217" : "raw TCP");
                continue;
            }
            Row(qPrintable(QStringLiteral("%1 at %2 over %3").arg(QLatin1String(name)).arg(baud).arg(
                    rfc2217 ? QStringLiteral("RFC 2217") : QStringLiteral("raw TCP"))),
                *networked, *local, "direct serial", kNetworkGoal);
        }
    }
}

// Files only: for the record, against the process's own start and end.
void Files()
{
    const QString site = work->filePath(QStringLiteral("site.cn2"));
    RunCli({QStringLiteral("defaults"), QStringLiteral("--out"), site});
    double show = 1e9, resave = 1e9;
    for (int i = 0; i < 5; ++i) {
        if (const auto s = RunCli({QStringLiteral("show"), site}))
            show = std::min(show, *s);
        if (const auto s = RunCli({QStringLiteral("resave"), site, QStringLiteral("--out"), work->filePath("r.cn2")}))
            resave = std::min(resave, *s);
    }
    std::printf("%-40s %8.3f s  (best of 5)\n", "nodra-cli show", show);
    std::printf("%-40s %8.3f s  (best of 5)\n", "nodra-cli resave", resave);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList names = app.arguments().mid(1);
    if (names.isEmpty()) {
        std::fprintf(stderr, "usage: bench_line BIN_DIR [read write journal search files]\n");
        return 2;
    }
    binDir = names.takeFirst();
    if (names.isEmpty())
        names = {QStringLiteral("read"), QStringLiteral("journal"), QStringLiteral("search"), QStringLiteral("files"),
                 QStringLiteral("network")};
    QTemporaryDir dir;
    work = &dir;
    processOverhead = ProcessOverhead();
    std::printf("nodra-cli's own start and end (defaults, best of 5): %.3f s; taken off the line figures\n",
                processOverhead);
    std::printf("%-40s %10s  %-22s %10s  %5s  %s\n", "benchmark", "wall", "limit", "", "ratio", "goal");
    if (names.contains(QStringLiteral("read")) || names.contains(QStringLiteral("write")))
        ReadAndWrite();
    if (names.contains(QStringLiteral("journal")))
        Journal();
    if (names.contains(QStringLiteral("search")))
        Search();
    if (names.contains(QStringLiteral("files")))
        Files();
    if (names.contains(QStringLiteral("network")))
        Network();
    return 0;
}
