#include "link/frame.h"
#include "link/transactions.h"
#include "sim/sim_port.h"
#include "sim/state_file.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace nodra;

namespace {

QByteArray frame(const QString& address, const QString& command, const QString& payload)
{
    return link::BuildFrame(address, command, payload).toLatin1();
}

QByteArray joined(const sim::Reply& reply)
{
    QByteArray all;
    for (const auto& piece : reply)
        all += piece.bytes;
    return all;
}

}  // namespace

class PanelSimTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replyHeaderIsAddressStatusAndCommand();
    void answersOnlyItsAddressAndSpeed();
    void twoPanelsOnOneBus();
    void restartAppliesStoredAddressAndSpeed();
    void faultsShapeTheReply();
    void restartWithoutAnswer();
    void ignoredWriteIsAcknowledgedNotStored();
    void lateReplyOnTheLine();
    void journalEventsDuringRead();
    void clockRunsOnTheVirtualClock();
    void stateFileRoundTrip();
};

void PanelSimTest::replyHeaderIsAddressStatusAndCommand()
{
    sim::PanelSim panel;
    panel.setAddress(0x0C);
    const auto replies = panel.receive(frame(u"0C"_qs, u"01"_qs, u"040062"_qs), 115200);
    QCOMPARE(replies.size(), 1);
    const QString reply = QString::fromLatin1(joined(replies[0]));
    QVERIFY(link::CheckReplyFrame(reply, link::ChecksumCheck::Verify));
    QCOMPARE(reply.mid(1, 6), u"0C0001"_qs);
    QCOMPARE(link::ReplyPayload(reply), u"14033311"_qs);
}

void PanelSimTest::answersOnlyItsAddressAndSpeed()
{
    sim::PanelSim panel;
    panel.setAddress(7);
    panel.setBaud(57600);
    QVERIFY(panel.receive(frame(u"00"_qs, u"03"_qs, u"010014"_qs), 57600).isEmpty());
    QVERIFY(panel.receive(frame(u"07"_qs, u"03"_qs, u"010014"_qs), 115200).isEmpty());
    QVERIFY(panel.receive(":0703010014E0;", 57600).isEmpty());  // wrong checksum
    QCOMPARE(panel.receive(frame(u"07"_qs, u"03"_qs, u"010014"_qs), 57600).size(), 1);
    // Frames split over several writes and run together are both found.
    const QByteArray two = frame(u"07"_qs, u"05"_qs, u"20"_qs) + frame(u"07"_qs, u"07"_qs, {});
    QVERIFY(panel.receive(two.left(5), 57600).isEmpty());
    QCOMPARE(panel.receive(two.mid(5), 57600).size(), 2);
}

// Each panel answers the frames to its own address, from its own memory;
// a write to one leaves the other's as it was.
void PanelSimTest::twoPanelsOnOneBus()
{
    sim::PanelSim panel;
    panel.setAddress(3);
    panel.setBaud(38400);
    sim::PanelSim& second = panel.addSecondPanel(12);
    QCOMPARE(second.baud(), 38400);
    QCOMPARE(panel.secondPanel(), &second);
    const auto addressRead = [&](const QString& address) {
        const auto replies = panel.receive(frame(address, u"01"_qs, u"010084"_qs), 38400);
        return replies.size() == 1 ? link::ReplyPayload(QString::fromLatin1(joined(replies[0]))) : QString();
    };
    QCOMPARE(addressRead(u"03"_qs), u"03"_qs);
    QCOMPARE(addressRead(u"0C"_qs), u"0C"_qs);
    QCOMPARE(addressRead(u"05"_qs), QString());
    QVERIFY(panel.receive(frame(u"0C"_qs, u"01"_qs, u"010084"_qs), 115200).isEmpty());  // not at its speed

    QCOMPARE(panel.receive(frame(u"0C"_qs, u"02"_qs, u"00620102"_qs), 38400).size(), 1);
    QCOMPARE(second.memory().read(sim::Area::Eeprom, 0x0062, 2), u"0102"_qs);
    QCOMPARE(panel.memory().read(sim::Area::Eeprom, 0x0062, 2), sim::PanelMemory().read(sim::Area::Eeprom, 0x0062, 2));
    // Two frames in one write, one to each: answered in their order.
    const auto both = panel.receive(frame(u"0C"_qs, u"05"_qs, u"20"_qs) + frame(u"03"_qs, u"05"_qs, u"20"_qs), 38400);
    QCOMPARE(both.size(), 2);
    QCOMPARE(joined(both[0]).mid(1, 2), QByteArray("0C"));
    QCOMPARE(joined(both[1]).mid(1, 2), QByteArray("03"));
    QCOMPARE(panel.answered(), 5);
}

