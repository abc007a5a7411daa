#pragma once
// What the code grid ("Коды") and the journal list ("Журнал") share: a grid
// of events with a header row and no row numbers, fixed column widths, and
// the event colours of the event table.

#include "journal/event_table.h"

#include <QColor>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableWidgetItem>
#include <initializer_list>
#include <optional>

class QTableWidget;

namespace nodra::ui {

QColor ColourOf(journal::Rgb rgb);

// Draws a grid's cells with a light selection on which a selected cell keeps
// its event's colour.
class EventColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Header texts centred, column widths in pixels, no row header, rows as
// high as the font asks, the last column's right edge at the grid's own.
void SetUpEventGrid(QTableWidget* grid, const QStringList& headers, std::initializer_list<int> widths);

// A cell the installer cannot edit; centred with its colour when given one.
QTableWidgetItem* FixedCell(const QString& text, std::optional<journal::Rgb> colour, bool centred);

}  // namespace nodra::ui
