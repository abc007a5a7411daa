// A settings file opened into the four tabs and saved again from them comes
// out byte for byte as it went in: the tabs lose and add nothing.

#include "config/settings_file.h"
#include "file_bytes.h"
#include "other_states.h"
#include "recording_view.h"
#include "tabs_fixture.h"
#include "test_registry.h"
#include "ui/loop_window.h"
#include "ui_fixture.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace nodra;

namespace {

// A file the window would save with other settings on every one of the four tabs.
QByteArray OtherSettingsFile(const QString& path)
{
    config::StartupState startup = config::Startup();
    startup.form.loops = test::OtherLoops();
    startup.form.outputs = test::OtherOutputs();
    startup.form.users = test::OtherUsers();
    startup.form.numbers = test::OtherNumbers();
    test::RecordingView view;
    if (!config::SaveSettings(path, startup.form, startup.image, view).succeeded())
        return {};
    return test::ReadFileBytes(path);
}

}  // namespace

class SettingsChainTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void fileThroughTheTabsAndBack_data();
    void fileThroughTheTabsAndBack();
};

void SettingsChainTest::fileThroughTheTabsAndBack_data()
{
    QTest::addColumn<bool>("other");
    QTest::addColumn<bool>("throughLoopWindow");
    QTest::newRow("the file of a window that has just started") << false << false;
    QTest::newRow("a file with other settings on every tab") << true << false;
    QTest::newRow("the same, after OK in the loop window for each loop") << true << true;
}

void SettingsChainTest::fileThroughTheTabsAndBack()
{
    QFETCH(bool, other);
    QFETCH(bool, throughLoopWindow);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in.cn2"));
    const QByteArray bytes =
        other ? OtherSettingsFile(in) : test::ReadFileBytes(QStringLiteral(NODRA_CONFIG_DATA "/startup.cn2"));
    QVERIFY(!bytes.isEmpty());
    QVERIFY(test::WriteFileBytes(in, bytes));

    // "Открыть": the file into the program's image, decoded into a copy of what the tabs show.
    test::TabsFixture fixture;
    config::FormState form = fixture.startup.form;
    QCOMPARE(config::ReadSettingsFile(in, fixture.startup.image), std::nullopt);
    QVERIFY(config::DecodeImage(fixture.startup.image, form).ok());
    for (ui::SettingsTab* tab : fixture.tabs())
        tab->loadForm(form);
    if (throughLoopWindow) {
        fixture.pages.show();
        for (int loop = 1; loop <= config::kLoopCount; ++loop) {
            QTimer::singleShot(0, fixture.loops->loopWindow(), &ui::LoopWindow::accept);
            QTest::mouseClick(fixture.loops->findChild<QPushButton*>(QStringLiteral("AdvGlowButton%1").arg(10 + loop)),
                              Qt::LeftButton);
        }
    }

    // "Сохранить": the four tabs' parts come from the tabs alone.
    config::FormState stored = form;
    stored.loops = {};
    stored.outputs = {};
    stored.users = {};
    stored.numbers = {};
    for (ui::SettingsTab* tab : fixture.tabs())
        tab->storeForm(stored);
    const QString out = dir.filePath(QStringLiteral("out.cn2"));
    test::RecordingView view;
    QVERIFY(config::SaveSettings(out, stored, fixture.startup.image, view).succeeded());
    QCOMPARE(test::ReadFileBytes(out), bytes);
}

NODRA_TEST(SettingsChainTest)
#include "settings_chain_test.moc"
