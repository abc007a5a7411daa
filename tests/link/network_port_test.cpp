// Network port names and what they choose: the address forms an installer
// types, the ports the window keeps, the port kind the scheme picks and the
// allowance a network read adds to the line's time.

#include "link/named_port.h"
#include "link/network_port.h"
#include "test_registry.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <future>
#include <thread>

using namespace nodra::link;

class NetworkPortTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void address_data();
    void address();
    void rememberedPorts();
    void schemeChoosesThePort();
    void allowanceLengthensTheRead();
    void closedPortSaysSo();
    void telnetByteDoubledBothWays();
};

void NetworkPortTest::address_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<bool>("rfc2217");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("rts");
    QTest::newRow("raw") << "tcp://192.168.1.50:4001" << true << true << false << "192.168.1.50" << 4001 << false;
    QTest::newRow("RFC 2217 by name") << "rfc2217://panel.site.example:2000" << true << true << true
                                      << "panel.site.example" << 2000 << false;
    QTest::newRow("scheme in capitals, blanks around") << "  RFC2217://10.0.0.2:7000 " << true << true << true
                                                       << "10.0.0.2" << 7000 << false;
    QTest::newRow("?rts keeps RTS") << "rfc2217://10.0.0.2:7000?rts" << true << true << true << "10.0.0.2" << 7000
                                    << true;
    QTest::newRow("IPv6") << "tcp://[::1]:4001" << true << true << false << "::1" << 4001 << false;
    QTest::newRow("no port") << "tcp://10.0.0.2" << true << false << false << "" << 0 << false;
    QTest::newRow("port out of range") << "tcp://10.0.0.2:70000" << true << false << false << "" << 0 << false;
    QTest::newRow("unknown option") << "tcp://10.0.0.2:4001?dtr" << true << false << false << "" << 0 << false;
    QTest::newRow("a path after the port") << "tcp://10.0.0.2:4001/ttyS0" << true << false << false << "" << 0
                                           << false;
    QTest::newRow("serial device") << "/dev/ttyUSB0" << false << false << false << "" << 0 << false;
    QTest::newRow("other scheme") << "socket://10.0.0.2:4001" << false << false << false << "" << 0 << false;
}

void NetworkPortTest::address()
{
    QFETCH(QString, name);
    QFETCH(bool, network);
    QFETCH(bool, usable);
    QFETCH(bool, rfc2217);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, rts);
    QCOMPARE(IsNetworkPortName(name), network);
    const NetworkAddress address = ParseNetworkAddress(name);
    QCOMPARE(address.problem.isEmpty(), usable);
    if (!usable) {
        if (network)
            QVERIFY2(address.problem.contains(QStringLiteral("tcp://УЗЕЛ:ПОРТ")), qPrintable(address.problem));
        return;
    }
    QCOMPARE(address.kind == NetworkAddress::Kind::Rfc2217, rfc2217);
    QCOMPARE(address.host, host);
    QCOMPARE(int(address.port), port);
    QCOMPARE(address.rts, rts);
}

// The most recent in front, each once, only usable network addresses, a few.
void NetworkPortTest::rememberedPorts()
{
    QStringList kept;
    kept = RememberNetworkPort(kept, QStringLiteral("tcp://10.0.0.1:4001"));
    kept = RememberNetworkPort(kept, QStringLiteral("/dev/ttyUSB0"));
    kept = RememberNetworkPort(kept, QStringLiteral("tcp://10.0.0.1"));
    kept = RememberNetworkPort(kept, QStringLiteral(" rfc2217://10.0.0.2:2000 "));
    kept = RememberNetworkPort(kept, QStringLiteral("tcp://10.0.0.1:4001"));
    QCOMPARE(kept, QStringList({QStringLiteral("tcp://10.0.0.1:4001"), QStringLiteral("rfc2217://10.0.0.2:2000")}));
    for (int i = 0; i < 20; ++i)
        kept = RememberNetworkPort(kept, QStringLiteral("tcp://10.0.1.%1:4001").arg(i));
    QCOMPARE(kept.size(), kRememberedNetworkPorts);
    QCOMPARE(kept.first(), QStringLiteral("tcp://10.0.1.19:4001"));
}

