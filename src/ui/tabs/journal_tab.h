#pragma once
// The "Журнал" tab (Journal): the journal list StringGrid1, newest event
// first in the events' colours, with "Прочитать журнал", "Сохранить журнал"
// (the list read, as CSV), "Очистить журнал" (asked first) and the hidden
// "Печать". Ctrl+T on the list asks for the Test window.

#include "journal/journal_list.h"

#include <QWidget>
#include <functional>

class QPushButton;
class QTableWidget;

namespace nodra::ui {

class JournalTab : public QWidget, public journal::JournalList {
    Q_OBJECT
public:
    explicit JournalTab(QWidget* parent = nullptr);

    // journal::JournalList: no rows leaves the header and one empty row;
    // otherwise row 1, the newest event, is selected and in view.
    void showRows(const QList<journal::JournalRow>& rows) override;
    // The rows shown, newest first; empty while the list has none.
    const QList<journal::JournalRow>& rows() const { return rows_; }

    // Asks the installer whether to erase the panel's journal; true for "Да".
    using ClearQuestion = std::function<bool(QWidget* parent)>;
    void setClearQuestion(ClearQuestion question);
    // "Очистить журнал прибора? Все события будут удалены.", "Да" / "Нет", "Нет" by default.
    static bool AskToClear(QWidget* parent);

    QTableWidget* grid() const { return StringGrid1; }

Q_SIGNALS:
    void readJournalRequested();   // AdvGlowButton2 "Прочитать журнал"
    void clearJournalRequested();  // AdvGlowButton3 "Очистить журнал", after "Да"
    // "Сохранить журнал": the CSV file chosen for rows().
    void saveJournalRequested(const QString& path);
    void printJournalRequested();  // AdvGlowButton4 "Печать", hidden
    void testWindowRequested();    // Ctrl+T on StringGrid1: the Test window, not modal

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* StringGrid1;
    QPushButton* AdvGlowButton2;
    QPushButton* SaveJournalButton;
    QPushButton* AdvGlowButton3;
    QPushButton* AdvGlowButton4;
    QList<journal::JournalRow> rows_;
    ClearQuestion clearQuestion_ = AskToClear;
};

}  // namespace nodra::ui
