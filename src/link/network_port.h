#pragma once
// The panel's serial line behind a serial device server (ser2net, a vendor's
// Ethernet-to-serial box), reached over TCP:
//   tcp://HOST:PORT       raw: data only; the line's speed is set on the server
//   rfc2217://HOST:PORT   telnet with the COM-port control option: the speed
//                         (and, on request, RTS) is set through the connection
// "?rts" after the address sends the RTS changes around every frame, for a
// server that needs them; by default they stay here, since a device server
// drives its RS-485 line itself and each change would cost a round trip.
//
// One connection per operation (open to close), with TCP_NODELAY and
// keep-alive. A reply is awaited for the line's time plus the network
// allowance. Failures are PortErrors in words of their own.

#include "link/port.h"

#include <QElapsedTimer>
#include <QTcpSocket>

namespace nodra::link {

// The allowance a reply gets beyond the line's time on a network port.
inline constexpr int kDefaultNetworkAllowanceMs = 3000;  // a slow mobile link to a site, with margin
inline constexpr int kMinNetworkAllowanceMs = 100;
inline constexpr int kMaxNetworkAllowanceMs = 60000;
// The search's probes wait this many round trips of the connection ...
inline constexpr int kProbeRoundTrips = 4;
// ... but no less than this: the server's own relaying and a loaded computer.
inline constexpr qint64 kProbeAllowanceMinimumUs = 50000;

struct NetworkAddress {
    enum class Kind { Raw, Rfc2217 };
    Kind kind = Kind::Raw;
    QString host;
    quint16 port = 0;
    bool rts = false;     // "?rts": RTS changes travel to the server
    QString problem;      // set when the name has a network scheme but is no usable address
};

// Whether the name is a network port's (tcp:// or rfc2217://, any case).
bool IsNetworkPortName(const QString& name);
// The address in a network port's name; `problem` says what is wrong with it.
NetworkAddress ParseNetworkAddress(const QString& name);

// The network ports an installer has used, most recent first: `name` put in
// front when it is one, at most kRememberedNetworkPorts.
inline constexpr int kRememberedNetworkPorts = 8;
QStringList RememberNetworkPort(QStringList remembered, const QString& name);

// The texts a network port's failures carry.
QString NetworkFailureText(LineFault fault, const QString& name, int allowanceMs = 0);

class NetworkPort final : public Port {
public:
    NetworkPort();
    ~NetworkPort() override;

    void setAllowanceMs(int ms);
    int allowanceMs() const { return allowanceMs_; }
    // The round trip measured when the connection was made (for the raw
    // kind the TCP handshake, for RFC 2217 the speed's acknowledgement).
    qint64 roundTripUs() const { return roundTripUs_; }
    // Control commands sent over RFC 2217 since the port was made: RTS
    // changes, and speed changes.
    int rtsCommands() const { return rtsCommands_; }
    int speedCommands() const { return speedCommands_; }

    void open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    void setRts(bool on) override;
    void write(const QByteArray& data) override;
    QByteArray read(int limit) override;
    void clearInput() override;
    void clearInputBeforeReply() override;
    void settle(qint64 quietUs) override;
    void setBaudRate(qint32 baud) override;
    qint32 baudRate() const override { return baud_; }
    void setPortName(const QString& name) override;
    QString portName() const override { return name_; }
    QStringList listPorts() const override { return {}; }
    void wait(int ms) override;
    qint64 clockUs() const override { return clock_.nsecsElapsed() / 1000; }
    bool isNetwork() const override { return true; }
    bool setsLineSpeed() const override;
    qint64 useProbeAllowance(bool on) override;
    LineFailure lastFailure() const override { return failure_; }

private:
    // The telnet stream's state between two reads of the socket.
    enum class Telnet { Data, Command, Option, Sub, SubCommand };

    qint64 currentAllowanceUs() const;
    void connectToServer(const NetworkAddress& address);
    void negotiateComPort();
    // Sends bytes (already escaped) and waits until they have left.
    void send(const QByteArray& bytes);
    void sendComPort(quint8 command, const QByteArray& value);
    // Whatever has come in, telnet taken out.
    QByteArray takeArrived();
    // What came and was not read yet, the port's and the socket's, taken
    // out (nothing on a closed port); a lost connection throws.
    QByteArray takeUnread();
    void takeTelnet(quint8 byte, QByteArray& data);
    void answerOption(quint8 verb, quint8 option);
    void takeSubnegotiation();
    // Waits up to `us` for input; throws when the connection has gone.
    void waitForInput(qint64 us);
    [[noreturn]] void lose();

    QTcpSocket socket_;
    QString name_;
    NetworkAddress address_;
    qint32 baud_ = 115200;
    int allowanceMs_ = kDefaultNetworkAllowanceMs;
    qint64 roundTripUs_ = 0;
    bool probeAllowance_ = false;
    bool open_ = false;
    LineFailure failure_;
    QByteArray pending_;  // arrived but not yet taken by a read
    Telnet telnet_ = Telnet::Data;
    quint8 telnetVerb_ = 0;
    QByteArray subnegotiation_;
    QList<quint16> answered_;  // verb << 8 | option of each answer sent, so that none loops
    bool comPortRefused_ = false;
    bool speedAcknowledged_ = false;
    int rtsCommands_ = 0;
    int speedCommands_ = 0;
    QElapsedTimer clock_;
};

}  // namespace nodra::link
