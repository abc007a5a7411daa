/*
 * Checks the service operations over a simulated panel bench: the two reset buttons, and the raw
 * memory reads, writes and restart. Each data row pairs a routine with a setup that changes the
 * bench before the run, either the panel's faults or the port's state. The test slot builds a
 * fresh PanelBench, applies the setup, and calls the routine with the bench's link and view. It
 * then compares the outcome, the frames sent and the messages shown, and checks that the port
 * ended closed. Routines and setups pass through QTest's data table as std::function values.
 */
#include "link/port.h"
#include "link/service_commands.h"
#include "panel_bench.h"
#include "test_registry.h"

#include <QTest>
#include <functional>

using namespace nodra;
using namespace nodra::link;

using Service = std::function<base::Done(PanelLink&, OperationView&)>;
using Setup = std::function<void(test::PanelBench&)>;
// QTest columns can hold only registered metatypes, so each std::function alias used as a column
// type must be declared here.
Q_DECLARE_METATYPE(Service)
Q_DECLARE_METATYPE(Setup)

class ServiceCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outcome_data();
    void outcome();
    void rawMemory_data();
    void rawMemory();
};

// Each button sends its command up to three times and reports its own
// outcome; a port that fails ends it with the command's failure and the
// port's reason.
void ServiceCommandsTest::outcome_data()
{
    QTest::addColumn<Service>("service");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("frames");
    QTest::addColumn<base::Outcome>("result");
    // Compared against the message's kind cast to int; the rows use 3 for a success and 2 for a
    // failure.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("message");

    // Plain functions are stored as Service, so both buttons share one column type.
    const Service sound = RunSoundReset;
    const Service device = RunDeviceReset;
    const Setup none = [](test::PanelBench&) {};
    // With no answer, a button sends its command three times, so those rows expect 3 frames.
    const Setup silent = [](test::PanelBench& b) { b.panel.faults().noAnswer = true; };
    // The panel first answers on the third try, so that row still shows three frames but succeeds.
    const Setup third = [](test::PanelBench& b) { b.panel.faults().answerFromTry = 3; };
    // A missing or busy port fails before anything is written, so those rows expect 0 frames.
    const Setup missing = [](test::PanelBench& b) { b.port.setPresent(false); };
    const Setup busy = [](test::PanelBench& b) { b.port.setBusy(true); };
    using O = base::Outcome;

    // An empty headline means the message stands alone; a port failure instead puts the command's
    // failure in the headline and the port's text in the message.
    const QString none_ = QString();
    QTest::newRow("sound, answered") << sound << none << 1 << O::Succeeded << 3 << none_ << "Звук сброшен (если он был)";
    QTest::newRow("sound, no panel: three calls")
        << sound << silent << 3 << O::Failed << 2 << none_ << "Не удалось сбросить звук";
    QTest::newRow("sound, answered on the third call")
        << sound << third << 3 << O::Succeeded << 3 << none_ << "Звук сброшен (если он был)";
    QTest::newRow("sound, port missing")
        << sound << missing << 0 << O::Failed << 2 << "Не удалось сбросить звук" << kPortMissing;
    QTest::newRow("device, answered") << device << none << 1 << O::Succeeded << 3 << none_ << "Прибор сброшен";
    QTest::newRow("device, no panel: own message")
        << device << silent << 3 << O::Failed << 2 << none_ << "Не удалось сбросить прибор";
    QTest::newRow("device, port busy")
        << device << busy << 0 << O::Failed << 2 << "Не удалось сбросить прибор" << kPortBusy;
}

// Every row gets its own bench, so faults set by one setup never reach another row.
void ServiceCommandsTest::outcome()
{
    QFETCH(Service, service);
    QFETCH(Setup, setup);
    QFETCH(int, frames);
    QFETCH(base::Outcome, result);
    QFETCH(int, kind);
    QFETCH(QString, headline);
    QFETCH(QString, message);
    test::PanelBench bench;
    setup(bench);
    const base::Done got = service(bench.link, bench.view);
    QCOMPARE(got.outcome, result);
    QCOMPARE(bench.frames(), frames);
    // The port is closed after success and after failure alike.
    QVERIFY(!bench.port.isOpen());
    QCOMPARE(bench.view.messages.size(), 1);
    QCOMPARE(int(bench.view.messages[0].kind), kind);
    QCOMPARE(bench.view.messages[0].headline, headline);
    QCOMPARE(bench.view.messages[0].message, message);
}

