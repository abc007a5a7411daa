/*
 * Turns grid contents into pairs of first and second columns and copies them into the fixed
 * two-column table that the codes and journal printouts read.
 */
#include "reports/print_table.h"

#include "journal/event_table.h"

namespace nodra::reports {

QList<GridRow> CodeGridRows(const codes::CodesState& codes)
{
    QList<GridRow> rows;
    for (int row = 1; row <= codes::kRowCount; ++row)
        rows.append({journal::EventName(journal::EventOfCodeRow(row)), codes.cells.value(row - 1)});
    return rows;
}

QList<GridRow> JournalGridRows(const QList<journal::JournalRow>& rows)
{
    if (rows.isEmpty())
        return {GridRow{}};
    QList<GridRow> grid;
    for (const journal::JournalRow& row : rows)
        grid.append({QString::number(row.number), row.name});
    return grid;
}

bool PrintTable::copyGrid(const QList<GridRow>& rows)
{
    // The size is checked before anything is written, so a refused grid leaves the table as it
    // was.
    if (rows.size() > kPrintTableRows)
        return false;
    for (int column = 0; column < 2; ++column)
        for (qsizetype r = 0; r < rows.size(); ++r)
            columns_[size_t(column)][size_t(r)] = column == 0 ? rows[r].first : rows[r].second;
    rowCount_ = int(rows.size());
    return true;
}

QList<GridRow> PrintTable::rows() const
{
    QList<GridRow> rows;
    for (int r = 0; r < rowCount_; ++r)
        rows.append({columns_[0][size_t(r)], columns_[1][size_t(r)]});
    return rows;
}

}  // namespace nodra::reports
