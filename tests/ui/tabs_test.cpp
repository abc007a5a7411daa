// The four settings tabs over real widgets: the rules that tie their
// controls together, what their fields take from the keyboard, and
// load(state) / state() giving the same state back.

#include "other_states.h"
#include "tabs_fixture.h"
#include "test_registry.h"
#include "ui_fixture.h"
#include "widget_script.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

using namespace nodra;
using test::Perform;

// Checks the four settings tabs, building a fresh TabsFixture in each test function so that no
// test sees what another left behind. The rows of rules are small scripts: each action names a
// control before its first dot, the page holding that control is brought to the front, Perform
// carries the action out, and Mismatches compares the listed expectations against the whole page
// control. The other functions type into fields with real key clicks, paste, move focus along the
// focus chain, and load states into the tabs to read them back. initTestCase applies the program's
// look once, before any fixture is built.
class TabsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every fixture is built after this runs, so each test's widgets are created under the
    // program's look.
    void initTestCase() { test::ApplyProgramLook(); }
    void rules_data();
    void rules();
    void stateCaptionsStayEnabled();
    void listsHoldTheirEntries();
    void typingAndLeaving_data();
    void typingAndLeaving();
    void pastedLettersNeverReachAPassword();
    void tabKeyFollowsTheUsersPage();
    void loadThenStateGivesTheStateBack();
};

