#pragma once
// ser2net in front of a simulated panel's terminal, as a serial device
// server on the loopback: a raw port and an RFC 2217 port, each on a free
// TCP port, from a configuration file of the test's own. Started for one
// test and ended by its own process id.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace nodra::test {

// A TCP port on the loopback that nothing listens on right now.
quint16 FreeLoopbackPort();

class Ser2netProcess {
public:
    // The line to the terminal starts at `baud`. Returns once both ports
    // take connections; ready() is false when ser2net did not come up.
    explicit Ser2netProcess(const QString& terminal, qint32 baud = 115200);
    ~Ser2netProcess();

    bool ready() const { return ready_; }
    QString raw() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(rawPort_); }
    QString rfc2217() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(rfc2217Port_); }
    QString errors() { return QString::fromLocal8Bit(process_.readAllStandardError()); }
    // SIGKILL, as when the device server loses power.
    void kill();
    void stop();

private:
    QTemporaryDir dir_;
    QProcess process_;
    quint16 rawPort_ = 0;
    quint16 rfc2217Port_ = 0;
    bool ready_ = false;
};

}  // namespace nodra::test
