// The window. On a display (scripts/bench runs this under Xvfb): the real
// nodra-configurator from its start to its window opaque, against a bare Qt
// window's first paint plus the quarter second of the fade-in. Offscreen:
// the start-up's peak resident memory, every tab change and window opening
// drawn completely, and the journal list filled with 256 events, against
// 50 ms. Medians, every run printed, as a Markdown table.
//
//   bench_gui

#include "journal/event_table.h"
#include "journal/journal_list.h"
#include "link/serial_port.h"
#include "session/session.h"
#include "ui/configurator.h"
#include "ui/look.h"
#include "ui/main_window.h"
#include "ui/pages.h"
#include "ui/plain_message.h"
#include "ui/screenshots.h"
#include "ui/tabs/journal_tab.h"

#include <QApplication>
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/resource.h>

using namespace nodra;

namespace {

using nodra::bench::LoadAverage;
using nodra::bench::Median;
using nodra::bench::Runs;

constexpr double kStartUpMemoryGoalMb = 120;
constexpr double kOpeningGoalMs = 50;  // a tab change, a window opening, the journal list
constexpr double kFadeInS = 0.250;
constexpr double kOpaqueGoal = 1.10;
constexpr int kStartRuns = 5;
constexpr int kOpenings = 5;  // the first is cold, the others warm




void Row(const QString& name, double median, const QString& runs, double limit, const QString& limitText,
         const char* unit, double goal)
{
    const double ratio = median / limit;
    std::printf("| %s | %.3f %s | %s | %s %.3f %s | %.2f | ≤ %.2f, %s | %s |\n", qPrintable(name), median, unit,
                qPrintable(runs), qPrintable(limitText), limit, unit, ratio, goal, ratio <= goal ? "met" : "MISSED",
                qPrintable(LoadAverage()));
    std::fflush(stdout);
}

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

// The child: start-up offscreen, then its peak resident memory on standard output.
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

// The child: a bare Qt window of the main window's size; says when it is
// first painted.
class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (!painted_) {
            painted_ = true;
            std::printf("painted\n");
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
    }

private:
    bool painted_ = false;
};

int Bare(int argc, char** argv)
{
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(906, 503);
    window.show();
    return app.exec();
}

// Seconds from starting `program` until it prints `line` on standard output;
// the program is then ended.
std::optional<double> UntilLine(const QString& program, const QStringList& arguments, const QByteArray& line)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODRA_TIMING"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    std::optional<double> seconds;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        if (child.canReadLine()) {
            if (child.readLine().trimmed() == line) {
                seconds = timer.nsecsElapsed() / 1e9;
                break;
            }
            continue;
        }
        if (!child.waitForReadyRead(30000))
            break;
    }
    child.kill();
    child.waitForFinished(10000);
    if (!seconds)
        std::fprintf(stderr, "bench_gui: %s never said \"%s\":\n%s", qPrintable(program), line.constData(),
                     child.readAllStandardError().constData());
    return seconds;
}

// On the display: the real program to opaque, against the bare window.
void StartUpToOpaque(const QString& self, const QString& configurator)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("| start-up to the window opaque | not measured: no display (scripts/bench uses Xvfb) | | | | | "
                    "|\n");
        return;
    }
    QList<double> bare, opaque;
    for (int run = 0; run < kStartRuns; ++run) {
        const auto b = UntilLine(self, {QStringLiteral("--bare")}, "painted");
        const auto o = UntilLine(configurator, {}, "opaque");
        if (!b || !o)
            return;
        bare << *b;
        opaque << *o;
    }
    const double limit = Median(bare) + kFadeInS;
    Row(QStringLiteral("start-up to the window opaque (nodra-configurator, X display)"), Median(opaque),
        Runs(opaque, 3), limit, QStringLiteral("bare window's first paint %1 s + 0.25 s =").arg(Median(bare), 0, 'f', 3),
        "s", kOpaqueGoal);
}

// The journal tab's list with 256 events, the most the panel keeps.
QList<journal::JournalRow> FullJournal()
{
    QList<journal::JournalRow> rows;
    for (int i = 0; i < 256; ++i) {
        journal::JournalRow row;
        row.number = i + 1;
        row.event = journal::kFirstEvent + i % journal::kEventCount;
        row.name = journal::EventName(row.event);
        row.colour = journal::EventColour(row.event);
        row.centred = true;
        rows << row;
    }
    return rows;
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
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return Bare(argc, argv);

    const QString self = QString::fromLocal8Bit(argv[0]);
    const QString configurator = QFileInfo(self).absolutePath() + QStringLiteral("/../nodra-configurator");
    std::printf("| benchmark | median | runs | limit | ratio | goal | load average |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    StartUpToOpaque(self, configurator);

    QList<double> memory;
    for (int run = 0; run < 3; ++run) {
        QProcess child;
        child.start(self, {QStringLiteral("--start-up")});
        child.waitForFinished(60000);
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "bench_gui: the window did not start:\n%s", child.readAllStandardError().constData());
            return 1;
        }
        memory << child.readAllStandardOutput().trimmed().toDouble() / 1024;
    }
    Row(QStringLiteral("peak resident memory of the start-up (offscreen)"), Median(memory), Runs(memory, 1),
        kStartUpMemoryGoalMb, QString(), "MB", 1.0);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    ui::ApplyLook(app);
    Window window;
    ui::MainWindow& main = window.configurator.window();
    QElapsedTimer timer;
    for (const ui::Screenshot& shot : ui::Screenshots()) {
        QList<double> runs;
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
            runs << timer.nsecsElapsed() / 1e6;
            if (shown != &main)
                shown->hide();
        }
        if (runs.isEmpty())
            continue;
        const QString name = QString(shot.file).remove(QStringLiteral(".png"));
        Row(name + QStringLiteral(", first (cold)"), runs.first(), Runs(runs.mid(0, 1), 1), kOpeningGoalMs,
            QString(), "ms", 1.0);
        Row(name + QStringLiteral(", again"), Median(runs.mid(1)), Runs(runs.mid(1), 1), kOpeningGoalMs, QString(),
            "ms", 1.0);
    }

    // The journal list: 256 events shown and drawn, on the "Журнал" tab.
    ui::JournalTab* journalTab = window.configurator.pages().journal;
    main.pages()->setCurrentIndex(int(ui::Tab::Journal));
    const QList<journal::JournalRow> rows = FullJournal();
    QList<double> fills;
    for (int i = 0; i < kOpenings; ++i) {
        journalTab->showRows({});
        QCoreApplication::processEvents();
        timer.restart();
        journalTab->showRows(rows);
        QCoreApplication::processEvents();
        main.grab();
        fills << timer.nsecsElapsed() / 1e6;
    }
    Row(QStringLiteral("journal list filled with 256 events and drawn"), Median(fills), Runs(fills, 1),
        kOpeningGoalMs, QString(), "ms", 1.0);
    return 0;
}