// Each row acts on a tab that has just started and checks what its controls show then.
void TabsTest::rules_data()
{
    // The actions run in order and then every expectation is checked; an empty list checks the
    // tabs as the fixture loaded them from the start-up form.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("expected");

    // "Шлейфы"
    QTest::newRow("loops at start-up: enabled, each in its colours, 1 min delays")
        << QStringList{} << QStringList{"CheckBox40.checked=yes", "Shs1_01.colors=#f2fff2 #c6ffc9",
                                        "SHS2_02.colors=#f5f9fe #c4c4ff", "SHS3_01.colors=#fef1f1 #fdd0d0",
                                        "SHS4_02.colors=#ffffec #ffffbf", "RadioButton13.checked=yes",
                                        "ComboBox5.text=1 мин.", "ComboBox12.text=1 мин."};
    // One click switches the loop off from its checked start-up state; the loop's controls stay
    // enabled, and loop 1 keeps its own colours.
    QTest::newRow("loop 2 switched off turns grey and stays usable")
        << QStringList{"CheckBox49.click"}
        << QStringList{"CheckBox49.checked=no", "SHS2_01.colors=#e6e6e6 #e6e6e6", "SHS2_02.colors=#e6e6e6 #e6e6e6",
                       "RadioButton16.enabled=yes", "CheckBox42.enabled=yes", "ComboBox8.enabled=yes",
                       "AdvGlowButton12.enabled=yes", "Shs1_01.colors=#f2fff2 #c6ffc9"};
    // A second click brings the box back to its start-up state, so both parts take the blue pair
    // listed in the start-up row again.
    QTest::newRow("loop 2 switched on again is blue")
        << QStringList{"CheckBox49.click", "CheckBox49.click"}
        << QStringList{"SHS2_01.colors=#f5f9fe #c4c4ff", "SHS2_02.colors=#f5f9fe #c4c4ff"};
    QTest::newRow("a loop's two types exclude each other, the other loops keep theirs")
        << QStringList{"RadioButton14.click"}
        << QStringList{"RadioButton14.checked=yes", "RadioButton13.checked=no", "RadioButton15.checked=yes"};
    // A value is an index into the list, in 20 s steps: index 15 gives 300 s, shown as "5 мин.",
    // and index 10 gives 200 s, shown as "3 мин. 20 сек.". ComboBox5, left untouched, keeps its
    // start-up text.
    QTest::newRow("delay lists choose 20 s steps")
        << QStringList{"ComboBox6.value=15", "ComboBox9.value=10"}
        << QStringList{"ComboBox6.text=5 мин.", "ComboBox9.text=3 мин. 20 сек.", "ComboBox5.text=1 мин."};

    // "Выходы"
    QTest::newRow("outputs at start-up: relays on, no limit, communicator connected")
        << QStringList{} << QStringList{"CheckBox22.enabled=yes", "CheckBox55.enabled=yes", "CheckBox55.checked=no",
                                        "RzTrackBar7.enabled=no", "Label44.enabled=no", "Label44.text=1 мин.",
                                        "CheckBox56.checked=yes", "CheckBox56.enabled=no",
                                        "RadioButton4.enabled=yes", "RadioButton4.checked=yes"};
    // Disabled rows keep their values (CheckBox22 stays checked), and the fault relay's rows
    // (CheckBox23, RadioButton1, Label39) stay enabled.
    QTest::newRow("fire relay off disables its rows and keeps their values")
        << QStringList{"CheckBox18.click"}
        << QStringList{"CheckBox18.checked=no", "CheckBox22.enabled=no", "CheckBox22.checked=yes",
                       "CheckBox17.enabled=no", "CheckBox47.enabled=no", "CheckBox31.enabled=no",
                       "RbFireFireAnd.enabled=no", "RbFireFireOr.enabled=no", "RdoButton5.enabled=no",
                       "RadioButton8.enabled=no", "Label35.enabled=no", "Label70.enabled=no", "Label50.enabled=no",
                       "CheckBox23.enabled=yes", "RadioButton1.enabled=yes", "Label39.enabled=yes"};
    QTest::newRow("fire relay on again enables them")
        << QStringList{"CheckBox18.click", "CheckBox18.click"}
        << QStringList{"CheckBox22.enabled=yes", "RdoButton5.enabled=yes", "Label63.enabled=yes"};
    // CheckBox36 keeps its check, and the fire rows (CheckBox22) stay enabled while only the fault
    // rows grey out.
    QTest::newRow("fault relay off disables its rows only")
        << QStringList{"CheckBox19.click"}
        << QStringList{"CheckBox23.enabled=no", "CheckBox39.enabled=no", "RadioButton2.enabled=no",
                       "RadioButton12.enabled=no", "Label55.enabled=no", "Label58.enabled=no",
                       "CheckBox36.checked=yes", "CheckBox22.enabled=yes"};
    // Each click moves the check only within its own И/ИЛИ pair: RadioButton11 takes it from
    // RadioButton12, and RadioButton6 keeps its check.
    QTest::newRow("the rows' И and ИЛИ exclude each other")
        << QStringList{"RbFireFireAnd.click", "RadioButton11.click"}
        << QStringList{"RbFireFireAnd.checked=yes", "RbFireFireOr.checked=no", "RadioButton6.checked=yes",
                       "RadioButton11.checked=yes", "RadioButton12.checked=no"};
    // The limit box has to be checked before the bar's value shows; value 15 reads "15 мин." on
    // the label.
    QTest::newRow("the limit box enables the track bar and its label")
        << QStringList{"CheckBox55.click", "RzTrackBar7.value=15"}
        << QStringList{"RzTrackBar7.enabled=yes", "Label44.enabled=yes", "Label44.text=15 мин."};
    // The limit box is checked first and СЗО is switched off second, so the row shows the limit
    // disabled while it keeps its check.
    QTest::newRow("СЗО off disables the limit and keeps it checked")
        << QStringList{"CheckBox55.click", "CheckBox27.click"}
        << QStringList{"CheckBox55.enabled=no", "CheckBox55.checked=yes", "RzTrackBar7.enabled=no",
                       "Label44.enabled=no"};
    QTest::newRow("СЗО on again follows the limit box")
        << QStringList{"CheckBox55.click", "CheckBox27.click", "CheckBox27.click"}
        << QStringList{"CheckBox55.enabled=yes", "RzTrackBar7.enabled=yes"};
    // Without the limit box's click the limit stays unchecked, so switching СЗО back on enables
    // the box but not the bar.
    QTest::newRow("СЗО on again without a limit leaves the bar disabled")
        << QStringList{"CheckBox27.click", "CheckBox27.click"}
        << QStringList{"CheckBox55.enabled=yes", "RzTrackBar7.enabled=no"};
    // CheckBox56 is disabled from start-up, so its click leaves it checked, while the click on
    // RadioButton3 takes the check from RadioButton4.
    QTest::newRow("the panel's variant cannot be clicked")
        << QStringList{"CheckBox56.click", "RadioButton3.click"}
        << QStringList{"CheckBox56.checked=yes", "RadioButton3.checked=yes", "RadioButton4.checked=no"};

    // "Пользователи"
    QTest::newRow("users at start-up: one digit each, user 1 every loop")
        << QStringList{} << QStringList{"Edit11.text=1", "Edit16.text=6", "CheckBox1.checked=yes",
                                        "CheckBox4.checked=yes", "CheckBox5.checked=no", "CheckBox6.checked=yes",
                                        "CheckBox11.checked=yes", "CheckBox16.checked=yes", "CheckBox13.checked=no"};
    // Only the two clicked boxes change: CheckBox5 turns on, CheckBox1 turns off, and the
    // neighbours CheckBox2 and CheckBox9 keep their values.
    QTest::newRow("an access box is its user's and its loop's alone")
        << QStringList{"CheckBox5.click", "CheckBox1.click"}
        << QStringList{"CheckBox5.checked=yes", "CheckBox1.checked=no", "CheckBox2.checked=yes",
                       "CheckBox9.checked=no", "CheckBox5.enabled=yes", "Edit12.enabled=yes"};

    // "Номера"
    QTest::newRow("numbers at start-up: formats and checks as the start-up sets them")
        << QStringList{} << QStringList{"ComboBox3.value=0", "ComboBox4.value=2", "CHKFirstFree.checked=yes",
                                        "CHKSecondFree.checked=yes", "CHKFirstBusy.checked=no",
                                        "CHKSecondBusy.checked=no", "LabeledEdit1.text=124", "LabeledEdit2.text=0000",
                                        "Edit19.text=1602", "DateTimePicker2.text=14:17",
                                        "DateTimePicker3.text=15:19", "Label13.text=30 c ", "Label15.text=30 c",
                                        "Label46.text=20 р.", "Label59.text=24 ч.", "AdvEdit6.text=00",
                                        "CheckBox54.checked=yes", "RzTrackBar4.enabled=yes", "Label45.text=5 ч."};
    // Label13 shows ten seconds per step and keeps its trailing blank (5 gives "50 c "), Label15
    // gives 15 as "150 c", and the other labels show the bar's value itself in their unit.
    QTest::newRow("track bar labels follow their bars")
        << QStringList{"RzTrackBar1.value=5", "RzTrackBar2.value=15", "RzTrackBar3.value=99",
                       "RzTrackBar4.value=48", "RzTrackBar5.value=12", "RzTrackBar6.value=1"}
        << QStringList{"Label13.text=50 c ", "Label15.text=150 c", "Label46.text=99 р.", "Label45.text=48 ч.",
                       "Label59.text=12 ч.", "Label65.text=1 ч."};
    // The label greys out but keeps its last text.
    QTest::newRow("auto-reset off disables its bar and label")
        << QStringList{"CheckBox54.click"}
        << QStringList{"RzTrackBar4.enabled=no", "Label45.enabled=no", "Label45.text=5 ч."};
    QTest::newRow("the line checks of each number are independent")
        << QStringList{"CHKFirstBusy.click", "CHKSecondFree.click"}
        << QStringList{"CHKFirstBusy.checked=yes", "CHKSecondBusy.checked=no", "CHKFirstFree.checked=yes",
                       "CHKSecondFree.checked=no", "CHKSecondBusy.enabled=yes"};
    // The values are indices; 5 is the last of the six entries.
    QTest::newRow("the format lists choose among six entries")
        << QStringList{"ComboBox3.value=5", "ComboBox4.value=4"}
        << QStringList{"ComboBox3.text=\"Сирена+Ответ\"", "ComboBox4.text=\"Сирена\""};
}

