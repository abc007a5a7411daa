// nodra-panel-sim: a simulated Нодра-1/2 panel on a pseudo-terminal. It prints
// the terminal's path as its first line of output and announces it, so that
// the configurator's port list shows it; it ends on SIGTERM or SIGINT.

#include "link/connection.h"
#include "link/port.h"
#include "link/sim_announce.h"
#include "sim/panel_sim.h"
#include "sim/pty_terminal.h"
#include "sim/state_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <tuple>
#include <unistd.h>

using namespace nodra;

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int)
{
    stopRequested = 1;
}

const char kUsage[] =
    "usage: nodra-panel-sim [options]\n"
    "  --link PATH          also reach the terminal under PATH (a symbolic link)\n"
    "  --tcp PORT           serve the panel on 127.0.0.1:PORT instead of a terminal, raw,\n"
    "                       as a serial device server would at the panel's speed; 0\n"
    "                       takes a free port. The first line of output is then the\n"
    "                       address, tcp://127.0.0.1:PORT\n"
    "  --address DDD        the panel's bus address, decimal 0-255 (default 0)\n"
    "  --baud N             the panel's line speed (default 115200)\n"
    "  --state FILE         load the panel's memory from FILE\n"
    "  --dump FILE          write the panel's memory to FILE when ending\n"
    "  --pace               a line at its speed both ways: a request is taken in only\n"
    "                       after its characters' time on the line, replies go out\n"
    "                       character by character at line speed\n"
    "  --log FILE|-         log every frame in and out\n"
    "  --firmware VVVV      firmware version the probe (command 39) reports, four hex\n"
    "                       digits (default 0203; 0202 and older ask for an update);\n"
    "                       \"none\" for a firmware that does not know the probe\n"
    "faults:\n"
    "  --no-answer          never answer\n"
    "  --echo               return every request unchanged\n"
    "  --wrong-checksum     answer with a wrong checksum\n"
    "  --answer-from N      answer a request only from its Nth try in a row\n"
    "  --cut N              send only the first N characters of a reply\n"
    "  --delay MS           wait MS milliseconds before replying\n"
    "  --delay-from K:MS    from the Kth request received on, wait MS milliseconds\n"
    "                       before replying (a panel that falls behind)\n"
    "  --late K:MS          answer only the Kth request received MS milliseconds late\n"
    "  --split N:MS         send a reply in two pieces, split at N, MS apart\n"
    "  --silent-after N     fall silent after answering N frames\n"
    "  --journal-event N    log event N after each journal block read\n"
    "  --extra-byte         a read's reply carries one byte more than asked\n"
    "  --missing-byte       a read's reply carries one byte less than asked\n"
    "  --no-restart-answer  carry out the restart (08) without answering it\n"
    "  --noise N            every Nth reply comes after a burst of garbage and NUL bytes\n"
    "  --vanish-after N     on the Nth frame received, end at once without answering:\n"
    "                       the terminal disappears as when an adapter is unplugged\n"
    "  --ignore-write ADDR  acknowledge a parameter-memory write (02) at ADDR (four\n"
    "                       hex digits) without storing it\n"
    "  --fault-command CC   the faults hit only command CC\n"
    "A panel answers at once whatever the computer does: where the system allows\n"
    "it, the simulated one runs before ordinary processes (real-time scheduling,\n"
    "else a raised priority), so that a loaded machine does not make it miss a\n"
    "read's time-out.\n";

[[noreturn]] void usage(const char* problem)
{
    if (problem)
        std::fprintf(stderr, "nodra-panel-sim: %s\n", problem);
    std::fputs(kUsage, problem ? stderr : stdout);
    std::exit(problem ? 2 : 0);
}

int number(const char* text, const char* option)
{
    bool ok = false;
    const int value = QString::fromLocal8Bit(text).toInt(&ok);
    if (!ok)
        usage(qPrintable(QStringLiteral("%1 needs a number").arg(QLatin1String(option))));
    return value;
}

// Two numbers given as "A:B".
std::pair<int, int> pair(const char* text, const char* option, const char* form)
{
    const QStringList parts = QString::fromLocal8Bit(text).split(QLatin1Char(':'));
    if (parts.size() != 2)
        usage(qPrintable(QStringLiteral("%1 needs %2").arg(QLatin1String(option), QLatin1String(form))));
    return {number(qPrintable(parts[0]), option), number(qPrintable(parts[1]), option)};
}

