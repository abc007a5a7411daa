// The real QSerialPort adapter against nodra-panel-sim on a pseudo-terminal.

#include "link/frame.h"
#include "link/serial_port.h"
#include "link/transactions.h"
#include "sim_process.h"
#include "test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace nodra;
using namespace nodra::link;

// Each test starts its own simulator process and reaches it through a SerialPort wrapped in a
// PanelLink, so no state is shared between tests.
class SerialEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAndWritesPanelMemory();
    void speedMismatchGetsNoAnswer();
    void nonStandardSpeedsReachThePanel_data();
    void nonStandardSpeedsReachThePanel();
    void pacedSlowLineFitsItsReadTimeout();
    void portListShowsTheSimulator();
    void panelGoneWhileOpenFailsOnce();
    void missingPortIsReported();
    void pseudoTerminalIgnoresLowLatency();
};

void SerialEndToEndTest::readsAndWritesPanelMemory()
{
    test::SimProcess sim;
    QVERIFY2(!sim.terminal().isEmpty(), qPrintable(sim.errors()));
    SerialPort port;
    port.setPortName(sim.terminal());
    port.open();
    PanelLink link(port);
    // The first argument is the byte count in hex: four bytes come back as the eight hex
    // characters compared here.
    QCOMPARE(ReplyPayload(ReadEeprom(link, u"04"_qs, u"0062"_qs)), u"14033311"_qs);
    QVERIFY(WriteEeprom(link, u"0110"_qs, u"C0C1C2"_qs));
    // Reading the three written bytes back shows the write reached the panel's memory.
    QCOMPARE(ReplyPayload(ReadEeprom(link, u"03"_qs, u"0110"_qs)), u"C0C1C2"_qs);
    QVERIFY(WriteRam(link, u"0300"_qs, u"45"_qs));
    QCOMPARE(ReplyPayload(ReadRam(link, u"01"_qs, u"0300"_qs, kRamBlockLimit)), u"45"_qs);
    // A count of 0x20 is 32 bytes, so the payload is 64 hex characters long.
    QCOMPARE(ReplyPayload(ReadEeprom(link, u"20"_qs, u"0208"_qs)).size(), 64);
    QVERIFY(ResetSound(link));
    QVERIFY(RestartPanel(link));
    // The same PanelLink is used after the port is reopened, and the EEPROM bytes written before
    // the restart are still there.
    port.close();
    // Closing and opening again finds the panel as before.
    port.open();
    QCOMPARE(ReplyPayload(ReadEeprom(link, u"03"_qs, u"0110"_qs)), u"C0C1C2"_qs);
}

void SerialEndToEndTest::speedMismatchGetsNoAnswer()
{
    test::SimProcess sim;
    SerialPort port;
    port.setPortName(sim.terminal());
    port.setBaudRate(9600);
    port.open();
    PanelLink link(port);
    // A port speed the simulator was not started at yields kFailed instead of an exception.
    QCOMPARE(ReadEeprom(link, u"01"_qs, u"0000"_qs), kFailed);
    port.close();
    // 115200 matches the simulator started without --baud, so the same read now answers.
    port.setBaudRate(115200);
    port.open();
    QCOMPARE(ReplyPayload(ReadEeprom(link, u"01"_qs, u"0000"_qs)), u"01"_qs);
}

void SerialEndToEndTest::nonStandardSpeedsReachThePanel_data()
{
    QTest::addColumn<int>("baud");
    // Two uncommon speeds and one standard one, each set on both ends.
    QTest::newRow("56000") << 56000;
    QTest::newRow("256000") << 256000;
    QTest::newRow("9600") << 9600;
}

void SerialEndToEndTest::nonStandardSpeedsReachThePanel()
{
    QFETCH(int, baud);
    test::SimProcess sim({u"--baud"_qs, QString::number(baud)});
    SerialPort port;
    port.setPortName(sim.terminal());
    port.setBaudRate(baud);
    port.open();
    PanelLink link(port);
    // One byte is asked for, so two hex characters are expected.
    QCOMPARE(ReplyPayload(ReadEeprom(link, u"01"_qs, u"0081"_qs)).size(), 2);
}

