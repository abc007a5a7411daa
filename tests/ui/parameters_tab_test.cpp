// The "Параметры" tab over real widgets: its fields' rules, the round trip
// of its state, the panel pair shown by search and write-all, and the clock
// group as the clock exchanges drive it.

#include "config/defaults.h"
#include "test_registry.h"
#include "ui/tabs/clock_group.h"
#include "ui/tabs/parameters_tab.h"
#include "ui/widgets/busy_spinner.h"
#include "ui_fixture.h"
#include "ui_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimeEdit>

using namespace nodra;

// Tests ui::ParametersTab on real widgets found by object name; each test builds a fresh tab, and
// those that type or move focus call ShowActive first so key events reach the focused field.
class ParametersTabTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void fieldRules_data();
    void fieldRules();
    void focusSelectsTheWholeText_data();
    void focusSelectsTheWholeText();
    void roundTrip_data();
    void roundTrip();
    void storeFormTouchesOnlyItsParts();
    void panelPairShownWithoutItsHandler();
    void choosingASpeedClosesThePort();
    void enterInTheAddressRunsOk();
    void tabFollowsTheEye();
    void clockGroup();
    void correctionLabelFollowsTheTrackBar_data();
    void correctionLabelFollowsTheTrackBar();
};

void ParametersTabTest::fieldRules_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("afterTyping");
    QTest::addColumn<QString>("afterLeaving");
    // Each row names a field, the keys typed into it after clearing, its text right after typing
    // and its text once focus leaves; for Edit25 a letter turns the text into 000, values above
    // 254 clamp to 254 while typing, and a short value is zero-padded to three digits on leaving.
    QTest::newRow("address 1A becomes 000") << "Edit25" << "1A" << "000" << "000";
    QTest::newRow("address 300 clamped to 254") << "Edit25" << "300" << "254" << "254";
    QTest::newRow("address 7 padded when left") << "Edit25" << "7" << "7" << "007";
    // AdvEdit5 turns 0 into 001 on leaving, clamps to 255 while typing, drops letters and pads to
    // three digits on leaving.
    QTest::newRow("polling period 0 becomes 001 when left") << "AdvEdit5" << "0" << "0" << "001";
    QTest::newRow("polling period 300 clamped to 255") << "AdvEdit5" << "300" << "255" << "255";
    QTest::newRow("polling period refuses letters") << "AdvEdit5" << "1x2" << "12" << "012";
    // The third digit turns 300 into 255 at once, so the backspace that follows leaves 25; on
    // AdvEdit1 the 300 stays while typing and becomes 255 only on leaving.
    QTest::newRow("device code checked before each key") << "AdvEdit3" << "300\b" << "25" << "25";
    QTest::newRow("device code 300 becomes 255 when left") << "AdvEdit1" << "300" << "300" << "255";
    // \b is sent as a backspace key, and an emptied AdvEdit4 becomes 0 on leaving.
    QTest::newRow("emptied device code becomes 0") << "AdvEdit4" << "\b" << "" << "0";
    // Edit20 takes at most 32 characters and Edit22 at most 16; extra keys are dropped, not cut
    // later.
    QTest::newRow("object text stops at 32 characters")
        << "Edit20" << QString(33, QLatin1Char('x')) << QString(32, QLatin1Char('x')) << QString(32, QLatin1Char('x'));
    QTest::newRow("loop text stops at 16 characters")
        << "Edit22" << QStringLiteral("Склад №2 второй этаж") << QStringLiteral("Склад №2 второй ")
        << QStringLiteral("Склад №2 второй ");
    // The check mark is dropped and the rest kept, which leaves two spaces between the words.
    QTest::newRow("loop text refuses what the panel cannot show")
        << "Edit24" << QStringLiteral("Холл ✓ 1") << QStringLiteral("Холл  1") << QStringLiteral("Холл  1");
}

void ParametersTabTest::fieldRules()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, afterTyping);
    QFETCH(QString, afterLeaving);
    ui::ParametersTab tab;
    auto* edit = tab.findChild<QLineEdit*>(field);
    // Stops the row early if no field with this object name exists.
    QVERIFY(edit);
    test::ShowActive(tab);
    // Clearing first makes the expected texts independent of the tab's initial values.
    edit->clear();
    edit->setFocus();
    QCoreApplication::processEvents();  // the field selects its text on focus
    test::TypeIntoFocus(keys);
    QCOMPARE(edit->text(), afterTyping);
    // Focus goes to Edit21 when Edit20 is tested and to Edit20 otherwise, so the tested field
    // always loses focus and its leave rules run.
    tab.findChild<QLineEdit*>(field == QLatin1String("Edit20") ? QStringLiteral("Edit21") : QStringLiteral("Edit20"))
        ->setFocus();
    QCOMPARE(edit->text(), afterLeaving);
}

