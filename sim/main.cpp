// nodra-panel-sim: a simulated Нодра-1/2 panel on a pseudo-terminal. It prints
// the terminal's path as its first line of output and announces it, so that
// the configurator's port list shows it; it ends on SIGTERM or SIGINT.

#include "base/command_line.h"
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

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

using namespace nodra;

namespace {

// Written only by onSignal. The serve loops and the waits in sleepUntil, writeAll and waitUntil
// test it, so a signal ends each of them. A volatile sig_atomic_t is what a signal handler may
// write.
volatile std::sig_atomic_t stopRequested = 0;

// Handler for SIGTERM, SIGINT and SIGHUP. It only raises the flag; the loops poll with a 200 ms
// time-out, so they notice the flag within that time.
void onSignal(int)
{
    stopRequested = 1;
}

// What the line asks of the simulated panel; the faults go straight into it.
struct SimOptions {
    // Set by main before the options are applied, because the fault options and --firmware write
    // through it while the command line is parsed.
    sim::PanelSim* panel = nullptr;
    QString linkPath, statePath, dumpPath, logPath, tracePath;
    // -1 means not given: main then keeps the address, the single panel and the speed that come
    // from --state or the panel's own defaults.
    int address = -1;
    int alsoAddress = -1;
    qint32 baud = -1;
    bool pace = false;
    // 0 means never vanish; otherwise it is compared with the number of requests the panel has
    // recorded.
    int vanishAfter = 0;
    // -1 means serve on a pseudo-terminal; 0 asks the system for a free port.
    int tcpPort = -1;
    bool help = false;
    bool version = false;
};

// A whole number into `into`; what is wrong, empty when nothing.
QString Number(const QString& text, const char* option, int& into)
{
    // toInt fails on empty or non-decimal text, and `into` is then left as it was.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        return QStringLiteral("параметру --%1 нужно число").arg(QLatin1String(option));
    into = value;
    return QString();
}

// Two numbers given as "A:B".
QString Pair(const QString& text, const char* option, const char* form, int& first, int& second)
{
    // Exactly one colon: "5:100" gives 5 and 100, while "5" or "5:1:2" is refused. Both parts are
    // checked before either target is written, so a bad pair changes neither.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return QStringLiteral("параметру --%1 нужно значение вида %2").arg(QLatin1String(option), QLatin1String(form));
    int a = 0, b = 0;
    if (QString problem = Number(parts[0], option, a); !problem.isEmpty())
        return problem;
    if (QString problem = Number(parts[1], option, b); !problem.isEmpty())
        return problem;
    first = a;
    second = b;
    return QString();
}

sim::Faults& FaultsOf(SimOptions& o)
{
    // Fault options write straight into the panel's faults, not into SimOptions.
    return o.panel->faults();
}

QString Set(bool& flag)
{
    flag = true;
    return QString();
}

QString Text(QString& into, const QString& value)
{
    into = value;
    return QString();
}

// Each entry holds the names, the argument's shape, the help text and a setter that returns empty
// text when the value is taken or a message when not. Entries ending in "faults" are the ones
// SimHelpPage lists under FAULTS.
const base::Option<SimOptions> kOptions[] = {
    {"link", "PATH", "also reach the terminal under PATH (a symbolic link)",
     [](SimOptions& o, const QString& v) { return Text(o.linkPath, v); }},
    {"tcp", "PORT",
     "serve the panel on 127.0.0.1:PORT instead of a terminal, raw, as a serial device server would at the panel's "
     "speed; 0 takes a free port. The first line of output is then the address, tcp://127.0.0.1:PORT",
     [](SimOptions& o, const QString& v) {
         if (QString problem = Number(v, "tcp", o.tcpPort); !problem.isEmpty())
             return problem;
         // Number stores the value before the range is checked, so a refused port is left in
         // tcpPort; main stops on the returned problem before it uses the value.
         return o.tcpPort >= 0 && o.tcpPort <= 65535 ? QString() : QStringLiteral("параметру --tcp нужен номер порта 0-65535");
     }},
    {"address", "DDD", "the panel's bus address, decimal 0-255 (default 0)",
     [](SimOptions& o, const QString& v) {
         if (QString problem = Number(v, "address", o.address); !problem.isEmpty())
             return problem;
         return o.address >= 0 && o.address <= 255 ? QString() : QStringLiteral("адрес прибора: нужно число 0-255");
     }},
    {"also-address", "DDD",
     "a second panel on the same line (two panels on one bus) at bus address DDD, decimal 0-255 and not the first "
     "one's; it runs at the first one's speed, answers only the frames to its own address and has memory of its "
     "own with factory-like settings (--state, --dump and the faults are the first panel's)",
     [](SimOptions& o, const QString& v) {
         if (QString problem = Number(v, "also-address", o.alsoAddress); !problem.isEmpty())
             return problem;
         return o.alsoAddress >= 0 && o.alsoAddress <= 255 ? QString()
                                                          : QStringLiteral("адрес второго прибора: нужно число 0-255");
     }},
    {"baud", "N", "the panel's line speed (default 115200)",
     [](SimOptions& o, const QString& v) {
         if (QString problem = Number(v, "baud", o.baud); !problem.isEmpty())
             return problem;
         // Only speeds that link::BaudIndex knows are taken; the message lists them.
         return link::BaudIndex(o.baud) >= 0
             ? QString()
             : QStringLiteral("скорость: одна из 9600 19200 38400 56000 57600 115200 256000");
     }},
    {"trace", "FILE",
     "append to FILE, with the time of each, what the line did: every read and the characters it took in, every "
     "reply's start and end; for telling a panel held up from a reply lost",
     [](SimOptions& o, const QString& v) { return Text(o.tracePath, v); }},
    {"state", "FILE", "load the panel's memory from FILE",
     [](SimOptions& o, const QString& v) { return Text(o.statePath, v); }},
    {"dump", "FILE", "write the panel's memory to FILE when ending",
     [](SimOptions& o, const QString& v) { return Text(o.dumpPath, v); }},
    {"pace", "",
     "a line at its speed both ways: a request is taken in only after its characters' time on the line, replies "
     "go out character by character at line speed",
     [](SimOptions& o, const QString&) { return Set(o.pace); }},
    {"log", "FILE|-", "log every frame in and out", [](SimOptions& o, const QString& v) { return Text(o.logPath, v); }},
    {"firmware", "VVVV",
     "firmware version the probe (command 39) reports, four hex digits (default 0203; 0202 and older ask for an "
     "update); \"none\" for a firmware that does not know the probe",
     [](SimOptions& o, const QString& v) {
         static const QRegularExpression fourHex(QStringLiteral("^[0-9A-Fa-f]{4}$"));
         // "none" clears the firmware to empty text; anything else must be exactly four hex
         // digits, in either case.
         if (v != QLatin1String("none") && !fourHex.match(v).hasMatch())
             return QStringLiteral("параметру --firmware нужны четыре шестнадцатеричные цифры или \"none\"");
         o.panel->setFirmware(v == QLatin1String("none") ? QString() : v);
         return QString();
     }},
    {"help h", "", "show this text", [](SimOptions& o, const QString&) { return Set(o.help); }},
    {"version", "", "show the program's name and version",
     [](SimOptions& o, const QString&) { return Set(o.version); }},
    {"no-answer", "", "never answer", [](SimOptions& o, const QString&) { return Set(FaultsOf(o).noAnswer); },
     "faults"},
    {"echo", "", "return every request unchanged", [](SimOptions& o, const QString&) { return Set(FaultsOf(o).echo); },
     "faults"},
    {"wrong-checksum", "", "answer with a wrong checksum",
     [](SimOptions& o, const QString&) { return Set(FaultsOf(o).wrongChecksum); }, "faults"},
    {"answer-from", "N", "answer a request only from its Nth try in a row",
     [](SimOptions& o, const QString& v) { return Number(v, "answer-from", FaultsOf(o).answerFromTry); }, "faults"},
    {"cut", "N", "send only the first N characters of a reply",
     [](SimOptions& o, const QString& v) { return Number(v, "cut", FaultsOf(o).cutReplyTo); }, "faults"},
    {"delay", "MS", "wait MS milliseconds before replying",
     [](SimOptions& o, const QString& v) { return Number(v, "delay", FaultsOf(o).delayMs); }, "faults"},
    {"delay-from", "K:MS",
     "from the Kth request received on, wait MS milliseconds before replying (a panel that falls behind)",
     [](SimOptions& o, const QString& v) {
         // --delay-from and --late write the same delayFrom and delayMs fields, and --delay writes
         // delayMs too, so whichever of them comes last on the command line wins.
         return Pair(v, "delay-from", "K:MS", FaultsOf(o).delayFrom, FaultsOf(o).delayMs);
     },
     "faults"},
    {"late", "K:MS", "answer only the Kth request received MS milliseconds late",
     [](SimOptions& o, const QString& v) {
         sim::Faults& faults = FaultsOf(o);
         if (QString problem = Pair(v, "late", "K:MS", faults.delayFrom, faults.delayMs); !problem.isEmpty())
             return problem;
         // delayUntil equal to delayFrom narrows the delay to one request: "--late 3:500" sets
         // delayFrom and delayUntil to 3 and delayMs to 500.
         faults.delayUntil = faults.delayFrom;
         return QString();
     },
     "faults"},
    {"split", "N:MS", "send a reply in two pieces, split at N, MS apart",
     [](SimOptions& o, const QString& v) {
         return Pair(v, "split", "N:MS", FaultsOf(o).splitAt, FaultsOf(o).splitPauseMs);
     },
     "faults"},
    {"silent-after", "N", "fall silent after answering N frames",
     [](SimOptions& o, const QString& v) { return Number(v, "silent-after", FaultsOf(o).silentAfter); }, "faults"},
    {"journal-event", "N[:K]", "log event N after each journal block read; with K, only after the first K of them",
     [](SimOptions& o, const QString& v) {
         sim::Faults& faults = FaultsOf(o);
         // Without a colon, only the event is set and journalEventLimit keeps its value; "7:2"
         // sets the event to 7 and the limit to 2.
         if (!v.contains(QLatin1Char(':')))
             return Number(v, "journal-event", faults.eventDuringJournalRead);
         return Pair(v, "journal-event", "N:K", faults.eventDuringJournalRead, faults.journalEventLimit);
     },
     "faults"},
    {"extra-byte", "", "a read's reply carries one byte more than asked",
     [](SimOptions& o, const QString&) {
         // readDataDelta is a signed byte count: +1 here and -1 for --missing-byte, so the later
         // of the two options wins.
         FaultsOf(o).readDataDelta = 1;
         return QString();
     },
     "faults"},
    {"missing-byte", "", "a read's reply carries one byte less than asked",
     [](SimOptions& o, const QString&) {
         FaultsOf(o).readDataDelta = -1;
         return QString();
     },
     "faults"},
    {"no-restart-answer", "", "carry out the restart (08) without answering it",
     [](SimOptions& o, const QString&) { return Set(FaultsOf(o).noRestartAnswer); }, "faults"},
    {"noise", "N", "every Nth reply comes after a burst of garbage and NUL bytes",
     [](SimOptions& o, const QString& v) { return Number(v, "noise", FaultsOf(o).noiseEvery); }, "faults"},
    {"vanish-after", "N",
     "on the Nth frame received, end at once without answering: the terminal disappears as when an adapter is "
     "unplugged",
     [](SimOptions& o, const QString& v) { return Number(v, "vanish-after", o.vanishAfter); }, "faults"},
    {"ignore-write", "ADDR",
     "acknowledge a parameter-memory write (02) at ADDR (four hex digits) without storing it",
     [](SimOptions& o, const QString& v) {
         bool ok = false;
         // Only text of exactly four characters is parsed, as hex: "1A2B" gives 0x1A2B. Any other
         // length stores -1 with ok still false, so the option is refused.
         FaultsOf(o).ignoreWriteAt = v.size() == 4 ? v.toInt(&ok, 16) : -1;
         return ok ? QString() : QStringLiteral("параметру --ignore-write нужен адрес из четырёх шестнадцатеричных цифр");
     },
     "faults"},
    {"fault-command", "CC", "the faults hit only command CC",
     [](SimOptions& o, const QString& v) { return Text(FaultsOf(o).onlyCommand, v); }, "faults"},
};

base::HelpPage SimHelpPage()
{
    base::HelpPage page{QStringLiteral("nodra-panel-sim"),
                        QStringLiteral("a simulated Нодра-1/2 panel on a pseudo-terminal"),
                        QStringLiteral(NODRA_VERSION),
                        {}};
    // The synopsis and description are fixed text; NODRA_VERSION comes from the build.
    page.section(QStringLiteral("SYNOPSIS")).literal(QStringLiteral("nodra-panel-sim [OPTIONS] [FAULTS]"));
    page.section(QStringLiteral("DESCRIPTION"))
        .paragraph(QStringLiteral(
            "Prints the terminal's path as its first line of output and announces it, so that the "
            "configurator's port list shows it; ends on SIGTERM or SIGINT."))
        .paragraph(QStringLiteral(
            "A panel answers at once whatever the computer does: where the system allows it, the simulated one "
            "runs before ordinary processes (real-time scheduling, else a raised priority), so that a loaded "
            "machine does not make it miss a read's time-out."));
    // One table feeds both sections; the fault entries carry the section name "faults" that the
    // second call passes.
    base::DescribeOptions<SimOptions>(page.section(QStringLiteral("OPTIONS")), kOptions);
    base::DescribeOptions<SimOptions>(page.section(QStringLiteral("FAULTS")), kOptions, "faults");
    return page;
}

// Opened by main for --trace and null otherwise; trace writes nothing while it is null.
FILE* traceFile = nullptr;

// One line of --trace: seconds on the monotonic clock, then what happened.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

void sleepUntil(const timespec& at)
{
    // The deadline is absolute on the monotonic clock, so a sleep cut short by a signal resumes
    // toward the same moment. A stop request ends the wait early.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR && !stopRequested) {
    }
}

