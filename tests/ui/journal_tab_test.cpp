// The "Журнал" tab over a real grid: the list in its colours, newest first
// and in view; clearing only after "Да"; Ctrl+T on the list and nowhere
// else; saving the list read.

#include "journal/journal_list.h"
#include "test_registry.h"
#include "ui/file_dialogs.h"
#include "ui/tabs/codes_tab.h"
#include "ui/tabs/event_code_grid.h"
#include "ui/tabs/journal_tab.h"
#include "ui_fixture.h"
#include "ui_helpers.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace nodra;

// These tests drive JournalTab's grid, buttons and clear question, building journal rows through
// BuildJournalRows from two-hex-digit records.
class JournalTabTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void gridLayout();
    void rowsInTheirColoursNewestFirst();
    void fullJournalShowsTheNewestInView();
    void noRowsLeaveOneEmptyRow();
    void clearingIsAskedFirst_data();
    void clearingIsAskedFirst();
    void questionDefaultsToNo();
    void ctrlTOnTheListOnly();
    void savingTheListRead();
};

namespace {

// Each record is two characters, so the text is padded with '0' to 2 × kRecordCount. For example,
// "040503" gives three records followed by zero records. `first` must not be longer than that.
QString records(const QString& first)
{
    return first + QString(2 * journal::kRecordCount - first.size(), QLatin1Char('0'));
}

// This returns null when no push button has that name.
QPushButton* button(QWidget& tab, const char* name)
{
    return tab.findChild<QPushButton*>(QLatin1String(name));
}

}  // namespace

void JournalTabTest::gridLayout()
{
    ui::JournalTab tab;
    QTableWidget* grid = tab.grid();
    QCOMPARE(grid->objectName(), QStringLiteral("StringGrid1"));
    QVERIFY(grid->font().bold());
    QCOMPARE(grid->columnWidth(0), 60);
    QCOMPARE(grid->columnWidth(1), 328);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("№"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Событие"));
    // AdvGlowButton4 exists but starts hidden.
    QVERIFY(button(tab, "AdvGlowButton4")->isHidden());
}

// Records 04 05 03: the newest, the unknown event 3, comes first without a
// colour of its own; the two user menu events follow in green, centred.
void JournalTabTest::rowsInTheirColoursNewestFirst()
{
    ui::JournalTab tab;
    tab.showRows(*journal::BuildJournalRows(QStringLiteral("03"), records(QStringLiteral("040503"))));
    QTableWidget* grid = tab.grid();
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("3"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Неизвестное событие (3)"));
    // The unknown event has no foreground data at all, not merely a default colour.
    QCOMPARE(grid->item(0, 1)->data(Qt::ForegroundRole), QVariant());
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("Вход в меню пользователя 2"));
    QCOMPARE(grid->item(2, 0)->text(), QStringLiteral("1"));
    QCOMPARE(grid->item(2, 1)->text(), QStringLiteral("Вход в меню пользователя 1"));
    for (int column = 0; column < 2; ++column) {
        QCOMPARE(grid->item(2, column)->foreground().color(), QColor(0, 128, 0));
        QCOMPARE(Qt::Alignment(grid->item(2, column)->textAlignment()), Qt::Alignment(Qt::AlignCenter));
    }
    // The newest row is selected, and once rows are shown the save button is enabled.
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(tab.rows().size(), 3);
    QVERIFY(button(tab, "SaveJournalButton")->isEnabled());
}

void JournalTabTest::fullJournalShowsTheNewestInView()
{
    ui::JournalTab tab;
    // The tab gets a real size and is shown, so the viewport has geometry and visualItemRect can
    // be compared against it.
    tab.setFixedSize(test::kTabPageSize);
    tab.show();
    QString full;
    for (int record = 0; record < journal::kRecordCount; ++record)
        full += QStringLiteral("%1").arg(journal::kFirstEvent + record % journal::kEventCount, 2, 16, QLatin1Char('0'));
    tab.showRows(*journal::BuildJournalRows(QStringLiteral("05"), full));
    QTableWidget* grid = tab.grid();
    QCOMPARE(grid->rowCount(), journal::kRecordCount);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("256"));
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->verticalScrollBar()->value(), 0);
    // With the top row numbered "256", it must be both current and visible without scrolling.
    QVERIFY(grid->visualItemRect(grid->item(0, 1)).intersects(grid->viewport()->rect()));
}

