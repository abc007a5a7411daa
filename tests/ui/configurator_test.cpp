// The window as the installer uses it, on an in-process panel: start-up,
// the address field, read-all, write-all, opening a file, search, and the
// commands held while an operation runs.

#include "config/defaults.h"
#include "config/settings_file.h"
#include "file_bytes.h"
#include "link/connection.h"
#include "sim/panel_memory.h"
#include "test_registry.h"
#include "ui/busy_window.h"
#include "ui/command_column.h"
#include "ui/commands.h"
#include "ui/file_dialogs.h"
#include "ui/installer_settings.h"
#include "ui/pages.h"
#include "ui/tabs/parameters_tab.h"
#include "ui_fixture.h"
#include "ui_helpers.h"
#include "window_bench.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra;

namespace {

// A panel whose settings differ from the window's start-up state.
void GiveThePanelOtherSettings(sim::PanelSim& panel)
{
    panel.memory().writeHex(sim::Area::Eeprom, 0x0014, QStringLiteral("00"));  // output "СЗО" off
    panel.memory().writeHex(sim::Area::Eeprom, 0x0084, QStringLiteral("0C"));  // stored address 012
}

// Runs `check` whenever the window lets events through until `done` holds.
class DuringOperation : public QObject {
public:
    explicit DuringOperation(std::function<void()> check) : check_(std::move(check))
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { check_(); });
        timer_.start();
    }

private:
    std::function<void()> check_;
    QTimer timer_;
};

}  // namespace

class ConfiguratorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void startsAsAfterStartUp();
    void fileFromTheCommandLineOpensOnceRunning();
    void addressField_data();
    void addressField();
    void unusableAddressShowsTheOneInUse();
    void readAllFillsTheTabs();
    void cancelledReadAllChangesNothing();
    void writeAllMovesTheLink();
    void silentRestartIsConfirmed();
    void keysReadButNeverWrite();
    void refusedFileLeavesTheWindow();
    void searchFillsTheFourControls();
    void typedNetworkPortIsKept();
    void commandsHeldWhileAnOperationRuns();
    void printMenuPreviewsThePages();
};

// GPRS in front, the panel speed 115200, device address 00, the port list
// focused once the window shows.
void ConfiguratorTest::startsAsAfterStartUp()
{
    test::WindowBench bench;
    ui::MainWindow& window = bench.window();
    QCOMPARE(window.pages()->currentIndex(), int(ui::Tab::Gprs));
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("ComboBox13"))->currentText(), QStringLiteral("115200"));
    QCOMPARE(window.commandColumn()->ComboBox2->currentText(), QStringLiteral("115200 "));
    QCOMPARE(bench.session.link().deviceAddress(), QStringLiteral("00"));
    QCOMPARE(window.commandColumn()->Edit17->text(), QStringLiteral("000"));
    QCOMPARE(window.commandColumn()->ComboBox1->currentText(), QStringLiteral("/dev/ttySIM0"));
    QVERIFY(bench.pages().form() == config::Startup().form);
    window.show();
    QApplication::setActiveWindow(&window);
    QCOMPARE(QApplication::focusWidget(), window.commandColumn()->ComboBox1);
    QVERIFY(bench.messages.seen.isEmpty());
}

void ConfiguratorTest::addressField_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("afterTyping");
    QTest::addColumn<QString>("afterOk");
    QTest::addColumn<QString>("deviceAddress");
    QTest::newRow("300 stops at 254") << "300" << "254" << "254" << "FE";
    QTest::newRow("7 is padded") << "7" << "7" << "007" << "07";
    QTest::newRow("letters beyond the filter refused") << "1x2" << "12" << "012" << "0C";
}