void ParametersTabTest::focusSelectsTheWholeText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("object") << "Edit20" << "Офис";
    QTest::newRow("loop 4") << "Edit24" << "Гараж";
    QTest::newRow("panel address") << "Edit25" << "12";
    QTest::newRow("polling period") << "AdvEdit5" << "60";
    QTest::newRow("device code") << "AdvEdit2" << "9";
}

// A field entered replaces its text with what is typed next.
void ParametersTabTest::focusSelectsTheWholeText()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    ui::ParametersTab tab;
    // Loads the start-up form so each field has text to be replaced.
    tab.loadForm(config::Startup().form);
    test::ShowActive(tab);
    tab.findChild<QLineEdit*>(field)->setFocus();
    // Runs the pending focus handling so the selection is in place before the keys arrive.
    QCoreApplication::processEvents();
    test::TypeIntoFocus(typed);
    QCOMPARE(tab.findChild<QLineEdit*>(field)->text(), typed);
}

namespace {

// Every part differs from a default state: an empty and a Latin loop text, set flags, baud index 2
// and device code parts at 0 and 255.
config::ParametersState nonDefaultParameters()
{
    config::ParametersState state;
    state.firmwareVersion = QStringLiteral("Версия программы прибора 2.A");
    state.operatingTime = QStringLiteral("Время наработки прибора 1.234.567 ч. ");
    state.objectText = QStringLiteral("Склад №4, ул. Садовая 12");
    state.loopTexts = {QStringLiteral("Вход"), QStringLiteral(""), QStringLiteral("Окна 1-5"), QStringLiteral("Kitchen")};
    state.networkConnection = true;
    state.remoteCommunicator = false;
    state.pollCheck = true;
    state.pollPeriod = QStringLiteral("030");
    state.panelBaud = 2;
    state.panelAddress = QStringLiteral("012");
    state.deviceCode = {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("255"), QStringLiteral("7")};
    return state;
}

}  // namespace

void ParametersTabTest::roundTrip_data()
{
    QTest::addColumn<config::ParametersState>("parameters");
    QTest::addColumn<int>("correction");
    const config::FormState startup = config::Startup().form;
    // Each row pairs a parameters state with a clock correction position; the start-up row takes
    // both from config::Startup().
    QTest::newRow("start-up") << startup.parameters << startup.clock.position;
    QTest::newRow("read from a panel") << nonDefaultParameters() << 4;
}

void ParametersTabTest::roundTrip()
{
    QFETCH(config::ParametersState, parameters);
    QFETCH(int, correction);
    ui::ParametersTab tab;
    // Parameters and clock correction are loaded by separate load overloads and read back by
    // state() and correctionState().
    tab.load(parameters);
    tab.load(clock::ClockCorrectionState{correction});
    QCOMPARE(tab.state(), parameters);
    QCOMPARE(tab.correctionState().position, correction);
    // The firmware version must also reach the Label2 widget, not only round trip through state().
    QCOMPARE(tab.findChild<QLabel*>(QStringLiteral("Label2"))->text(), parameters.firmwareVersion);
}

void ParametersTabTest::storeFormTouchesOnlyItsParts()
{
    ui::ParametersTab tab;
    config::FormState loaded;
    loaded.parameters = nonDefaultParameters();
    loaded.clock.position = 8;
    // This codes cell belongs to another tab, so storeForm must not copy it.
    loaded.codes.cells[0] = QStringLiteral("1111");  // not this tab's
    tab.loadForm(loaded);
    config::FormState stored;
    tab.storeForm(stored);
    // stored must equal a default FormState with only parameters and clock copied in, so storeForm
    // writes no other part.
    config::FormState expected;
    expected.parameters = loaded.parameters;
    expected.clock = loaded.clock;
    QCOMPARE(stored, expected);
}

// Device search and write-all show the panel's new address and speed; that
// must not run the speed list's own rule, which would close the port.
void ParametersTabTest::panelPairShownWithoutItsHandler()
{
    ui::ParametersTab tab;
    QSignalSpy selected(&tab, &ui::ParametersTab::panelBaudSelected);
    // showPanelConnection sets the address text and baud index directly.
    tab.showPanelConnection(QStringLiteral("007"), 4);
    QCOMPARE(tab.state().panelAddress, QStringLiteral("007"));
    QCOMPARE(tab.state().panelBaud, 4);
    // An empty address with baud -1 leaves both as they were.
    tab.showPanelConnection(QString(), -1);
    QCOMPARE(tab.state().panelAddress, QStringLiteral("007"));
    QCOMPARE(tab.state().panelBaud, 4);
    // No panelBaudSelected during either call, so the path that closes the port is not run.
    QCOMPARE(selected.count(), 0);
}

void ParametersTabTest::choosingASpeedClosesThePort()
{
    ui::ParametersTab tab;
    auto* list = tab.findChild<QComboBox*>(QStringLiteral("ComboBox13"));
    // Seven speeds; the first item's text ends with two spaces.
    QCOMPARE(list->count(), 7);
    QCOMPARE(list->itemText(0), QStringLiteral("9600  "));
    QSignalSpy selected(&tab, &ui::ParametersTab::panelBaudSelected);
    test::ShowActive(tab);
    list->setFocus();
    // Up moves a QComboBox to the previous item, so the fresh tab's selection is 5 and one press
    // emits panelBaudSelected once with 4.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 4);
}

