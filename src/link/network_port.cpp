/*
 * Serves a panel behind a serial device server over TCP, either as a raw byte stream or with the
 * line set up through Telnet's COM-port option. For RFC 2217, open connects, sends the line
 * settings and waits for the speed's acknowledgement. From then on, reads and settles pull socket
 * bytes through takeArrived, which runs the Telnet state machine in takeTelnet and answers options
 * as they come. pending_ holds bytes that were taken but not yet used, shared by read, clearInput
 * and settle. A lost connection sets failure_ and throws PortError from lose.
 */
#include "link/network_port.h"

#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <limits>
#include <utility>

namespace nodra::link {

namespace {

const QString kRawScheme = QStringLiteral("tcp");
const QString kRfc2217Scheme = QStringLiteral("rfc2217");

// Telnet (RFC 854) and its COM-port control option (RFC 2217).
namespace telnet {
constexpr quint8 kIac = 255;
constexpr quint8 kDont = 254;
constexpr quint8 kDo = 253;
constexpr quint8 kWont = 252;
constexpr quint8 kWill = 251;
constexpr quint8 kSb = 250;
constexpr quint8 kSe = 240;
constexpr quint8 kBinary = 0;
constexpr quint8 kSuppressGoAhead = 3;
constexpr quint8 kComPort = 44;
// Client to server; the server answers with the same command plus 100.
constexpr quint8 kSetBaudRate = 1;
constexpr quint8 kSetDataSize = 2;
constexpr quint8 kSetParity = 3;
constexpr quint8 kSetStopSize = 4;
constexpr quint8 kSetControl = 5;
constexpr quint8 kServerOffset = 100;
// Values of the commands above.
constexpr quint8 kEightBits = 8;
constexpr quint8 kNoParity = 1;
constexpr quint8 kOneStopBit = 1;
constexpr quint8 kNoFlowControl = 1;
constexpr quint8 kDtrOn = 8;
constexpr quint8 kRtsOn = 11;
constexpr quint8 kRtsOff = 12;
}  // namespace telnet

// A close leaves what was written this long to leave the computer.
constexpr int kCloseFlushMs = 200;
// A server that is still releasing the line from the client before (ser2net
// says "Port's device already in use" and hangs up) is asked again for this
// long, a pause between two tries.
constexpr qint64 kLineReleaseUs = 1000000;
constexpr int kLineReleasePauseMs = 20;

// Telnet uses byte 255 as its command escape, so each 255 in the data is sent twice: bytes 41 FF
// go out as 41 FF FF, and the server turns the pair back into one byte.
QByteArray Escaped(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size());
    for (const char c : data) {
        out.append(c);
        if (quint8(c) == telnet::kIac)
            out.append(c);
    }
    return out;
}

// Rounds microseconds up to whole milliseconds for Qt's waits, never below 1 so that a wait never
// becomes zero: 1500 µs gives 2 ms, and 0 gives 1.
int MsCeil(qint64 us)
{
    return int(std::clamp<qint64>((us + 999) / 1000, 1, std::numeric_limits<int>::max()));
}

}  // namespace

bool IsNetworkPortName(const QString& name)
{
    // Only the scheme is checked here, in any letter case; whether the rest is a usable address is
    // left to ParseNetworkAddress.
    const QString trimmed = name.trimmed();
    return trimmed.startsWith(kRawScheme + QStringLiteral("://"), Qt::CaseInsensitive)
        || trimmed.startsWith(kRfc2217Scheme + QStringLiteral("://"), Qt::CaseInsensitive);
}

