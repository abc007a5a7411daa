#pragma once
// Building blocks of the printouts' bands: framed tables laid out on a grid
// of column widths, with cells that span columns and rows, and the title
// band and page footer every printout shares.

#include "reports/report_layout.h"

#include <QDate>
#include <QList>
#include <QString>

namespace nodra::reports {

// Styles of the printouts.
CellStyle HeaderStyle();                 // grey, framed, centred
CellStyle ValueStyle();                  // framed, centred
CellStyle TextStyle();                   // framed, left-aligned
CellStyle HeadingStyle();                // bold, no frame, left-aligned

struct TableCell {
    QString text;
    CellStyle style = ValueStyle();
    int columns = 1;
    int rows = 1;
};

inline TableCell Head(const QString& text, int columns = 1, int rows = 1)
{
    return {text, HeaderStyle(), columns, rows};
}
inline TableCell Value(const QString& text, int columns = 1, int rows = 1)
{
    return {text, ValueStyle(), columns, rows};
}

// Cells laid out on fixed columns. Each row's cells take the columns left
// to right that no cell of an earlier row reaches down into.
class Table {
public:
    explicit Table(QList<double> columnWidths);

    Table& row(double height, const QList<TableCell>& cells);

    double height() const;
    // The cells with the table's top at `top` in its band.
    QList<Cell> cells(double top) const;

private:
    struct Placed {
        TableCell cell;
        int row;
        int column;
    };
    QList<double> widths_;
    QList<double> heights_;
    QList<int> coveredUntil_;  // per column: the first row a spanning cell leaves free
    QList<Placed> placed_;
};

// A section: its bold heading above its tables, which stand one under the
// other; one band, so that a section never breaks across pages.
Band SectionBand(const QString& heading, const QList<Table>& tables);
// A small caption and five full-width ruled lines for handwritten notes.
Band NotesBand();

// The first band of a page: logo, the program's name, the printout's title
// with a line under it, the date, a detail and the page's subject.
Band TitleBand(const QString& title, const QDate& date, const QString& detail, const QString& subject);
// The page footer: the year in the middle, the page number at the right.
Band FooterBand(const QDate& date);

}  // namespace nodra::reports