void PanelSimTest::restartAppliesStoredAddressAndSpeed()
{
    sim::PanelSim panel;
    panel.memory().writeHex(sim::Area::Eeprom, 0x0081, u"27"_qs);  // 57600
    panel.memory().writeHex(sim::Area::Eeprom, 0x0084, u"05"_qs);
    QCOMPARE(panel.address(), 0);
    const auto replies = panel.receive(frame(u"00"_qs, u"08"_qs, {}), 115200);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(joined(replies[0]).mid(1, 2), QByteArray("00"));  // answered at the old address
    QCOMPARE(panel.address(), 5);
    QCOMPARE(panel.baud(), 57600);
    // An unknown speed code keeps the speed the panel runs at.
    panel.memory().writeHex(sim::Area::Eeprom, 0x0081, u"28"_qs);
    panel.receive(frame(u"05"_qs, u"08"_qs, {}), 57600);
    QCOMPARE(panel.baud(), 57600);
}

void PanelSimTest::faultsShapeTheReply()
{
    sim::PanelSim panel;
    const QByteArray request = frame(u"00"_qs, u"01"_qs, u"010000"_qs);
    panel.faults().splitAt = 4;
    panel.faults().splitPauseMs = 5;
    panel.faults().delayMs = 2;
    auto replies = panel.receive(request, 115200);
    QCOMPARE(replies[0].size(), 2);
    QCOMPARE(replies[0][0].delayUs, 2000);
    QCOMPARE(replies[0][1].delayUs, 5000);
    QCOMPARE(replies[0][0].bytes.size(), 4);

    // Noise comes first, the reply after a quiet gap, still split.
    panel.faults() = {};
    panel.faults().noiseEvery = 1;
    panel.faults().splitAt = 4;
    replies = panel.receive(request, 115200);
    QCOMPARE(replies[0].size(), 3);
    QCOMPARE(replies[0][0].bytes, sim::kLineNoise);
    QCOMPARE(replies[0][1].delayUs, sim::kLineNoiseGapUs);

    panel.faults() = {};
    panel.faults().cutReplyTo = 6;
    QCOMPARE(joined(panel.receive(request, 115200)[0]).size(), 6);

    panel.faults() = {};
    panel.faults().echo = true;
    QCOMPARE(joined(panel.receive(request, 115200)[0]), request);

    // Faults limited to one command leave the others alone.
    panel.faults() = {};
    panel.faults().noAnswer = true;
    panel.faults().onlyCommand = u"04"_qs;
    QCOMPARE(panel.receive(request, 115200).size(), 1);
    QVERIFY(panel.receive(frame(u"00"_qs, u"04"_qs, u"004001"_qs), 115200).isEmpty());

    panel.faults() = {};
    panel.faults().silentAfter = panel.answered() + 1;
    QCOMPARE(panel.receive(request, 115200).size(), 1);
    QVERIFY(panel.receive(request, 115200).isEmpty());

    // Late from the Nth frame received on, counting every frame so far.
    panel.faults() = {};
    panel.faults().delayMs = 300;
    panel.faults().delayFrom = int(panel.requests().size()) + 2;
    QCOMPARE(panel.receive(request, 115200)[0][0].delayUs, 0);
    QCOMPARE(panel.receive(request, 115200)[0][0].delayUs, 300000);
    QCOMPARE(panel.receive(request, 115200)[0][0].delayUs, 300000);
    // ... or only that one.
    panel.faults().delayUntil = panel.faults().delayFrom;
    QCOMPARE(panel.receive(request, 115200)[0][0].delayUs, 0);

    // A read answered with a byte more, or a byte less, than asked; a sound frame all the same.
    panel.faults() = {};
    panel.faults().readDataDelta = 1;
    const QString longer = QString::fromLatin1(joined(panel.receive(request, 115200)[0]));
    QVERIFY(link::CheckReplyFrame(longer, link::ChecksumCheck::Verify));
    QCOMPARE(link::ReplyPayload(longer).size(), 4);
    panel.faults().readDataDelta = -1;
    QCOMPARE(link::ReplyPayload(QString::fromLatin1(joined(panel.receive(request, 115200)[0]))), QString());
}

// A panel that restarts without answering the restart: it takes its stored
// address and speed all the same.
void PanelSimTest::restartWithoutAnswer()
{
    sim::PanelSim panel;
    panel.faults().noRestartAnswer = true;
    panel.memory().writeHex(sim::Area::Eeprom, 0x0084, u"05"_qs);
    QVERIFY(panel.receive(frame(u"00"_qs, u"08"_qs, {}), 115200).isEmpty());
    QCOMPARE(panel.address(), 5);
    QCOMPARE(panel.receive(frame(u"05"_qs, u"01"_qs, u"010000"_qs), 115200).size(), 1);
}

