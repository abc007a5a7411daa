/*
 * A small white tool window that stays above others, with a progress bar and a cancel button.
 * showBusy sets the caption, empties the bar, centres it over the main window, makes it slightly
 * translucent and brings it forward; the operation then feeds setProgress and ends with closeBusy.
 * The button, Esc and a close attempt each only emit cancelRequested.
 */
#include "ui/busy_window.h"

#include "ui/window_support.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

namespace nodra::ui {

namespace {
// For example 37.5 % is stored as 3750 of 10000.
constexpr int kBarSteps = 10000;  // hundredths of a percent: the bar takes fractional progress
}

BusyWindow::BusyWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("Form2"));
    setFixedSize(kClientSize);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, kBarSteps);
    ProgressBar1->setFormat(QStringLiteral("%p %"));
    ProgressBar1->setAccessibleName(QStringLiteral("Ход выполнения"));

    AdvGlowButton1 = new QPushButton(QStringLiteral("Отмена"), this);
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    // Keeps the button from taking the default role when it gets focus.
    AdvGlowButton1->setAutoDefault(false);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &BusyWindow::cancelRequested);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 7, 8, 7);
    layout->setSpacing(8);
    layout->addWidget(ProgressBar1, 1);
    layout->addWidget(AdvGlowButton1);
}

void BusyWindow::showBusy(const QString& caption)
{
    setCaption(caption);
    setProgress(0);
    CenterOver(this, mainWindow_);
    SetOpacityLevel(this, kOpacityLevel);
    show();
    raise();
    // Raised and activated so that Esc reaches keyPressEvent here.
    activateWindow();
}

void BusyWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void BusyWindow::setProgress(double percent)
{
    // NaN shows as 0 and the value is clamped: 120 gives 100, −5 gives 0; 37.5 then rounds to
    // 3750, and 0.004 to 0.
    const double shown = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0);
    ProgressBar1->setValue(int(std::lround(shown * kBarSteps / 100.0)));
}

double BusyWindow::progress() const
{
    // The inverse of setProgress, accurate to a hundredth of a percent: 3750 reads back as 37.5.
    return ProgressBar1->value() * 100.0 / kBarSteps;
}

void BusyWindow::closeBusy()
{
    hide();
    // progress() reads 0 once the window is closed.
    setProgress(0);
}

void BusyWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc is taken here and not passed to the base class.
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT cancelRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BusyWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window while the operation runs is a request to stop; the
    // operation closes it once it has.
    event->ignore();
    Q_EMIT cancelRequested();
}

}  // namespace nodra::ui
