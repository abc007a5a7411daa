/*
 * Provides three window helpers. CenterOver places a window over an anchor or its screen and keeps
 * it on that screen. SetOpacityLevel maps a 0–255 level to Qt opacity where the platform allows
 * it. Fade steps a window's level along a FadeRamp on a timer, counting steps from elapsed time
 * rather than from ticks, so a late timer catches up; it ends by setting the ramp's final level
 * and emitting finished.
 */
#include "ui/window_support.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace nodra::ui {

void CenterOver(QWidget* window, const QWidget* anchor)
{
    // With no anchor, or with a hidden one, the window centres on the available screen area; with
    // no screen the area is null and no clamping is done.
    QScreen* screen = anchor ? anchor->screen() : window->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect over = anchor && anchor->isVisible() ? anchor->frameGeometry() : area;
    QRect frame = window->frameGeometry();
    if (!window->testAttribute(Qt::WA_WState_Created) && anchor) {
        // The frame is known only once the window exists: until then the
        // main window's frame is the best guess.
        const QRect anchorFrame = anchor->frameGeometry();
        const QRect anchorClient = anchor->geometry();
        // This grows the client-sized frame by the anchor's frame margins. For example, an anchor
        // with an 8-pixel border and a 30-pixel title bar widens the frame by 8 on the left, right
        // and bottom, and by 30 at the top.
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
    // The offscreen and minimal platforms are treated as having no window opacity.
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void SetOpacityLevel(QWidget* window, int level)
{
    if (OpacitySupported())
        window->setWindowOpacity(std::clamp(level, 0, 255) / 255.0);
}

Fade::Fade(QWidget* window, bool animated) : QObject(window), window_(window), animated_(animated)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Fade::tick);
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    // The shared pointer lets every copy of the lambda reach the same running timer.
    clock_ = [elapsed] { return elapsed->elapsed(); };
}

void Fade::start(int fromLevel, const FadeRamp& ramp)
{
    start(fromLevel, ramp, clock_());
}

// sinceMs lets a fade count from an earlier moment, so the first tick may already owe several
// steps.
void Fade::start(int fromLevel, const FadeRamp& ramp, qint64 sinceMs)
{
    ramp_ = ramp;
    level_ = fromLevel;
    fromLevel_ = fromLevel;
    steps_ = 0;
    startMs_ = sinceMs;
    // Without animation the window goes straight to the final level, and finished is emitted
    // during start itself.
    if (!animated_) {
        land();
        return;
    }
    SetOpacityLevel(window_, level_);
    timer_.start(ramp_.intervalMs);
}

void Fade::tick()
{
    const qint64 dueSteps = ramp_.intervalMs > 0 ? (clock_() - startMs_) / ramp_.intervalMs : 0;
    // Each tick advances at least one step and at most 1000. For example, with a 20 ms interval
    // and 110 ms elapsed, 5 steps are due; if steps_ was already 5, it becomes 6.
    steps_ = int(std::clamp<qint64>(dueSteps, steps_ + 1, 1000));
    level_ = fromLevel_ + steps_ * ramp_.step;
    // The ramp ends once the level reaches or passes limit in the step's direction. For example,
    // from 0 with a step of 25 and a limit of 255, step 11 gives 275 and lands. A step of 0 is
    // checked as falling.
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
    // Landing uses finalLevel rather than the last step's level, so the window ends at exactly
    // that level.
    level_ = ramp_.finalLevel;
    SetOpacityLevel(window_, level_);
    Q_EMIT finished();
}

}  // namespace nodra::ui
