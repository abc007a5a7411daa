/*
 * Builds the bands that printouts are made of, using four cell styles, a grid-based Table and
 * fixed-layout section, notes, title and footer bands. Table::row records where each cell lands,
 * skipping columns that a cell from an earlier row still spans down into. Table::cells turns those
 * placements into rectangles once the table's top in its band is known. SectionBand stacks a
 * heading and its tables and sums their heights into the band height. The title and footer bands
 * use fixed positions within the page width, and the footer's text carries page placeholders that
 * the painter fills in.
 */
#include "reports/bands.h"

#include <numeric>
#include <stdexcept>

namespace nodra::reports {

namespace {

constexpr double kHeadingHeight = 24;   // a bold line of 10 pt and some air above the table
constexpr double kSectionGap = 10;      // between a table and the next heading
constexpr double kNoteLineHeight = 24;  // room for one handwritten line
constexpr int kNoteLines = 5;
constexpr double kNotesCaptionWidth = 110;
constexpr double kLogoSize = 82;
constexpr double kTitleLeft = 92;  // right of the logo; the title block is centred on the page
// With a page width of 718 this is 718 - 2 * 92 = 534 units, running from 92 to 626, so the block
// leaves 92 units on each side.
constexpr double kTitleWidth = kPageWidth - 2 * kTitleLeft;

}  // namespace

CellStyle HeaderStyle()
{
    CellStyle style;
    style.points = 8;
    style.bold = true;
    style.filled = true;
    return style;
}

CellStyle ValueStyle()
{
    return CellStyle{};
}

CellStyle TextStyle()
{
    CellStyle style;
    style.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return style;
}

CellStyle HeadingStyle()
{
    CellStyle style;
    style.points = 10.5;
    style.bold = true;
    style.sides = kNoSides;
    style.alignment = Qt::AlignLeft | Qt::AlignBottom;
    return style;
}

// Every column starts with 0, so the first row finds all columns free.
Table::Table(QList<double> columnWidths) : widths_(std::move(columnWidths)), coveredUntil_(widths_.size(), 0) {}

// Appends one row: each cell takes the next column not covered from above, then marks its columns
// covered until row + rows. Example: with three columns and a first-row cell spanning two rows in
// column 0, the second row's first cell goes to column 1.
Table& Table::row(double height, const QList<TableCell>& cells)
{
    const int row = int(heights_.size());
    heights_.append(height);
    int column = 0;
    for (const TableCell& cell : cells) {
        while (column < widths_.size() && coveredUntil_[column] > row)
            ++column;
        // This check runs after covered columns have been skipped, so columns held by a span from
        // above count against the row's room.
        if (column + cell.columns > widths_.size())
            throw std::logic_error("a table row has more cells than columns");
        placed_.append({cell, row, column});
        for (int c = column; c < column + cell.columns; ++c)
            coveredUntil_[c] = row + cell.rows;
        column += cell.columns;
    }
    return *this;
}

double Table::height() const
{
    return std::accumulate(heights_.begin(), heights_.end(), 0.0);
}

QList<Cell> Table::cells(double top) const
{
    const auto sum = [](const QList<double>& values, int from, int count) {
        return std::accumulate(values.begin() + from, values.begin() + from + count, 0.0);
    };
    QList<Cell> cells;
    for (const Placed& p : placed_) {
        // A span that reaches past the table's last row is cut there: a 3-row cell starting at row
        // index 3 of a 5-row table gets the heights of rows 3 and 4 only.
        const int rows = std::min(p.cell.rows, int(heights_.size()) - p.row);
        // The x position is the sum of the widths left of the cell, and the y position is top plus
        // the heights of the rows above it.
        const QRectF rect(sum(widths_, 0, p.column), top + sum(heights_, 0, p.row), sum(widths_, p.column, p.cell.columns),
                          sum(heights_, p.row, rows));
        cells.append({rect, p.cell.text, p.cell.style});
    }
    return cells;
}

Band SectionBand(const QString& heading, const QList<Table>& tables)
{
    Band band;
    // The heading cell is 20 units high and the first table starts at 24, leaving 4 units between
    // them.
    band.cells.append({QRectF(0, 0, kPageWidth, kHeadingHeight - 4), heading, HeadingStyle()});
    double top = kHeadingHeight;
    for (const Table& table : tables) {
        band.cells.append(table.cells(top));
        top += table.height();
    }
    // Example: tables 60 and 40 high give 24 + 60 + 40 + 10 = 134.
    band.height = top + kSectionGap;
    return band;
}

Band NotesBand()
{
    CellStyle caption = HeadingStyle();
    caption.points = 9;
    CellStyle line;
    line.bold = true;
    line.sides = kBottomSide;
    Band band;
    band.cells.append({QRectF(0, 0, kNotesCaptionWidth, kHeadingHeight - 4), QStringLiteral("Примечания:"), caption});
    for (int i = 0; i < kNoteLines; ++i)
        band.cells.append({QRectF(0, kHeadingHeight + i * kNoteLineHeight, kPageWidth, kNoteLineHeight), QString(), line});
    // 24 + 5 * 24 + 10 = 154 units.
    band.height = kHeadingHeight + kNoteLines * kNoteLineHeight + kSectionGap;
    return band;
}

Band TitleBand(const QString& title, const QDate& date, const QString& detail, const QString& subject)
{
    CellStyle name;
    name.points = 14;
    name.bold = true;
    name.italic = true;
    name.sides = kNoSides;
    CellStyle heading;
    heading.points = 13;
    heading.bold = true;
    heading.sides = kBottomSide;
    CellStyle small;
    small.points = 10;
    small.bold = true;
    small.sides = kNoSides;
    small.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    CellStyle right = small;
    right.alignment = Qt::AlignRight | Qt::AlignVCenter;
    CellStyle foot;
    foot.points = 11;
    foot.bold = true;
    foot.sides = kNoSides;

    Band band;
    // This cell has no text; the painter draws the logo SVG into this 82-unit square, and the
    // title block starts 10 units to its right at 92.
    band.cells.append({QRectF(0, 0, kLogoSize, kLogoSize), QString(), CellStyle{}, CellKind::Logo});
    band.cells.append({QRectF(kTitleLeft, 0, kTitleWidth, 24), QStringLiteral("Нодра-1/2 Конфигуратор"), name});
    band.cells.append({QRectF(kTitleLeft, 27, kTitleWidth, 27), title, heading});
    band.cells.append({QRectF(kTitleLeft, 58, 120, 20), date.toString(QStringLiteral("dd.MM.yyyy")), small});
    // The detail takes the rest of the title width after the 120-unit date cell, right-aligned so
    // that it ends where the title block ends.
    band.cells.append({QRectF(kTitleLeft + 120, 58, kTitleWidth - 120, 20), detail, right});
    band.cells.append({QRectF(0, 88, kPageWidth, 22), subject, foot});
    // The subject cell ends at 88 + 22 = 110, and the band leaves 8 more units below it.
    band.height = 118;
    return band;
}

Band FooterBand(const QDate& date)
{
    CellStyle year;
    year.points = 8;
    year.sides = kNoSides;
    CellStyle page = year;
    page.points = 7.5;
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    Band band;
    // Centred: 718 / 2 - 100 = 259, so the 200-unit cell is even on both sides.
    band.cells.append({QRectF(kPageWidth / 2 - 100, 8, 200, 18), date.toString(QStringLiteral("yyyy")), year});
    // The placeholders stay in the text here and are replaced as each page is drawn, giving for
    // example "Стр. 2 из 3".
    band.cells.append({QRectF(kPageWidth - 150, 8, 150, 18),
                       QStringLiteral("Стр. ") + kPagePlaceholder + QStringLiteral(" из ") + kPageCountPlaceholder, page});
    band.height = 26;
    return band;
}

}  // namespace nodra::reports
