// The "GPRS" tab over real widgets: the round trip of its state, the object
// number's rule, the fields' rules, the progress bar and the four buttons.

#include "test_registry.h"
#include "ui/file_dialogs.h"
#include "ui/tabs/gprs_tab.h"
#include "ui_fixture.h"
#include "ui_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace nodra;

// These tests build GprsTab as a real widget tree and find its fields, buttons, list and bar by
// object name. A renamed child therefore fails here, either as a null pointer or through
// QVERIFY(edit) in fieldRules.
class GprsTabTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // initTestCase runs once, before the first test of this class.
    void initTestCase() { test::ApplyProgramLook(); }
    void roundTrip_data();
    void roundTrip();
    void objectNumberSetsTheKeepAliveMessage();
    void fieldRules_data();
    void fieldRules();
    void hints();
    void progressBar_data();
    void progressBar();
    void buttons();
};

namespace {

// The keep-alive message here, "PING 0457", is not the one the object number's rule makes ("5000
// 18" followed by the number, as objectNumberSetsTheKeepAliveMessage shows). So roundTrip proves
// the loaded message is kept rather than rebuilt.
gprs::GprsState installerState()
{
    gprs::GprsState state;
    state.setObjectNumber(QStringLiteral("0457"));
    state.protocolIndex = 1;
    state.testPeriodHours = QStringLiteral("06");
    state.testStartHour = QStringLiteral("00");
    state.testStartMinute = QStringLiteral("05");
    state.checkConnection = false;
    state.keepAliveEnabled = false;
    state.keepAliveMessage = QStringLiteral("PING 0457");  // typed after the object number
    state.keepAliveSuffix = QStringLiteral("");
    state.keepAlivePeriod = QStringLiteral("120");
    state.accessPoints = {QStringLiteral("internet.operator.ua"), QStringLiteral("gprs")};
    state.servers[0][1] = {QStringLiteral("\"TCP\",\"198.51.100.20\",3035"), QStringLiteral("3035")};
    // An empty entry and an empty local port must survive the round trip as well.
    state.servers[1][2] = {QString(), QString()};
    state.alternativeNumber = QStringLiteral("A380441234567");
    // Progress is {maximum 22, position 5}, the same order GprsProgress takes in progressBar.
    state.progress = {22, 5};
    return state;
}

// This returns null when no line edit has that name. Only fieldRules checks for null before using
// the result.
QLineEdit* field(QWidget& tab, const QString& name)
{
    return tab.findChild<QLineEdit*>(name);
}

}  // namespace

void GprsTabTest::roundTrip_data()
{
    QTest::addColumn<gprs::GprsState>("state");
    QTest::newRow("start values") << gprs::GprsState{};
    QTest::newRow("an installer's settings") << installerState();
    gprs::GprsState noProtocol;
    noProtocol.protocolIndex = gprs::kNoProtocol;  // an index a file gave that the list does not have
    QTest::newRow("no protocol selected") << noProtocol;
    // A file's values beyond the fields' own rules are shown as they stand,
    // not cut to the field's length or emptied by its key filter.
    gprs::GprsState beyond;
    // Each field here holds text its own key filter or length would refuse, so a tab that filtered
    // on load would fail the comparison.
    beyond.keepAliveMessage = QStringLiteral("5000 1822223");
    beyond.testPeriodHours = beyond.testStartHour = beyond.testStartMinute = QStringLiteral("?");
    beyond.keepAlivePeriod = beyond.alternativeNumber = QStringLiteral("?");
    beyond.servers[0][0].entry = QStringLiteral("\"TCP\",\"monitoring-station.example.net\",7789");
    beyond.servers[1][0].localPort = QStringLiteral("77890");
    QTest::newRow("values beyond the fields' rules") << beyond;
}

// The keep-alive message loaded wins over the one the object number's rule makes.
void GprsTabTest::roundTrip()
{
    QFETCH(gprs::GprsState, state);
    ui::GprsTab tab;
    // The tab is never shown, so only load and state are exercised; focus rules and leave-time
    // changes play no part.
    tab.load(state);
    QCOMPARE(tab.state(), state);
}

void GprsTabTest::objectNumberSetsTheKeepAliveMessage()
{
    ui::GprsTab tab;
    // This is the message before any typing, taken from the start state.
    QCOMPARE(field(tab, QStringLiteral("EDIT_Test"))->text(), QStringLiteral("5000 182222"));
    test::ShowActive(tab);
    QLineEdit* object = field(tab, QStringLiteral("AdvEdit_Object"));
    object->setFocus();
    // selectAll makes the typed digits replace the old number rather than be inserted into it.
    object->selectAll();
    test::TypeIntoFocus(QStringLiteral("0457"));
    QCOMPARE(tab.state().keepAliveMessage, QStringLiteral("5000 180457"));
}

// Worked cases: "1h25" loses the h and stops at two digits, giving "12". "1z4f" loses the z and
// refuses the f as a third hex digit, giving "14". "a1g2x34" drops g and x and is upper-cased on
// leaving, giving "A123".
void GprsTabTest::fieldRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("object: hex digits, upper case when left") << "AdvEdit_Object" << "a1g2x34" << "A123";
    QTest::newRow("test period: two digits") << "AdvEdit_TestPer" << "1h25" << "12";
    QTest::newRow("suffix: one hex byte") << "AdvEditHeartHexSufix" << "1z4f" << "14";
    QTest::newRow("keep-alive period: three digits") << "EDIT_TestPer" << "4o00" << "400";
    QTest::newRow("access point stops at 22") << "AdvEdit_POINT_1" << QString(23, QLatin1Char('a'))
                                              << QString(22, QLatin1Char('a'));
    QTest::newRow("alternative number: A for +") << "AdvEditNomerAlter" << "+a380f" << "A380";
    QTest::newRow("local port stops at 6") << "AdvEdit_LocalPortSim2Serv3" << "1234567" << "123456";
}