void SerialEndToEndTest::pacedSlowLineFitsItsReadTimeout()
{
    test::SimProcess sim({u"--baud"_qs, u"9600"_qs, u"--pace"_qs, u"--delay"_qs, u"5"_qs});
    SerialPort port;
    port.setPortName(sim.terminal());
    port.setBaudRate(9600);
    port.open();
    PanelLink link(port);
    // The whole reply is measured, not only its payload, so the frame around the 64 payload
    // characters counts too.
    QCOMPARE(ReadEeprom(link, u"20"_qs, u"0110"_qs).size(), 74);
}

// The kernel hands a pseudo-terminal's number to the next program that asks
// for one, another test's simulator perhaps: the simulator is known by a
// link of its own, which goes with it.
void SerialEndToEndTest::portListShowsTheSimulator()
{
    QTemporaryDir dir;
    test::SimProcess sim({u"--link"_qs, dir.filePath(u"panel"_qs)});
    // The terminal reported is the link path passed in, not the pseudo-terminal's own number.
    QCOMPARE(sim.terminal(), dir.filePath(u"panel"_qs));
    QVERIFY(SerialPort().listPorts().contains(sim.terminal()));
    QVERIFY(sim.stop());
    // Once the simulator stops, its link is gone from the port list.
    QVERIFY(!SerialPort().listPorts().contains(sim.terminal()));
}

// Like an adapter pulled out: the port reports the failure once and closes.
void SerialEndToEndTest::panelGoneWhileOpenFailsOnce()
{
    auto sim = std::make_unique<test::SimProcess>();
    SerialPort port;
    port.setPortName(sim->terminal());
    port.open();
    PanelLink link(port);
    QVERIFY(ReadEeprom(link, u"01"_qs, u"0000"_qs) != kFailed);
    // Destroying the SimProcess stops the simulator while the port is still open.
    sim.reset();
    // The first failure after the panel goes is returned as kFailed, and it leaves the port
    // closed.
    QCOMPARE(ReadEeprom(link, u"01"_qs, u"0000"_qs), kFailed);
    QVERIFY(!port.isOpen());
    // A call on the closed port throws PortError rather than failing quietly.
    QVERIFY_THROWS_EXCEPTION(PortError, WriteRam(link, u"0040"_qs, u"01"_qs));
}

void SerialEndToEndTest::missingPortIsReported()
{
    SerialPort port;
    port.setPortName(u"/dev/nodra-no-such-port"_qs);
    try {
        port.open();
        QFAIL("opened a port that does not exist");
    } catch (const PortError& error) {
        // A name that does not exist is reported with the kPortMissing message.
        QCOMPARE(error.message(), kPortMissing);
    }
    QVERIFY(!port.isOpen());
}

// Low latency is asked for at every open; a pseudo-terminal has no such
// setting, says so, and the port works all the same.
void SerialEndToEndTest::pseudoTerminalIgnoresLowLatency()
{
    test::SimProcess sim;
    const int fd = ::open(QFile::encodeName(sim.terminal()).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(fd >= 0);
    // The pseudo-terminal refuses low latency, and an invalid descriptor is refused too.
    QVERIFY(!RequestLowLatency(fd));
    ::close(fd);
    QVERIFY(!RequestLowLatency(-1));
    SerialPort port;
    port.setPortName(sim.terminal());
    // Opening still succeeds, although a low-latency request made here would be refused.
    port.open();
    PanelLink link(port);
    QVERIFY(ReadEeprom(link, u"01"_qs, u"0000"_qs) != kFailed);
}

NODRA_TEST(SerialEndToEndTest)
#include "serial_e2e_test.moc"
