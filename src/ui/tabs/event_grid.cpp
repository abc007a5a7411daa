/*
 * Gives the code grid and the journal list their shared look. SetUpEventGrid fills the header row,
 * fixes the column widths and the row height, installs EventColourDelegate, and sizes the grid so
 * its columns end at its right edge. FixedCell builds the read-only cells that go into such a
 * grid, coloured through ColourOf.
 */
#include "ui/tabs/event_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

namespace nodra::ui {

namespace {

constexpr int kRowPadding = 6;  // pixels above and below the text of a row
const QColor kSelection(204, 228, 247);  // light, so that an event's colour stays readable on it

}  // namespace

// The base call fills the option first, and only the two selection roles are then replaced. A
// selected cell therefore draws its text in the item's foreground colour, or in the palette's
// ordinary text colour when it has none.
void EventColourDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant colour = index.data(Qt::ForegroundRole);
    const QColor text = colour.isValid() ? colour.value<QBrush>().color() : option->palette.color(QPalette::Text);
    option->palette.setColor(QPalette::HighlightedText, text);
    option->palette.setColor(QPalette::Highlight, kSelection);
}

QColor ColourOf(journal::Rgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

void SetUpEventGrid(QTableWidget* grid, const QStringList& headers, std::initializer_list<int> widths)
{
    grid->setColumnCount(int(headers.size()));
    for (int column = 0; column < headers.size(); ++column) {
        auto* header = new QTableWidgetItem(headers[column]);
        header->setTextAlignment(Qt::AlignCenter);
        grid->setHorizontalHeaderItem(column, header);
    }
    int column = 0;
    int total = 0;
    for (int width : widths) {
        grid->setColumnWidth(column++, width);
        total += width;
    }
    grid->setItemDelegate(new EventColourDelegate(grid));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height uses the grid's font at the time of this call, so a grid's font must be set
    // before it. For example, a 16-pixel font gives 22-pixel rows.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + kRowPadding);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setWordWrap(false);
    // The columns fill the grid exactly: frame, columns and the scroll bar.
    const int frame = 2 * grid->frameWidth();
    // Widths 60 and 328 give 388. With a 1-pixel frame and a 17-pixel scroll bar, the grid is 388
    // + 2 + 17 = 407 pixels wide. The bar is always on, so its width is always reserved.
    grid->setFixedWidth(total + frame + grid->verticalScrollBar()->sizeHint().width());
}

QTableWidgetItem* FixedCell(const QString& text, std::optional<journal::Rgb> colour, bool centred)
{
    auto* item = new QTableWidgetItem(text);
    // Without ItemIsEditable, the cell can be selected but never opens an editor.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (colour)
        item->setForeground(ColourOf(*colour));
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
    return item;
}

}  // namespace nodra::ui