// Typed key by key, then "ОК": the field's rules and the device address.
void ConfiguratorTest::addressField()
{
    QFETCH(QString, keys);
    QFETCH(QString, afterTyping);
    QFETCH(QString, afterOk);
    QFETCH(QString, deviceAddress);
    test::WindowBench bench;
    QLineEdit* field = bench.window().commandColumn()->Edit17;
    field->clear();
    QTest::keyClicks(field, keys);
    QCOMPARE(field->text(), afterTyping);
    QTest::mouseClick(bench.window().commandColumn()->Button2, Qt::LeftButton);
    QCOMPARE(field->text(), afterOk);
    QCOMPARE(bench.session.link().deviceAddress(), deviceAddress);
}

// A network port typed into the port list becomes the port, and the next
// window lists it with the machine's ports; a device path is not kept.
void ConfiguratorTest::typedNetworkPortIsKept()
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    const QString server = QStringLiteral("rfc2217://192.168.1.50:2000");
    {
        test::WindowBench bench;
        QLineEdit* typed = bench.window().commandColumn()->ComboBox1->lineEdit();
        for (const QString& name : {QStringLiteral("/dev/ttyUSB7"), server}) {
            typed->selectAll();
            QTest::keyClicks(typed, name);
            QTest::keyClick(typed, Qt::Key_Return);
            QCOMPARE(bench.session.port().portName(), name);
        }
    }
    QCOMPARE(ui::InstallerSettings().networkPorts(), QStringList{server});
    test::WindowBench next;
    QComboBox* list = next.window().commandColumn()->ComboBox1;
    QVERIFY(list->findText(server) >= 0);
    QCOMPARE(list->findText(QStringLiteral("/dev/ttyUSB7")), -1);
    QCOMPARE(list->currentText(), QStringLiteral("/dev/ttySIM0"));  // the first of the machine's own
}

// Enter in an emptied field, or one holding no number, keeps the address in
// use, and the field shows that address again rather than "000".
void ConfiguratorTest::unusableAddressShowsTheOneInUse()
{
    test::WindowBench bench;
    QLineEdit* field = bench.window().commandColumn()->Edit17;
    field->clear();
    QTest::keyClicks(field, u"12"_qs);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(bench.session.link().deviceAddress(), u"0C"_qs);
    for (const QString& keys : {QString(), u"a"_qs}) {
        field->clear();
        QTest::keyClicks(field, keys);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), u"012"_qs);
        QCOMPARE(bench.session.link().deviceAddress(), u"0C"_qs);
    }
}

// The tabs take what the panel holds once the confirmation is closed, and
// the panel's stored address becomes the link's.
void ConfiguratorTest::readAllFillsTheTabs()
{
    test::WindowBench bench;
    GiveThePanelOtherSettings(bench.panel);
    QVERIFY(bench.pages().form().outputs.sirenOutput);
    QTest::mouseClick(bench.window().commandColumn()->AdvGlowButton18, Qt::LeftButton);
    QCOMPARE(bench.messages.seen, QStringList{u"3||Установки успешно прочитаны"_qs});
    const config::FormState form = bench.pages().form();
    QVERIFY(!form.outputs.sirenOutput);
    QCOMPARE(form.parameters.panelAddress, QStringLiteral("012"));
    QCOMPARE(bench.session.link().deviceAddress(), QStringLiteral("0C"));
    QCOMPARE(bench.window().commandColumn()->Edit17->text(), QStringLiteral("012"));
    QVERIFY(!bench.port.isOpen());
}

// "Отмена" in the busy window: no message, the tabs as they were.
void ConfiguratorTest::cancelledReadAllChangesNothing()
{
    test::WindowBench bench;
    GiveThePanelOtherSettings(bench.panel);
    const config::FormState before = bench.pages().form();
    ui::BusyWindow* busy = bench.window().busyWindow();
    bool pressed = false;
    DuringOperation cancel([&] {
        if (!pressed && bench.frames() >= 3 && busy->isVisible()) {
            pressed = true;
            QTest::mouseClick(busy->AdvGlowButton1, Qt::LeftButton);
        }
    });
    QTest::mouseClick(bench.window().commandColumn()->AdvGlowButton18, Qt::LeftButton);
    QVERIFY(pressed);
    QVERIFY(bench.frames() < 40);
    QVERIFY(bench.messages.seen.isEmpty());
    QVERIFY(bench.pages().form() == before);
    QVERIFY(!busy->isVisible());
    QVERIFY(!bench.port.isOpen());
}