timespec after(timespec t, qint64 us)
{
    // Adds microseconds, negative ones too, through a total in nanoseconds: 1 s + 999 999 000 ns
    // plus 2 us is 2 000 001 000 ns, which gives 2 s + 1000 ns. The total must stay non-negative,
    // or tv_nsec would come out negative.
    const qint64 ns = qint64(t.tv_sec) * 1000000000 + t.tv_nsec + us * 1000;
    t.tv_sec = time_t(ns / 1000000000);
    t.tv_nsec = long(ns % 1000000000);
    return t;
}

void writeAll(int fd, const char* data, qsizetype size)
{
    // Writes until everything is out or a stop is requested, and a short write goes on from where
    // it stopped. EAGAIN, EINTR and a zero return are traced and wait up to 10 ms for the line to
    // take more.
    while (size > 0 && !stopRequested) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n > 0) {
            data += n;
            size -= n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;  // nobody reads the line: the reply is lost, as on a real one
        } else {
            trace("the line takes no more (%s), %lld characters waiting", n < 0 ? std::strerror(errno) : "0",
                  qint64(size));
            pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, 10);
        }
    }
}

// The monotonic clock, so the deadlines here do not jump when the wall clock is set.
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

void trace(const char* format, ...)
{
    if (!traceFile)
        return;
    const timespec t = now();
    // The prefix is seconds and microseconds, as in "12.000345 ". The flush after each line puts
    // it in the file at once.
    std::fprintf(traceFile, "%ld.%06ld ", long(t.tv_sec), t.tv_nsec / 1000);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(traceFile, format, arguments);
    va_end(arguments);
    std::fputc('\n', traceFile);
    std::fflush(traceFile);
}

