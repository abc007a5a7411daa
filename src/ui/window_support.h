#pragma once
// What every window of the program does alike: stand centred over the main
// window, and fade where the platform can make a window translucent.

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace nodra::ui {

// Moves `window` so that its frame stands centred over `anchor`'s (or over
// the screen when there is no anchor), kept on the anchor's screen.
void CenterOver(QWidget* window, const QWidget* anchor);

// Whether whole-window opacity shows on this platform (the offscreen platform
// and a few others only warn).
bool OpacitySupported();
// Opacity in the program's steps: 0 transparent, 255 opaque.
void SetOpacityLevel(QWidget* window, int level);

// One opacity ramp: from where it starts, `step` per tick every `intervalMs`
// until the level has passed `limit` (reached or gone beyond it, in the
// direction of the step), then it lands on `finalLevel`.
struct FadeRamp {
    int step;
    int intervalMs;
    int limit;
    int finalLevel;
};

// A window fading in or out on a timer. The level follows the time since the
// start, not the count of ticks: a tick held up (the first paint of a big
// window takes longer than several ticks) catches up, so that the fade ends
// on time. Each tick moves at least one step. Where the platform has no
// opacity the fade is skipped: it lands at once and says so.
class Fade : public QObject {
    Q_OBJECT
public:
    // Milliseconds since some fixed moment.
    using Clock = std::function<qint64()>;

    explicit Fade(QWidget* window, bool animated = OpacitySupported());

    // Tests step the time themselves.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    void start(int fromLevel, const FadeRamp& ramp);
    // The same, with the time counted from `sinceMs` on the fade's clock (the
    // main window's fade-in counts from the window's creation).
    void start(int fromLevel, const FadeRamp& ramp, qint64 sinceMs);
    qint64 nowMs() const { return clock_(); }
    void stop() { timer_.stop(); }
    // One tick of the ramp; the timer calls it.
    void tick();

    int level() const { return level_; }
    bool isRunning() const { return timer_.isActive(); }

Q_SIGNALS:
    void finished();

private:
    void land();

    QWidget* window_;
    bool animated_;
    QTimer timer_;
    FadeRamp ramp_{0, 0, 0, 255};
    int level_ = 255;
    int fromLevel_ = 255;
    int steps_ = 0;  // taken since the start
    qint64 startMs_ = 0;
    Clock clock_;
};

}  // namespace nodra::ui
