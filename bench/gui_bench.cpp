// The window offscreen: start-up to the main window fully drawn and its peak
// resident memory (a child process of this program that starts the window
// as nodra-configurator does and ends once it is drawn), then every tab
// change and every window opening, each drawn completely, against 50 ms.
//
//   bench_gui

#include "link/serial_port.h"
#include "session/session.h"
#include "ui/configurator.h"
#include "ui/look.h"
#include "ui/main_window.h"
#include "ui/plain_message.h"
#include "ui/screenshots.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

using namespace nodra;

namespace {

constexpr double kStartUpGoalS = 0.5;
constexpr double kStartUpMemoryGoalMb = 120;
constexpr double kOpeningGoalS = 0.050;  // a tab change or a window opening
constexpr int kOpenings = 5;             // the first is cold, the others warm

// The window as nodra-configurator starts it, drawn once completely.
struct Window {
    link::SerialPort port;
    session::Session session{port};
    ui::Configurator configurator{session, QCoreApplication::applicationDirPath()};

    Window()
    {
        ui::MainWindow& window = configurator.window();
        window.show();
        QCoreApplication::processEvents();
        window.grab();
    }
};

// The child: start-up, then its peak resident memory on standard output.
int StartUp(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    ui::ApplyLook(app);
    Window window;
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}

void Row(const char* name, double value, double limit, const char* unit, double goal)
{
    const double ratio = value / limit;
    std::printf("%-34s %9.3f %-3s limit %8.3f %-3s  %5.2f  %s %4.2f  %s\n", name, value, unit, limit, unit, ratio,
                ratio <= goal ? "<=" : "> ", goal, ratio <= goal ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen, Qt warns of what it cannot do (raise, opacity, sound): not the figures'.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    if (argc > 1 && std::strcmp(argv[1], "--start-up") == 0)
        return StartUp(argc, argv);

    QProcess child;
    QElapsedTimer timer;
    timer.start();
    child.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--start-up")});
    child.waitForFinished(60000);
    const double startUp = timer.nsecsElapsed() / 1e9;
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "bench_gui: the window did not start:\n%s", child.readAllStandardError().constData());
        return 1;
    }
    const double memoryMb = child.readAllStandardOutput().trimmed().toDouble() / 1024;
    std::printf("%-34s %9s %-3s %-14s  %5s  %s\n", "benchmark", "value", "", "", "ratio", "goal");
    Row("start-up to the window drawn", startUp, kStartUpGoalS, "s", 1.0);
    Row("peak resident memory", memoryMb, kStartUpMemoryGoalMb, "MB", 1.0);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    ui::ApplyLook(app);
    Window window;
    ui::MainWindow& main = window.configurator.window();
    for (const ui::Screenshot& shot : ui::Screenshots()) {
        double cold = 0, warmest = 0;
        for (int i = 0; i < kOpenings; ++i) {
            // From another tab, so that every tab change is a change.
            main.pages()->setCurrentIndex(shot.file.startsWith(QLatin1String("main-loops")) ? 1 : 0);
            QCoreApplication::processEvents();
            timer.restart();
            QWidget* shown = shot.prepare(main);
            if (!shown)
                break;
            QCoreApplication::processEvents();
            shown->grab();
            const double seconds = timer.nsecsElapsed() / 1e9;
            (i == 0 ? cold : warmest) = i == 0 ? seconds : std::max(warmest, seconds);
            if (shown != &main)
                shown->hide();
        }
        const QString name = QString(shot.file).remove(QStringLiteral(".png"));
        Row(qPrintable(name + QStringLiteral(", first")), cold * 1000, kOpeningGoalS * 1000, "ms", 1.0);
        Row(qPrintable(name + QStringLiteral(", then at most")), warmest * 1000, kOpeningGoalS * 1000, "ms", 1.0);
    }
    return 0;
}
