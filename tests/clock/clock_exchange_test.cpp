/*
 * Checks the panel clock exchange against a simulated panel bench. It covers the hex payload of a
 * time in both directions, a read that shows the time in the "Время" group, and a write of the
 * running clock and of its copy. It also covers the reaction to a missing port, a silent panel or
 * a cut reply. RecordingGroup logs the group's calls in order, and messageTexts turns the view's
 * messages into strings, so a whole run can be compared as one list. Each test builds a fresh
 * PanelBench, and the last test runs two operations on one bench.
 */
#include "clock/clock_exchange.h"
#include "journal/journal_transfer.h"
#include "link/frame.h"
#include "panel_bench.h"
#include "test_registry.h"

#include <QTest>
#include <functional>

using namespace nodra;
using namespace nodra::clock;
using link::MessageKind;

namespace {

// The "Время" group: the indicator and picker states in order, the times shown.
struct RecordingGroup : ClockGroup {
    // Each call is logged in order, so the tests can check when the indicator and the picker
    // change relative to each other.
    void showBusy(bool shown) override { events << (shown ? "busy" : "idle"); }
    void lockPicker(bool locked) override { events << (locked ? "locked" : "unlocked"); }
    void showTime(const QTime& time) override
    {
        events << "time";
        times << time;
    }
    QStringList events;
    QList<QTime> times;
};

// Each message becomes its kind number, a blank, the headline with " / " when there is one, and
// the text. For example, a kind 2 message with headline "H" and text "T" gives "2 H / T".
QStringList messageTexts(const test::RecordingView& view)
{
    QStringList texts;
    for (const auto& message : view.messages)
        texts << QString::number(int(message.kind)) + QLatin1Char(' ')
                + (message.headline.isEmpty() ? QString() : message.headline + QStringLiteral(" / ")) + message.message;
    return texts;
}

}  // namespace

using Setup = std::function<void(test::PanelBench&)>;
// This lets the data columns carry a setup function that changes the bench before a run.
Q_DECLARE_METATYPE(Setup)

class ClockExchangeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void payload_data();
    void payload();
    void timeFromPayload_data();
    void timeFromPayload();
    void readsThePanelClock();
    void readFailures_data();
    void readFailures();
    void writesClockAndCopy();
    void writeFailures_data();
    void writeFailures();
    void readAfterCancelledOperationGoesThrough();
};

void ClockExchangeTest::payload_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("payload");
    QTest::newRow("last second of the day") << QTime(23, 59, 59) << "173B3B";
    QTest::newRow("midnight") << QTime(0, 0, 0) << "000000";
    // Each field is two uppercase hex digits on the 24-hour clock: 13 gives 0D, 5 gives 05 and 9
    // gives 09.
    QTest::newRow("afternoon, 24-hour") << QTime(13, 5, 9) << "0D0509";
}

void ClockExchangeTest::payload()
{
    QFETCH(QTime, time);
    QFETCH(QString, payload);
    QCOMPARE(ClockPayload(time), payload);
}

void ClockExchangeTest::timeFromPayload_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QTime>("time");  // invalid: rejected
    // 0A is 10 and 1B is 27, so the fresh simulated panel's 10:27:00 reads this way.
    QTest::newRow("0A1B00 is 10:27:00") << "0A1B00" << QTime(10, 27, 0);
    QTest::newRow("last second") << "173B3B" << QTime(23, 59, 59);
    QTest::newRow("hour 18 hex is 24: rejected") << "180000" << QTime();
    QTest::newRow("minute 60") << "003C00" << QTime();
    QTest::newRow("second 60") << "00003C" << QTime();
    QTest::newRow("failed read: empty") << "" << QTime();
    QTest::newRow("short") << "0A1B" << QTime();
    QTest::newRow("not hex") << "0A1G00" << QTime();
}

void ClockExchangeTest::timeFromPayload()
{
    QFETCH(QString, payload);
    QFETCH(QTime, time);
    const auto got = TimeFromPayload(payload);
    // An invalid expected time stands for a payload that must be rejected.
    QCOMPARE(got.has_value(), time.isValid());
    if (got)
        QCOMPARE(*got, time);
}

// A fresh simulated panel keeps 10:27:00; the read takes milliseconds.
void ClockExchangeTest::readsThePanelClock()
{
    test::PanelBench bench;
    RecordingGroup group;
    const ClockReadResult result = ReadClock(bench.link, bench.view, group);
    QCOMPARE(result.outcome, nodra::base::Outcome::Succeeded);
    QCOMPARE(result.data, QTime(10, 27, 0));
    QCOMPARE(group.times, QList<QTime>{QTime(10, 27, 0)});
    QCOMPARE(group.events, QStringList({"busy", "time", "idle"}));
    // A read sends exactly one frame, and the frame built here is the one it must be.
    QCOMPARE(bench.lastFrame(), link::BuildFrame(u"00", u"03", u"030001"));
    // The port is closed again after the operation, whatever its outcome.
    QVERIFY(!bench.port.isOpen());
    QCOMPARE(messageTexts(bench.view), QStringList{"1 Время успешно прочитано"});
}

void ClockExchangeTest::readFailures_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("message");
    const QString failed = QStringLiteral("2 Не удалось прочитать время");
    QTest::newRow("no panel: three tries")
        << Setup([](test::PanelBench& b) { b.panel.faults().noAnswer = true; }) << 3 << failed;
    QTest::newRow("port missing: with the port's reason")
        << Setup([](test::PanelBench& b) { b.port.setPresent(false); }) << 0
        << failed + QStringLiteral(" / ") + nodra::link::kPortMissing;
    QTest::newRow("reply cut short")
        << Setup([](test::PanelBench& b) { b.panel.faults().cutReplyTo = 10; }) << 3 << failed;
}