using Raw = std::function<base::Result<QString>(PanelLink&, OperationView&)>;
Q_DECLARE_METATYPE(Raw)

// The Test window's and nodra-cli's raw exchanges: one frame each, the data
// read on success, "ERR" and nothing shown when the panel does not answer,
// the port's own text in a plain message when the port cannot be used; the
// port is closed after each.
void ServiceCommandsTest::rawMemory_data()
{
    QTest::addColumn<Raw>("raw");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<base::Outcome>("result");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("plain");
    using O = base::Outcome;
    // Seeds four EEPROM bytes at 0x0062 and two RAM bytes at 0x0300, which the read rows then
    // expect back as their data.
    const Setup none = [](test::PanelBench& b) {
        b.panel.memory().writeHex(sim::Area::Eeprom, 0x0062, QStringLiteral("0A0B0C0D"));
        b.panel.memory().writeHex(sim::Area::Ram, 0x0300, QStringLiteral("0405"));
    };
    const Setup silent = [](test::PanelBench& b) { b.panel.faults().noAnswer = true; };
    const Setup missing = [](test::PanelBench& b) { b.port.setPresent(false); };
    // Counts and addresses are hex text: "04" bytes from address "0062".
    const Raw eepromRead = [](PanelLink& l, OperationView& v) { return ReadMemory(l, v, MemoryArea::Eeprom, u"04"_qs, u"0062"_qs); };
    const Raw ramRead = [](PanelLink& l, OperationView& v) { return ReadMemory(l, v, MemoryArea::Ram, u"02"_qs, u"0300"_qs); };
    const Raw eepromWrite = [](PanelLink& l, OperationView& v) { return WriteMemory(l, v, MemoryArea::Eeprom, u"0110"_qs, u"4142"_qs); };
    const Raw ramWrite = [](PanelLink& l, OperationView& v) { return WriteMemory(l, v, MemoryArea::Ram, u"0300"_qs, u"0405"_qs); };
    const Raw restart = [](PanelLink& l, OperationView& v) { return RestartFromService(l, v); };
    QTest::newRow("EEPROM read") << eepromRead << none << O::Succeeded << u"0A0B0C0D"_qs << QStringList();
    QTest::newRow("RAM read") << ramRead << none << O::Succeeded << u"0405"_qs << QStringList();
    QTest::newRow("EEPROM write") << eepromWrite << none << O::Succeeded << QString() << QStringList();
    QTest::newRow("RAM write") << ramWrite << none << O::Succeeded << QString() << QStringList();
    QTest::newRow("restart") << restart << none << O::Succeeded << QString() << QStringList();
    // A silent panel yields Failed with "ERR" as the data and no plain message.
    QTest::newRow("read, no panel") << eepromRead << silent << O::Failed << u"ERR"_qs << QStringList();
    QTest::newRow("write, no panel") << ramWrite << silent << O::Failed << u"ERR"_qs << QStringList();
    // An unusable port yields empty data, with the port's own text as the only plain message.
    QTest::newRow("read, port missing") << ramRead << missing << O::Failed << QString() << QStringList{kPortMissing};
    QTest::newRow("restart, port missing") << restart << missing << O::Failed << QString() << QStringList{kPortMissing};
}

void ServiceCommandsTest::rawMemory()
{
    QFETCH(Raw, raw);
    QFETCH(Setup, setup);
    QFETCH(base::Outcome, result);
    QFETCH(QString, data);
    QFETCH(QStringList, plain);
    test::PanelBench bench;
    setup(bench);
    const base::Result<QString> done = raw(bench.link, bench.view);
    QCOMPARE(done.outcome, result);
    QCOMPARE(done.data, data);
    QCOMPARE(bench.view.plainMessages, plain);
    // Raw exchanges report only through plainMessages, never through the messages list.
    QVERIFY(bench.view.messages.isEmpty());
    QVERIFY(!bench.port.isOpen());
}

NODRA_TEST(ServiceCommandsTest)
#include "service_commands_test.moc"
