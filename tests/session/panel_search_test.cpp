// "Найти прибор" with the site archive: asked with the busy window up, an
// archive that cannot answer said once after the search, which sweeps
// without it, and "Отмена" pressed while the archive answers stops the
// search before its first probe.

#include "lost_archive.h"
#include "panel_bench.h"
#include "session/panel_search.h"
#include "test_registry.h"

#include <QTest>

using namespace nodra;

namespace {

// A database that has gone away, or that takes its time: what the view
// showed when it was asked is kept, and the installer may press "Отмена"
// meanwhile (delivered at the search's next pump).
class SlowArchive final : public test::LostArchive {
public:
    explicit SlowArchive(test::PanelBench& bench) : bench_(bench) { }
    bool cancelMeanwhile = false;
    QStringList seen;  // the busy window's caption at each call, or "none"

    sites::Stored<QList<sites::Site>> searchSites(const QString&) override
    {
        seen << (bench_.view.busyShown ? bench_.view.captions.last() : QStringLiteral("none"));
        if (cancelMeanwhile)
            bench_.link.cancelToken().request();
        return lost<QList<sites::Site>>();
    }

private:
    test::PanelBench& bench_;
};

}  // namespace

class PanelSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lostArchiveIsSaidOnceAfterTheSweep();
    void cancelWhileTheArchiveAnswersSendsNothing();
};

void PanelSearchTest::lostArchiveIsSaidOnceAfterTheSweep()
{
    test::PanelBench bench;
    bench.panel.setBaud(57600);
    auto archive = std::make_unique<SlowArchive>(bench);
    SlowArchive& slow = *archive;
    bench.session.setArchive(std::move(archive));

    const link::SearchResult result = session::SearchPanel(bench.session, bench.view, false);
    QCOMPARE(result.outcome, base::Outcome::Succeeded);
    QCOMPARE(slow.seen, QStringList{session::kAskingArchive});
    QCOMPARE(bench.view.messages.size(), 2);
    QCOMPARE(bench.view.messages[0].kind, link::MessageKind::Confirmation);
    QCOMPARE(bench.view.messages[1].kind, link::MessageKind::Information);
    QCOMPARE(bench.view.messages[1].message, session::kArchiveNotAsked.arg(test::LostArchive::kLost));
    QVERIFY(!bench.view.busyShown);
    QCOMPARE(bench.view.begun, bench.view.ended);
}

void PanelSearchTest::cancelWhileTheArchiveAnswersSendsNothing()
{
    test::PanelBench bench;
    auto archive = std::make_unique<SlowArchive>(bench);
    archive->cancelMeanwhile = true;
    bench.session.setArchive(std::move(archive));
    bench.link.setDeviceAddress(QStringLiteral("07"));

    const link::SearchResult result = session::SearchPanel(bench.session, bench.view, false);
    QCOMPARE(result.outcome, base::Outcome::Cancelled);
    QCOMPARE(bench.frames(), 0);
    QVERIFY(!bench.view.busyShown);
    QCOMPARE(bench.view.begun, 1);
    QCOMPARE(bench.view.ended, 1);
    QVERIFY(!bench.link.cancelToken().isRequested());
    QCOMPARE(bench.link.deviceAddress(), QStringLiteral("07"));
    // The archive's failure is not said: the installer stopped the search.
    QVERIFY(bench.view.messages.isEmpty());
}

NODRA_TEST(PanelSearchTest)
#include "panel_search_test.moc"