void GprsTabTest::fieldRules()
{
    QFETCH(QString, name);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    ui::GprsTab tab;
    QLineEdit* edit = field(tab, name);
    QVERIFY(edit);
    // Clearing the start value lets the keys alone decide the text. The trailing tab moves focus
    // away, so rules applied on leaving (upper case) have run before the comparison.
    edit->clear();
    test::ShowActive(tab);
    edit->setFocus();
    test::TypeIntoFocus(keys + QLatin1Char('\t'));
    QCOMPARE(edit->text(), shown);
}

void GprsTabTest::hints()
{
    ui::GprsTab tab;
    QCOMPARE(field(tab, QStringLiteral("AdvEdit_Object"))->toolTip(),
             QStringLiteral("По данному номеру на пульте идентифицируется объєкт"));
    QCOMPARE(field(tab, QStringLiteral("AdvEdit_TestPer"))->toolTip(), QStringLiteral("Период в часах 01...24"));
    QCOMPARE(field(tab, QStringLiteral("AdvEdit_TestHou"))->accessibleName(), QStringLiteral("Час начала"));
    QCOMPARE(field(tab, QStringLiteral("AdvEdit_TestMin"))->accessibleName(), QStringLiteral("Минута начала"));
    QCOMPARE(field(tab, QStringLiteral("EDIT_Test"))->accessibleName(), QStringLiteral("Тестовое сообщение"));
    QCOMPARE(field(tab, QStringLiteral("AdvEditHeartHexSufix"))->accessibleName(), QStringLiteral("Suffix in HEX"));
    QCOMPARE(field(tab, QStringLiteral("AdvEditNomerAlter"))->toolTip(),
             QStringLiteral("\"A\" приравнивается к \"+\" при вводе номера в международном формате"));
    QVERIFY(field(tab, QStringLiteral("AdvEdit_Sim2Serv1"))->toolTip().contains(QStringLiteral("\"UDP\"")));
    QVERIFY(!tab.findChild<QCheckBox*>(QStringLiteral("CheckEnTst"))->accessibleName().isEmpty());
    const QStringList protocols = {QStringLiteral("SUR-GARD"), QStringLiteral("SOS 112")};
    auto* list = tab.findChild<QComboBox*>(QStringLiteral("sComboBox_ChProtocol"));
    // Only two protocols are offered. Only the second name is compared, and the list must not
    // accept typed text.
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemText(1), protocols[1]);
    QVERIFY(!list->isEditable());
}

// Each row gives the maximum, the position passed to showProgress, and the value the bar must
// show. A position of 23 against 19 shows 19.
void GprsTabTest::progressBar_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("shown");
    QTest::newRow("part way") << 19 << 7 << 7;
    QTest::newRow("more exchanges than the maximum stay full") << 19 << 23 << 19;
    QTest::newRow("no sequence yet: empty, not a busy bar") << 0 << 0 << 0;
}

void GprsTabTest::progressBar()
{
    QFETCH(int, maximum);
    QFETCH(int, position);
    QFETCH(int, shown);
    ui::GprsTab tab;
    auto* bar = tab.findChild<QProgressBar*>(QStringLiteral("ProgressbarWrite"));
    tab.showProgress({maximum, position});
    QCOMPARE(bar->value(), shown);
    // A QProgressBar whose minimum equals its maximum draws a busy indicator. This check holds
    // even for the maximum-0 row, so the tab must widen the range itself.
    QVERIFY(bar->maximum() > bar->minimum());
    QCOMPARE(bar->palette().color(QPalette::Highlight), QColor(0, 128, 0));
    // The state keeps the pair as given, {19, 23} for example, not the clamped value shown.
    QCOMPARE(tab.state().progress, (gprs::GprsProgress{maximum, position}));
}

// Read and write show no dialog; only the three file clicks add to `shown`. Each dialog is built
// for CommunicatorFolder(), whatever path the chooser returned before.
void GprsTabTest::buttons()
{
    ui::GprsTab tab;
    QSignalSpy read(&tab, &ui::GprsTab::readRequested);
    QSignalSpy write(&tab, &ui::GprsTab::writeRequested);
    QSignalSpy opened(&tab, &ui::GprsTab::openRequested);
    QSignalSpy saved(&tab, &ui::GprsTab::saveRequested);
    QList<ui::FileDialog> shown;
    std::optional<QString> answer = QStringLiteral("/elsewhere/site.ini");
    ui::ScopedFileChooser chooser([&](const ui::FileDialog& dialog) {
        shown << dialog;
        return answer;
    });
    const auto click = [&tab](const char* name) { tab.findChild<QPushButton*>(QLatin1String(name))->click(); };
    click("ButtonRead");
    click("ButtonWrite");
    click("PNGButton_Open");
    click("PNGButton_Save");
    // An empty answer acts like a cancelled dialog: the second open adds a dialog to `shown` but
    // emits nothing, so `opened` holds one path.
    answer.reset();
    click("PNGButton_Open");
    QCOMPARE(read.count(), 1);
    QCOMPARE(write.count(), 1);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toString(), QStringLiteral("/elsewhere/site.ini"));
    QCOMPARE(saved.count(), 1);
    const QList<ui::FileDialog> expected = {
        ui::CommunicatorOpenDialog(ui::CommunicatorFolder()),
        ui::CommunicatorSaveDialog(ui::CommunicatorFolder()),
        ui::CommunicatorOpenDialog(ui::CommunicatorFolder()),
    };
    QCOMPARE(shown, expected);
}

NODRA_TEST(GprsTabTest)
#include "gprs_tab_test.moc"
