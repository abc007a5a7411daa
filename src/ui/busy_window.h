#pragma once
// The busy window of a long panel operation: its caption says what is being
// done, the bar how far it is, and "Отмена" or Esc ask it to stop. The
// window only passes the request on (cancelRequested); the operation closes
// it when it has stopped.

#include <QWidget>

class QProgressBar;
class QPushButton;

namespace nodra::ui {

class BusyWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{351, 40};
    static constexpr int kOpacityLevel = 245;  // of 255: the main window shows faintly through

    // Stands centred over `mainWindow`, above it.
    explicit BusyWindow(QWidget* mainWindow);

    // Caption set, bar empty, shown without blocking the main window.
    void showBusy(const QString& caption);
    void setCaption(const QString& caption);
    // 0 to 100 with fractions; more than 100 shows a full bar.
    void setProgress(double percent);
    double progress() const;
    // Hidden again, bar emptied.
    void closeBusy();

    QProgressBar* ProgressBar1;
    QPushButton* AdvGlowButton1;  // "Отмена"

Q_SIGNALS:
    // "Отмена", Esc, or an attempt to close the window while it runs.
    void cancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* mainWindow_;
};

}  // namespace nodra::ui
