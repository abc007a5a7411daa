#include "base/hex.h"
#include "link/connection.h"
#include "link/device_search.h"
#include "link/service_commands.h"
#include "link/transactions.h"
#include "panel_bench.h"
#include "test_registry.h"

#include <QTest>
#include <algorithm>
#include <cmath>

using namespace nodra;
using namespace nodra::link;

namespace {

constexpr int kProbeRequestLength = 14;  // :AA03010014CC;

// The link as the installer left it before searching: address 005, 38400.
void startAt(test::PanelBench& bench)
{
    bench.link.setDeviceAddress(QStringLiteral("05"));
    bench.port.setBaudRate(38400);
}

// The search over a panel at this address and speed.
SearchResult searchFor(test::PanelBench& bench, int panelAddress, int panelBaud)
{
    bench.panel.setAddress(panelAddress);
    bench.panel.setBaud(panelBaud);
    return SearchDevice(bench.link, bench.view);
}

}  // namespace

class DeviceSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void found_data();
    void found();
    void progressMovesOncePerAddress();
    void notFound_data();
    void notFound();
    void cancelledAtAddress100();
    void latePanelIsNeverReportedElsewhere_data();
    void latePanelIsNeverReportedElsewhere();
    void noOtherOperationStartsMeanwhile();
    void aMissWaitsOnlyForItsProbe();
    void rememberedSpotsFirst_data();
    void rememberedSpotsFirst();
    void expectedPanelAwaitedLonger_data();
    void expectedPanelAwaitedLonger();
    void rememberedPanelThatMissedIsFoundInTheSweep();
    void wholeLineListsEveryPanel_data();
    void wholeLineListsEveryPanel();
    void wholeLineCancelledTellsWhatItFound_data();
    void wholeLineCancelledTellsWhatItFound();
};

void DeviceSearchTest::found_data()
{
    QTest::addColumn<int>("panelAddress");
    QTest::addColumn<int>("panelBaud");
    QTest::addColumn<QList<qint32>>("alsoAt");
    QTest::addColumn<int>("probes");  // the combination that answers; it is probed twice
    QTest::addColumn<int>("baudIndex");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("confirmation");

    QTest::newRow("007 at 57600 on the 54th probe")
        << 7 << 57600 << QList<qint32>() << 54 << 4 << "007" << "Адрес прибора: 007, Скорость: 57600  ";
    QTest::newRow("answering at 9600 and 115200: reported at 9600, the first tried")
        << 3 << 115200 << QList<qint32>{9600} << 22 << 0 << "003" << "Адрес прибора: 003, Скорость: 9600   ";
    QTest::newRow("254 at 256000 on the very last probe")
        << 254 << 256000 << QList<qint32>() << 1785 << 6 << "254" << "Адрес прибора: 254, Скорость: 256000 ";
}

// The link stays at what was found, and both pairs of connection controls
// show it.
void DeviceSearchTest::found()
{
    QFETCH(int, panelAddress);
    QFETCH(int, panelBaud);
    QFETCH(QList<qint32>, alsoAt);
    QFETCH(int, probes);
    QFETCH(int, baudIndex);
    QFETCH(QString, field);
    QFETCH(QString, confirmation);
    test::PanelBench bench;
    bench.panel.faults().alsoAtBauds = alsoAt;
    startAt(bench);

    const SearchResult result = searchFor(bench, panelAddress, panelBaud);
    QCOMPARE(result.outcome, nodra::base::Outcome::Succeeded);
    QCOMPARE(result.data.addressIndex, panelAddress);
    QCOMPARE(result.data.baudIndex, baudIndex);
    QCOMPARE(result.data.probes, probes);
    QCOMPARE(bench.frames(), probes + 1);  // the second probe confirms
    QCOMPARE(bench.port.opens(), 1);       // the speed changes on the open port
    QCOMPARE(bench.link.deviceAddress(), QStringLiteral("%1").arg(panelAddress, 2, 16, QLatin1Char('0')).toUpper());
    QCOMPARE(bench.port.baudRate(), kBauds[baudIndex]);
    QVERIFY(!bench.port.isOpen());
    QVERIFY(!bench.view.busyShown);
    QCOMPARE(bench.view.progress.last(), 100.0);
    QCOMPARE(bench.view.connections.size(), 1);
    const ConnectionShown& shown = bench.view.connections.first();
    QCOMPARE(shown.linkBaudIndex, baudIndex);
    QCOMPARE(shown.panelBaudIndex, baudIndex);
    QCOMPARE(shown.linkAddressText, field);
    QCOMPARE(shown.panelAddressText, field);
    QCOMPARE(bench.view.messages.size(), 1);
    QCOMPARE(bench.view.messages[0].kind, MessageKind::Confirmation);
    QCOMPARE(bench.view.messages[0].headline, QString());
    QCOMPARE(bench.view.messages[0].message, confirmation);
    QCOMPARE(bench.view.captions.last(), QStringLiteral("Попытка доступа к адресу: ") + field + QStringLiteral(" | ")
                                             + LinkBaudEntries()[baudIndex]);
}