void ParametersTabTest::enterInTheAddressRunsOk()
{
    ui::ParametersTab tab;
    QSignalSpy confirmed(&tab, &ui::ParametersTab::addressConfirmed);
    // Return sent straight to Edit25 must emit addressConfirmed once, with no showing or focus
    // needed.
    QTest::keyClick(tab.findChild<QLineEdit*>(QStringLiteral("Edit25")), Qt::Key_Return);
    QCOMPARE(confirmed.count(), 1);
}

// The clock exchanges drive the group: the indicator, the picker's lock and
// the time read; the buttons hand on the picker's time.
void ParametersTabTest::clockGroup()
{
    ui::ParametersTab tab;
    ui::ClockGroupBox* group = tab.clockGroup();
    auto* picker = group->findChild<QTimeEdit*>(QStringLiteral("DateTimePicker1"));
    auto* spinner = group->findChild<ui::BusySpinner*>(QStringLiteral("AdvCircularProgress2"));
    QCOMPARE(picker->displayFormat(), QStringLiteral("HH:mm:ss"));
    test::ShowActive(tab);
    // The spinner stays hidden until showBusy(true).
    QVERIFY(!spinner->isVisible());

    clock::ClockGroup& driven = *group;
    driven.showBusy(true);
    QVERIFY(spinner->isVisible());
    driven.lockPicker(true);
    QVERIFY(!picker->isEnabled());
    // Sets the picker time that the write request later carries.
    driven.showTime(QTime(10, 27, 0));
    driven.lockPicker(false);
    driven.showBusy(false);
    QVERIFY(picker->isEnabled());
    QVERIFY(!spinner->isVisible());

    QSignalSpy read(group, &ui::ClockGroupBox::readClockRequested);
    QSignalSpy write(group, &ui::ClockGroupBox::writeClockRequested);
    group->findChild<QPushButton*>(QStringLiteral("AdvGlowButton10"))->click();
    group->findChild<QPushButton*>(QStringLiteral("AdvGlowButton9"))->click();
    // Clicking both buttons must give exactly one read and one write request.
    QCOMPARE(read.count(), 1);
    QCOMPARE(write.count(), 1);
    // The write request carries the time set by showTime above, read from the picker.
    QCOMPARE(write.at(0).at(0).toTime(), QTime(10, 27, 0));
}

void ParametersTabTest::correctionLabelFollowsTheTrackBar_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    // Positions 1 to 9 map to a minutes label: 5 is 0, 4 is -2 and the ends are -20 and +20.
    QTest::newRow("slowest") << 1 << "-20 мин.";
    QTest::newRow("-2") << 4 << "-2 мин.";
    QTest::newRow("none") << 5 << "0 мин.";
    QTest::newRow("fastest") << 9 << "+20 мин.";
}

void ParametersTabTest::correctionLabelFollowsTheTrackBar()
{
    QFETCH(int, position);
    QFETCH(QString, label);
    ui::ParametersTab tab;
    auto* bar = tab.findChild<QSlider*>(QStringLiteral("TimeCorrection"));
    auto* status = tab.findChild<QLabel*>(QStringLiteral("CorrectionStatus"));
    // A fresh tab starts at position 5 with the label 0 мин.
    QCOMPARE(bar->value(), 5);
    QCOMPARE(status->text(), QStringLiteral("0 мин."));
    bar->setValue(position);
    QCOMPARE(status->text(), label);
    // correctionState follows the bar right away, with no load needed.
    QCOMPARE(tab.correctionState().position, position);
}

// Tab from "Объект" goes down the text identifiers and the device code, then
// to "Подключение", then to the clock.
void ParametersTabTest::tabFollowsTheEye()
{
    ui::ParametersTab tab;
    test::ShowActive(tab);
    tab.findChild<QLineEdit*>(QStringLiteral("Edit20"))->setFocus();
    QStringList visited;
    for (int i = 0; i < 15; ++i) {  // Tab in the time field moves between its hours, minutes and seconds
        test::TypeIntoFocus(u"\t"_qs);
        // Records each stop by object name; fifteen presses visit the fifteen names below, ending
        // at the time picker.
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{u"Edit21"_qs, u"Edit22"_qs, u"Edit23"_qs, u"Edit24"_qs, u"AdvEdit1"_qs,
                                   u"AdvEdit2"_qs, u"AdvEdit3"_qs, u"AdvEdit4"_qs, u"CheckBox52"_qs, u"CheckBox53"_qs,
                                   u"CheckBox57"_qs, u"AdvEdit5"_qs, u"ComboBox13"_qs, u"Edit25"_qs,
                                   u"DateTimePicker1"_qs}));
}

NODRA_TEST(ParametersTabTest)
#include "parameters_tab_test.moc"