NetworkAddress ParseNetworkAddress(const QString& name)
{
    NetworkAddress address;
    const QUrl url(name.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    address.kind = scheme == kRfc2217Scheme ? NetworkAddress::Kind::Rfc2217 : NetworkAddress::Kind::Raw;
    const QUrlQuery query(url);
    // The query may be absent or exactly "rts" in any letter case; anything else makes the address
    // a problem.
    const bool onlyRts = url.query().isEmpty() || url.query().compare(QStringLiteral("rts"), Qt::CaseInsensitive) == 0;
    if (!url.isValid() || (scheme != kRawScheme && scheme != kRfc2217Scheme) || url.host().isEmpty()
        || url.port() <= 0 || !url.userInfo().isEmpty() || (!url.path().isEmpty() && url.path() != QLatin1String("/"))
        || !onlyRts || url.hasFragment()) {
        address.problem = QStringLiteral("Неверный адрес сетевого порта \"%1\": нужно tcp://УЗЕЛ:ПОРТ или "
                                         "rfc2217://УЗЕЛ:ПОРТ (и ?rts, если серверу нужен RTS)")
                              .arg(name.trimmed());
        return address;
    }
    address.host = url.host();
    address.port = quint16(url.port());
    // Past the check above, a non-empty query can only be "rts".
    address.rts = !url.query().isEmpty();
    return address;
}

QStringList RememberNetworkPort(QStringList remembered, const QString& name)
{
    const QString trimmed = name.trimmed();
    // Only names that parse are kept. The list runs most recent first, holds no duplicates and has
    // at most kRememberedNetworkPorts entries, so a name used again moves to the front.
    if (!IsNetworkPortName(trimmed) || !ParseNetworkAddress(trimmed).problem.isEmpty())
        return remembered;
    remembered.removeAll(trimmed);
    remembered.prepend(trimmed);
    while (remembered.size() > kRememberedNetworkPorts)
        remembered.removeLast();
    return remembered;
}

QString NetworkFailureText(LineFault fault, const QString& name, int allowanceMs)
{
    const QString host = ParseNetworkAddress(name).host;
    switch (fault) {
    case LineFault::HostNotFound:
        return QStringLiteral("Сетевой порт %1: узел %2 не найден").arg(name, host);
    case LineFault::Refused:
        return QStringLiteral("Сетевой порт %1: соединение отклонено (сервер портов не запущен или порт "
                              "указан неверно)")
            .arg(name);
    case LineFault::Unreachable:
        return QStringLiteral("Сетевой порт %1: сервер не ответил на соединение за %2 мс").arg(name).arg(allowanceMs);
    case LineFault::ConnectionLost:
        return QStringLiteral("Сетевой порт %1: соединение потеряно во время операции").arg(name);
    case LineFault::NoAnswer:
        return QStringLiteral("Сетевой порт %1: прибор не ответил за время линии и %2 мс на сеть")
            .arg(name)
            .arg(allowanceMs);
    // None has no text: the caller gets an empty string.
    case LineFault::None:
        break;
    }
    return QString();
}

NetworkPort::NetworkPort()
{
    clock_.start();
}

NetworkPort::~NetworkPort()
{
    // Destruction closes the connection the same way close does, with its short flush.
    close();
}

void NetworkPort::setAllowanceMs(int ms)
{
    // Whatever is asked, the allowance stays within kMinNetworkAllowanceMs to
    // kMaxNetworkAllowanceMs.
    allowanceMs_ = std::clamp(ms, kMinNetworkAllowanceMs, kMaxNetworkAllowanceMs);
}

void NetworkPort::setPortName(const QString& name)
{
    name_ = name.trimmed();
}

bool NetworkPort::setsLineSpeed() const
{
    // Only RFC 2217 can change the far line's speed; a raw connection runs at whatever the server
    // is set to.
    return ParseNetworkAddress(name_).kind == NetworkAddress::Kind::Rfc2217;
}

qint64 NetworkPort::currentAllowanceUs() const
{
    // In probe mode a read waits for a multiple of the measured round trip, never less than the
    // minimum, instead of the full allowance.
    if (probeAllowance_)
        return std::max(kProbeAllowanceMinimumUs, kProbeRoundTrips * roundTripUs_);
    return qint64(allowanceMs_) * 1000;
}

qint64 NetworkPort::useProbeAllowance(bool on)
{
    probeAllowance_ = on;
    return currentAllowanceUs();
}

void NetworkPort::open()
{
    // Opening a port that is already open keeps the connection as it is.
    if (open_)
        return;
    // What the previous connection left behind (Telnet state, answered options, acknowledgements)
    // is reset, so that each connection negotiates from scratch.
    failure_ = {};
    pending_.clear();
    telnet_ = Telnet::Data;
    subnegotiation_.clear();
    answered_.clear();
    comPortRefused_ = false;
    speedAcknowledged_ = false;
    const NetworkAddress address = ParseNetworkAddress(name_);
    if (!address.problem.isEmpty())
        throw PortError(address.problem, LineFault::Unreachable);
    address_ = address;
    // The retries below are bounded by the shorter of one second and the allowance.
    const qint64 releaseDeadlineUs = clockUs() + std::min(kLineReleaseUs, qint64(allowanceMs_) * 1000);
    for (;;) {
        connectToServer(address);
        open_ = true;
        // A raw connection has nothing to negotiate: once connected it is ready.
        if (address.kind == NetworkAddress::Kind::Raw)
            return;
        try {
            negotiateComPort();
            return;
        } catch (const PortError& error) {
            // close() clears pending_, so what the server said before hanging up is taken first,
            // for the message.
            const QString said = QString::fromLatin1(pending_).simplified();
            close();
            // Only a hang-up is retried; any other failure goes to the caller as it was thrown.
            if (error.fault() != LineFault::ConnectionLost)
                throw;
            if (clockUs() >= releaseDeadlineUs) {
                // Hung up before the line was ours: another client holds it.
                QString text = QStringLiteral("Сетевой порт %1: сервер не дал линию, она занята другим соединением")
                                   .arg(name_);
                if (!said.isEmpty())
                    text += QStringLiteral(" (сервер: \"%1\")").arg(said.left(80));
                failure_ = {LineFault::Unreachable, text};
                throw PortError(text, LineFault::Unreachable);
            }
            wait(kLineReleasePauseMs);
        }
    }
}

void NetworkPort::connectToServer(const NetworkAddress& address)
{
    // Any attempt left from before is dropped before the new connect.
    socket_.abort();
    QElapsedTimer timer;
    timer.start();
    socket_.connectToHost(address.host, address.port);
    // waitForConnected gets the whole allowance. The fault becomes host not found or refused where
    // Qt reports those, and stays Unreachable otherwise.
    if (!socket_.waitForConnected(allowanceMs_)) {
        LineFault fault = LineFault::Unreachable;
        switch (socket_.error()) {
        case QAbstractSocket::HostNotFoundError: fault = LineFault::HostNotFound; break;
        case QAbstractSocket::ConnectionRefusedError: fault = LineFault::Refused; break;
        default: break;
        }
        const QString qtText = socket_.errorString();
        socket_.abort();
        QString text = NetworkFailureText(fault, name_, allowanceMs_);
        if (fault == LineFault::Unreachable && socket_.error() != QAbstractSocket::SocketTimeoutError
            && !qtText.isEmpty())
            text = QStringLiteral("Сетевой порт %1: %2").arg(name_, qtText);
        failure_ = {fault, text};
        throw PortError(text, fault);
    }
    // The handshake's round trip, name look-up included: an upper bound.
    roundTripUs_ = std::max<qint64>(timer.nsecsElapsed() / 1000, 1);
    // Frames are short and each waits for its reply: no batching, and a
    // connection left idle between operations is noticed.
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
}

void NetworkPort::negotiateComPort()
{
    using namespace telnet;
    QByteArray hello;
    // Each offer is recorded in answered_ as verb and option, so that when the server's reply to
    // it arrives, answerOption does not answer it a second time.
    for (const auto& [verb, option] : {std::pair{kWill, kComPort}, {kWill, kBinary}, {kDo, kBinary}}) {
        hello.append(char(kIac)).append(char(verb)).append(char(option));
        answered_ << quint16(verb << 8 | option);
    }
    send(hello);
    sendComPort(kSetDataSize, QByteArray(1, char(kEightBits)));
    sendComPort(kSetParity, QByteArray(1, char(kNoParity)));
    sendComPort(kSetStopSize, QByteArray(1, char(kOneStopBit)));
    sendComPort(kSetControl, QByteArray(1, char(kNoFlowControl)));
    sendComPort(kSetControl, QByteArray(1, char(kDtrOn)));
    if (address_.rts) {
        sendComPort(kSetControl, QByteArray(1, char(kRtsOn)));
        ++rtsCommands_;
    }
    // The speed last: its acknowledgement says the server has taken the
    // settings, and its round trip is the connection's.
    const qint64 startUs = clockUs();
    // Now that open_ is set, setBaudRate sends the speed stored in baud_ and clears
    // speedAcknowledged_.
    setBaudRate(baud_);
    const qint64 deadlineUs = startUs + qint64(allowanceMs_) * 1000;
    // Input goes through takeArrived so that the Telnet parser sees the acknowledgement or a
    // refusal of the COM-port option; any data it yields is kept in pending_ and cleared below.
    while (!speedAcknowledged_ && !comPortRefused_) {
        const qint64 leftUs = deadlineUs - clockUs();
        if (leftUs <= 0)
            break;
        waitForInput(leftUs);
        pending_.append(takeArrived());
    }
    if (!speedAcknowledged_) {
        const QString text = QStringLiteral("Сетевой порт %1: сервер не управляет портом по RFC 2217 (для сервера "
                                            "без него — адрес tcp://)")
                                 .arg(name_);
        failure_ = {LineFault::Unreachable, text};
        throw PortError(text, LineFault::Unreachable);
    }
    roundTripUs_ = std::max<qint64>(clockUs() - startUs, 1);
    pending_.clear();  // nothing of the panel's can come before the line is set
}

void NetworkPort::close()
{
    // A graceful disconnect is tried first so that queued bytes can still go out, waiting at most
    // kCloseFlushMs; then the socket is aborted, whatever remains.
    if (socket_.state() != QAbstractSocket::UnconnectedState) {
        socket_.disconnectFromHost();
        if (socket_.state() != QAbstractSocket::UnconnectedState)
            socket_.waitForDisconnected(kCloseFlushMs);
        socket_.abort();
    }
    open_ = false;
    pending_.clear();
}

// lose always throws, so code after a call to it runs only when the connection still stands.
void NetworkPort::lose()
{
    failure_ = {LineFault::ConnectionLost, NetworkFailureText(LineFault::ConnectionLost, name_)};
    socket_.abort();
    open_ = false;  // what came before stays in pending_ until the next open, for the message
    throw PortError(failure_.text, failure_.fault);
}

void NetworkPort::send(const QByteArray& bytes)
{
    if (socket_.state() != QAbstractSocket::ConnectedState)
        lose();
    if (socket_.write(bytes) != bytes.size())
        lose();
    QElapsedTimer timer;
    timer.start();
    // The send counts as done only once the socket has handed on every byte. The whole send may
    // take no longer than the allowance, and a socket that drops meanwhile counts as lost.
    while (socket_.bytesToWrite() > 0) {
        const qint64 left = allowanceMs_ - timer.elapsed();
        if (left <= 0)
            lose();  // the server takes nothing: as good as gone
        if (!socket_.waitForBytesWritten(int(left)) && socket_.state() != QAbstractSocket::ConnectedState)
            lose();
    }
}

void NetworkPort::sendComPort(quint8 command, const QByteArray& value)
{
    using namespace telnet;
    QByteArray bytes;
    // The frame is IAC SB COM-PORT command, then the value, then IAC SE; only the value is
    // escaped.
    bytes.append(char(kIac)).append(char(kSb)).append(char(kComPort)).append(char(command));
    bytes.append(Escaped(value));
    bytes.append(char(kIac)).append(char(kSe));
    send(bytes);
}

void NetworkPort::setRts(bool on)
{
    if (!open_)
        throw PortError(kPortNotOpen);
    // On a raw connection, or without ?rts in the address, RTS is left to the server and nothing
    // is sent.
    if (address_.kind != NetworkAddress::Kind::Rfc2217 || !address_.rts)
        return;
    sendComPort(telnet::kSetControl, QByteArray(1, char(on ? telnet::kRtsOn : telnet::kRtsOff)));
    ++rtsCommands_;
}

void NetworkPort::setBaudRate(qint32 baud)
{
    baud_ = baud;
    // While the port is closed, or on a raw connection, the speed is only remembered;
    // negotiateComPort sends it on the next open.
    if (!open_ || address_.kind != NetworkAddress::Kind::Rfc2217)
        return;
    QByteArray value(4, '\0');
    // The speed goes as four bytes, most significant first: 115200 is 0x0001C200, sent as 00 01 C2
    // 00.
    for (int i = 0; i < 4; ++i)
        value[i] = char((quint32(baud) >> (8 * (3 - i))) & 0xFF);
    speedAcknowledged_ = false;
    sendComPort(telnet::kSetBaudRate, value);
    ++speedCommands_;
}

void NetworkPort::write(const QByteArray& data)
{
    if (!open_)
        throw PortError(kPortNotOpen);
    // Only RFC 2217 connections carry Telnet, so only they need each data byte 255 doubled.
    send(address_.kind == NetworkAddress::Kind::Rfc2217 ? Escaped(data) : data);
}

QByteArray NetworkPort::takeArrived()
{
    const QByteArray bytes = socket_.readAll();
    // A raw connection passes bytes through untouched. On RFC 2217 each byte goes through the
    // Telnet parser, which keeps only data and acts on commands.
    if (address_.kind != NetworkAddress::Kind::Rfc2217)
        return bytes;
    QByteArray data;
    for (const char c : bytes)
        takeTelnet(quint8(c), data);
    return data;
}

void NetworkPort::takeTelnet(quint8 byte, QByteArray& data)
{
    using namespace telnet;
    switch (telnet_) {
    case Telnet::Data:
        if (byte == kIac)
            telnet_ = Telnet::Command;
        else
            data.append(char(byte));
        return;
    // After IAC, a second IAC is a data byte 255, and WILL to DONT wait for an option byte. SB
    // opens a subnegotiation, and anything else is a one-byte command that is skipped.
    case Telnet::Command:
        if (byte == kIac) {
            data.append(char(byte));
            telnet_ = Telnet::Data;
        } else if (byte >= kWill && byte <= kDont) {
            telnetVerb_ = byte;
            telnet_ = Telnet::Option;
        } else if (byte == kSb) {
            subnegotiation_.clear();
            telnet_ = Telnet::Sub;
        } else {
            telnet_ = Telnet::Data;  // NOP, go-ahead and the like
        }
        return;
    case Telnet::Option:
        answerOption(telnetVerb_, byte);
        telnet_ = Telnet::Data;
        return;
    case Telnet::Sub:
        if (byte == kIac)
            telnet_ = Telnet::SubCommand;
        else if (subnegotiation_.size() < 64)  // the longest of ours is six bytes
            subnegotiation_.append(char(byte));
        return;
    // Inside a subnegotiation, IAC SE ends it and IAC IAC is a literal 255; any other pair
    // abandons it without acting on it.
    case Telnet::SubCommand:
        if (byte == kSe) {
            takeSubnegotiation();
            telnet_ = Telnet::Data;
        } else if (byte == kIac) {
            subnegotiation_.append(char(byte));
            telnet_ = Telnet::Sub;
        } else {
            telnet_ = Telnet::Data;
        }
        return;
    }
}

void NetworkPort::answerOption(quint8 verb, quint8 option)
{
    using namespace telnet;
    // Binary, suppress go-ahead and the COM-port option are agreed to; every other option the
    // server offers or asks for is declined.
    const bool wanted = option == kBinary || option == kSuppressGoAhead || option == kComPort;
    // A server that refuses the COM-port option ends negotiateComPort's wait at once, and
    // negotiateComPort then reports the server as not speaking RFC 2217.
    if (option == kComPort && (verb == kWont || verb == kDont)) {
        comPortRefused_ = true;
        return;
    }
    quint8 answer = 0;
    if (verb == kWill)
        answer = wanted ? kDo : kDont;
    else if (verb == kDo)
        answer = wanted ? kWill : kWont;
    else
        return;  // WONT / DONT of anything else: nothing to agree to
    const auto key = quint16(answer << 8 | option);
    // Each answer goes out once per connection, so a server that repeats an option does not start
    // a loop of replies.
    if (answered_.contains(key))
        return;
    answered_ << key;
    const char reply[] = {char(kIac), char(answer), char(option)};
    // Written straight to the socket without waiting for it to leave, unlike send; a short write
    // counts as a lost connection.
    if (socket_.write(reply, sizeof reply) != qint64(sizeof reply))
        lose();
}

void NetworkPort::takeSubnegotiation()
{
    using namespace telnet;
    // The server acknowledges a command with its code plus 100, so 101 after the COM-port option
    // means the speed was taken.
    if (subnegotiation_.size() >= 2 && quint8(subnegotiation_[0]) == kComPort
        && quint8(subnegotiation_[1]) == kServerOffset + kSetBaudRate)
        speedAcknowledged_ = true;
}

void NetworkPort::waitForInput(qint64 us)
{
    if (socket_.state() != QAbstractSocket::ConnectedState)
        lose();
    // Data already buffered counts as input without any wait.
    if (socket_.bytesAvailable() > 0 || socket_.waitForReadyRead(MsCeil(us)))
        return;
    // Nothing within the time, or the server has gone (closed, reset).
    if (socket_.state() != QAbstractSocket::ConnectedState)
        lose();
}

QByteArray NetworkPort::read(int limit)
{
    if (!open_)
        throw PortError(kPortNotOpen);
    // A read waits for the line's own time, plus the current network allowance and any reply
    // margin set for a spot where a panel is expected.
    ReadRule rule(limit, baud_, currentAllowanceUs() + replyMarginUs());
    QElapsedTimer timer;
    timer.start();
    ReadSteps steps;
    steps.arrived = [this] { return takeArrived(); };
    steps.wait = [this](qint64 us) { waitForInput(us); };
    steps.nowUs = [&timer] { return timer.nsecsElapsed() / 1000; };
    const QByteArray text = ReadUnderRule(rule, pending_, steps);
    // An empty reply records NoAnswer, with the allowance in effect, for the message; any reply
    // clears the last failure.
    if (text.isEmpty())
        failure_ = {LineFault::NoAnswer, NetworkFailureText(LineFault::NoAnswer, name_,
                                                            int(currentAllowanceUs() / 1000))};
    else
        failure_ = {};
    return text;
}

QByteArray NetworkPort::takeUnread()
{
    QByteArray unread = std::exchange(pending_, QByteArray());
    // On a closed port, what was pending is dropped and nothing is read.
    if (!open_)
        return {};
    if (socket_.state() != QAbstractSocket::ConnectedState)
        lose();
    return unread + takeArrived();
}

void NetworkPort::clearInput()
{
    takeUnread();
}

void NetworkPort::clearInputBeforeReply()
{
    // What has arrived is passed through BegunReply, and only what it returns stays pending for
    // the next read.
    pending_ = BegunReply(takeUnread());
}

void NetworkPort::settle(qint64 quietUs)
{
    if (!open_)
        throw PortError(kPortNotOpen);
    // Pending bytes and whatever has already arrived are thrown away before the wait for a quiet
    // spell.
    pending_.clear();
    takeArrived();
    // The callback tells SettleLine whether anything came within the time it was given.
    SettleLine(quietUs, [this](qint64 us) {
        waitForInput(us);
        return !takeArrived().isEmpty();
    });
}

void NetworkPort::wait(int ms)
{
    // A negative wait sleeps for no time at all.
    QThread::msleep(ulong(std::max(ms, 0)));
}

}  // namespace nodra::link