// A panel that drops one write: acknowledged, so the configurator believes
// it written, and only a read back shows what the panel holds.
void PanelSimTest::ignoredWriteIsAcknowledgedNotStored()
{
    sim::PanelSim panel;
    panel.faults().ignoreWriteAt = 0x0362;
    QCOMPARE(panel.receive(frame(u"00"_qs, u"02"_qs, u"036255"_qs), 115200).size(), 1);
    QCOMPARE(panel.receive(frame(u"00"_qs, u"02"_qs, u"037255"_qs), 115200).size(), 1);
    QCOMPARE(panel.memory().read(sim::Area::Eeprom, 0x0362, 1), u"33"_qs);
    QCOMPARE(panel.memory().read(sim::Area::Eeprom, 0x0372, 1), u"55"_qs);
}

// A reply on its way outlives closing and opening the port, as on a real
// line; settling drops it and waits until the line has been quiet long enough.
void PanelSimTest::lateReplyOnTheLine()
{
    sim::PanelSim panel;
    sim::SimPort port(&panel);
    const QByteArray request = frame(u"00"_qs, u"01"_qs, u"010000"_qs);
    panel.faults().delayMs = 50;
    port.open();
    port.write(request);
    port.close();
    port.open();  // at once, as the search does between speeds
    QVERIFY(link::CheckReplyFrame(QString::fromLatin1(port.read(link::kReadEepromLimit)), link::ChecksumCheck::Verify));

    port.write(request);
    const qint64 before = port.clockUs();
    port.settle(60000);
    QVERIFY(port.clockUs() - before >= 50000 + 60000);
    QVERIFY(port.read(link::kReadEepromLimit).isEmpty());
    // Nothing on the line: the quiet time and no more.
    const qint64 quiet = port.clockUs();
    port.settle(60000);
    QCOMPARE(port.clockUs() - quiet, 60000);
}

void PanelSimTest::journalEventsDuringRead()
{
    sim::PanelSim panel;
    const int pointer = panel.memory().byte(sim::Area::Ram, 0x0033);
    panel.faults().eventDuringJournalRead = 0x4D;
    panel.receive(frame(u"00"_qs, u"03"_qs, u"010033"_qs), 115200);
    QCOMPARE(int(panel.memory().byte(sim::Area::Ram, 0x0033)), pointer);
    panel.receive(frame(u"00"_qs, u"03"_qs, u"200300"_qs), 115200);
    QCOMPARE(int(panel.memory().byte(sim::Area::Ram, 0x0033)), pointer + 1);
    QCOMPARE(int(panel.memory().byte(sim::Area::Ram, 0x0300 + pointer)), 0x4D);
    // With a limit of two, the third block read logs nothing.
    panel.faults().journalEventLimit = 2;
    panel.receive(frame(u"00"_qs, u"03"_qs, u"200320"_qs), 115200);
    panel.receive(frame(u"00"_qs, u"03"_qs, u"200340"_qs), 115200);
    QCOMPARE(int(panel.memory().byte(sim::Area::Ram, 0x0033)), pointer + 2);
}

void PanelSimTest::clockRunsOnTheVirtualClock()
{
    sim::PanelSim panel;
    sim::SimPort port(&panel);
    port.open();
    link::PanelLink link(port);
    QVERIFY(link::WriteRam(link, u"0001"_qs, u"173B3B"_qs));  // 23:59:59
    port.wait(2000);
    QCOMPARE(link::ReplyPayload(link::ReadRam(link, u"03"_qs, u"0001"_qs, link::kRamPointerLimit)), u"000001"_qs);
}

void PanelSimTest::stateFileRoundTrip()
{
    QTemporaryDir dir;
    sim::PanelSim written;
    written.memory().writeHex(sim::Area::Eeprom, 0x0084, u"07"_qs);
    written.memory().writeHex(sim::Area::Communicator, 0x00A0, u"373738390F"_qs);
    written.memory().writeHex(sim::Area::Ram, 0x0300, u"0405"_qs);
    QVERIFY(sim::SaveState(written.memory(), dir.filePath(u"state"_qs)));

    sim::PanelSim loaded;
    QCOMPARE(sim::LoadState(loaded, dir.filePath(u"state"_qs)), QString());
    QCOMPARE(loaded.address(), 7);
    for (auto area : {sim::Area::Eeprom, sim::Area::Ram, sim::Area::Communicator})
        QCOMPARE(loaded.memory().area(area), written.memory().area(area));

    QFile bad(dir.filePath(u"bad"_qs));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("eeprom 00G0 01\n");
    bad.close();
    QVERIFY(sim::LoadState(loaded, bad.fileName()).contains(u":1:"_qs));
}

NODRA_TEST(PanelSimTest)
#include "panel_sim_test.moc"
