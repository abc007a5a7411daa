/*
 * Builds the journal tab around StringGrid1 and turns its buttons and Ctrl+T into signals.
 * showRows refills the grid from JournalRow values and keeps them for rows(). Clearing asks first
 * through the replaceable clearQuestion_, which defaults to AskToClear, so the question can be
 * answered without a dialog.
 */
#include "ui/tabs/journal_tab.h"

#include "ui/file_dialogs.h"
#include "ui/tabs/event_grid.h"
#include "ui/tabs/tab_builders.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

namespace nodra::ui {

namespace {

constexpr int kNumberWidth = 60;  // pixels
constexpr int kEventWidth = 328;

bool isTestWindowKey(const QKeyEvent& key)
{
    // Modifiers are compared for equality, so only Ctrl alone matches; Ctrl+Shift+T and Ctrl+Alt+T
    // do not.
    return key.key() == Qt::Key_T && key.modifiers() == Qt::ControlModifier;
}

}  // namespace

JournalTab::JournalTab(QWidget* parent)
    : QWidget(parent),
      StringGrid1(new QTableWidget(this)),
      AdvGlowButton2(MakeButton(this, "AdvGlowButton2", QStringLiteral("Прочитать журнал"),
                                QStringLiteral("Прочитать журнал событий прибора"))),
      SaveJournalButton(MakeButton(this, "SaveJournalButton", QStringLiteral("Сохранить журнал"),
                                   QStringLiteral("Сохранить прочитанный журнал в файл CSV"))),
      AdvGlowButton3(MakeButton(this, "AdvGlowButton3", QStringLiteral("Очистить журнал"),
                                QStringLiteral("Удалить все события из журнала прибора"))),
      AdvGlowButton4(MakeButton(this, "AdvGlowButton4", QStringLiteral("Печать")))
{
    setObjectName(QStringLiteral("Journal"));

    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    QFont bold = StringGrid1->font();
    bold.setBold(true);
    // The bold font is set before SetUpEventGrid, which takes the row height from the grid's font
    // metrics.
    StringGrid1->setFont(bold);
    SetUpEventGrid(StringGrid1, {QStringLiteral("№"), QStringLiteral("Событие")}, {kNumberWidth, kEventWidth});
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setAccessibleName(QStringLiteral("Журнал событий"));
    // The tab filters the grid's events, so Ctrl+T is caught before the grid's own key handling
    // sees it.
    StringGrid1->installEventFilter(this);
    // The print goes through the main window's print menu ("Печать журнала").
    AdvGlowButton4->hide();

    LayOutGridPage(this, StringGrid1,
                   {MakeStack(this, QStringLiteral("Журнал прибора"), {AdvGlowButton2, AdvGlowButton3}),
                    MakeStack(this, QStringLiteral("Прочитанный список"), {SaveJournalButton, AdvGlowButton4})});

    connect(AdvGlowButton2, &QPushButton::clicked, this, &JournalTab::readJournalRequested);
    connect(AdvGlowButton3, &QPushButton::clicked, this, [this] {
        // The question gets the tab as its parent. Any answer other than yes emits nothing, and
        // the panel's journal is left alone.
        if (clearQuestion_(this))
            Q_EMIT clearJournalRequested();
    });
    HandOnChosenFile(SaveJournalButton, ChooseJournalFileToSave, this, &JournalTab::saveJournalRequested);
    connect(AdvGlowButton4, &QPushButton::clicked, this, &JournalTab::printJournalRequested);

    // Starting from no rows leaves one empty row and Save disabled until a journal has been read.
    showRows({});
}

void JournalTab::showRows(const QList<journal::JournalRow>& rows)
{
    rows_ = rows;
    // Save is offered only when there are rows to write to CSV.
    SaveJournalButton->setEnabled(!rows.isEmpty());
    StringGrid1->clearContents();
    if (rows.isEmpty()) {
        StringGrid1->setRowCount(1);
        // The placeholder row uses FixedCells too, so even the empty list has nothing editable.
        StringGrid1->setItem(0, 0, FixedCell({}, std::nullopt, false));
        StringGrid1->setItem(0, 1, FixedCell({}, std::nullopt, false));
        return;
    }
    StringGrid1->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const journal::JournalRow& shown = rows[row];
        StringGrid1->setItem(row, 0, FixedCell(QString::number(shown.number), shown.colour, shown.centred));
        StringGrid1->setItem(row, 1, FixedCell(shown.name, shown.colour, shown.centred));
    }
    // The last row first, then the first: the newest event is selected and in view.
    StringGrid1->setCurrentCell(StringGrid1->rowCount() - 1, 0);
    StringGrid1->setCurrentCell(0, 0);
    StringGrid1->scrollToTop();
}

void JournalTab::setClearQuestion(ClearQuestion question)
{
    clearQuestion_ = std::move(question);
}

bool JournalTab::AskToClear(QWidget* parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Очистить журнал"),
                    QStringLiteral("Очистить журнал прибора? Все события будут удалены."), QMessageBox::NoButton,
                    parent);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    // "Нет" is both the default and the escape button, so Enter or Esc without a click never
    // erases the journal.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Any outcome but a click on "Да" returns false.
    return box.clickedButton() == yes;
}

bool JournalTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress
        && isTestWindowKey(static_cast<QKeyEvent&>(*event))) {
        Q_EMIT testWindowRequested();
        // Returning true consumes the key, so the grid never acts on Ctrl+T.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace nodra::ui
