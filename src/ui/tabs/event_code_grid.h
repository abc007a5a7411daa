#pragma once
// CodeGrid of the "Коды" tab: the 80 events by name in their colours, and
// their report codes in the one column the installer edits. Every key typed
// on the grid or in a cell's editor meets the code cell's rule: hex digits,
// Backspace and Enter only, nothing more once a code has four characters; a
// code is validated (cut, upper-cased, padded to four) when its editing ends.

#include <QPointer>
#include <QStringList>
#include <QTableWidget>

class QLineEdit;

namespace nodra::ui {

class EventCodeGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kNameColumn = 0;
    static constexpr int kCodeColumn = 1;

    explicit EventCodeGrid(QWidget* parent = nullptr);

    // Column "Код", rows 1 to 80, as the cells hold them; a code being
    // typed as it will stand when its editing ends.
    QStringList reportCodes() const;
    void setReportCodes(const QStringList& cells);

    // The editor of the code cell being edited; null when none is open.
    QLineEdit* openEditor() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class CodeCellDelegate;
    CodeCellDelegate* delegate_;
};

}  // namespace nodra::ui