// The bar shows the address reached, so it stays put through the seven
// speeds of one address (steps of about 0.4 %).
void DeviceSearchTest::progressMovesOncePerAddress()
{
    test::PanelBench bench;
    bench.panel.setAddress(7);
    bench.panel.setBaud(57600);
    SearchDevice(bench.link, bench.view);
    const QList<double> afterProbes = bench.view.progress.mid(1);  // the first is the empty bar at showing
    QCOMPARE(afterProbes.size(), 53 + 1);                         // 53 misses, then the full bar
    for (int address = 0; address <= 7; ++address) {
        const double expected = qRound((address + 1) * 100.0 / 255);
        for (int probe = address * 7; probe < std::min(address * 7 + 7, 53); ++probe)
            QCOMPARE(afterProbes[probe], expected);
    }
    QCOMPARE(bench.view.captions[1], QStringLiteral("Попытка доступа к адресу: 000 | 9600   "));
}

void DeviceSearchTest::notFound_data()
{
    QTest::addColumn<int>("panelAddress");
    QTest::addColumn<bool>("portPresent");
    QTest::addColumn<int>("probes");

    QTest::newRow("a panel at 255 is never found") << 255 << true << 1785;
    QTest::newRow("no panel at all") << -1 << true << 1785;
    QTest::newRow("the selected port is missing") << 0 << false << 0;
}

// Nothing found: the device address and the speed are as before, and the
// link baud list shows that speed again.
void DeviceSearchTest::notFound()
{
    QFETCH(int, panelAddress);
    QFETCH(bool, portPresent);
    QFETCH(int, probes);
    test::PanelBench bench;
    if (panelAddress < 0)
        bench.panel.faults().noAnswer = true;
    else
        bench.panel.setAddress(panelAddress);
    bench.port.setPresent(portPresent);
    startAt(bench);

    const SearchResult result = SearchDevice(bench.link, bench.view);
    QCOMPARE(result.outcome, nodra::base::Outcome::Failed);
    QCOMPARE(bench.frames(), probes);
    QCOMPARE(bench.link.deviceAddress(), QStringLiteral("05"));
    QCOMPARE(bench.port.baudRate(), 38400);
    QVERIFY(!bench.port.isOpen());
    QVERIFY(!bench.view.busyShown);
    QCOMPARE(bench.view.connections.size(), 1);
    QCOMPARE(bench.view.connections[0].linkBaudIndex, 2);
    QCOMPARE(bench.view.connections[0].linkAddressText, QString());
    QCOMPARE(bench.view.connections[0].panelBaudIndex, -1);
    QCOMPARE(bench.view.messages.size(), 1);
    QCOMPARE(bench.view.messages[0].kind, MessageKind::Error);
    QCOMPARE(bench.view.messages[0].headline, QStringLiteral("Не удалось определить прибор"));
    QCOMPARE(bench.view.messages[0].message, QStringLiteral("Проверте порт подключения"));
}

