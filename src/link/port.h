#pragma once
// The serial line as the transactions see it. Two implementations: the
// QSerialPort adapter for a real line (or a simulator's pseudo-terminal) and
// the simulated port that runs the panel in-process on a virtual clock.

#include "base/outcome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

namespace nodra::link {

// What went wrong with a line reached over the network, so that an
// operation can tell it in its own words (and a write that loses its
// connection halfway can say so) instead of "check the port".
enum class LineFault {
    None,
    HostNotFound,    // the device server's name does not resolve
    Refused,         // nothing takes connections at that host and port
    Unreachable,     // no connection within the allowance, or the server refused the protocol
    ConnectionLost,  // the connection broke while an operation used it
    NoAnswer,        // connected, but no reply within the line's time and the allowance
};

struct LineFailure {
    LineFault fault = LineFault::None;
    QString text;  // what the installer sees
};

// A failure of the port itself (missing, busy, unplugged); carries the text
// the installer sees.
class PortError : public std::runtime_error {
public:
    explicit PortError(const QString& message, LineFault fault = LineFault::None);
    QString message() const { return message_; }
    LineFault fault() const { return fault_; }

private:
    QString message_;
    LineFault fault_;
};

// Texts of the port errors the operations report.
inline const QString kPortMissing = QStringLiteral("Спроба відкрити неіснуючий СОМ-порт");
inline const QString kPortBusy = QStringLiteral("Порт зайнятий іншою програмою");
inline const QString kPortNotOpen = QStringLiteral("Порт не відкрито");

// Line timing. A try is bounded by these; all of it is on the port's clock.
inline constexpr int kReadIntervalMs = 1;        // quiet gap that ends a read of noise
inline constexpr int kReadMsPerCharacter = 1;    // total read time-out per requested character
inline constexpr int kReadConstantMs = 1;        // ... plus this
inline constexpr int kWriteMsPerCharacter = 1;   // total write time-out per character
inline constexpr int kWriteConstantMs = 1;       // ... plus this
inline constexpr int kBitsPerCharacter = 10;     // 8N1: start, eight data bits, stop

// Microseconds one character takes on the line at this speed.
double CharacterTimeUs(qint32 baud);
// Total time-out of a read of up to `limit` characters: 1 ms a character
// plus 1 ms, to the microsecond (21 ms for the search's probe). Only the
// reply's ":" has to come within it: a reply that has begun is awaited for
// its whole line time (ReadRule), so slow speeds still fit their longest
// replies and the time-out needs no margin for them.
qint64 ReadTimeoutUs(int limit);
// The same at a given speed, which does not change it.
inline qint64 ReadTimeoutUs(int limit, qint32 /*baud*/) { return ReadTimeoutUs(limit); }
// Total time-out of a write of this many characters.
qint64 WriteTimeoutUs(int characters);

// A panel that answers late sends its reply after the read has given up; the
// next request must not take it for its own. After a try without a valid
// reply the line is left until it has been quiet this long: twice the read
// time-out of the try, so that a reply even a whole time-out late is dropped.
inline constexpr qint64 kSettleMinimumUs = 50000;  // late panels were seen 25-80 ms behind
// A line that never goes quiet (a babbling adapter) is given up on after this
// many settle times, so that nothing hangs on it.
inline constexpr int kSettleLimitFactor = 4;
qint64 SettleTimeUs(int limit, qint32 baud);

// A USB serial adapter hands on what it has received once per latency period
// (16 ms on common adapters unless switched to low latency), so a reply may
// reach us in pieces that far apart.
inline constexpr qint64 kUsbPacketGapUs = 16000;
// A reply that has begun is awaited for the line time of the read's limit
// from its ":" plus this: two packet gaps, for a reply that straddles three
// packets.
inline constexpr qint64 kBegunReplyAllowanceUs = 2 * kUsbPacketGapUs;

// The rules that end one read, shared by both ports. Times are microseconds
// since the read began. A read ends when `limit` characters have arrived, as
// soon as the text ends with ";", or after a quiet gap of the interval while
// no ":" has arrived. Until a ":" arrives the total time-out holds; after it
// the read waits at least kBegunReplyAllowanceUs beyond the line time of the
// limit from that ":", so that a reply an adapter splits into packets is read
// whole even where the total time-out is short (journal pointer, clock, probe).
class ReadRule {
public:
    // `allowanceUs` is added to the total time-out: the port's latency beyond
    // the line (a network's) and the margin of a reply expected there.
    ReadRule(int limit, qint32 baud, qint64 allowanceUs = 0);

    // Takes one arrived character; false when the read no longer takes any.
    bool take(char c, qint64 atUs);
    bool finished() const;
    // The moment the read ends if nothing more arrives.
    qint64 deadlineUs() const;
    const QByteArray& text() const { return text_; }

private:
    int limit_;
    qint64 totalUs_;
    qint64 begunSpanUs_;  // from the ":" to the end of a begun reply's wait
    qint64 begunDeadlineUs_ = 0;
    qint64 lastUs_ = -1;
    bool frameStarted_ = false;
    QByteArray text_;
};

// How a real port reads under ReadRule, with its clock and its wait given.
// `arrived` returns what has come in since it was last asked; `wait` waits up
// to the given microseconds for more (it returns early when something comes,
// and throws PortError when the port fails); `nowUs` is the read's clock.
// What a wait brings in is taken as arrived no later than the end of that
// wait: when the computer is too busy to look until after the deadline, a
// reply that came in time still counts.
struct ReadSteps {
    std::function<QByteArray()> arrived;
    std::function<void(qint64 us)> wait;
    std::function<qint64()> nowUs;
};
QByteArray ReadUnderRule(ReadRule& rule, QByteArray& pending, const ReadSteps& steps);

// What clearInputBeforeReply keeps of the input that has arrived: from its
// last ":" on when a reply can begin there (hex digits after it, a ";" only
// at the end), else nothing.
QByteArray BegunReply(const QByteArray& arrived);

// How a real port lets the line settle: until it has been quiet for
// `quietUs`, or for kSettleLimitFactor times that on a line that never goes
// quiet. `inputWithin(us)` waits up to `us` for input, drops what came and
// says whether anything did.
void SettleLine(qint64 quietUs, const std::function<bool(qint64 us)>& inputWithin);

class Port {
public:
    virtual ~Port() = default;

