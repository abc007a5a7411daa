// What recording a read-all in the site archive adds to the read-all: the
// session's own "Прочитать все" on an in-process panel at 115200 baud (the
// line's time on the port's virtual clock, the program's own work on the
// wall clock), with the archive and without. The panel's object text
// changes before every read, so that each read is a new snapshot (the
// costlier case), and the site's card is updated as after any read. Held
// to 5 % of the read-all's time, on an SQLite file and on a throw-away
// PostgreSQL server on loopback.

#include "bench_support.h"
#include "config/defaults.h"
#include "pg_cluster.h"
#include "session/operations.h"
#include "session/recording.h"
#include "sim/sim_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace nodra;

namespace {

constexpr int kRuns = 15;
constexpr double kLimitShare = 0.05;

// Nobody watches: the messages go nowhere.
class QuietView final : public link::OperationView {
public:
    void showBusy(const QString&) override { }
    void setBusyCaption(const QString&) override { }
    void setProgress(double) override { }
    void closeBusy() override { }
    void showMessage(link::MessageKind, const QString&, const QString& message) override
    {
        if (message.startsWith(QStringLiteral("Не записано")))
            std::printf("  %s\n", qPrintable(message));
    }
    void showPlainMessage(const QString&) override { }
};

struct ReadTimes {
    QList<double> lineMs;  // the read on the line, at 115200
    QList<double> wallMs;  // the program's own work for it, recording included
};

// kRuns read-alls of a panel whose object text changes each time.
ReadTimes ReadAlls(const QString& database, bool archived, const QString& dataFolder)
{
    sim::PanelSim panel;
    sim::SimPort port(&panel);
    session::Session session(port);
    QuietView view;
    session.image() = config::Startup().image;
    session.setDataFolder(dataFolder);
    port.setBaudRate(115200);
    if (archived) {
        if (const QString problem = session::OpenSessionArchive(session, database, false); !problem.isEmpty()) {
            std::printf("  cannot open the archive: %s\n", qPrintable(problem));
            return {};
        }
        sites::SiteCard card;
        card.name = QStringLiteral("Школа %1").arg(QDateTime::currentMSecsSinceEpoch());
        const auto id = session.archive()->createSite(card);
        session.setCurrentSite(session.archive()->site(id.value).value);
    }
    ReadTimes times;
    for (int run = 0; run < kRuns; ++run) {
        panel.memory().writeHex(sim::Area::Eeprom, 0x0110,
                                QStringLiteral("D1EAEBE0E4%1").arg(run % 100, 2, 10, QLatin1Char('0')));
        config::FormState form = config::Startup().form;
        const qint64 lineStart = port.clock().nowUs();
        QElapsedTimer wall;
        wall.start();
        if (!session::ReadAll(session, view, form).succeeded()) {
            std::printf("  the read-all failed\n");
            return {};
        }
        times.wallMs << wall.nsecsElapsed() / 1e6;
        times.lineMs << (port.clock().nowUs() - lineStart) / 1e3;
    }
    if (archived) {
        const auto history = session.archive()->operations(session.currentSite()->id);
        if (history.value.size() != kRuns)
            std::printf("  %d operations recorded of %d\n", int(history.value.size()), kRuns);
    }
    return times;
}

bool Measure(const char* backend, const QString& database, const QString& dataFolder)
{
    std::printf("%s:\n", backend);
    const ReadTimes plain = ReadAlls(database, false, dataFolder);
    const ReadTimes recorded = ReadAlls(database, true, dataFolder);
    if (plain.wallMs.isEmpty() || recorded.wallMs.isEmpty())
        return false;
    const double line = bench::Median(plain.lineMs);
    const double work = bench::Median(plain.wallMs);
    const double readAll = line + work;
    const double recording = std::max(0.0, bench::Median(recorded.wallMs) - work);
    const double share = recording / readAll;
    const bool held = share <= kLimitShare;
    std::printf("  %-44s %8.2f ms (on the line %.2f ms, the program's work %.2f ms)\n", "read-all at 115200", readAll,
                line, work);
    std::printf("  %-44s %8.2f ms = %.2f %% (limit 5 %%: %s)\n", "recording it (snapshot, operation, card)", recording,
                share * 100, held ? "held" : "EXCEEDED");
    std::printf("    runs without the archive %s\n    runs with it            %s\n",
                qPrintable(bench::Runs(plain.wallMs, 2)), qPrintable(bench::Runs(recorded.wallMs, 2)));
    return held;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Recording a read-all in the site archive, %d runs each; load average: %s\n", kRuns,
                qPrintable(bench::LoadAverage()));
    bool held = true;
    QTemporaryDir dir;
    held &= Measure("SQLite", QString(), dir.path());

    test::PgCluster cluster;
    if (!cluster.start()) {
        std::printf("PostgreSQL: skipped, %s\n", qPrintable(cluster.why()));
    } else {
        held &= Measure("PostgreSQL on loopback", cluster.createDatabase(), dir.path());
        cluster.stop();
    }
    std::printf("load average: %s\n", qPrintable(bench::LoadAverage()));
    return held ? 0 : 1;
}