// Each row gets a fresh fixture, so no row's clicks carry over into the next.
void TabsTest::rules()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, expected);
    test::TabsFixture fixture;
    for (const QString& action : actions) {
        // The name is the text before the first dot, e.g. "CheckBox49.click" gives "CheckBox49"; a
        // name with no dot is used whole, since left(-1) returns the entire string. A name that
        // finds no control fails the row with the action as its message.
        QWidget* control = test::Control(&fixture.pages, action.left(action.indexOf(QLatin1Char('.'))));
        QVERIFY2(control, qPrintable(action));
        // The control's page is brought to the front before each action, so the control sits on
        // the shown page when Perform acts on it.
        fixture.showPageOf(control);
        // An empty text means the action was carried out; any other text is reported as the
        // failure.
        const QString error = Perform(&fixture.pages, action);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // All expectations are compared at once, and every one that differs goes into a single
    // message, so a failing row shows each wrong value together.
    const QString mismatches = test::Mismatches(&fixture.pages, expected);
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches));
}

// Switching a relay off greys its choices, never the captions of its states.
void TabsTest::stateCaptionsStayEnabled()
{
    test::TabsFixture fixture;
    fixture.showPageOf(fixture.outputs);
    // Both relays are switched off through Perform, and every group box is checked after that.
    QVERIFY(Perform(fixture.outputs, QStringLiteral("CheckBox18.click")).isEmpty());
    QVERIFY(Perform(fixture.outputs, QStringLiteral("CheckBox19.click")).isEmpty());
    int captions = 0;
    for (const QGroupBox* group : fixture.outputs->findChildren<QGroupBox*>())
        if (group->title().startsWith(QStringLiteral("Состояние"))) {
            QVERIFY2(group->isEnabled(), qPrintable(group->title()));
            ++captions;
        }
    // The count makes sure the loop found the six groups at all; with no title matching
    // "Состояние", the test would otherwise pass without checking anything.
    QCOMPARE(captions, 6);
}