// "Отмена" is noticed after the probe that was under way; the search ends
// without a message and the link is as it was.
void DeviceSearchTest::cancelledAtAddress100()
{
    test::PanelBench bench;
    bench.panel.setAddress(200);
    startAt(bench);
    bench.link.setPump([&] {
        if (bench.link.deviceAddress() == QLatin1String("64") && bench.frames() == 700)
            bench.link.cancelToken().request();
    });
    const SearchResult result = SearchDevice(bench.link, bench.view);
    QCOMPARE(result.outcome, nodra::base::Outcome::Cancelled);
    QCOMPARE(bench.frames(), 701);
    QCOMPARE(bench.link.deviceAddress(), QStringLiteral("05"));
    QCOMPARE(bench.port.baudRate(), 38400);
    QVERIFY(!bench.port.isOpen());
    QVERIFY(!bench.view.busyShown);
    QVERIFY(!bench.link.cancelToken().isRequested());
    QVERIFY(bench.view.messages.isEmpty());
    QCOMPARE(bench.view.connections.size(), 1);
    QCOMPARE(bench.view.connections[0].linkBaudIndex, 2);
}

void DeviceSearchTest::latePanelIsNeverReportedElsewhere_data()
{
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("panelBaud");
    QTest::addColumn<int>("panelAddress");
    QTest::addColumn<bool>("found");
    for (int ms : {25, 40, 60, 80, 150, 400})
        for (int baud : {9600, 256000})
            for (int address : {5, 17})
                QTest::addRow("%d ms late, %03d at %d", ms, address, baud) << ms << baud << address << false;
    QTest::newRow("3 ms late: still in time, found") << 3 << 9600 << 5 << true;
    // The probe waits 21 ms from the end of its request: a ":" 19 ms late
    // at 9600 comes at 20 ms and the reply is read whole; 21 ms late it
    // comes at 22 ms, too late for every probe.
    QTest::newRow("19 ms late at 9600: its \":\" within 21 ms, found") << 19 << 9600 << 5 << true;
    QTest::newRow("21 ms late at 9600: not found") << 21 << 9600 << 5 << false;
}

// A reply that comes after its probe has given up reaches the line while
// another address or speed is tried; the search reports only what answers
// twice at the same address and speed.
void DeviceSearchTest::latePanelIsNeverReportedElsewhere()
{
    QFETCH(int, lateMs);
    QFETCH(int, panelBaud);
    QFETCH(int, panelAddress);
    QFETCH(bool, found);
    test::PanelBench bench;
    bench.panel.faults().delayMs = lateMs;
    const SearchResult result = searchFor(bench, panelAddress, panelBaud);
    if (result.outcome == nodra::base::Outcome::Succeeded) {
        QCOMPARE(result.data.addressIndex, panelAddress);
        QCOMPARE(kBauds[result.data.baudIndex], panelBaud);
    }
    QCOMPARE(result.outcome, found ? nodra::base::Outcome::Succeeded : nodra::base::Outcome::Failed);
}

// A click that reaches a button through the search's pumps does not start
// a second exchange on the line.
void DeviceSearchTest::noOtherOperationStartsMeanwhile()
{
    test::PanelBench bench;
    bench.panel.setAddress(1);
    std::optional<nodra::base::Done> meanwhile;
    bench.link.setPump([&] {
        if (!meanwhile && bench.frames() == 3)
            meanwhile = RunSoundReset(bench.link, bench.view);
    });
    QCOMPARE(SearchDevice(bench.link, bench.view).outcome, nodra::base::Outcome::Succeeded);
    QVERIFY(meanwhile);
    QCOMPARE(meanwhile->outcome, nodra::base::Outcome::NotStarted);
    QCOMPARE(bench.frames(), 14);  // seven at 000, then 9600 to 115200 at 001, twice there
    QCOMPARE(bench.view.messages.size(), 1);
}

