#pragma once
// The configurator's window put together: the main window with its command
// column and its eight tab pages, the operations' view, and the session they
// work on. It runs the window's part of the start-up and binds every command
// to its operation; what each operation does and says lives in core.

#include "session/session.h"
#include "ui/main_window.h"
#include "ui/pages.h"
#include "ui/window_view.h"

#include <QObject>
#include <memory>
#include <optional>

namespace nodra::ui {

class Commands;
class NetworkPortWindow;
class SiteCommands;

// What the command line preselects: a port (added to the list when the
// system does not list it, as a pseudo-terminal), the link speed, the
// device address as typed in Edit17.
struct Preselection {
    QString port;
    std::optional<qint32> baud;
    QString address;
    std::optional<int> netTimeoutMs;  // for this run, instead of the installer's setting
};

class Configurator : public QObject {
    Q_OBJECT
public:
    // Builds the window and runs the start-up in its order; the window is
    // then ready to be shown.
    Configurator(session::Session& session, const QString& programFolder, const Preselection& preselection = {});
    ~Configurator() override;

    MainWindow& window() { return *window_; }
    Pages& pages() { return *pages_; }
    WindowView& view() { return *view_; }
    session::Session& session() { return session_; }
    Commands& commands() { return *commands_; }
    SiteCommands& siteCommands() { return *siteCommands_; }

    // A file named on the command line, as soon as the event loop runs: a
    // codes file (.cd2) as the "Коды" tab's "Открыть" opens it, with that tab
    // in front; anything else as the settings file "Открыть" opens.
    void openWhenRunning(const QString& path);

private:
    void bindConnection();
    void showPorts();
    // A port named in ComboBox1 (chosen or typed); a network port is remembered.
    void choosePort(const QString& text);
    // "Сетевой порт...": the network allowance, kept for the installer.
    void editNetworkPort();
    void preselect(const Preselection& preselection);
    // "ОК": Edit17 makes the device address.
    void confirmAddress();

    session::Session& session_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<Pages> pages_;
    std::unique_ptr<WindowView> view_;
    Commands* commands_ = nullptr;  // owned by the window
    SiteCommands* siteCommands_ = nullptr;  // owned by the window
    NetworkPortWindow* networkPortWindow_ = nullptr;  // owned by the window
};

}  // namespace nodra::ui
