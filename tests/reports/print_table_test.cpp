// The print table: grids of any size copied into the two columns, entries
// beyond the copied rows keeping what an earlier print left.

#include "reports/print_table.h"
#include "test_registry.h"

#include <QTest>

using namespace nodra;
using reports::GridRow;

namespace {

QList<GridRow> Grid(int rows, const QString& tag)
{
    QList<GridRow> grid;
    for (int r = 1; r <= rows; ++r)
        grid.append({QStringLiteral("%1 %2").arg(tag).arg(r), QStringLiteral("%1 event %2").arg(tag).arg(r)});
    return grid;
}

}  // namespace

class PrintTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copyKeepsEntriesBeyondTheGrid_data();
    void copyKeepsEntriesBeyondTheGrid();
    void gridTooLargeCopiesNothing();
    void journalGridRows();
    void codeGridRows();
};

void PrintTableTest::copyKeepsEntriesBeyondTheGrid_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("no data row") << 0;
    QTest::newRow("two rows") << 2;
    QTest::newRow("the code table") << 80;
    QTest::newRow("a full journal") << 256;
    QTest::newRow("every entry") << 258;
}

// Row r goes to entry r - 1; the printout takes only the rows just copied.
void PrintTableTest::copyKeepsEntriesBeyondTheGrid()
{
    QFETCH(int, rows);
    reports::PrintTable table;
    QVERIFY(table.copyGrid(Grid(reports::kPrintTableRows, u"old"_qs)));
    QVERIFY(table.copyGrid(Grid(rows, u"new"_qs)));
    QCOMPARE(table.rows(), Grid(rows, u"new"_qs));
    for (int entry = 0; entry < reports::kPrintTableRows; ++entry) {
        const QString tag = entry < rows ? u"new"_qs : u"old"_qs;
        QCOMPARE(table.entry(0, entry), QStringLiteral("%1 %2").arg(tag).arg(entry + 1));
        QCOMPARE(table.entry(1, entry), QStringLiteral("%1 event %2").arg(tag).arg(entry + 1));
    }
}

void PrintTableTest::gridTooLargeCopiesNothing()
{
    reports::PrintTable table;
    QVERIFY(table.copyGrid(Grid(2, u"old"_qs)));
    QVERIFY(!table.copyGrid(Grid(reports::kPrintTableRows + 1, u"new"_qs)));
    QCOMPARE(table.rows(), Grid(2, u"old"_qs));
    QCOMPARE(table.entry(0, 2), QString());
}

// StringGrid1 as the journal tab shows it: its one empty row when there are no events.
void PrintTableTest::journalGridRows()
{
    QCOMPARE(reports::JournalGridRows({}), QList<GridRow>{GridRow{}});
    const QList<journal::JournalRow> rows = {{2, 5, u"Вход в меню пользователя 2"_qs, {}, true},
                                             {1, 84, u"Неизвестное событие (84)"_qs, {}, false}};
    QCOMPARE(reports::JournalGridRows(rows),
             (QList<GridRow>{{u"2"_qs, u"Вход в меню пользователя 2"_qs}, {u"1"_qs, u"Неизвестное событие (84)"_qs}}));
}

// CodeGrid: the event names beside the codes as the cells hold them, in grid order.
void PrintTableTest::codeGridRows()
{
    codes::CodesState codes;
    codes.cells[28] = u"1110"_qs;
    codes.cells[79] = u"12"_qs;
    const QList<GridRow> rows = reports::CodeGridRows(codes);
    QCOMPARE(rows.size(), 80);
    QCOMPARE(rows[0], (GridRow{u"Вход в меню пользователя 1"_qs, QString()}));
    QCOMPARE(rows[28], (GridRow{u"Пожар в ШС 1"_qs, u"1110"_qs}));
    QCOMPARE(rows[79], (GridRow{u"Дополнительное событие 4"_qs, u"12"_qs}));
}

NODRA_TEST(PrintTableTest)
#include "print_table_test.moc"
