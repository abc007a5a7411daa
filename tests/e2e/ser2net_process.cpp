#include "ser2net_process.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace nodra::test {

namespace {

constexpr int kConnectTries = 100;    // ser2net is up within a second or two
constexpr int kConnectWaitMs = 100;  // each try waits at most this for the connection

// Whether something takes connections on this loopback port: the bounded
// wait for ser2net's listening sockets.
bool TakesConnections(quint16 port, const QProcess& process)
{
    for (int i = 0; i < kConnectTries && process.state() != QProcess::NotRunning; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (socket.waitForConnected(kConnectWaitMs)) {
            socket.abort();
            return true;
        }
        // Refused at once while ser2net starts: wait on the process instead of sleeping.
        const_cast<QProcess&>(process).waitForFinished(kConnectWaitMs);
    }
    return false;
}

}  // namespace

quint16 FreeLoopbackPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

Ser2netProcess::Ser2netProcess(const QString& terminal, qint32 baud)
{
    rawPort_ = FreeLoopbackPort();
    rfc2217Port_ = FreeLoopbackPort();
    while (rfc2217Port_ == rawPort_)
        rfc2217Port_ = FreeLoopbackPort();
    // The device is a pseudo-terminal without modem lines ("local"); the
    // character delay is off and the accepter sends at once (nodelay), as a
    // device server for a panel, whose short replies are each awaited,
    // should be set up.
    const QString connector = QStringLiteral("  connector: serialdev,%1,%2n81,local\n"
                                             "  options:\n"
                                             "    chardelay: false\n")
                                  .arg(terminal)
                                  .arg(baud);
    const QString config = QStringLiteral("connection: &raw\n  accepter: tcp(nodelay),127.0.0.1,%1\n").arg(rawPort_) + connector
        + QStringLiteral("connection: &rfc2217\n  accepter: telnet(rfc2217),tcp(nodelay),127.0.0.1,%1\n").arg(rfc2217Port_)
        + connector;
    const QString path = dir_.filePath(QStringLiteral("ser2net.yaml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
        return;
    file.close();
    process_.start(QStringLiteral("ser2net"), {QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("-c"), path});
    if (!process_.waitForStarted(10000))
        return;
    ready_ = TakesConnections(rawPort_, process_) && TakesConnections(rfc2217Port_, process_);
}

Ser2netProcess::~Ser2netProcess()
{
    stop();
}

void Ser2netProcess::kill()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(10000);
}

void Ser2netProcess::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(10000))
        kill();
}

}  // namespace nodra::test