// A character's time to the microsecond: a real line is not late by a
// process's wake-up. Sleeps to just before the moment, then waits on the
// clock.
void waitUntil(const timespec& at)
{
    constexpr qint64 kWakeUpUs = 120;  // a wake-up on a busy machine takes up to this
    // Sleeping ends 120 us early, and the busy loop below covers the rest, so the moment is met
    // even when the wake-up comes late.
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
    // The lowest real-time priority is enough to run before every ordinary process. Without the
    // right to use SCHED_FIFO, a nice value of -10 is tried instead, and its failure is ignored.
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
        // freeAt_ is when the line is free again. After an idle spell, counting starts from now;
        // otherwise the new characters queue behind those still arriving. With 1000 us per
        // character, 5 characters read at once end 5000 us after the later of now and freeAt_.
        const timespec start = now();
        if (before(freeAt_, start))
            freeAt_ = start;
        freeAt_ = after(freeAt_, qint64(std::ceil(count * link::CharacterTimeUs(baud))));
        waitUntil(freeAt_);
    }

private:
    // Zero at first, which is before any monotonic time now, so the first arrival counts from now.
    timespec freeAt_ {};
};

// For the trace: what may have held the simulated panel up, by the
// counters the system keeps. Steal is time the machine under this one gave
// the processor to others; run delay is time this process waited to run.
// A hold-up that moves neither was the whole virtual machine standing still
// (its host busy), which the guest does not count.
QString WhatHeldUp()
{
    // The counters are those of the processor this process runs on at the moment of the call.
    const int cpu = sched_getcpu();
    QString text = QStringLiteral("cpu%1").arg(cpu);
    QFile stat(QStringLiteral("/proc/stat"));
    if (stat.open(QIODevice::ReadOnly))
        for (const QByteArray& line : stat.readAll().split('\n'))
            if (line.startsWith(QByteArray("cpu").append(QByteArray::number(cpu)).append(' '))) {
                // After the name, a cpu line in /proc/stat lists user, nice, system, idle, iowait,
                // irq, softirq and steal, so after the split, steal is field 8.
                const QList<QByteArray> fields = line.simplified().split(' ');
                if (fields.size() > 8)
                    text += QStringLiteral(" steal %1 ticks").arg(QString::fromLatin1(fields[8]));
            }
    QFile schedstat(QStringLiteral("/proc/self/schedstat"));
    if (schedstat.open(QIODevice::ReadOnly)) {
        // /proc/self/schedstat gives time run and time waited in nanoseconds; they are shown in
        // milliseconds and microseconds.
        const QList<QByteArray> fields = schedstat.readAll().simplified().split(' ');
        if (fields.size() > 1)
            text += QStringLiteral(", run %1 ms, run delay %2 us")
                        .arg(fields[0].toLongLong() / 1000000)
                        .arg(fields[1].toLongLong() / 1000);
    }
    int policy = sched_getscheduler(0);
    text += policy == SCHED_FIFO ? QStringLiteral(", real-time") : QStringLiteral(", ordinary");
    return text;
}

