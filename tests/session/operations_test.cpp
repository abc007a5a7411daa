// Every operation tells the installer its whole outcome itself, in one
// message, and the view hears once that a panel operation begins and once
// that it ends, however it ends: the window and nodra-cli never speak for it.

#include "clock/clock_exchange.h"
#include "codes/codes_file.h"
#include "config/defaults.h"
#include "config/safe_write.h"
#include "gprs/settings_file.h"
#include "journal/journal_transfer.h"
#include "link/device_search.h"
#include "link/port.h"
#include "link/service_commands.h"
#include "panel_bench.h"
#include "session/operations.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace nodra;

namespace {

// An operation as a button starts it, on a panel bench whose session holds
// the factory defaults.
using Operation = std::function<base::Outcome(test::PanelBench&)>;

struct NoClockGroup : clock::ClockGroup {};
struct NoList : journal::JournalList {
    void showRows(const QList<journal::JournalRow>&) override {}
};

QString NoSuchFile()
{
    return QStringLiteral("/nonexistent/folder/file");
}

// The panel operations, each against the bench's line.
QList<std::pair<const char*, Operation>> PanelOperations()
{
    return {
        {"read-all", [](test::PanelBench& b) {
             config::FormState form = config::Startup().form;
             return session::ReadAll(b.session, b.view, form).outcome;
         }},
        {"write-all", [](test::PanelBench& b) {
             // The start-up's factory user codes are findings the installer writes anyway.
             b.view.answerAsked = [](const link::Question& q) { return q.accept == config::kWriteAnyway; };
             return session::WriteAll(b.session, b.view, config::Startup().form).outcome;
         }},
        {"compare with the panel", [](test::PanelBench& b) {
             return session::ComparePanel(b.session, b.view, config::Startup().form).outcome;
         }},
        {"search", [](test::PanelBench& b) { return link::SearchDevice(b.link, b.view).outcome; }},
        {"journal read", [](test::PanelBench& b) {
             NoList list;
             return session::ReadJournal(b.session, b.view, list).outcome;
         }},
        {"journal clear", [](test::PanelBench& b) {
             NoList list;
             return session::ClearJournal(b.session, b.view, list).outcome;
         }},
        {"codes write", [](test::PanelBench& b) {
             const config::FormState form = config::Startup().form;
             return session::WriteCodes(b.session, b.view, form.codes, form).outcome;
         }},
        {"clock read", [](test::PanelBench& b) {
             NoClockGroup group;
             return clock::ReadClock(b.link, b.view, group).outcome;
         }},
        {"clock write", [](test::PanelBench& b) {
             NoClockGroup group;
             return clock::WriteClock(b.link, b.view, group, QTime(12, 0)).outcome;
         }},
        {"sound reset", [](test::PanelBench& b) { return link::RunSoundReset(b.link, b.view).outcome; }},
        {"device reset", [](test::PanelBench& b) { return link::RunDeviceReset(b.link, b.view).outcome; }},
        {"communicator read", [](test::PanelBench& b) {
             gprs::GprsState state;
             return session::ReadCommunicator(b.session, b.view, state).outcome;
         }},
        {"communicator write", [](test::PanelBench& b) {
             return session::WriteCommunicator(b.session, b.view, gprs::GprsState()).outcome;
         }},
    };
}

// The file operations, each on a file that cannot be read or written.
QList<std::pair<const char*, Operation>> FileOperations()
{
    return {
        {"settings file open", [](test::PanelBench& b) {
             config::FormState form = config::Startup().form;
             return session::OpenSettings(b.session, NoSuchFile(), b.view, form).outcome;
         }},
        {"settings file save", [](test::PanelBench& b) {
             return session::SaveSettings(b.session, NoSuchFile(), b.view, config::Startup().form).outcome;
         }},
        {"codes file open", [](test::PanelBench& b) {
             config::FormState form = config::Startup().form;
             return session::OpenCodes(b.session, NoSuchFile(), b.view, form).outcome;
         }},
        {"codes file save", [](test::PanelBench& b) {
             return session::SaveCodes(b.session, NoSuchFile(), b.view, config::Startup().form.codes).outcome;
         }},
        {"communicator file open", [](test::PanelBench& b) {
             gprs::GprsState state;
             return gprs::OpenCommunicatorSettings(NoSuchFile(), state, b.view).outcome;
         }},
        {"communicator file save", [](test::PanelBench& b) {
             return gprs::SaveCommunicatorSettingsFile(NoSuchFile(), gprs::GprsState(), b.view).outcome;
         }},
    };
}

using Setup = std::function<void(test::PanelBench&)>;

}  // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Setup)

class OperationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failureIsToldOnce_data();
    void failureIsToldOnce();
    void cancelledOperationEndsOnce();
    void startUpOnFilesListsNoPorts();
    void factoryPanelReadsAsCleanTexts();
};

void OperationsTest::failureIsToldOnce_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("operations");  // begun and ended: 1 for the line's operations, 0 for files
    const Setup missing = [](test::PanelBench& b) { b.port.setPresent(false); };
    // The adapter goes once the port is open, before the first frame.
    const Setup vanishing = [](test::PanelBench& b) {
        b.link.setPump([&b] {
            if (b.port.isOpen())
                b.port.unplug();
        });
    };
    for (const auto& [name, operation] : PanelOperations()) {
        QTest::newRow(qPrintable(QStringLiteral("%1, port missing").arg(QLatin1String(name))))
            << operation << missing << 1;
        QTest::newRow(qPrintable(QStringLiteral("%1, adapter pulled").arg(QLatin1String(name))))
            << operation << vanishing << 1;
    }
    for (const auto& [name, operation] : FileOperations())
        QTest::newRow(name) << operation << Setup([](test::PanelBench&) {}) << 0;
}

void OperationsTest::failureIsToldOnce()
{
    QFETCH(Operation, operation);
    QFETCH(Setup, setup);
    QFETCH(int, operations);
    test::PanelBench bench;
    bench.session.image() = config::Startup().image;
    setup(bench);
    QCOMPARE(operation(bench), base::Outcome::Failed);
    QCOMPARE(bench.view.messages.size() + bench.view.plainMessages.size(), 1);
    QCOMPARE(bench.view.begun, operations);
    QCOMPARE(bench.view.ended, operations);
    QVERIFY(!bench.link.operationRunning());
    QVERIFY(!bench.port.isOpen());
    QVERIFY(!bench.view.busyShown);
}

// A cancelled operation ends too, and the view hears it once.
void OperationsTest::cancelledOperationEndsOnce()
{
    for (const char* name : {"read-all", "write-all", "compare with the panel", "search", "journal read", "codes write"}) {
        test::PanelBench bench;
        bench.session.image() = config::Startup().image;
        bench.cancelAfterFrames(2);
        const auto operations = PanelOperations();
        const auto found = std::find_if(operations.begin(), operations.end(),
                                        [&](const auto& entry) { return qstrcmp(entry.first, name) == 0; });
        QVERIFY(found != operations.end());
        QCOMPARE(found->second(bench), base::Outcome::Cancelled);
        QCOMPARE(bench.view.begun, 1);
        QCOMPARE(bench.view.ended, 1);
        QVERIFY(!bench.port.isOpen());
    }
}

// A panel fresh from the factory: its text identifiers end in zero bytes, so
// the first read shows the texts alone, with nothing after them.
void OperationsTest::factoryPanelReadsAsCleanTexts()
{
    test::PanelBench bench;
    config::FormState form = bench.session.startForm();
    QCOMPARE(session::ReadAll(bench.session, bench.view, form).outcome, base::Outcome::Succeeded);
    QCOMPARE(form.parameters.objectText, u"Нодра-1/2"_qs);
    const QStringList loops(form.parameters.loopTexts.begin(), form.parameters.loopTexts.end());
    QCOMPARE(loops, (QStringList{u"Этаж №3"_qs, u"Подвал"_qs, u"Кабинет №7"_qs, u"Коридор"_qs}));
}

NODRA_TEST(OperationsTest)
// Start-up lists the machine's ports and takes the first; work on files
// alone (nodra-cli show, resave, defaults, diff of files) skips the list and
// starts from the same defaults all the same.
void OperationsTest::startUpOnFilesListsNoPorts()
{
    const QStringList ports = {QStringLiteral("/dev/ttyUSB1"), QStringLiteral("/dev/ttyUSB0")};
    test::PanelBench listed;
    listed.port.setAvailablePorts(ports);
    session::Start(listed.session, QString(), listed.view);
    QCOMPARE(listed.session.ports(), QStringList({QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1")}));
    QCOMPARE(listed.port.portName(), QStringLiteral("/dev/ttyUSB0"));

    test::PanelBench onFiles;
    onFiles.port.setAvailablePorts(ports);
    onFiles.port.setPortName(QString());
    session::Start(onFiles.session, QString(), onFiles.view, session::PortList::Skipped);
    QVERIFY(onFiles.session.ports().isEmpty());
    QCOMPARE(onFiles.port.portName(), QString());
    QVERIFY(onFiles.view.messages.isEmpty());
    QCOMPARE(onFiles.session.startForm(), listed.session.startForm());
    QCOMPARE(onFiles.link.deviceAddress(), listed.link.deviceAddress());
}

#include "operations_test.moc"
