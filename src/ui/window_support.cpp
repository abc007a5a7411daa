#include "ui/window_support.h"

#include <QGuiApplication>
#include <algorithm>
#include <QScreen>
#include <QWidget>

namespace nodra::ui {

void CenterOver(QWidget* window, const QWidget* anchor)
{
    QScreen* screen = anchor ? anchor->screen() : window->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect over = anchor && anchor->isVisible() ? anchor->frameGeometry() : area;
    QRect frame = window->frameGeometry();
    if (!window->testAttribute(Qt::WA_WState_Created) && anchor) {
        // The frame is known only once the window exists: until then the
        // main window's frame is the best guess.
        const QRect anchorFrame = anchor->frameGeometry();
        const QRect anchorClient = anchor->geometry();
        frame.adjust(anchorFrame.left() - anchorClient.left(), anchorFrame.top() - anchorClient.top(),
                     anchorFrame.right() - anchorClient.right(), anchorFrame.bottom() - anchorClient.bottom());
    }
    frame.moveCenter(over.center());
    if (area.isValid()) {
        // A window that has grown for a long line stays on the screen.
        frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width())));
        frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
    }
    window->move(frame.topLeft());
}

bool OpacitySupported()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void SetOpacityLevel(QWidget* window, int level)
{
    if (OpacitySupported())
        window->setWindowOpacity(std::clamp(level, 0, 255) / 255.0);
}

Fade::Fade(QWidget* window, bool animated) : QObject(window), window_(window), animated_(animated)
{
    connect(&timer_, &QTimer::timeout, this, &Fade::tick);
}

void Fade::start(int fromLevel, const FadeRamp& ramp)
{
    ramp_ = ramp;
    level_ = fromLevel;
    if (!animated_) {
        land();
        return;
    }
    SetOpacityLevel(window_, level_);
    timer_.start(ramp_.intervalMs);
}

void Fade::tick()
{
    level_ += ramp_.step;
    const bool passed = ramp_.step > 0 ? level_ >= ramp_.limit : level_ <= ramp_.limit;
    if (passed) {
        land();
        return;
    }
    SetOpacityLevel(window_, level_);
}

void Fade::land()
{
    timer_.stop();
    level_ = ramp_.finalLevel;
    SetOpacityLevel(window_, level_);
    Q_EMIT finished();
}

}  // namespace nodra::ui
