#pragma once
// What every window of the program does alike: stand centred over the main
// window, and fade where the platform can make a window translucent.

#include <QObject>
#include <QTimer>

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

// A window fading in or out on a timer. Where the platform has no opacity
// the fade is skipped: it lands at once and says so.
class Fade : public QObject {
    Q_OBJECT
public:
    explicit Fade(QWidget* window, bool animated = OpacitySupported());

    void start(int fromLevel, const FadeRamp& ramp);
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
};

}  // namespace nodra::ui