// The scheme picks the kind; the speed set survives a change of kind; a raw
// port cannot set the line's speed, an RFC 2217 one can.
void NetworkPortTest::schemeChoosesThePort()
{
    NamedPort port;
    QVERIFY(!port.isNetwork());
    port.setBaudRate(57600);
    port.setPortName(QStringLiteral("tcp://127.0.0.1:4001"));
    QVERIFY(port.isNetwork());
    QVERIFY(!port.setsLineSpeed());
    QCOMPARE(port.baudRate(), 57600);
    port.setPortName(QStringLiteral("rfc2217://127.0.0.1:4001"));
    QVERIFY(port.setsLineSpeed());
    port.setPortName(QStringLiteral("/dev/ttyUSB0"));
    QVERIFY(!port.isNetwork());
    QCOMPARE(port.baudRate(), 57600);
    QCOMPARE(port.networkAllowanceMs(), kDefaultNetworkAllowanceMs);
    port.setNetworkAllowanceMs(10);
    QCOMPARE(port.networkAllowanceMs(), kMinNetworkAllowanceMs);
}

// A read with nothing coming waits the line's time plus the allowance; the
// interval rule for noise stays as on the line.
void NetworkPortTest::allowanceLengthensTheRead()
{
    const qint64 allowanceUs = 3000000;
    const ReadRule local(80, 115200);
    const ReadRule network(80, 115200, allowanceUs);
    QCOMPARE(network.deadlineUs(), local.deadlineUs() + allowanceUs);
    ReadRule noise(80, 115200, allowanceUs);
    QVERIFY(noise.take('x', 10));
    QCOMPARE(noise.deadlineUs(), 10 + kReadIntervalMs * 1000);
}

// Nothing listens: refused, at once, in words of its own, and the port stays closed.
void NetworkPortTest::closedPortSaysSo()
{
    NetworkPort port;
    port.setPortName(QStringLiteral("tcp://127.0.0.1:1"));
    try {
        port.open();
        QFAIL("opened a port nothing listens on");
    } catch (const PortError& error) {
        QCOMPARE(error.fault(), LineFault::Refused);
        QCOMPARE(error.message(), NetworkFailureText(LineFault::Refused, port.portName()));
    }
    QVERIFY(!port.isOpen());
    QCOMPARE(port.lastFailure().fault, LineFault::Refused);
    QCOMPARE(LineFailureText(port, QStringLiteral("Проверте порт подключения")), port.lastFailure().text);
}

// A data byte 255 travels doubled over RFC 2217 both ways, and the server's
// own commands in the stream never reach the panel's data. The server is a
// script on a thread of its own: it agrees to the COM-port option,
// acknowledges the speed, echoes the data it took back with a command in
// the middle.
void NetworkPortTest::telnetByteDoubledBothWays()
{
    std::promise<quint16> listening;
    QByteArray taken;  // what the server took, written by its thread only
    std::thread script([&listening, &taken] {
        QTcpServer server;
        listening.set_value(server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0);
        if (!server.waitForNewConnection(5000))
            return;
        std::unique_ptr<QTcpSocket> client(server.nextPendingConnection());
        QByteArray in;
        const QByteArray speed("\xff\xfa\x2c\x01", 4);
        for (int i = 0; i < 50 && !in.contains(speed); ++i)
            if (client->waitForReadyRead(100))
                in += client->readAll();
        client->write(QByteArray("\xff\xfd\x2c\xff\xfa\x2c\x65\x00\x01\xc2\x00\xff\xf0", 13));
        client->waitForBytesWritten(1000);
        for (int i = 0; i < 50 && !taken.endsWith(';'); ++i)
            if (client->waitForReadyRead(100))
                taken += client->readAll();
        client->write(QByteArray(":\xff\xff\xff\xf1" "A;", 7));  // 255 doubled, a telnet NOP, "A;"
        client->waitForBytesWritten(1000);
        client->waitForDisconnected(5000);
    });
    const quint16 port = listening.get_future().get();
    QVERIFY(port != 0);
    NetworkPort network;
    network.setPortName(QStringLiteral("rfc2217://127.0.0.1:%1").arg(port));
    network.setAllowanceMs(2000);
    network.open();
    network.write(QByteArray(":\xff;", 3));
    const QByteArray reply = network.read(10);
    network.close();
    script.join();
    QVERIFY(taken.endsWith(QByteArray(":\xff\xff;", 4)));
    QCOMPARE(reply, QByteArray(":\xff" "A;", 4));
    QCOMPARE(network.speedCommands(), 1);
}

NODRA_TEST(NetworkPortTest)
#include "network_port_test.moc"