void JournalTabTest::noRowsLeaveOneEmptyRow()
{
    ui::JournalTab tab;
    tab.showRows(*journal::BuildJournalRows(QStringLiteral("02"), records(QStringLiteral("0405"))));
    // An empty list after a full one leaves a single row with empty cells, not zero rows. rows()
    // is empty and saving is disabled.
    tab.showRows({});
    QCOMPARE(tab.grid()->rowCount(), 1);
    QCOMPARE(tab.grid()->item(0, 0)->text(), QString());
    QCOMPARE(tab.grid()->item(0, 1)->text(), QString());
    QVERIFY(tab.rows().isEmpty());
    QVERIFY(!button(tab, "SaveJournalButton")->isEnabled());
}

void JournalTabTest::clearingIsAskedFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("clears");
    QTest::newRow("Нет sends nothing") << false << 0;
    QTest::newRow("Да clears") << true << 1;
}

// Clearing erases the panel's history: nothing goes out before "Да".
void JournalTabTest::clearingIsAskedFirst()
{
    QFETCH(bool, answer);
    QFETCH(int, clears);
    ui::JournalTab tab;
    int asked = 0;
    // The question is replaced by a lambda that counts calls. Both answers must ask exactly once
    // per click.
    tab.setClearQuestion([&](QWidget*) {
        ++asked;
        return answer;
    });
    QSignalSpy cleared(&tab, &ui::JournalTab::clearJournalRequested);
    button(tab, "AdvGlowButton3")->click();
    QCOMPARE(asked, 1);
    QCOMPARE(cleared.count(), clears);
}

// The real question: its text and buttons, and Enter meaning "Нет".
void JournalTabTest::questionDefaultsToNo()
{
    QString text;
    QStringList buttons;
    // AskToClear blocks in the message box's own event loop, and the zero-delay timer fires inside
    // that loop. The lambda inspects the active modal box and presses Return, which picks the
    // default "Нет", so AskToClear returns false.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        for (QAbstractButton* answer : box->buttons())
            buttons << answer->text();
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("Нет"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    QVERIFY(!ui::JournalTab::AskToClear(nullptr));
    QCOMPARE(text, QStringLiteral("Очистить журнал прибора? Все события будут удалены."));
    // Sorting makes the comparison independent of the order the style lays out the buttons.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
}

// The codes tab sits beside the journal in one window. Ctrl+T on the codes grid must neither emit
// testWindowRequested, nor change the cell (all '1', so "1111"), nor open an editor. On the
// journal grid, plain T emits nothing and only Ctrl+T emits.
void JournalTabTest::ctrlTOnTheListOnly()
{
    QWidget window;
    auto* codes = new ui::CodesTab(&window);
    auto* journal = new ui::JournalTab(&window);
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(codes);
    layout->addWidget(journal);
    codes->load({codes::GridFromCodesText(QString(codes::kCodesTextLength, QLatin1Char('1')))});
    QSignalSpy test(journal, &ui::JournalTab::testWindowRequested);
    test::ShowActive(window);

    codes->grid()->setCurrentCell(0, ui::EventCodeGrid::kCodeColumn);
    codes->grid()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(test.count(), 0);
    QCOMPARE(codes->state().cells[0], QStringLiteral("1111"));
    QCOMPARE(codes->grid()->openEditor(), nullptr);

    journal->grid()->setFocus();
    QTest::keyClick(journal->grid(), Qt::Key_T);
    QCOMPARE(test.count(), 0);
    QTest::keyClick(journal->grid(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(test.count(), 1);
}

void JournalTabTest::savingTheListRead()
{
    ui::JournalTab tab;
    tab.showRows(*journal::BuildJournalRows(QStringLiteral("01"), records(QStringLiteral("20"))));
    QSignalSpy saved(&tab, &ui::JournalTab::saveJournalRequested);
    std::optional<QString> answer = QStringLiteral("/tmp/object.csv");
    QList<ui::FileDialog> shown;
    ui::ScopedFileChooser chooser([&](const ui::FileDialog& dialog) {
        shown << dialog;
        return answer;
    });
    button(tab, "SaveJournalButton")->click();
    // The first click returns a path and emits it. The second click is cancelled: it shows the
    // same dialog but emits nothing.
    answer.reset();
    button(tab, "SaveJournalButton")->click();
    QCOMPARE(shown, (QList<ui::FileDialog>{ui::JournalSaveDialog(), ui::JournalSaveDialog()}));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), QStringLiteral("/tmp/object.csv"));
}

NODRA_TEST(JournalTabTest)
#include "journal_tab_test.moc"
