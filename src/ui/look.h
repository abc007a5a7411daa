#pragma once
// The one look of every window: Fusion with a calm palette of our own,
// "Liberation Sans" (Arial's metrics) and the program's hint timing.

#include <QObject>
#include <QProxyStyle>

class QApplication;

namespace nodra::ui {

inline constexpr int kHintDelayMs = 100;      // a hint shows this soon after the mouse rests
inline constexpr int kHintDurationMs = 4000;  // ... and goes again after this long
inline const QString kFontFamily = QStringLiteral("Liberation Sans");
inline constexpr int kFontPointSize = 8;  // every caption of the 906 x 503 window fits at this size

// Fusion with the hint's wake-up delay of the program, and tabs whose
// captions carry their own blanks for width.
class LookStyle : public QProxyStyle {
    Q_OBJECT
public:
    LookStyle();
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

// Gives every control that has a hint the program's hint duration, the
// moment its hint is first asked for, so that controls made later (the
// tabs, the windows of other parts) need not do it themselves.
class HintDuration : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Once, in main(): style, palette, font, hint timing and the window icon.
void ApplyLook(QApplication& app);

// The colours of the program.
QPalette LookPalette();

}  // namespace nodra::ui
