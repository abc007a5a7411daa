#pragma once
// The whole window on an in-process panel: the session on a simulated line,
// the configurator built and started on it, and every modal message closed
// as soon as it is up, with what it said noted.

#include "session/session.h"
#include "sim/sim_port.h"
#include "ui/configurator.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace nodra::test {

// Closes the message window, the plain message box and the print preview
// whenever one is up, noting "kind|line 1|line 2" (the plain box:
// "plain|text"; the preview: "preview|pages"). A question window is noted
// as "question|accept button|decline button" and answered by `answer` (by the
// button's caption): the start-up's factory user codes are findings that
// the tests write all the same, every other question gets its default.
class MessageCloser : public QObject {
public:
    MessageCloser();
    QStringList seen;
    std::function<bool(const QString& acceptCaption)> answer = [](const QString& accept) {
        return accept == QStringLiteral("Записать все равно");
    };

private:
    void closeModal();
    QTimer timer_;
};

struct WindowBench {
    // The backups of the writes go into a folder of the bench's own.
    WindowBench() { session.setDataFolder(data.path()); }

    sim::PanelSim panel;
    sim::SimPort port{&panel};
    QTemporaryDir data;
    session::Session session{port};
    MessageCloser messages;
    ui::Configurator configurator{session, QString()};

    ui::MainWindow& window() { return configurator.window(); }
    ui::Pages& pages() { return configurator.pages(); }
    int frames() const { return int(port.written().size()); }
};

}  // namespace nodra::test
