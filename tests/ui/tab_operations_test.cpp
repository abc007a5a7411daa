// The tabs' buttons on an in-process panel: the codes write and file, the
// clock, the journal read and clear, the Test window's key, the communicator
// and its file, each through what the window binds to the button.

#include "codes/code_table.h"
#include "config/defaults.h"
#include "file_bytes.h"
#include "sim/panel_memory.h"
#include "test_registry.h"
#include "ui/file_dialogs.h"
#include "ui/main_window.h"
#include "ui/pages.h"
#include "ui/tabs/clock_group.h"
#include "ui/tabs/codes_tab.h"
#include "ui/tabs/event_code_grid.h"
#include "ui/tabs/gprs_tab.h"
#include "ui/tabs/journal_tab.h"
#include "ui/tabs/parameters_tab.h"
#include "ui/test_window.h"
#include "ui_fixture.h"
#include "window_bench.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

using namespace nodra;

namespace {

void Click(QWidget* tab, const char* button)
{
    auto* found = tab->findChild<QPushButton*>(QLatin1String(button));
    QVERIFY2(found, button);
    QTest::mouseClick(found, Qt::LeftButton);
}

// Every dialog of the program answers with this path.
ui::ScopedFileChooser Choosing(const QString& path)
{
    return ui::ScopedFileChooser([path](const ui::FileDialog&) { return std::optional<QString>(path); });
}

QString PanelCodes(sim::PanelSim& panel)
{
    return panel.memory().read(sim::Area::Eeprom, 0x0208, codes::kCodesTextLength / 2);
}

}  // namespace

class TabOperationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void codesWrittenAndKeptInAFile();
    void clockReadAndWritten();
    void journalReadThenClearedWhenConfirmed();
    void testWindowFromTheJournalListOnly();
    void communicatorReadWrittenAndKeptInAFile();
    void faultedCommunicatorReadLeavesTheTab();
};

// A code changed in the grid reaches the panel with "Записать", and a codes
// file saved from the grid loads back into it after "Обнулить".
void TabOperationsTest::codesWrittenAndKeptInAFile()
{
    test::WindowBench bench;
    ui::CodesTab* tab = bench.pages().codes;
    config::FormState form = bench.pages().form();
    form.codes.cells[28] = QStringLiteral("1B2C");
    bench.pages().load(form);
    Click(tab, "AdvGlowButton24");
    QCOMPARE(bench.messages.seen, QStringList{u"3|Коды успешно записаны|Установки в приборе проверены"_qs});
    QCOMPARE(PanelCodes(bench.panel).mid(28 * 4, 4), QStringLiteral("1B2C"));

    QTemporaryDir dir;
    {
        const auto chooser = Choosing(dir.filePath(QStringLiteral("site")));
        Click(tab, "AdvGlowButton22");
    }
    QCOMPARE(test::ReadFileBytes(dir.filePath(QStringLiteral("site.cd2"))).mid(28 * 4, 4), QByteArray("1B2C"));
    Click(tab, "AdvGlowButton15");
    QCOMPARE(bench.pages().form().codes.cells[28], codes::kZeroCode);
    {
        const auto chooser = Choosing(dir.filePath(QStringLiteral("site.cd2")));
        Click(tab, "AdvGlowButton21");
    }
    QCOMPARE(bench.pages().form().codes.cells[28], QStringLiteral("1B2C"));
    QCOMPARE(bench.messages.seen.last(), u"3||Коды успешно загружены"_qs);
}

void TabOperationsTest::clockReadAndWritten()
{
    test::WindowBench bench;
    ui::ClockGroupBox* clock = bench.pages().parameters->clockGroup();
    auto* picker = clock->findChild<QTimeEdit*>(QStringLiteral("DateTimePicker1"));
    picker->setTime(QTime(23, 59, 59));
    Click(clock, "AdvGlowButton9");
    QCOMPARE(bench.messages.seen, QStringList{u"3||Время успешно установлено"_qs});
    QCOMPARE(bench.panel.memory().read(sim::Area::Ram, 0x0001, 3), QStringLiteral("173B3B"));
    picker->setTime(QTime(1, 2, 3));
    Click(clock, "AdvGlowButton10");
    QCOMPARE(bench.messages.seen.last(), u"1||Время успешно прочитано"_qs);
    QCOMPARE(picker->time(), QTime(23, 59, 59));
}