// The port is opened once and the speed changed on it before every probe,
// which drops a late reply: a probe that draws nothing costs its own request
// and time-out of 21 ms and no settling, so a search of an empty line takes
// 1785 probes' time.
void DeviceSearchTest::aMissWaitsOnlyForItsProbe()
{
    test::PanelBench bench;
    bench.panel.setAddress(255);  // never probed
    qint64 probesUs = 0;
    for (qint32 baud : kBauds) {
        const qint64 requestUs = qint64(std::ceil(kProbeRequestLength * CharacterTimeUs(baud)));
        probesUs += kSearchAddresses * (requestUs + ReadTimeoutUs(kProbeLimit));
    }
    const qint64 startUs = bench.port.clock().nowUs();
    QCOMPARE(SearchDevice(bench.link, bench.view).outcome, nodra::base::Outcome::Failed);
    QCOMPARE(bench.frames(), kSearchProbes);
    QCOMPARE(bench.port.clock().nowUs() - startUs, probesUs);
    QCOMPARE(bench.port.opens(), 1);
    QVERIFY(!bench.port.isOpen());
}

using Spots = QList<LineSpot>;

void DeviceSearchTest::rememberedSpotsFirst_data()
{
    QTest::addColumn<Spots>("remembered");
    QTest::addColumn<int>("panelAddress");
    QTest::addColumn<int>("panelBaud");
    QTest::addColumn<int>("probes");
    QTest::addColumn<QString>("firstCaption");

    QTest::newRow("at the one remembered spot: found at once")
        << Spots{{12, 4}} << 12 << 57600 << 1 << "Попытка доступа к адресу: 012 | 57600  ";
    QTest::newRow("at the third remembered spot") << Spots{{5, 0}, {9, 6}, {12, 4}} << 12 << 57600 << 3
                                                  << "Попытка доступа к адресу: 005 | 9600   ";
    QTest::newRow("a spot given twice is probed once") << Spots{{5, 0}, {5, 0}, {12, 4}} << 12 << 57600 << 2
                                                       << "Попытка доступа к адресу: 005 | 9600   ";
    QTest::newRow("moved to 000: the remembered spot, then 000 at 9600 and 19200")
        << Spots{{12, 4}} << 0 << 19200 << 1 + 2 << "Попытка доступа к адресу: 012 | 57600  ";
    // 007 at 57600 is the sweep's 54th; the sweep probes 007 at 9600 again.
    QTest::newRow("elsewhere: the sweep as without the archive")
        << Spots{{7, 0}} << 7 << 57600 << 1 + 54 << "Попытка доступа к адресу: 007 | 9600   ";
    QTest::newRow("spots off the line are left out") << Spots{{255, 0}, {-1, 0}, {3, 7}, {3, -1}} << 7 << 57600
                                                     << 54 << "Попытка доступа к адресу: 000 | 9600   ";
}

// Where panels answered before is probed first: a panel still there is
// found in a probe or two, and the rest of the search is the sweep of old,
// without probing anything twice.
void DeviceSearchTest::rememberedSpotsFirst()
{
    QFETCH(Spots, remembered);
    QFETCH(int, panelAddress);
    QFETCH(int, panelBaud);
    QFETCH(int, probes);
    QFETCH(QString, firstCaption);
    test::PanelBench bench;
    startAt(bench);
    bench.panel.setAddress(panelAddress);
    bench.panel.setBaud(panelBaud);

    const SearchResult result = SearchDevice(bench.link, bench.view, {remembered, false});
    QCOMPARE(result.outcome, nodra::base::Outcome::Succeeded);
    QCOMPARE(result.data.addressIndex, panelAddress);
    QCOMPARE(kBauds[result.data.baudIndex], panelBaud);
    QCOMPARE(result.data.probes, probes);
    QCOMPARE(bench.frames(), probes + 1);
    QCOMPARE(result.data.panels, (Spots{{panelAddress, result.data.baudIndex}}));
    QCOMPARE(bench.port.opens(), 1);
    QCOMPARE(bench.port.baudRate(), panelBaud);
    QCOMPARE(bench.view.captions.first(), firstCaption);
    QCOMPARE(bench.view.messages.size(), 1);
    QCOMPARE(bench.view.messages[0].message, SearchFoundText(panelAddress, result.data.baudIndex));
    // The bar stands at 0 until the sweep begins.
    const qsizetype rememberedMisses = std::min<qsizetype>(probes - 1, remembered.size());
    for (qsizetype i = 1; i <= rememberedMisses && i < bench.view.progress.size() - 1; ++i)
        QCOMPARE(bench.view.progress[i], 0.0);
    QCOMPARE(bench.view.progress.last(), 100.0);
}

