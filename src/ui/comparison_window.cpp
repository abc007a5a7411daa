/*
 * Builds the dialog that lists differing settings: a summary line, a legend, a three-column tree
 * with a bold header row per tab and the differing settings beneath it, and save, print and close
 * buttons. setSides may rename the two sides; the summary, the saved text and the printout all
 * read those names and the stored differences. So when the sides are not the panel and the window,
 * setSides must be called before setDifferences. showDifferences fills the list and runs the
 * dialog modally; save and print then work on the list filled last.
 */
#include "ui/comparison_window.h"

#include "base/whole_file.h"
#include "reports/preview.h"
#include "ui/file_dialogs.h"
#include "ui/window_support.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace nodra::ui {

namespace {

constexpr int kCaptionColumnWidth = 440;  // the longest captions, those of the "Номера" tab, whole
constexpr int kButtonWidth = 100;
// The panel's values and the window's each in a colour of their own, told apart at a glance.
const QColor kPanelColour(0x8a, 0x1c, 0x1c);
const QColor kWindowColour(0x1c, 0x4f, 0x8a);

// Auto-default is turned off, so a focused button does not become the one Enter presses.
QPushButton* Button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setMinimumWidth(kButtonWidth);
    return button;
}

}  // namespace

ComparisonWindow::ComparisonWindow(link::OperationView& view, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), view_(view)
{
    setObjectName(QStringLiteral("ComparisonWindow"));
    setWindowTitle(kComparisonCaption);
    resize(kClientSize);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("Summary"));
    summary_->setWordWrap(true);
    // This legend fits the panel and window sides; setSides replaces it.
    legend_ = new QLabel(QStringLiteral("«%1» — что записано в приборе сейчас; «%2» — что показывают вкладки "
                                             "и что запишет «Записать все».")
                                  .arg(kPanelSide, kWindowSide),
                              this);
    legend_->setWordWrap(true);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("DifferenceList"));
    list_->setAccessibleName(QStringLiteral("Различия"));
    list_->setColumnCount(3);
    list_->setHeaderLabels({QStringLiteral("Установка"), kPanelSide, kWindowSide});
    list_->setRootIsDecorated(false);
    list_->setWordWrap(true);
    list_->setAlternatingRowColors(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The caption column starts at a fixed width the user may drag, and the two value columns
    // share the rest, so stretching the last section is turned off.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    list_->setColumnWidth(0, kCaptionColumnWidth);

    saveButton_ = Button(QStringLiteral("Сохранить..."), QStringLiteral("SaveButton"), this);
    saveButton_->setToolTip(QStringLiteral("Сохранить список различий в текстовый файл"));
    printButton_ = Button(QStringLiteral("Печать..."), QStringLiteral("PrintButton"), this);
    printButton_->setToolTip(QStringLiteral("Напечатать список различий"));
    closeButton_ = Button(QStringLiteral("Закрыть"), QStringLiteral("CloseButton"), this);
    connect(saveButton_, &QPushButton::clicked, this, [this] {
        if (const auto path = ChooseComparisonFileToSave(this))
            save(*path);
    });
    connect(printButton_, &QPushButton::clicked, this,
            [this] { reports::PreviewComparison(this, view_, differences_, firstSide_, secondSide_); });
    // Close accepts the dialog, which ends the exec in showDifferences.
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveButton_);
    buttons->addWidget(printButton_);
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(summary_);
    layout->addWidget(legend_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    closeButton_->setFocus();
}

void ComparisonWindow::setSides(const QString& caption, const QString& first, const QString& second)
{
    setWindowTitle(caption);
    firstSide_ = first;
    secondSide_ = second;
    // The header and the legend are rewritten here; the summary is not, because setDifferences
    // picks its wording later.
    list_->setHeaderLabels({QStringLiteral("Установка"), first, second});
    legend_->setText(QStringLiteral("Слева — «%1», справа — «%2».").arg(first, second));
}

void ComparisonWindow::setDifferences(const QList<config::SettingDifference>& differences)
{
    differences_ = differences;
    // The wording depends on whether the first side is still kPanelSide; after setSides with two
    // snapshots the neutral wording is used.
    summary_->setText(firstSide_ == kPanelSide ? QStringLiteral("Установки прибора и окна различаются: %1").arg(differences.size())
                                               : QStringLiteral("Установки различаются: %1").arg(differences.size()));
    list_->clear();
    QTreeWidgetItem* tab = nullptr;
    for (const config::SettingDifference& difference : differences) {
        // A new header row starts whenever the tab name differs from the previous difference's, so
        // rows group under one header only when the input comes ordered by tab.
        if (!tab || tab->text(0) != difference.tab) {
            tab = new QTreeWidgetItem(list_, {difference.tab});
            QFont bold = tab->font(0);
            bold.setBold(true);
            tab->setFont(0, bold);
            tab->setFirstColumnSpanned(true);
            // Header rows are enabled but not selectable, so the single selection lands only on
            // setting rows.
            tab->setFlags(Qt::ItemIsEnabled);
            tab->setExpanded(true);
        }
        auto* row = new QTreeWidgetItem(tab, {difference.caption, config::ShownValue(difference.first),
                                              config::ShownValue(difference.second)});
        row->setForeground(1, kPanelColour);
        row->setForeground(2, kWindowColour);
        // Each cell's tooltip repeats its text, so a value cut off by the column width can still
        // be read whole.
        for (int column = 0; column < 3; ++column)
            row->setToolTip(column, row->text(column));
    }
}

void ComparisonWindow::showDifferences(const QList<config::SettingDifference>& differences)
{
    setDifferences(differences);
    // The dialog is centred over its parent on each showing, and focus returns to Close before
    // exec blocks until the dialog closes.
    CenterOver(this, parentWidget());
    closeButton_->setFocus();
    exec();
}

QString ComparisonWindow::text() const
{
    // The heading names the compared sides and the current time in dd.MM.yyyy HH:mm, then the
    // number of stored differences.
    const QString what = firstSide_ == kPanelSide ? QStringLiteral("установок прибора и окна")
                                                  : QStringLiteral("установок: %1 и %2").arg(firstSide_, secondSide_);
    return QStringLiteral("Сравнение %1, %2\nРазличий: %3\n\n")
               .arg(what, QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")))
               .arg(differences_.size())
           + config::ComparisonText(differences_, firstSide_, secondSide_);
}

void ComparisonWindow::save(const QString& path)
{
    // The text is rebuilt at save time, so its timestamp is the moment of saving; WithExtension
    // gives the path its .txt ending.
    config::SaveComparisonFile(base::WithExtension(path, QStringLiteral(".txt")), text(), view_);
}

}  // namespace nodra::ui
