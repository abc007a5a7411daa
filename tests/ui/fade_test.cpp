#include "test_registry.h"
#include "ui/about_window.h"
#include "ui/main_window.h"
#include "ui/window_support.h"

#include <QSignalSpy>
#include <QTest>

using namespace nodra;
using ui::FadeRamp;
Q_DECLARE_METATYPE(FadeRamp)

class FadeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ramps_data();
    void ramps();
    void heldUpTicksCatchUp_data();
    void heldUpTicksCatchUp();
    void withoutOpacityLandsAtOnce();
    void aboutFadesFromZeroEachTime();
};

// Each fade steps from where it starts until it passes its limit, then
// lands on its final level, in the number of ticks the window is known by.
void FadeTest::ramps_data()
{
    QTest::addColumn<FadeRamp>("ramp");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("landed");

    QTest::newRow("main window fades in: 25 ticks to opaque") << ui::MainWindow::kFadeIn << 0 << 25 << 255;
    QTest::newRow("Выход from opaque: 17 ticks") << ui::MainWindow::kFadeOut << 255 << 17 << 0;
    QTest::newRow("Выход halfway through the fade-in: from 130") << ui::MainWindow::kFadeOut << 130 << 8 << 0;
    QTest::newRow("closing from the title bar: 245 to 0 in 50 steps")
        << ui::MainWindow::kClosingFade << ui::MainWindow::kClosingFadeStart << 50 << 0;
    QTest::newRow("About window: 7 ticks, stays at 250") << ui::AboutWindow::kFadeIn << 0 << 7 << 250;
}

void FadeTest::ramps()
{
    QFETCH(FadeRamp, ramp);
    QFETCH(int, from);
    QFETCH(int, ticks);
    QFETCH(int, landed);
    QWidget window;
    ui::Fade fade(&window, true);
    qint64 nowMs = 0;  // every tick on time
    fade.setClock([&] { return nowMs; });
    QSignalSpy finished(&fade, &ui::Fade::finished);
    fade.start(from, ramp);
    QCOMPARE(fade.level(), from);
    for (int tick = 1; tick < ticks; ++tick) {
        nowMs += ramp.intervalMs;
        fade.tick();
        QVERIFY2(finished.isEmpty(), qPrintable(QStringLiteral("landed early, at tick %1").arg(tick)));
        QCOMPARE(fade.level(), from + tick * ramp.step);
    }
    nowMs += ramp.intervalMs;
    fade.tick();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(fade.level(), landed);
    QVERIFY(!fade.isRunning());
}

// The level follows the time since the start: ticks held up (by the first
// paint of the main window) catch up at once, so that the fade-in still ends
// at 250 ms; early ticks still move one step each.
void FadeTest::heldUpTicksCatchUp_data()
{
    QTest::addColumn<QList<int>>("tickAtMs");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<int>("ticksToOpaque");

    QTest::newRow("first tick after a 300 ms paint: opaque at once") << QList<int>{300} << QList<int>{255} << 1;
    QTest::newRow("first tick at 120 ms, then on time")
        << QList<int>{120, 130, 140} << QList<int>{120, 130, 140} << 14;
    QTest::newRow("ticks early: one step each") << QList<int>{2, 3, 4} << QList<int>{10, 20, 30} << 25;
    QTest::newRow("a stall at the end lands on time") << QList<int>{10, 20, 249} << QList<int>{10, 20, 240} << 4;
}

void FadeTest::heldUpTicksCatchUp()
{
    QFETCH(QList<int>, tickAtMs);
    QFETCH(QList<int>, levels);
    QFETCH(int, ticksToOpaque);
    QWidget window;
    ui::Fade fade(&window, true);
    qint64 nowMs = 1000;
    fade.setClock([&] { return nowMs; });
    fade.start(0, ui::MainWindow::kFadeIn);
    int ticks = 0;
    for (int i = 0; i < tickAtMs.size(); ++i) {
        nowMs = 1000 + tickAtMs[i];
        fade.tick();
        ++ticks;
        QCOMPARE(fade.level(), levels[i]);
    }
    while (fade.isRunning()) {
        nowMs += ui::MainWindow::kFadeIn.intervalMs;
        fade.tick();
        ++ticks;
    }
    QCOMPARE(ticks, ticksToOpaque);
    QCOMPARE(fade.level(), 255);
}

// Where windows cannot be translucent (offscreen, some X servers) the window
// simply appears: the fade lands at once.
void FadeTest::withoutOpacityLandsAtOnce()
{
    QWidget window;
    ui::Fade fade(&window, false);
    QSignalSpy finished(&fade, &ui::Fade::finished);
    fade.start(0, ui::MainWindow::kFadeIn);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(fade.level(), 255);
}

void FadeTest::aboutFadesFromZeroEachTime()
{
    ui::AboutWindow about(nullptr, true);
    qint64 nowMs = 0;
    about.fade().setClock([&] { return nowMs; });
    about.show();
    QCOMPARE(about.fade().level(), 0);
    for (int tick = 0; tick < 7; ++tick) {
        nowMs += ui::AboutWindow::kFadeIn.intervalMs;
        about.fade().tick();
    }
    QCOMPARE(about.fade().level(), 250);
    about.hide();
    about.show();
    QCOMPARE(about.fade().level(), 0);
    QVERIFY(about.fade().isRunning());
}

NODRA_TEST(FadeTest)
#include "fade_test.moc"
