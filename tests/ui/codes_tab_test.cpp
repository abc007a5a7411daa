// The "Коды" tab over a real grid: the code column's typing rules, the
// grid <-> state round trip, and the buttons' signals.

#include "config/defaults.h"
#include "test_registry.h"
#include "ui/file_dialogs.h"
#include "ui/tabs/codes_tab.h"
#include "ui/tabs/event_code_grid.h"
#include "ui_fixture.h"
#include "ui_helpers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace nodra;
using ui::EventCodeGrid;

class CodesTabTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void typingInTheCodeColumn_data();
    void typingInTheCodeColumn();
    void codeBeingTypedCounts();
    void namesCannotBeEdited();
    void eventsInTheirColours();
    void roundTrip_data();
    void roundTrip();
    void storeFormTouchesOnlyTheCodes();
    void buttonsAskForTheirOperations();
    void fileButtonsHandOnTheChosenFile();
};

void CodesTabTest::typingInTheCodeColumn_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    // A code is at most four hex digits. Leaving the editor with Enter or Tab left-pads it with
    // zeros and upper-cases it, so 1b becomes 001B.
    QTest::newRow("1b into an empty cell gives 001B") << "" << "1b\r" << "001B";
    QTest::newRow("1b and leaving the cell with Tab gives 001B") << "" << "1b\t" << "001B";
    QTest::newRow("a lower-case letter is padded and upper-cased") << "" << "a\r" << "000A";
    // The fifth digit of 12345 is refused, leaving the full code 1234 unpadded.
    QTest::newRow("a fifth character is refused") << "" << "12345\r" << "1234";
    // A non-hex key changes nothing. G alone leaves the cell empty, and in the editor 1G2 keeps
    // 12, padded to 0012.
    QTest::newRow("G is ignored") << "" << "G" << "";
    QTest::newRow("G is ignored in the editor") << "" << "1G2\r" << "0012";
    QTest::newRow("a blank and a minus are ignored") << "12" << " -" << "12";
    // A full code takes no more digits. Backspace still removes the 7 of 1627, and Enter pads the
    // rest to 0162.
    QTest::newRow("a full code takes no further digit") << "1627" << "5" << "1627";
    QTest::newRow("Backspace and Enter still work on a full code") << "1627" << "\b\r" << "0162";
    QTest::newRow("digits go after a short code") << "12" << "3\r" << "0123";
}

// Keys typed on the grid open the cell's editor at the end of its code; the
// editor keeps the rule, and the code is validated when editing ends.
void CodesTabTest::typingInTheCodeColumn()
{
    QFETCH(QString, cell);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    ui::CodesTab tab;
    EventCodeGrid* grid = tab.grid();
    codes::CodesState state;
    // Row 28 is the cell under test. Both the grid item and state() must end with the shown text.
    state.cells[28] = cell;
    tab.load(state);
    test::ShowActive(tab);
    grid->setCurrentCell(28, EventCodeGrid::kCodeColumn);
    grid->setFocus();
    test::TypeIntoFocus(keys);
    QCOMPARE(grid->item(28, EventCodeGrid::kCodeColumn)->text(), shown);
    QCOMPARE(tab.state().cells[28], shown);
}

// A button of the command column may ask for the codes while a cell is still open.
void CodesTabTest::codeBeingTypedCounts()
{
    ui::CodesTab tab;
    test::ShowActive(tab);
    tab.grid()->setCurrentCell(5, EventCodeGrid::kCodeColumn);
    tab.grid()->setFocus();
    // The Backspaces clear whatever the cell held and 2b is typed. With the editor still open,
    // state() already gives the padded 002B.
    test::TypeIntoFocus(QStringLiteral("\b\b\b\b2b"));
    QVERIFY(tab.grid()->openEditor());
    QCOMPARE(tab.state().cells[5], QStringLiteral("002B"));
}

void CodesTabTest::namesCannotBeEdited()
{
    ui::CodesTab tab;
    EventCodeGrid* grid = tab.grid();
    test::ShowActive(tab);
    // Typing on a name cell opens no editor and leaves the event's name unchanged, and the item
    // has no editable flag.
    grid->setCurrentCell(0, EventCodeGrid::kNameColumn);
    grid->setFocus();
    test::TypeIntoFocus(QStringLiteral("1\b"));
    QCOMPARE(grid->openEditor(), nullptr);
    QCOMPARE(grid->item(0, EventCodeGrid::kNameColumn)->text(), QStringLiteral("Вход в меню пользователя 1"));
    QVERIFY(!(grid->item(0, EventCodeGrid::kNameColumn)->flags() & Qt::ItemIsEditable));
}