// Sends one reply: each piece after its delay, paced characters one by one.
void send(int fd, const sim::Reply& reply, qint32 baud, bool pace)
{
    // Time runs as one deadline from the reply's start and is not measured from each write, so a
    // slow write does not push the later pieces and characters back.
    timespec at = now();
    const double charUs = link::CharacterTimeUs(baud);
    trace("reply begins at %d", baud);
    // A character more than this behind its time is a hold-up worth a line.
    constexpr qint64 kHeldUpUs = 2000;
    // Only a hold-up longer than every earlier one in this reply gets a trace line, so one long
    // stall does not write a line per character.
    qint64 mostLateUs = 0;
    for (const sim::ReplyPiece& piece : reply) {
        at = after(at, piece.delayUs);
        // Unpaced, each piece goes out whole once its delay from the end of the previous piece has
        // passed.
        if (!pace) {
            sleepUntil(at);
            writeAll(fd, piece.bytes.constData(), piece.bytes.size());
            continue;
        }
        for (qsizetype i = 0; i < piece.bytes.size(); ++i) {
            // Each character's moment comes one character time, rounded up to the microsecond,
            // after the one before.
            at = after(at, qint64(std::ceil(charUs)));
            waitUntil(at);
            if (traceFile) {
                const timespec t = now();
                // Lateness is the time now less the character's moment. It is measured after the
                // wait, so it includes any overshoot of the wake-up.
                const qint64 lateUs = (qint64(t.tv_sec) - at.tv_sec) * 1000000 + (t.tv_nsec - at.tv_nsec) / 1000;
                if (lateUs > kHeldUpUs && lateUs > mostLateUs)
                    trace("held up %lld us before character %lld; %s", lateUs, qint64(i), qPrintable(WhatHeldUp()));
                mostLateUs = std::max(mostLateUs, lateUs);
            }
            writeAll(fd, piece.bytes.constData() + i, 1);
        }
    }
    trace("reply sent, its characters at most %lld us behind their time", mostLateUs);
}