void DeviceSearchTest::expectedPanelAwaitedLonger_data()
{
    QTest::addColumn<int>("panelBaud");
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("lateFrom");  // the first frame answered late
    QTest::addColumn<bool>("found");
    // Beyond the sweep's 21 ms a remembered spot waits the request's line
    // time and a packet gap: 14.6 + 16 ms at 9600, 1.2 + 16 ms at 115200.
    QTest::newRow("9600, 25 ms late: missed by the sweep, found here") << 9600 << 25 << 1 << true;
    QTest::newRow("9600, 50 ms late: \":\" at 51 ms, found") << 9600 << 50 << 1 << true;
    QTest::newRow("9600, 52 ms late: not found") << 9600 << 52 << 1 << false;
    QTest::newRow("115200, 36 ms late: found") << 115200 << 36 << 1 << true;
    QTest::newRow("115200, 39 ms late: not found") << 115200 << 39 << 1 << false;
    QTest::newRow("9600, the second probe 40 ms late: confirmed") << 9600 << 40 << 2 << true;
}

// Where a panel is expected, a remembered spot and the second probe of a
// panel that answered, a reply is awaited longer than by the sweep, whose
// 21 ms leave a panel at 9600 only what its request's 14.6 ms do not take.
void DeviceSearchTest::expectedPanelAwaitedLonger()
{
    QFETCH(int, panelBaud);
    QFETCH(int, lateMs);
    QFETCH(int, lateFrom);
    QFETCH(bool, found);
    test::PanelBench bench;
    bench.panel.setAddress(5);
    bench.panel.setBaud(panelBaud);
    bench.panel.faults().delayMs = lateMs;
    bench.panel.faults().delayFrom = lateFrom;
    const Spots remembered{{5, BaudIndex(panelBaud)}};

    const SearchResult result = SearchDevice(bench.link, bench.view, {remembered, false});
    QCOMPARE(result.outcome, found ? nodra::base::Outcome::Succeeded : nodra::base::Outcome::Failed);
    if (found)
        QCOMPARE(result.data.probes, 1);
    // Only the remembered spot is awaited longer: the sweep does not find
    // the late panel there.
    QCOMPARE(bench.port.replyMarginUs(), 0);
}

// A panel at its remembered spot that misses that first probe (here its
// reply comes 200 ms late) is still found where the sweep comes to it.
void DeviceSearchTest::rememberedPanelThatMissedIsFoundInTheSweep()
{
    test::PanelBench bench;
    bench.panel.setAddress(7);
    bench.panel.setBaud(57600);
    bench.panel.faults().delayMs = 200;
    bench.panel.faults().delayUntil = 1;
    const SearchResult result = SearchDevice(bench.link, bench.view, {Spots{{7, 4}}, false});
    QCOMPARE(result.outcome, nodra::base::Outcome::Succeeded);
    QCOMPARE(result.data.probes, 1 + 54);
    QCOMPARE(result.data.panels, (Spots{{7, 4}}));
}

void DeviceSearchTest::wholeLineListsEveryPanel_data()
{
    QTest::addColumn<int>("secondAddress");  // -1: one panel on the line
    QTest::addColumn<Spots>("panels");
    QTest::addColumn<QString>("message");

    QTest::newRow("two panels on one bus at 38400")
        << 12 << Spots{{3, 2}, {12, 2}}
        << "Адрес прибора: 003, Скорость: 38400  \nАдрес прибора: 012, Скорость: 38400  ";
    QTest::newRow("one panel: the whole line all the same") << -1 << Spots{{3, 2}}
                                                            << "Адрес прибора: 003, Скорость: 38400  ";
}