// Any failure is the one error; the picker keeps its time.
void ClockExchangeTest::readFailures()
{
    QFETCH(Setup, setup);
    QFETCH(int, frames);
    QFETCH(QString, message);
    test::PanelBench bench;
    setup(bench);
    RecordingGroup group;
    QCOMPARE(ReadClock(bench.link, bench.view, group).outcome, nodra::base::Outcome::Failed);
    QCOMPARE(bench.frames(), frames);
    // On failure showTime is never called, so the picker keeps its time; the indicator only goes
    // busy and back to idle.
    QVERIFY(group.times.isEmpty());
    QCOMPARE(group.events, QStringList({"busy", "idle"}));
    QVERIFY(!bench.port.isOpen());
    QCOMPARE(messageTexts(bench.view), QStringList{message});
}

// The running clock first, then its copy in parameter memory.
void ClockExchangeTest::writesClockAndCopy()
{
    test::PanelBench bench;
    RecordingGroup group;
    QCOMPARE(WriteClock(bench.link, bench.view, group, QTime(23, 59, 59)).outcome, nodra::base::Outcome::Succeeded);
    // Two frames: the running clock first, then the copy, both with the same payload as
    // ClockPayload.
    QCOMPARE(bench.frames(), 2);
    QCOMPARE(QString::fromLatin1(bench.port.written()[0]), link::BuildFrame(u"00", u"04", u"0001173B3B"));
    QCOMPARE(QString::fromLatin1(bench.port.written()[1]), link::BuildFrame(u"00", u"02", u"03FB173B3B"));
    // The copy's frame names address 03FB, and the simulated parameter memory at that address now
    // holds the same three bytes.
    QCOMPARE(bench.panel.memory().read(sim::Area::Eeprom, 0x03FB, 3), QStringLiteral("173B3B"));
    // The picker is locked once busy is shown and unlocked only after the indicator has gone idle.
    QCOMPARE(group.events, QStringList({"busy", "locked", "idle", "unlocked"}));
    QVERIFY(!bench.port.isOpen());
    QCOMPARE(messageTexts(bench.view), QStringList{"3 Время успешно установлено"});
    // Reading back on the same bench shows that the simulated clock now runs from the written
    // time.
    QCOMPARE(ReadClock(bench.link, bench.view, group).data, QTime(23, 59, 59));
}

void ClockExchangeTest::writeFailures_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QStringList>("messages");

    const QString failed = QStringLiteral("2 Не удалось установить время");
    const QString portError = QStringLiteral("2 Ошибка записи времени");
    QTest::newRow("no port: the port's reason once")
        << Setup([](test::PanelBench& b) { b.port.setPresent(false); }) << 0
        << QStringList{portError + QStringLiteral(" / ") + nodra::link::kPortMissing};
    QTest::newRow("no panel: three attempts of the running clock")
        << Setup([](test::PanelBench& b) { b.panel.faults().noAnswer = true; }) << 3 << QStringList{failed};
    QTest::newRow("copy unacknowledged: both written again each attempt")
        << Setup([](test::PanelBench& b) {
               b.panel.faults().noAnswer = true;
               // Only the copy's frames go unanswered, so the running clock write succeeds and the
               // copy's failure makes it repeat; the expected total is 12 frames.
               b.panel.faults().onlyCommand = QStringLiteral("02");
           })
        << 12 << QStringList{failed};
    QTest::newRow("acknowledged on the second attempt")
        << Setup([](test::PanelBench& b) {
               b.panel.faults().answerFromTry = 2;
               // Only frames of command 04 are affected: the first goes unanswered and the second
               // is answered, and then the copy follows, for three frames in all.
               b.panel.faults().onlyCommand = QStringLiteral("04");
           })
        << 3 << QStringList{QStringLiteral("3 Время успешно установлено")};
}

void ClockExchangeTest::writeFailures()
{
    QFETCH(Setup, setup);
    QFETCH(int, frames);
    QFETCH(QStringList, messages);
    test::PanelBench bench;
    setup(bench);
    RecordingGroup group;
    WriteClock(bench.link, bench.view, group, QTime(13, 5, 9));
    QCOMPARE(bench.frames(), frames);
    QCOMPARE(messageTexts(bench.view), messages);
    // Every path, including a missing port, ends with the picker unlocked again.
    QCOMPARE(group.events.last(), QStringLiteral("unlocked"));
    QVERIFY(!bench.port.isOpen());
}

// No cancel request outlives the operation it was meant for.
void ClockExchangeTest::readAfterCancelledOperationGoesThrough()
{
    test::PanelBench bench;
    // The bench requests cancellation after the third frame, partway through the journal read.
    bench.cancelAfterFrames(3);
    journal::JournalList list;
    QCOMPARE(journal::ReadJournal(bench.link, bench.view, list).outcome, nodra::base::Outcome::Cancelled);
    // Clearing the pump stops any further cancel requests from the bench itself, so only a request
    // left over from before could stop the clock read.
    bench.link.setPump({});
    RecordingGroup group;
    QCOMPARE(ReadClock(bench.link, bench.view, group).outcome, nodra::base::Outcome::Succeeded);
    // Three frames come from the cancelled journal read and one from the clock read, which
    // succeeded on its first try.
    QCOMPARE(bench.frames(), 3 + 1);
}

NODRA_TEST(ClockExchangeTest)
#include "clock_exchange_test.moc"
