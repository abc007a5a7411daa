// The safe write in the window, on an in-process panel: the findings asked
// before anything goes out, "Вернуть прежние установки" beside "Записать
// все" and in the failure message, and the tabs left as the installer typed
// them by a restore.

#include "config/image.h"
#include "test_registry.h"
#include "ui/command_column.h"
#include "ui/pages.h"
#include "ui_fixture.h"
#include "window_bench.h"

#include <QPushButton>
#include <QTest>

using namespace nodra;

namespace {

const QString kFindingsAsked = QStringLiteral("question|Записать все равно|Вернуться к установкам");
const QString kVerifiedWrite = QStringLiteral("3|Установки успешно записаны|Установки в приборе проверены");
const QString kRestoredShown = QStringLiteral("3|Прежние установки возвращены|Установки в приборе проверены");

QByteArray Memory(test::WindowBench& bench)
{
    return bench.panel.memory().area(sim::Area::Eeprom);
}

void Click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

class SafeWriteWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void findingsDeclinedSendNothing();
    void restoreCommandWritesTheBackupBackAndLeavesTheTabs();
    void restoreWithoutBackupIsSaid();
    void restoreOfferedWhenThePanelKeepsAnotherValue();
};

// The start-up's factory user codes: asked, "Вернуться к установкам" (the
// default) taken, and the line never used.
void SafeWriteWindowTest::findingsDeclinedSendNothing()
{
    test::WindowBench bench;
    bench.messages.answer = [](const QString&) { return false; };
    Click(bench.window().commandColumn()->AdvGlowButton19);
    QCOMPARE(bench.messages.seen, QStringList{kFindingsAsked});
    QCOMPARE(bench.frames(), 0);
    QVERIFY(bench.window().commandColumn()->AdvGlowButton19->isEnabled());
}

void SafeWriteWindowTest::restoreCommandWritesTheBackupBackAndLeavesTheTabs()
{
    test::WindowBench bench;
    const QByteArray before = Memory(bench);
    config::FormState form = bench.pages().form();
    form.numbers.telephones[0].number = QStringLiteral("5551234");
    bench.pages().load(form);
    Click(bench.window().commandColumn()->AdvGlowButton19);
    QCOMPARE(bench.messages.seen, (QStringList{kFindingsAsked, kVerifiedWrite}));
    QVERIFY(Memory(bench) != before);
    bench.messages.seen.clear();

    QPushButton* restore = bench.window().commandColumn()->RestoreButton;
    QVERIFY(restore->isEnabled());
    QCOMPARE(test::AccessibleName(restore), QStringLiteral("Вернуть прежние установки"));
    Click(restore);
    QCOMPARE(bench.messages.seen, QStringList{kRestoredShown});
    QVERIFY(Memory(bench) == before);
    QCOMPARE(bench.pages().form().numbers.telephones[0].number, QStringLiteral("5551234"));
}

void SafeWriteWindowTest::restoreWithoutBackupIsSaid()
{
    test::WindowBench bench;
    Click(bench.window().commandColumn()->RestoreButton);
    QCOMPARE(bench.messages.seen,
             QStringList{u"2|Вернуть прежние установки|Нет сохранённой копии установок прибора"_qs});
    QCOMPARE(bench.frames(), 0);
}

// The panel acknowledges a telephone number and keeps its old one: the
// failure message offers the way back, and taking it puts back what the
// panel held before the write.
void SafeWriteWindowTest::restoreOfferedWhenThePanelKeepsAnotherValue()
{
    test::WindowBench bench;
    const QByteArray before = Memory(bench);
    config::FormState form = bench.pages().form();
    form.numbers.telephones[0].number = QStringLiteral("5551234");
    form.numbers.telephones[1].number = QStringLiteral("5554321");
    bench.pages().load(form);
    bench.panel.faults().ignoreWriteAt = config::FindBlock(config::block::kTelephone1)->writeUnit;
    bench.messages.answer = [&bench](const QString& accept) {
        if (accept == QStringLiteral("Вернуть прежние установки"))
            bench.panel.faults().ignoreWriteAt = -1;
        return true;
    };
    Click(bench.window().commandColumn()->AdvGlowButton19);
    QCOMPARE(bench.messages.seen,
             (QStringList{kFindingsAsked, u"question|Вернуть прежние установки|Закрыть"_qs, kRestoredShown}));
    QVERIFY(Memory(bench) == before);
}

NODRA_TEST(SafeWriteWindowTest)
#include "safe_write_window_test.moc"
