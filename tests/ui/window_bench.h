#pragma once
// The whole window on an in-process panel: the session on a simulated line,
// the configurator built and started on it, and every modal message closed
// as soon as it is up, with what it said noted.

#include "session/session.h"
#include "sim/sim_port.h"
#include "ui/configurator.h"

#include <QStringList>
#include <QTimer>

namespace nodra::test {

// Closes the message window, the plain message box and the print preview
// whenever one is up, noting "kind|line 1|line 2" (the plain box:
// "plain|text"; the preview: "preview|pages").
class MessageCloser : public QObject {
public:
    MessageCloser();
    QStringList seen;

private:
    void closeModal();
    QTimer timer_;
};

struct WindowBench {
    sim::PanelSim panel;
    sim::SimPort port{&panel};
    session::Session session{port};
    MessageCloser messages;
    ui::Configurator configurator{session, QString()};

    ui::MainWindow& window() { return configurator.window(); }
    ui::Pages& pages() { return configurator.pages(); }
    int frames() const { return int(port.written().size()); }
};

}  // namespace nodra::test