// A new address and speed on the parameters tab: written last, and the link
// follows them, its controls too.
void ConfiguratorTest::writeAllMovesTheLink()
{
    test::WindowBench bench;
    config::FormState form = bench.pages().form();
    form.parameters.panelAddress = QStringLiteral("005");
    form.parameters.panelBaud = 4;  // 57600
    bench.pages().load(form);
    QTest::mouseClick(bench.window().commandColumn()->AdvGlowButton19, Qt::LeftButton);
    QCOMPARE(bench.messages.seen, (QStringList{u"question|Записать все равно|Вернуться к установкам"_qs, u"3|Установки успешно записаны|Установки в приборе проверены"_qs}));
    QCOMPARE(bench.session.link().deviceAddress(), QStringLiteral("05"));
    QCOMPARE(bench.port.baudRate(), 57600);
    QCOMPARE(bench.window().commandColumn()->Edit17->text(), QStringLiteral("005"));
    QCOMPARE(bench.window().commandColumn()->ComboBox2->currentIndex(), 4);
    QCOMPARE(bench.panel.address(), 5);
    QCOMPARE(bench.panel.baud(), 57600);
}

// The file manager's "open" on a settings file: once the event loop runs, the
// file is opened as "Открыть" opens it, message and all.
void ConfiguratorTest::fileFromTheCommandLineOpensOnceRunning()
{
    test::WindowBench bench;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.cn2"));
    config::FormState changed = bench.pages().form();
    changed.parameters.panelAddress = QStringLiteral("005");
    bench.pages().load(changed);
    bench.configurator.commands().saveSettings(path);
    bench.pages().load(bench.session.startForm());
    bench.messages.seen.clear();

    bench.configurator.openWhenRunning(path);
    QVERIFY(bench.pages().form().parameters.panelAddress != QStringLiteral("005"));
    QTRY_COMPARE(bench.messages.seen, QStringList{u"3||"_qs + config::kSettingsLoaded});
    QCOMPARE(bench.pages().form().parameters.panelAddress, QStringLiteral("005"));
}

// Every block acknowledged but the restart unanswered: write-all and the
// codes write are confirmed (kind 3), with the restart's silence said.
void ConfiguratorTest::silentRestartIsConfirmed()
{
    test::WindowBench bench;
    bench.panel.faults().noRestartAnswer = true;
    QTest::mouseClick(bench.window().commandColumn()->AdvGlowButton19, Qt::LeftButton);
    auto* codesWrite = bench.window().findChild<QPushButton*>(QStringLiteral("AdvGlowButton24"));
    QVERIFY(codesWrite);
    // A code of its own, so that the codes write has something to send.
    config::FormState form = bench.pages().form();
    form.codes.cells[28] = QStringLiteral("1B2C");
    bench.pages().load(form);
    QTest::mouseClick(codesWrite, Qt::LeftButton);
    QCOMPARE(bench.messages.seen,
             (QStringList{u"question|Записать все равно|Вернуться к установкам"_qs,
                          u"3|Установки успешно записаны|Установки в приборе проверены\nПрибор не ответил на команду "
                          u"перезапуска"_qs,
                          u"3|Коды успешно записаны|Установки в приборе проверены\nПрибор не ответил на команду "
                          u"перезапуска"_qs}));
}

