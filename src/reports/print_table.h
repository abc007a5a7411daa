#pragma once
// The print table: the first two columns of a grid, handed over to the
// codes and journal printouts. The window keeps one for its whole run; a
// print overwrites the entries it copies and leaves the entries beyond them
// as an earlier print left them. The printout takes as many rows as the grid
// had data rows.

#include "codes/code_table.h"
#include "journal/journal_list.h"

#include <QList>
#include <QString>
#include <array>

namespace nodra::reports {

inline constexpr int kPrintTableRows = 258;  // the journal's 256 rows and room to spare

// The first two columns of one data row of a grid.
struct GridRow {
    QString first;
    QString second;

    friend bool operator==(const GridRow&, const GridRow&) = default;
};

// CodeGrid: the event and its code, rows 1 to 80.
QList<GridRow> CodeGridRows(const codes::CodesState& codes);
// StringGrid1: the number and the event, newest first; a list without
// events is the grid's one empty row.
QList<GridRow> JournalGridRows(const QList<journal::JournalRow>& rows);

class PrintTable {
public:
    // Data row r of the grid goes to entry r - 1. False, and nothing
    // copied, for a grid with more rows than the table has room for.
    bool copyGrid(const QList<GridRow>& rows);

    // The entries of the last copy, as many as that grid had rows.
    QList<GridRow> rows() const;
    // Any entry, 0 to 257; column 0 or 1.
    const QString& entry(int column, int index) const { return columns_[size_t(column)][size_t(index)]; }

private:
    std::array<std::array<QString, kPrintTableRows>, 2> columns_;
    int rowCount_ = 0;
};

}  // namespace nodra::reports
