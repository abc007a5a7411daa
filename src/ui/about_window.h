#pragma once
// "О программе": the logo, the product's name and version, who makes it and
// how to reach them. It fades in each time it opens.

#include "ui/window_support.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace nodra::ui {

inline const QString kAboutWindowCaption = QStringLiteral("О программе");

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{294, 222};
    // From transparent, +35 every 50 ms; it stays very slightly translucent.
    static constexpr FadeRamp kFadeIn{35, 50, 240, 250};

    // Stands centred over `mainWindow`. `animated`: whether the fade shows.
    explicit AboutWindow(QWidget* mainWindow, bool animated = OpacitySupported());

    const Fade& fade() const { return *fade_; }
    Fade& fade() { return *fade_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* mainWindow_;
    Fade* fade_;
};

}  // namespace nodra::ui
