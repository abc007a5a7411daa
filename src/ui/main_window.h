#pragma once
// The configurator's main window: the command column on the left,
// the eight tabs Vkladki on the right, "GPRS" in front. It fades in when it
// first shows and out when the installer leaves, plays the tab sound, opens
// the manual and the About window, and owns the message and busy windows
// through which the operations speak.

#include "ui/help_file.h"
#include "ui/window_support.h"

#include <QMainWindow>
#include <functional>

class QTabWidget;

namespace nodra::ui {

class AboutWindow;
class BusyWindow;
class CommandColumn;
class MessageWindow;
class TestWindow;

inline const QString kMainWindowCaption = QStringLiteral("Нодра-1/2 Конфигуратор (v.1.3.1) ");

// The tabs in their order on the page control.
enum class Tab { Loops, Outputs, Users, Numbers, Codes, Parameters, Journal, Gprs };
inline constexpr int kTabCount = 8;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{906, 503};
    static constexpr QSize kPagesSize{787, 497};
    static constexpr FadeRamp kFadeIn{10, 10, 250, 255};    // opaque after 25 ticks
    static constexpr FadeRamp kFadeOut{-15, 10, 10, 0};     // "Выход": 17 ticks from opaque
    static constexpr FadeRamp kClosingFade{-5, 4, 0, 0};    // title bar: 245 to 0 in 50 steps
    static constexpr int kClosingFadeStart = 250;           // the first step shows 245

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    CommandColumn* commandColumn() const { return column_; }
    QTabWidget* pages() const { return Vkladki; }
    // The tab sheet of a tab (TabSheet8 ... TabSheet1), white.
    QWidget* sheet(Tab tab) const;
    // Puts a tab's own widget on its sheet, in place of what was there.
    void setPage(Tab tab, QWidget* page);

    MessageWindow* messageWindow() const { return message_; }
    BusyWindow* busyWindow() const { return busy_; }
    AboutWindow* aboutWindow() const { return about_; }

    // The Test window, made where the panel link lives; shown by
    // showTestWindow() (Ctrl+T on the journal grid).
    void setTestWindow(TestWindow* window);
    TestWindow* testWindow() const { return test_; }
    void showTestWindow();

    // What plays the tab sound (TabSound unless replaced; empty: silence).
    void setTabSound(std::function<void()> play) { playTabSound_ = std::move(play); }
    // How the manual is opened (the desktop's program unless replaced).
    void setDocumentOpener(DocumentOpener open) { openDocument_ = std::move(open); }

    Fade& fade() { return *fade_; }

    // The command column's program buttons.
    void openHelp();
    void showAbout();
    // Fades out from where the window stands, then ends the program.
    void leave();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fadeOutAndEnd(int fromLevel, const FadeRamp& ramp);
    void endProgram();

    CommandColumn* column_;
    QTabWidget* Vkladki;
    MessageWindow* message_;
    BusyWindow* busy_;
    AboutWindow* about_;
    TestWindow* test_ = nullptr;
    Fade* fade_;
    std::function<void()> playTabSound_;
    DocumentOpener openDocument_;
    bool shownOnce_ = false;
    qint64 createdMs_ = 0;  // on the fade's clock
    bool leaving_ = false;
    bool ended_ = false;
};

}  // namespace nodra::ui