// The whole line, every address at every speed, whatever is remembered:
// each panel that answers twice is listed, the link stays at the first one.
void DeviceSearchTest::wholeLineListsEveryPanel()
{
    QFETCH(int, secondAddress);
    QFETCH(Spots, panels);
    QFETCH(QString, message);
    test::PanelBench bench;
    startAt(bench);
    bench.panel.setAddress(3);
    bench.panel.setBaud(38400);
    if (secondAddress >= 0)
        bench.panel.addSecondPanel(secondAddress);

    const SearchResult result = SearchDevice(bench.link, bench.view, {{{3, 2}, {12, 2}}, true});
    QCOMPARE(result.outcome, nodra::base::Outcome::Succeeded);
    QCOMPARE(result.data.panels, panels);
    QCOMPARE(result.data.probes, kSearchProbes);
    QCOMPARE(bench.frames(), kSearchProbes + int(panels.size()));  // each found one confirmed
    QCOMPARE(result.data.addressIndex, 3);
    QCOMPARE(result.data.baudIndex, 2);
    QCOMPARE(bench.link.deviceAddress(), QStringLiteral("03"));
    QCOMPARE(bench.port.baudRate(), 38400);
    QCOMPARE(bench.port.opens(), 1);
    QVERIFY(!bench.port.isOpen());
    QVERIFY(!bench.view.busyShown);
    QCOMPARE(bench.view.connections.size(), 1);
    QCOMPARE(bench.view.connections[0].linkAddressText, QStringLiteral("003"));
    QCOMPARE(bench.view.connections[0].linkBaudIndex, 2);
    QCOMPARE(bench.view.messages.size(), 1);
    QCOMPARE(bench.view.messages[0].kind, MessageKind::Confirmation);
    QCOMPARE(bench.view.messages[0].headline, QStringLiteral("Приборов на линии: %1").arg(panels.size()));
    QCOMPARE(bench.view.messages[0].message, message);
    // The caption tells how many were found so far; the bar follows the sweep.
    QCOMPARE(bench.view.captions[0], QStringLiteral("Попытка доступа к адресу: 000 | 9600   "));
    QVERIFY(bench.view.captions.contains(QStringLiteral("Попытка доступа к адресу: 004 | 9600    | найдено: 1")));
    QCOMPARE(bench.view.captions.last(),
             QStringLiteral("Попытка доступа к адресу: 254 | 256000  | найдено: %1").arg(panels.size()));
    QCOMPARE(bench.view.progress.last(), 100.0);
}

// "Отмена" half-way through the whole line: the link is as before, and
// what was found by then is told.
void DeviceSearchTest::wholeLineCancelledTellsWhatItFound_data()
{
    QTest::addColumn<int>("cancelAtAddress");
    QTest::addColumn<int>("messages");
    QTest::newRow("after the first panel") << 100 << 1;
    QTest::newRow("before any panel: no message, as ever") << 2 << 0;
}

void DeviceSearchTest::wholeLineCancelledTellsWhatItFound()
{
    QFETCH(int, cancelAtAddress);
    QFETCH(int, messages);
    test::PanelBench bench;
    startAt(bench);
    bench.panel.setAddress(3);
    bench.panel.setBaud(38400);
    bench.panel.addSecondPanel(200);
    const QString at = nodra::base::HexByte(cancelAtAddress);
    bench.link.setPump([&] {
        if (bench.link.deviceAddress() == at)
            bench.link.cancelToken().request();
    });
    const SearchResult result = SearchDevice(bench.link, bench.view, {{}, true});
    QCOMPARE(result.outcome, nodra::base::Outcome::Cancelled);
    QCOMPARE(bench.link.deviceAddress(), QStringLiteral("05"));
    QCOMPARE(bench.port.baudRate(), 38400);
    QVERIFY(!bench.port.isOpen());
    QCOMPARE(bench.view.messages.size(), messages);
    if (messages == 1) {
        QCOMPARE(bench.view.messages[0].kind, MessageKind::Information);
        QCOMPARE(bench.view.messages[0].headline, QStringLiteral("Поиск прерван, найдены приборы:"));
        QCOMPARE(bench.view.messages[0].message, QStringLiteral("Адрес прибора: 003, Скорость: 38400  "));
    }
}

NODRA_TEST(DeviceSearchTest)
#include "device_search_test.moc"