void TabsTest::listsHoldTheirEntries()
{
    test::TabsFixture fixture;
    // ComboBox5 to ComboBox12 are the loops tab's eight delay lists. Sixteen entries in 20 s steps
    // run from none at index 0 to 300 s ("5 мин.") at index 15.
    for (int number = 5; number <= 12; ++number) {
        auto* list = fixture.loops->findChild<QComboBox*>(QStringLiteral("ComboBox%1").arg(number));
        QVERIFY(list && !list->isEditable());
        QCOMPARE(list->count(), 16);
        QCOMPARE(list->itemText(0), QStringLiteral("без задержки"));
        QCOMPARE(list->itemText(15), QStringLiteral("5 мин."));
    }
    // The two format lists of the numbers tab, each with six fixed entries.
    for (const char* name : {"ComboBox3", "ComboBox4"}) {
        auto* list = fixture.numbers->findChild<QComboBox*>(QLatin1String(name));
        QVERIFY(list && !list->isEditable());
        QCOMPARE(list->count(), 6);
        QCOMPARE(list->itemText(0), QStringLiteral("Contact ID (4/1/3/2/3, DTMF, Dual Tone/1400 Hz)"));
    }
}

// Keys a field refuses never reach it; leaving it settles its text.
void TabsTest::typingAndLeaving_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    // afterTyping is checked while the field still has focus; afterLeaving is checked once focus
    // has moved on.
    QTest::addColumn<QString>("afterTyping");
    QTest::addColumn<QString>("afterLeaving");
    // The letters are dropped, and only eight digits fit, so "9" is refused as well: "12345678".
    QTest::newRow("password: letters and a ninth digit refused") << "Edit11" << "12ab3456789" << "12345678"
                                                                 << "12345678";
    // "\b" is a Backspace key: it removes the last of the eight digits, and the "0" then takes its
    // place.
    QTest::newRow("password: Backspace works when full") << "Edit16" << "87654321\b0" << "87654320" << "87654320";
    // "a" and "b" are taken and "*", "#", "e" are refused, giving "8ab9"; leaving upper-cases it
    // to "8AB9".
    QTest::newRow("telephone: A-D taken, others refused, upper-cased when left")
        << "LabeledEdit1" << "8a*b#e9" << "8ab9" << "8AB9";
    QTest::newRow("telephone 2: C and D") << "LabeledEdit3" << "0cd" << "0cd" << "0CD";
    // Leaving pads the field on the left with zeros to four characters and upper-cases it: "a1"
    // becomes "00A1".
    QTest::newRow("object number padded when left") << "LabeledEdit2" << "a1" << "a1" << "00A1";
    // "g" and "-" are refused while "1" and "f" stay, so "1f" becomes "001F" on leaving.
    QTest::newRow("object number 2: g and dashes refused") << "LabeledEdit4" << "g1-f" << "1f" << "001F";
    QTest::newRow("test code: four digits at most") << "Edit18" << "12345" << "1234" << "1234";
    QTest::newRow("test code 2 upper-cased") << "Edit19" << "fe" << "fe" << "00FE";
    QTest::newRow("pause: 7 gets a zero") << "AdvEdit6" << "7" << "7" << "07";
    QTest::newRow("pause: letters refused") << "AdvEdit6" << "x4y2" << "42" << "42";
    // The Backspace empties the field, and leaving fills it with "00".
    QTest::newRow("pause: emptied") << "AdvEdit6" << "5\b" << "" << "00";
}