    // Opens at the set name and speed, 8N1, no flow control, DTR and RTS on;
    // a no-op when already open. Throws PortError.
    virtual void open() = 0;
    // DTR and RTS off, pending input dropped, port released.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // A line without modem lines (a pseudo-terminal) takes this as a no-op.
    virtual void setRts(bool on) = 0;
    // Returns once the text is sent or its write time-out has passed.
    virtual void write(const QByteArray& data) = 0;
    // Up to `limit` characters under ReadRule; possibly nothing.
    virtual QByteArray read(int limit) = 0;
    // Drops late input: whatever has arrived and not been read (a reply that
    // came after its read gave up, characters received at another speed).
    virtual void clearInput() = 0;
    // Between the tries of one request: drops what has arrived unread up to
    // the last ":", and keeps a reply that has begun there for the next
    // read. A reply late for one try that began while the computer was held
    // up before the next is the same request's and the right data; a tail
    // or noise before it is dropped as clearInput drops it. A port that
    // cannot tell clears.
    virtual void clearInputBeforeReply() { clearInput(); }
    // Reads and drops input until nothing has arrived for `quietUs`, or
    // kSettleLimitFactor times that has passed. Throws PortError.
    virtual void settle(qint64 quietUs) = 0;
    // On an open port the new speed applies at once, with the port kept open
    // (DTR and RTS stay as they are); what came in at the old speed is left
    // for clearInput to drop.
    virtual void setBaudRate(qint32 baud) = 0;
    virtual qint32 baudRate() const = 0;
    virtual void setPortName(const QString& name) = 0;
    virtual QString portName() const = 0;
    // The ports an installer can choose, sorted as text.
    virtual QStringList listPorts() const = 0;
    // A pause on the port's own clock (the communicator waits between tries).
    virtual void wait(int ms) = 0;
    // Microseconds on the port's own clock, from some fixed moment.
    virtual qint64 clockUs() const = 0;

    // A port reached over the network (a serial device server): one
    // connection per operation, kept across speed changes.
    virtual bool isNetwork() const { return false; }
    // False where the speed of the panel's line is set elsewhere (a raw
    // network port: on the device server); setBaudRate then changes nothing
    // on the line.
    virtual bool setsLineSpeed() const { return true; }
    // The search's probes: while on, a reply is awaited for the line's time
    // plus what the connection's measured round trip calls for, instead of
    // the full network allowance. Returns that allowance in microseconds
    // (0 on a local line, which has none). Call on the open port.
    virtual qint64 useProbeAllowance(bool on)
    {
        (void)on;
        return 0;
    }
    // A reply expected at the address and speed in effect (a panel met
    // there before, or one that has just answered a probe) is awaited this
    // much beyond the read's time-out, until set back to 0.
    virtual void setReplyMarginUs(qint64 us) { replyMarginUs_ = std::max<qint64>(us, 0); }
    virtual qint64 replyMarginUs() const { return replyMarginUs_; }
    // What broke the last exchange where the port knows it better than
    // "check the port": the connection lost, no answer over the network.
    // Cleared by open().
    virtual LineFailure lastFailure() const { return {}; }
    // How long a reply is awaited beyond the line's time on a network port
    // (the installer's setting); a local line has no such allowance.
    virtual void setNetworkAllowanceMs(int ms) { (void)ms; }
    virtual int networkAllowanceMs() const { return 0; }

private:
    qint64 replyMarginUs_ = 0;
};

// The tries of one exchange on the port's clock. A reply taken after several
// tries may have been meant for the first of them; the replies to the later
// tries then follow it, the last no later than the span from the first
// request to the last one, and the line is left to settle that much longer.
class Tries {
public:
    explicit Tries(const Port& port) : port_(port) {}
    int count() const { return count_; }
    // Just before each request goes out.
    void sending()
    {
        lastUs_ = port_.clockUs();
        if (count_++ == 0)
            firstUs_ = lastUs_;
    }
    // Microseconds from the first request to the last.
    qint64 spanUs() const { return lastUs_ - firstUs_; }

private:
    const Port& port_;
    int count_ = 0;
    qint64 firstUs_ = 0;
    qint64 lastUs_ = 0;
};

// Port names sorted as text, so that COM10 comes before COM2.
QStringList SortedPortNames(QStringList names);

// The line of an operation's failure message that says why no reply came:
// the port's own account of a network fault (host gone, connection lost, no
// answer within the allowance), else `otherwise` ("Проверте порт подключения").
QString LineFailureText(const Port& port, const QString& otherwise);

// What an operation does first: opens the port unless it is open. On failure
// the port is left closed and the failure is the port's text.
base::Failure FailureToOpen(Port& port);

}  // namespace nodra::link