// The listening socket of --tcp on the loopback; -1 and why on failure.
int ListenOnLoopback(int port, int& boundPort)
{
    // SOCK_CLOEXEC keeps the socket out of any program this process starts.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    // SO_REUSEADDR lets a restarted simulator bind a port still held by a closed connection's
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    socklen_t length = sizeof address;
    // getsockname reads back the port the system chose when 0 was asked for. Any failing step
    // closes the socket and gives -1.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    boundPort = ntohs(address.sin_port);
    return fd;
}

// What the announcement says of the panels on the line.
QString PanelsServed(sim::PanelSim& panel)
{
    // Addresses are printed as three decimal digits: 7 becomes 007.
    const QString speed = QStringLiteral("%1 baud").arg(panel.baud());
    if (const sim::PanelSim* second = panel.secondPanel())
        return QStringLiteral("panels at addresses %1 and %2, %3")
            .arg(panel.address(), 3, 10, QLatin1Char('0'))
            .arg(second->address(), 3, 10, QLatin1Char('0'))
            .arg(speed);
    return QStringLiteral("panel at address %1, %2").arg(panel.address(), 3, 10, QLatin1Char('0')).arg(speed);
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
    // SIGPIPE is ignored, so writing to a client that has gone returns an error that writeAll
    // handles, and the process does not end.
    std::signal(SIGPIPE, SIG_IGN);
    // The bound address is the first line of output and is flushed at once, because with --tcp 0
    // only this line tells the caller the port.
    std::printf("tcp://127.0.0.1:%d\n", boundPort);
    std::fflush(stdout);
    std::fprintf(stderr, "nodra-panel-sim: %s, serving tcp://127.0.0.1:%d\n", qPrintable(PanelsServed(panel)),
                 boundPort);

    AnswerPromptly();
    char buffer[512];
    PacedInput input;
    int client = -1;
    bool gone = false;
    while (!stopRequested && !gone) {
        // Without a client, the listener is polled for a connection; with one, only the client is
        // polled, so a second connection waits in the backlog until the first ends.
        pollfd in{client >= 0 ? client : listener, POLLIN, 0};
        if (poll(&in, 1, 200) <= 0 || !(in.revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        if (client < 0) {
            // A failed accept leaves client at -1, and the loop listens again.
            client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int on = 1;
            if (client >= 0)
                setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            continue;
        }
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        trace("read %zd: %s", n, n > 0 ? QByteArray(buffer, n).toPercentEncoding(":").constData() : "");
        // End of stream or a read error closes this client and listening resumes. The panel keeps
        // its memory for the next client.
        if (n <= 0) {
            ::close(client);
            client = -1;
            continue;
        }
        if (pace)
            input.arrive(n, panel.baud());
        // The panel's own speed is passed as the line speed, since a TCP stream carries none.
        QList<sim::Reply> replies = panel.receive(QByteArray(buffer, n), panel.baud());
        // The check comes after receive has recorded the request, so the Nth frame is taken in but
        // never answered.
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
    // The memory is dumped however the loop ended, vanishing included.
    if (!dumpPath.isEmpty() && !sim::SaveState(panel.memory(), dumpPath)) {
        std::fprintf(stderr, "nodra-panel-sim: cannot write %s\n", qPrintable(dumpPath));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The panel exists before parsing, because SimOptions::panel must point at it while the
    // setters run.
    sim::PanelSim panel;
    SimOptions options;
    options.panel = &panel;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString problem;
    const QStringList rest = base::ApplyOptions<SimOptions>(kOptions, arguments, options, problem);
    // Any argument that is no option is refused, and only the first one is named.
    if (problem.isEmpty() && !rest.isEmpty())
        problem = QStringLiteral("лишний аргумент %1").arg(rest.first());
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "nodra-panel-sim: %s\n", qPrintable(problem));
        std::fprintf(stderr, "usage: nodra-panel-sim [OPTIONS] [FAULTS]   (nodra-panel-sim --help tells more)\n");
        // Status 2 for a wrong command line or settings, 1 for a failure while running.
        return 2;
    }
    if (options.help) {
        std::fputs(base::HelpText(SimHelpPage()).toUtf8().constData(), stdout);
        // Success only when stdout took all of the text, so a closed or full output shows in the
        // exit status.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (options.version) {
        std::printf("nodra-panel-sim %s\n", NODRA_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    const QString& linkPath = options.linkPath;
    const QString& logPath = options.logPath;
    const bool pace = options.pace;
    const int vanishAfter = options.vanishAfter;

    if (!options.statePath.isEmpty()) {
        // The state is loaded only after all options are parsed, so --address, --baud and
        // --also-address below override it.
        const QString problem = sim::LoadState(panel, options.statePath);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "nodra-panel-sim: %s\n", qPrintable(problem));
            return 2;
        }
    }
    // Given after the state, whatever the order on the line.
    if (options.address >= 0)
        panel.setAddress(options.address);
    if (options.baud >= 0)
        panel.setBaud(options.baud);
    if (options.alsoAddress >= 0) {
        // The second panel needs an address of its own; it is compared with the address in effect
        // after --state and --address.
        if (options.alsoAddress == panel.address()) {
            std::fprintf(stderr, "nodra-panel-sim: --also-address %03d: у первого прибора тот же адрес\n",
                         options.alsoAddress);
            return 2;
        }
        panel.addSecondPanel(options.alsoAddress);
    }

    FILE* log = nullptr;
    // "-" sends the log to stderr; a file is opened for appending, so earlier runs stay in it.
    if (logPath == QLatin1String("-"))
        log = stderr;
    else if (!logPath.isEmpty() && !(log = std::fopen(qPrintable(logPath), "a"))) {
        std::fprintf(stderr, "nodra-panel-sim: cannot write %s\n", qPrintable(logPath));
        return 2;
    }
    if (!options.tracePath.isEmpty() && !(traceFile = std::fopen(qPrintable(options.tracePath), "a"))) {
        std::fprintf(stderr, "nodra-panel-sim: cannot write %s\n", qPrintable(options.tracePath));
        return 2;
    }
    if (log)
        panel.setLog([log](const QString& line) {
            // Each frame's line is flushed at once, so the log keeps up with the line.
            std::fprintf(log, "%s\n", line.toUtf8().constData());
            std::fflush(log);
        });

    if (options.tcpPort >= 0)
        return ServeTcp(panel, options.tcpPort, pace, vanishAfter, options.dumpPath);

    sim::PtyTerminal terminal;
    if (const QString problem = terminal.open(); !problem.isEmpty()) {
        std::fprintf(stderr, "nodra-panel-sim: %s\n", qPrintable(problem));
        return 1;
    }
    QString served = terminal.slavePath();
    if (!linkPath.isEmpty()) {
        const QFileInfo existing(linkPath);
        // An existing symbolic link under the path is replaced. Any other file there is left
        // alone, and QFile::link then fails on it.
        if (existing.isSymLink())
            QFile::remove(linkPath);
        if (!QFile::link(terminal.slavePath(), linkPath)) {
            std::fprintf(stderr, "nodra-panel-sim: cannot create the link %s\n", qPrintable(linkPath));
            return 1;
        }
        // The first line of output and the announcement then give the link's absolute path, not
        // the terminal's.
        served = QFileInfo(linkPath).absoluteFilePath();
    }
    const QString announceDir = link::SimulatorAnnounceDir();
    QDir().mkpath(announceDir);
    // The folder is readable, writable and searchable by its owner only.
    QFile::setPermissions(announceDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // One announcement file per simulator, named by its pid and holding the path served; it is
    // removed once the loop ends.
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

    // The path served is the first line of output, flushed at once so a parent reading the pipe
    // sees it before any request.
    std::printf("%s\n", served.toLocal8Bit().constData());
    std::fflush(stdout);
    std::fprintf(stderr, "nodra-panel-sim: %s, serving %s\n", qPrintable(PanelsServed(panel)), qPrintable(served));

    AnswerPromptly();
    char buffer[512];
    PacedInput input;
    while (!stopRequested) {
        pollfd in{terminal.master(), POLLIN, 0};
        // The 200 ms time-out lets the loop notice a stop request; readiness other than POLLIN is
        // passed over.
        if (poll(&in, 1, 200) <= 0 || !(in.revents & POLLIN))
            continue;
        const ssize_t n = ::read(terminal.master(), buffer, sizeof buffer);
        // A failed or empty read is skipped, and the loop waits again.
        if (n <= 0)
            continue;
        // The panel understands the line only at its own speed.
        const qint32 lineSpeed = terminal.lineSpeed();
        // The trace percent-encodes the characters, with ":" left as it is, so control and
        // non-ASCII bytes stay on one line.
        trace("read %zd at %d: %s", n, lineSpeed, QByteArray(buffer, n).toPercentEncoding(":").constData());
        if (pace)
            input.arrive(n, lineSpeed);
        QList<sim::Reply> replies = panel.receive(QByteArray(buffer, n), lineSpeed);
        // As with --tcp, the Nth frame is taken in but not answered. Breaking out here still runs
        // the clean-up below, which removes the announcement and the link.
        if (vanishAfter > 0 && panel.requests().size() >= vanishAfter) {
            std::fprintf(stderr, "nodra-panel-sim: gone after %d frames\n", vanishAfter);
            break;
        }
        for (const sim::Reply& reply : replies)
            send(terminal.master(), reply, lineSpeed, pace);
    }

    // Reached on a stop request or a vanish, so the port list stops showing a terminal that has
    // gone.
    QFile::remove(announcement);
    if (!linkPath.isEmpty())
        QFile::remove(linkPath);
    // The memory is written after the link is removed; a failure to write it is the only error
    // after serving.
    if (!options.dumpPath.isEmpty() && !sim::SaveState(panel.memory(), options.dumpPath)) {
        std::fprintf(stderr, "nodra-panel-sim: cannot write %s\n", qPrintable(options.dumpPath));
        return 1;
    }
    return 0;
}
