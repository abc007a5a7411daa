#include "ui/tabs/event_code_grid.h"

#include "codes/code_table.h"
#include "config/field_rules.h"
#include "journal/event_table.h"
#include "ui/field_binding.h"
#include "ui/tabs/event_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

namespace nodra::ui {

namespace {

constexpr int kNameWidth = 330;  // pixels, the longest event name fits
constexpr int kCodeWidth = 60;

}  // namespace

// The code cell's editor: bound to the report code's rule; what it holds
// when editing ends is validated into the cell.
class EventCodeGrid::CodeCellDelegate : public EventColourDelegate {
public:
    using EventColourDelegate::EventColourDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignCenter);
        BindField(editor, config::FieldRuleOf(config::SettingsField::ReportCode));
        editor_ = editor;
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, codes::ValidateCodeCell(static_cast<QLineEdit*>(editor)->text()));
    }

    QLineEdit* editor() const { return editor_; }

private:
    mutable QPointer<QLineEdit> editor_;
};

EventCodeGrid::EventCodeGrid(QWidget* parent) : QTableWidget(parent), delegate_(new CodeCellDelegate(this))
{
    setObjectName(QStringLiteral("CodeGrid"));
    SetUpEventGrid(this, {QStringLiteral("Событие"), QStringLiteral("Код")}, {kNameWidth, kCodeWidth});
    setRowCount(codes::kRowCount);
    for (int row = 0; row < codes::kRowCount; ++row) {
        const int event = journal::EventOfCodeRow(row + 1);
        setItem(row, kNameColumn, FixedCell(journal::EventName(event), journal::EventColour(event), true));
        auto* code = new QTableWidgetItem;
        code->setTextAlignment(Qt::AlignCenter);
        code->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        setItem(row, kCodeColumn, code);
    }
    setItemDelegateForColumn(kCodeColumn, delegate_);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Typed keys open the editor through the key rule below, never directly.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::SelectedClicked);
    setCurrentCell(0, kCodeColumn);
    setAccessibleName(QStringLiteral("Коды событий"));
}

QStringList EventCodeGrid::reportCodes() const
{
    QStringList cells;
    cells.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        cells << item(row, kCodeColumn)->text();
    // A code still being typed counts as if its editing had ended.
    if (const QLineEdit* editor = openEditor(); editor && currentIndex().isValid())
        cells[currentRow()] = codes::ValidateCodeCell(editor->text());
    return cells;
}

void EventCodeGrid::setReportCodes(const QStringList& cells)
{
    for (int row = 0; row < rowCount(); ++row)
        item(row, kCodeColumn)->setText(row < cells.size() ? cells[row] : QString());
}

QLineEdit* EventCodeGrid::openEditor() const
{
    return state() == EditingState ? delegate_->editor() : nullptr;
}

void EventCodeGrid::keyPressEvent(QKeyEvent* event)
{
    const auto key = FieldKeyOf(*event, QGuiApplication::clipboard()->text());
    // Moving keys, and whatever reaches the grid while an editor is open.
    if (!key || state() == EditingState || key->is(base::FieldKey::Kind::Enter)) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    const QModelIndex index = currentIndex();
    event->accept();
    if (!index.isValid() || index.column() != kCodeColumn || !codes::CodeKeyAccepted(index.data().toString(), *key))
        return;
    // The key goes to the end of the code, as if typed into its editor.
    edit(index);
    if (QLineEdit* editor = openEditor()) {
        editor->deselect();
        editor->end(false);
        QCoreApplication::sendEvent(editor, event);
    }
}

}  // namespace nodra::ui
