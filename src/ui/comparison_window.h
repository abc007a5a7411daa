#pragma once
// The outcome of "Сравнить с прибором" when the panel and the window differ:
// every setting that differs, grouped by tab, the panel's value beside the
// window's, with "Сохранить..." (as text) and "Печать...".

#include "config/settings_comparison.h"
#include "link/operation_view.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace nodra::ui {

inline const QString kComparisonCaption = QStringLiteral("Сравнение с прибором");
// The two sides as the list and its printout name them.
inline const QString kPanelSide = QStringLiteral("Прибор");
inline const QString kWindowSide = QStringLiteral("Окно");

class ComparisonWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{860, 500};

    // Saving and printing tell their outcome through `view`.
    explicit ComparisonWindow(link::OperationView& view, QWidget* parent = nullptr);

    // Fills the list: a row for each tab, its settings under it.
    void setDifferences(const QList<config::SettingDifference>& differences);
    // Two other sides than the panel and the window (two snapshots of a
    // site): the caption, the columns' names and the legend follow them.
    void setSides(const QString& caption, const QString& first, const QString& second);

    // Fills the list and shows the window modally over its parent.
    void showDifferences(const QList<config::SettingDifference>& differences);

    // The list as text, under a line saying what was compared and when.
    QString text() const;
    // "Сохранить...": the text into the file.
    void save(const QString& path);

    QTreeWidget* list() const { return list_; }

private:
    link::OperationView& view_;
    QList<config::SettingDifference> differences_;
    QString firstSide_ = kPanelSide;
    QString secondSide_ = kWindowSide;
    QLabel* summary_;
    QLabel* legend_;
    QTreeWidget* list_;
    QPushButton* saveButton_;   // "Сохранить..."
    QPushButton* printButton_;  // "Печать..."
    QPushButton* closeButton_;  // "Закрыть"
};

}  // namespace nodra::ui