void sleepUntil(const timespec& at)
{
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR && !stopRequested) {
    }
}

timespec after(timespec t, qint64 us)
{
    const qint64 ns = qint64(t.tv_sec) * 1000000000 + t.tv_nsec + us * 1000;
    t.tv_sec = time_t(ns / 1000000000);
    t.tv_nsec = long(ns % 1000000000);
    return t;
}

void writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0 && !stopRequested) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n > 0) {
            data += n;
            size -= n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;  // nobody reads the line: the reply is lost, as on a real one
        } else {
            pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, 10);
        }
    }
}

timespec now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

bool before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// A character's time to the microsecond: a real line is not late by a
// process's wake-up. Sleeps to just before the moment, then waits on the
// clock.
void waitUntil(const timespec& at)
{
    constexpr qint64 kWakeUpUs = 120;  // a wake-up on a busy machine takes up to this
    sleepUntil(after(at, -kWakeUpUs));
    while (before(now(), at) && !stopRequested) {
    }
}

// A panel is never too busy to answer. A simulated one left among ordinary
// processes on a loaded machine can wait longer than a probe's 21 ms
// time-out before it reads the request, and then judges it at the speed the
// program has already moved on to. Where the system allows, it runs before
// them; otherwise as it is.
void AnswerPromptly()
{
    sched_param param {};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (sched_setscheduler(0, SCHED_FIFO, &param) != 0)
        setpriority(PRIO_PROCESS, 0, -10);
}

// The receiving side of a paced line: characters that the program wrote all
// at once still reach the panel one character time after another.
class PacedInput {
public:
    // Waits until the last of `count` characters just read has come down the
    // line at this speed, after those before it.
    void arrive(qsizetype count, qint32 baud)
    {
        const timespec start = now();
        if (before(freeAt_, start))
            freeAt_ = start;
        freeAt_ = after(freeAt_, qint64(std::ceil(count * link::CharacterTimeUs(baud))));
        waitUntil(freeAt_);
    }

private:
    timespec freeAt_ {};
};

// Sends one reply: each piece after its delay, paced characters one by one.
void send(int fd, const sim::Reply& reply, qint32 baud, bool pace)
{
    timespec at = now();
    const double charUs = link::CharacterTimeUs(baud);
    for (const sim::ReplyPiece& piece : reply) {
        at = after(at, piece.delayUs);
        if (!pace) {
            sleepUntil(at);
            writeAll(fd, piece.bytes.constData(), piece.bytes.size());
            continue;
        }
        for (qsizetype i = 0; i < piece.bytes.size(); ++i) {
            at = after(at, qint64(std::ceil(charUs)));
            waitUntil(at);
            writeAll(fd, piece.bytes.constData() + i, 1);
        }
    }
}

// The listening socket of --tcp on the loopback; -1 and why on failure.
int ListenOnLoopback(int port, int& boundPort)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    boundPort = ntohs(address.sin_port);
    return fd;
}