void TabsTest::typingAndLeaving()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, afterTyping);
    QFETCH(QString, afterLeaving);
    test::TabsFixture fixture;
    auto* edit = qobject_cast<QLineEdit*>(test::Control(&fixture.pages, field));
    QVERIFY(edit);
    fixture.showPageOf(edit);
    // setFocus gives real focus only in the active window; without it, hasFocus stays false and
    // the focus loss that settles the text never happens.
    QApplication::setActiveWindow(&fixture.pages);
    edit->setFocus();
    // The start-up text is cleared first (Edit11 starts as "1"), so the keys are typed into an
    // empty field.
    edit->clear();
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), afterTyping);
    // Moving focus to the next widget in the chain is what makes the field settle its text.
    edit->nextInFocusChain()->setFocus();
    // This confirms that focus really left before the settled text is compared.
    QVERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), afterLeaving);
}

// A paste from the field's own menu passes no key filter: the field drops
// what a password cannot hold.
void TabsTest::pastedLettersNeverReachAPassword()
{
    test::TabsFixture fixture;
    auto* edit = fixture.users->findChild<QLineEdit*>(QStringLiteral("Edit13"));
    edit->clear();
    // The system clipboard is set directly, so the text arrives with no key events at all.
    QGuiApplication::clipboard()->setText(QStringLiteral("12ab34"));
    edit->paste();
    QCOMPARE(edit->text(), QStringLiteral("1234"));
    // The filtered text also reaches the tab's state, and Edit13 is read back as users[2].
    QCOMPARE(fixture.users->state().users[2].password, QStringLiteral("1234"));
}

// Tab goes through the passwords of the second level, their access, then the third level.
void TabsTest::tabKeyFollowsTheUsersPage()
{
    test::TabsFixture fixture;
    QStringList order;
    QWidget* at = test::Control(fixture.users, QStringLiteral("Edit11"));
    // 22 steps cover the four edits, the sixteen boxes and the two edits of the expected order.
    // The loop increment moves past the widget just recorded.
    for (int step = 0; step < 22; ++step, at = at->nextInFocusChain()) {
        // Widgets that do not take Tab focus, such as labels, are skipped.
        while (!(at->focusPolicy() & Qt::TabFocus))
            at = at->nextInFocusChain();
        order << at->objectName();
    }
    QStringList expected = {"Edit11", "Edit12", "Edit13", "Edit14"};
    for (int box = 1; box <= 16; ++box)
        expected << QStringLiteral("CheckBox%1").arg(box);
    expected << "Edit15" << "Edit16";
    QCOMPARE(order, expected);
}

namespace {

// Needs a Tab with load() and state() for the same State type, and operator== on State. `what`
// names the case in the failure message.
template <class Tab, class State>
void checkRoundTrip(Tab* tab, const State& state, const char* what)
{
    tab->load(state);
    QVERIFY2(tab->state() == state, what);
}

}  // namespace

void TabsTest::loadThenStateGivesTheStateBack()
{
    test::TabsFixture fixture;
    const config::FormState& startup = fixture.startup.form;
    // The start-up states come first, then a second set of states that differ from them, so each
    // tab has to read its controls back rather than return what it held before.
    checkRoundTrip(fixture.loops, startup.loops, "loops at start-up");
    checkRoundTrip(fixture.outputs, startup.outputs, "outputs at start-up");
    checkRoundTrip(fixture.users, startup.users, "users at start-up");
    checkRoundTrip(fixture.numbers, startup.numbers, "numbers at start-up");
    checkRoundTrip(fixture.loops, test::OtherLoops(), "other loops");
    checkRoundTrip(fixture.outputs, test::OtherOutputs(), "other outputs");
    checkRoundTrip(fixture.users, test::OtherUsers(), "other users");
    checkRoundTrip(fixture.numbers, test::OtherNumbers(), "other numbers");
    // The whole form: each tab takes and gives its own part only.
    config::FormState form = startup;
    // Outputs and users keep their start-up parts, while loops and numbers take the other states,
    // so a tab storing a neighbour's part would show up in the comparison.
    form.loops = test::OtherLoops();
    form.numbers = test::OtherNumbers();
    for (ui::SettingsTab* tab : fixture.tabs())
        tab->loadForm(form);
    // stored starts as a default FormState, and each tab fills in its own part from the controls.
    config::FormState stored;
    for (ui::SettingsTab* tab : fixture.tabs())
        tab->storeForm(stored);
    QVERIFY(stored.loops == form.loops && stored.outputs == form.outputs && stored.users == form.users
            && stored.numbers == form.numbers);
    // The parameters are still the default value, which shows that none of the four tabs writes to
    // them.
    QVERIFY(stored.parameters == config::FormState().parameters);
}

NODRA_TEST(TabsTest)
#include "tabs_test.moc"