void CodesTabTest::eventsInTheirColours()
{
    ui::CodesTab tab;
    EventCodeGrid* grid = tab.grid();
    QCOMPARE(grid->rowCount(), codes::kRowCount);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Событие"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Код"));
    QCOMPARE(grid->columnWidth(0), 330);
    QCOMPARE(grid->columnWidth(1), 60);
    // Row 29 is "Пожар в ШС 1" in red; row 80 the last additional event, in black.
    QCOMPARE(grid->item(28, 0)->text(), QStringLiteral("Пожар в ШС 1"));
    QCOMPARE(grid->item(28, 0)->foreground().color(), QColor(255, 0, 0));
    QCOMPARE(grid->item(79, 0)->text(), QStringLiteral("Дополнительное событие 4"));
    QCOMPARE(grid->item(79, 0)->foreground().color(), QColor(0, 0, 0));
    QCOMPARE(Qt::Alignment(grid->item(28, 1)->textAlignment()), Qt::Alignment(Qt::AlignCenter));
}

void CodesTabTest::roundTrip_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("factory codes") << config::Startup().form.codes.cells;
    // A string of kCodesTextLength zeros is split into grid cells. Three cells are then altered to
    // check that lower case, short and empty cells pass through load() and state() untouched.
    QStringList mixed = codes::GridFromCodesText(QString(codes::kCodesTextLength, QLatin1Char('0')));
    mixed[0] = QStringLiteral("1b2c");  // lower case as a settings file may bring it
    mixed[40] = QStringLiteral("123");  // shorter than a code
    mixed[79] = QString();
    QTest::newRow("zeros, lower case, a short and an empty cell") << mixed;
}

void CodesTabTest::roundTrip()
{
    QFETCH(QStringList, cells);
    ui::CodesTab tab;
    // load() takes a CodesState made of the cells alone. state() must return them exactly as
    // loaded, with no padding or upper-casing.
    tab.load({cells});
    QCOMPARE(tab.state().cells, cells);
}

void CodesTabTest::storeFormTouchesOnlyTheCodes()
{
    // loadForm() followed by storeForm() into a default FormState may change only its codes. The
    // expected value is a default form with just the codes copied.
    const config::FormState startup = config::Startup().form;
    ui::CodesTab tab;
    tab.loadForm(startup);
    config::FormState form;
    tab.storeForm(form);
    config::FormState expected;
    expected.codes = startup.codes;
    QCOMPARE(form, expected);
}

void CodesTabTest::buttonsAskForTheirOperations()
{
    ui::CodesTab tab;
    QSignalSpy standard(&tab, &ui::CodesTab::standardCodesRequested);
    QSignalSpy zero(&tab, &ui::CodesTab::zeroCodesRequested);
    QSignalSpy write(&tab, &ui::CodesTab::writeCodesRequested);
    // Buttons are found by object name. Buttons 16, 15 and 24 must each emit the standard, zero
    // and write request once.
    const auto click = [&tab](const char* name) { tab.findChild<QPushButton*>(QLatin1String(name))->click(); };
    click("AdvGlowButton16");
    click("AdvGlowButton15");
    click("AdvGlowButton24");
    QCOMPARE(standard.count(), 1);
    QCOMPARE(zero.count(), 1);
    QCOMPARE(write.count(), 1);
    QCOMPARE(tab.findChild<QPushButton*>(QStringLiteral("AdvGlowButton22"))->toolTip(),
             QStringLiteral("Сохранить коды в  файл"));
}

// The file buttons show the codes file's dialogs; a cancelled dialog asks for nothing.
void CodesTabTest::fileButtonsHandOnTheChosenFile()
{
    ui::CodesTab tab;
    QSignalSpy opened(&tab, &ui::CodesTab::openCodesRequested);
    QSignalSpy saved(&tab, &ui::CodesTab::saveCodesRequested);
    QList<ui::FileDialog> shown;
    std::optional<QString> answer = QStringLiteral("/tmp/site.cd2");
    // The chooser replaces the file dialogs: it records each dialog asked for and returns answer.
    // An empty optional acts as a cancelled dialog.
    ui::ScopedFileChooser chooser([&](const ui::FileDialog& dialog) {
        shown << dialog;
        return answer;
    });
    // Open gets /tmp/site.cd2 and save gets /tmp/site. After answer.reset(), both clicks still
    // show their dialogs but emit nothing, so each signal fires once.
    tab.findChild<QPushButton*>(QStringLiteral("AdvGlowButton21"))->click();
    answer = QStringLiteral("/tmp/site");
    tab.findChild<QPushButton*>(QStringLiteral("AdvGlowButton22"))->click();
    answer.reset();
    tab.findChild<QPushButton*>(QStringLiteral("AdvGlowButton21"))->click();
    tab.findChild<QPushButton*>(QStringLiteral("AdvGlowButton22"))->click();
    QCOMPARE(shown, (QList<ui::FileDialog>{ui::CodesOpenDialog(), ui::CodesSaveDialog(), ui::CodesOpenDialog(),
                                           ui::CodesSaveDialog()}));
    QCOMPARE(opened.count(), 1);
    // The chosen path is passed on as given, so the save answer stays /tmp/site without an added
    // extension.
    QCOMPARE(opened.at(0).at(0).toString(), QStringLiteral("/tmp/site.cd2"));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), QStringLiteral("/tmp/site"));
}

NODRA_TEST(CodesTabTest)
#include "codes_tab_test.moc"
