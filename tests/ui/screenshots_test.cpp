// Pictures of the tabs and the loop window for review, written only when
// NODRA_SHOTS_DIR names a folder: loops.png, outputs.png, users.png,
// numbers.png, loop.png.

#include "tabs_fixture.h"
#include "test_registry.h"
#include "ui/loop_window.h"

#include <QDir>
#include <QPalette>
#include <QTest>

using namespace nodra;

class ScreenshotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::UseProgramLook(); }
    void tabsAndLoopWindow();
};

void ScreenshotsTest::tabsAndLoopWindow()
{
    const QString folder = qEnvironmentVariable("NODRA_SHOTS_DIR");
    if (folder.isEmpty())
        QSKIP("NODRA_SHOTS_DIR names no folder");
    QVERIFY(QDir().mkpath(folder));
    test::TabsFixture fixture;
    const QStringList names = {QStringLiteral("loops"), QStringLiteral("outputs"), QStringLiteral("users"),
                               QStringLiteral("numbers")};
    const auto tabs = fixture.tabs();
    fixture.pages.show();
    for (size_t i = 0; i < tabs.size(); ++i) {
        // The program's pages are white.
        QPalette white = tabs[i]->palette();
        white.setColor(QPalette::Window, Qt::white);
        tabs[i]->setPalette(white);
        tabs[i]->setAutoFillBackground(true);
        fixture.pages.setCurrentWidget(tabs[i]);
        QVERIFY(fixture.pages.grab().save(QDir(folder).filePath(names[qsizetype(i)] + QStringLiteral(".png"))));
    }
    ui::LoopWindow window(fixture.startup.image);
    QVERIFY(!window.load(1));
    QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("loop.png"))));
}

NODRA_TEST(ScreenshotsTest)
#include "screenshots_test.moc"