// --tcp: the panel behind a raw device server on the loopback. One client
// at a time, as a device server's port takes one; the line runs at the
// panel's own speed.
int ServeTcp(sim::PanelSim& panel, int port, bool pace, int vanishAfter, const QString& dumpPath)
{
    int boundPort = 0;
    const int listener = ListenOnLoopback(port, boundPort);
    if (listener < 0) {
        std::fprintf(stderr, "nodra-panel-sim: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    std::signal(SIGHUP, onSignal);
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("tcp://127.0.0.1:%d\n", boundPort);
    std::fflush(stdout);
    std::fprintf(stderr, "nodra-panel-sim: panel at address %03d, %d baud, serving tcp://127.0.0.1:%d\n",
                 panel.address(), int(panel.baud()), boundPort);

    AnswerPromptly();
    char buffer[512];
    PacedInput input;
    int client = -1;
    bool gone = false;
    while (!stopRequested && !gone) {
        pollfd in{client >= 0 ? client : listener, POLLIN, 0};
        if (poll(&in, 1, 200) <= 0 || !(in.revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        if (client < 0) {
            client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int on = 1;
            if (client >= 0)
                setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            continue;
        }
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) {
            ::close(client);
            client = -1;
            continue;
        }
        if (pace)
            input.arrive(n, panel.baud());
        QList<sim::Reply> replies = panel.receive(QByteArray(buffer, n), panel.baud());
        if (vanishAfter > 0 && panel.requests().size() >= vanishAfter) {
            std::fprintf(stderr, "nodra-panel-sim: gone after %d frames\n", vanishAfter);
            gone = true;
            break;
        }
        for (const sim::Reply& reply : replies)
            send(client, reply, panel.baud(), pace);
    }
    if (client >= 0)
        ::close(client);
    ::close(listener);
    if (!dumpPath.isEmpty() && !sim::SaveState(panel.memory(), dumpPath)) {
        std::fprintf(stderr, "nodra-panel-sim: cannot write %s\n", qPrintable(dumpPath));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    sim::PanelSim panel;
    QString linkPath, statePath, dumpPath, logPath;
    int address = -1;
    qint32 baud = -1;
    bool pace = false;
    int vanishAfter = 0;
    int tcpPort = -1;
    sim::Faults& faults = panel.faults();

    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const auto value = [&]() -> const char* {
            if (i + 1 >= argc)
                usage(qPrintable(arg + QStringLiteral(" needs a value")));
            return argv[++i];
        };
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            usage(nullptr);
        else if (arg == QLatin1String("--link"))
            linkPath = QString::fromLocal8Bit(value());
        else if (arg == QLatin1String("--tcp")) {
            tcpPort = number(value(), argv[i - 1]);
            if (tcpPort < 0 || tcpPort > 65535)
                usage("--tcp needs a port number 0-65535");
        } else if (arg == QLatin1String("--address"))
            address = number(value(), argv[i - 1]);
        else if (arg == QLatin1String("--baud"))
            baud = number(value(), argv[i - 1]);
        else if (arg == QLatin1String("--state"))
            statePath = QString::fromLocal8Bit(value());
        else if (arg == QLatin1String("--dump"))
            dumpPath = QString::fromLocal8Bit(value());
        else if (arg == QLatin1String("--pace"))
            pace = true;
        else if (arg == QLatin1String("--log"))
            logPath = QString::fromLocal8Bit(value());
        else if (arg == QLatin1String("--firmware")) {
            const QString version = QString::fromLocal8Bit(value());
            static const QRegularExpression fourHex(QStringLiteral("^[0-9A-Fa-f]{4}$"));
            if (version != QLatin1String("none") && !fourHex.match(version).hasMatch())
                usage("--firmware needs four hex digits or \"none\"");
            panel.setFirmware(version == QLatin1String("none") ? QString() : version);
        } else if (arg == QLatin1String("--no-answer"))
            faults.noAnswer = true;
        else if (arg == QLatin1String("--echo"))
            faults.echo = true;
        else if (arg == QLatin1String("--wrong-checksum"))
            faults.wrongChecksum = true;
        else if (arg == QLatin1String("--answer-from"))
            faults.answerFromTry = number(value(), argv[i - 1]);
        else if (arg == QLatin1String("--cut"))
            faults.cutReplyTo = number(value(), argv[i - 1]);
        else if (arg == QLatin1String("--delay"))
            faults.delayMs = number(value(), argv[i - 1]);
        else if (arg == QLatin1String("--delay-from"))
            std::tie(faults.delayFrom, faults.delayMs) = pair(value(), "--delay-from", "K:MS");
        else if (arg == QLatin1String("--late")) {
            std::tie(faults.delayFrom, faults.delayMs) = pair(value(), "--late", "K:MS");
            faults.delayUntil = faults.delayFrom;
        } else if (arg == QLatin1String("--extra-byte"))
            faults.readDataDelta = 1;
        else if (arg == QLatin1String("--missing-byte"))
            faults.readDataDelta = -1;
        else if (arg == QLatin1String("--no-restart-answer"))
            faults.noRestartAnswer = true;
        else if (arg == QLatin1String("--ignore-write")) {
            bool ok = false;
            const QString address = QString::fromLocal8Bit(value());
            faults.ignoreWriteAt = address.size() == 4 ? address.toInt(&ok, 16) : -1;
            if (!ok)
                usage("--ignore-write needs an address of four hex digits");
        }
        else if (arg == QLatin1String("--split"))
            std::tie(faults.splitAt, faults.splitPauseMs) = pair(value(), "--split", "N:MS");
        else if (arg == QLatin1String("--silent-after"))
            faults.silentAfter = number(value(), argv[i - 1]);
        else if (arg == QLatin1String("--journal-event"))
            faults.eventDuringJournalRead = number(value(), argv[i - 1]);
        else if (arg == QLatin1String("--noise"))
            faults.noiseEvery = number(value(), argv[i - 1]);
        else if (arg == QLatin1String("--vanish-after"))
            vanishAfter = number(value(), argv[i - 1]);
        else if (arg == QLatin1String("--fault-command"))
            faults.onlyCommand = QString::fromLocal8Bit(value());
        else
            usage(qPrintable(QStringLiteral("unknown option %1").arg(arg)));
    }

    if (!statePath.isEmpty()) {
        const QString problem = sim::LoadState(panel, statePath);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "nodra-panel-sim: %s\n", qPrintable(problem));
            return 2;
        }
    }
    if (address >= 0) {
        if (address > 255)
            usage("--address must be 0-255");
        panel.setAddress(address);
    }
    if (baud >= 0) {
        if (link::BaudIndex(baud) < 0)
            usage("--baud must be one of 9600 19200 38400 56000 57600 115200 256000");
        panel.setBaud(baud);
    }

    FILE* log = nullptr;
    if (logPath == QLatin1String("-"))
        log = stderr;
    else if (!logPath.isEmpty() && !(log = std::fopen(qPrintable(logPath), "a"))) {
        std::fprintf(stderr, "nodra-panel-sim: cannot write %s\n", qPrintable(logPath));
        return 2;
    }
    if (log)
        panel.setLog([log](const QString& line) {
            std::fprintf(log, "%s\n", line.toUtf8().constData());
            std::fflush(log);
        });

    if (tcpPort >= 0)
        return ServeTcp(panel, tcpPort, pace, vanishAfter, dumpPath);

    sim::PtyTerminal terminal;
    if (const QString problem = terminal.open(); !problem.isEmpty()) {
        std::fprintf(stderr, "nodra-panel-sim: %s\n", qPrintable(problem));
        return 1;
    }
    QString served = terminal.slavePath();
    if (!linkPath.isEmpty()) {
        const QFileInfo existing(linkPath);
        if (existing.isSymLink())
            QFile::remove(linkPath);
        if (!QFile::link(terminal.slavePath(), linkPath)) {
            std::fprintf(stderr, "nodra-panel-sim: cannot create the link %s\n", qPrintable(linkPath));
            return 1;
        }
        served = QFileInfo(linkPath).absoluteFilePath();
    }
    const QString announceDir = link::SimulatorAnnounceDir();
    QDir().mkpath(announceDir);
    QFile::setPermissions(announceDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString announcement = announceDir + QStringLiteral("/%1").arg(getpid());
    {
        QFile file(announcement);
        if (file.open(QIODevice::WriteOnly))
            file.write(served.toUtf8() + '\n');
    }

    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    std::signal(SIGHUP, onSignal);
    std::signal(SIGPIPE, SIG_IGN);

    std::printf("%s\n", served.toLocal8Bit().constData());
    std::fflush(stdout);
    std::fprintf(stderr, "nodra-panel-sim: panel at address %03d, %d baud, serving %s\n", panel.address(),
                 int(panel.baud()), qPrintable(served));

    AnswerPromptly();
    char buffer[512];
    PacedInput input;
    while (!stopRequested) {
        pollfd in{terminal.master(), POLLIN, 0};
        if (poll(&in, 1, 200) <= 0 || !(in.revents & POLLIN))
            continue;
        const ssize_t n = ::read(terminal.master(), buffer, sizeof buffer);
        if (n <= 0)
            continue;
        // The panel understands the line only at its own speed.
        const qint32 lineSpeed = terminal.lineSpeed();
        if (pace)
            input.arrive(n, lineSpeed);
        QList<sim::Reply> replies = panel.receive(QByteArray(buffer, n), lineSpeed);
        if (vanishAfter > 0 && panel.requests().size() >= vanishAfter) {
            std::fprintf(stderr, "nodra-panel-sim: gone after %d frames\n", vanishAfter);
            break;
        }
        for (const sim::Reply& reply : replies)
            send(terminal.master(), reply, lineSpeed, pace);
    }

    QFile::remove(announcement);
    if (!linkPath.isEmpty())
        QFile::remove(linkPath);
    if (!dumpPath.isEmpty() && !sim::SaveState(panel.memory(), dumpPath)) {
        std::fprintf(stderr, "nodra-panel-sim: cannot write %s\n", qPrintable(dumpPath));
        return 1;
    }
    return 0;
}