// Ctrl+R reads the panel as "Прочитать все" does; no key of the window
// writes into the panel, so that a stray one never does.
void ConfiguratorTest::keysReadButNeverWrite()
{
    test::WindowBench bench;
    test::ShowActive(bench.window());
    QTest::keyClick(&bench.window(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(bench.messages.seen, QStringList{u"3||Установки успешно прочитаны"_qs});
    // The window's keys are these five: help, open, save, print, read.
    QStringList keys;
    for (const QShortcut* shortcut : bench.window().findChildren<QShortcut*>())
        keys << shortcut->key().toString();
    keys.sort();
    QCOMPARE(keys, (QStringList{u"Ctrl+O"_qs, u"Ctrl+P"_qs, u"Ctrl+R"_qs, u"Ctrl+S"_qs, u"F1"_qs}));
    for (const QAbstractButton* button : bench.window().findChildren<QAbstractButton*>())
        QVERIFY2(button->shortcut().isEmpty(), qPrintable(button->objectName()));
    for (const QAction* action : bench.window().findChildren<QAction*>())
        QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));
}

// A file refused for its content changes neither the tabs nor the image.
void ConfiguratorTest::refusedFileLeavesTheWindow()
{
    test::WindowBench bench;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.cn2"));
    QVERIFY(test::WriteFileBytes(path, "Q!E@L#O$M\r\nnot a settings file\r\n"));
    const config::FormState before = bench.pages().form();
    const config::ConfigImage image = bench.session.image();
    const ui::ScopedFileChooser chooser([&](const ui::FileDialog&) { return std::optional<QString>(path); });
    QTest::mouseClick(bench.window().commandColumn()->AdvGlowButton7, Qt::LeftButton);
    QCOMPARE(bench.messages.seen, QStringList{u"2||Файл имеет неверный формат или поврежден"_qs});
    QVERIFY(bench.pages().form() == before);
    QVERIFY(bench.session.image() == image);
}

// A panel at 007 answering at 57600: both address fields and both speed
// lists show it, and the link is there.
void ConfiguratorTest::searchFillsTheFourControls()
{
    test::WindowBench bench;
    bench.panel.setAddress(7);
    bench.panel.setBaud(57600);
    QTest::mouseClick(bench.window().commandColumn()->AdvGlowButton5, Qt::LeftButton);
    QCOMPARE(bench.messages.seen, QStringList{u"3||Адрес прибора: 007, Скорость: 57600  "_qs});
    ui::MainWindow& window = bench.window();
    QCOMPARE(window.commandColumn()->Edit17->text(), QStringLiteral("007"));
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("Edit25"))->text(), QStringLiteral("007"));
    QCOMPARE(window.commandColumn()->ComboBox2->currentIndex(), 4);
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("ComboBox13"))->currentIndex(), 4);
    QCOMPARE(bench.session.link().deviceAddress(), QStringLiteral("07"));
    QCOMPARE(bench.port.baudRate(), 57600);
}

// While read-all runs, no command of the window can start a second operation.
void ConfiguratorTest::commandsHeldWhileAnOperationRuns()
{
    test::WindowBench bench;
    ui::CommandColumn* column = bench.window().commandColumn();
    int looked = 0;
    bool held = true;
    DuringOperation look([&] {
        if (bench.frames() > 0 && bench.frames() < 40) {
            ++looked;
            held = held && !column->AdvGlowButton19->isEnabled() && !column->RestoreButton->isEnabled()
                && !column->AdvGlowButton5->isEnabled()
                && !bench.window().pages()->isEnabled();
        }
    });
    QTest::mouseClick(column->AdvGlowButton18, Qt::LeftButton);
    QVERIFY(looked > 0);
    QVERIFY(held);
    QVERIFY(column->AdvGlowButton19->isEnabled());
    QVERIFY(bench.window().pages()->isEnabled());
}

// The print menu's three entries open the preview of their pages.
void ConfiguratorTest::printMenuPreviewsThePages()
{
    test::WindowBench bench;
    ui::CommandColumn* column = bench.window().commandColumn();
    column->printSettingsAction->trigger();
    column->printCodesAction->trigger();
    column->printJournalAction->trigger();
    QCOMPARE(bench.messages.seen, QStringList({u"preview|2"_qs, u"preview|2"_qs, u"preview|1"_qs}));
}

NODRA_TEST(ConfiguratorTest)
#include "configurator_test.moc"