// The list shows the events newest first in their colours; "Очистить
// журнал" sends nothing until the installer says "Да".
void TabOperationsTest::journalReadThenClearedWhenConfirmed()
{
    test::WindowBench bench;
    ui::JournalTab* tab = bench.pages().journal;
    Click(tab, "AdvGlowButton2");
    QCOMPARE(bench.messages.seen, QStringList{u"1||Журнал успешно прочитан"_qs});
    QTableWidget* grid = tab->grid();
    QCOMPARE(grid->item(0, 0)->text(), QString::number(tab->rows().size()));
    QCOMPARE(grid->item(0, 1)->text(), tab->rows().first().name);
    QVERIFY(tab->rows().size() > 1);
    QVERIFY(tab->rows().first().colour.has_value());

    const int frames = bench.frames();
    tab->setClearQuestion([](QWidget*) { return false; });
    Click(tab, "AdvGlowButton3");
    QCOMPARE(bench.frames(), frames);
    tab->setClearQuestion([](QWidget*) { return true; });
    Click(tab, "AdvGlowButton3");
    QCOMPARE(bench.messages.seen.last(), u"3||Журнал успешно очищен"_qs);
    QCOMPARE(bench.panel.memory().read(sim::Area::Ram, sim::address::kJournalPointer, 1), QStringLiteral("00"));
    QVERIFY(tab->rows().isEmpty());
}

// Ctrl+T on the journal list opens the Test window; on the code grid nothing.
void TabOperationsTest::testWindowFromTheJournalListOnly()
{
    test::WindowBench bench;
    bench.window().show();
    QTest::keyClick(static_cast<QWidget*>(bench.pages().codes->grid()), Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!bench.window().testWindow()->isVisible());
    QTest::keyClick(bench.pages().journal->grid(), Qt::Key_T, Qt::ControlModifier);
    QVERIFY(bench.window().testWindow()->isVisible());
}

// What the tab writes, a read brings back; a file saved from the tab opens
// into it again.
void TabOperationsTest::communicatorReadWrittenAndKeptInAFile()
{
    QTemporaryDir dir;
    test::WindowBench bench;
    ui::GprsTab* tab = bench.pages().gprs;
    gprs::GprsState state = tab->state();
    state.setObjectNumber(QStringLiteral("0457"));
    state.accessPoints[1] = QStringLiteral("internet.site");
    tab->load(state);
    Click(tab, "ButtonWrite");
    QCOMPARE(bench.messages.seen, QStringList{u"plain|Записано успешно."_qs});
    tab->load(gprs::GprsState());
    Click(tab, "ButtonRead");
    QCOMPARE(bench.messages.seen.last(), u"plain|Прочитано успешно."_qs);
    QCOMPARE(tab->state().objectNumber, QStringLiteral("0457"));
    QCOMPARE(tab->state().accessPoints[1], QStringLiteral("internet.site"));
    // The port is back at the link's speed for the panel's next operation.
    QCOMPARE(bench.port.baudRate(), 115200);

    const gprs::GprsState read = tab->state();
    {
        // Only the name counts: the file lies in the program's folder (here none: the current one).
        const auto chooser = Choosing(QStringLiteral("/elsewhere/gprs-test-site.ini"));
        Click(tab, "PNGButton_Save");
        tab->load(gprs::GprsState());
        Click(tab, "PNGButton_Open");
    }
    QFile::remove(QStringLiteral("gprs-test-site.ini"));
    QCOMPARE(bench.messages.seen.mid(bench.messages.seen.size() - 2),
             QStringList({u"plain|Сохранено успешно."_qs, u"plain|Открыто успешно."_qs}));
    QVERIFY(tab->state() == read);
}

// A communicator read that fails part way leaves every field of the tab as
// it was: nothing half read for a save or a write to use.
void TabOperationsTest::faultedCommunicatorReadLeavesTheTab()
{
    test::WindowBench bench;
    ui::GprsTab* tab = bench.pages().gprs;
    gprs::GprsState before = tab->state();
    before.setObjectNumber(QStringLiteral("0457"));
    before.accessPoints[0] = QStringLiteral("internet.site");
    before.servers[1][2].entry = QStringLiteral("\"UDP\",\"backup.example.net\",7779");
    tab->load(before);
    bench.panel.memory().writeHex(sim::Area::Eeprom, 0x0200, QStringLiteral("1234"));
    bench.panel.faults().silentAfter = 10;  // the access points read, the local ports never come
    Click(tab, "ButtonRead");
    QCOMPARE(bench.messages.seen.size(), 1);
    QVERIFY2(bench.messages.seen[0].startsWith(u"plain|Ошибка чтения !"_qs), qPrintable(bench.messages.seen[0]));
    gprs::GprsState after = tab->state();
    after.progress = before.progress;  // the bar shows the read's maximum, emptied
    QVERIFY(after == before);
}

NODRA_TEST(TabOperationsTest)
#include "tab_operations_test.moc"
