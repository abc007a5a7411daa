/*
 * These tests cover the main window: its fixed frame, its eight tabs, the command column's
 * controls with their hints and spoken names, focus and tab order, menus, the tab sound, finding
 * and opening the help file, and the about window. Each test builds its own MainWindow. A dialog
 * that the window opens modally is handled by a test::OnModal callback, armed before the click
 * that opens it. RaiseRequests temporarily takes over Qt's message handler to count raise requests
 * on the offscreen platform. The help tests switch the current directory to a temporary one and
 * switch it back after the window or OpenHelpFile has looked for the file.
 */
#include "file_bytes.h"
#include "test_registry.h"
#include "ui/busy_window.h"
#include "ui/command_column.h"
#include "ui/main_window.h"
#include "ui/message_window.h"
#include "ui/tab_sound.h"
#include "ui_fixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace nodra;

// Slots run in declaration order; initTestCase applies the program's look once, before all of
// them.
class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void frame();
    void tabsInOrder();
    void portListFocusedWhenShown();
    void longPortPathShownWhole();
    void busyWindowKeptOnTop();
    void commandColumn_data();
    void commandColumn();
    void tabOrder();
    void columnShowsEveryControlWhole();
    void menus();
    void tabSoundOncePerChange();
    void tabSoundNeverWaits();
    void help_data();
    void help();
    void helpFileLookedForInOrder_data();
    void helpFileLookedForInOrder();
    void pageTakesItsTab();
    void aboutOpensModally();
};

namespace {

// The control is looked up by object name among every descendant of the command column; the result
// is null when the name is absent, which callers check.
QWidget* Control(ui::MainWindow& window, const QString& name)
{
    return window.commandColumn()->findChild<QWidget*>(name);
}

}  // namespace

void MainWindowTest::frame()
{
    ui::MainWindow window;
    // The title is compared exactly, including its trailing blank.
    QCOMPARE(window.windowTitle(), QStringLiteral("Нодра-1/2 Конфигуратор (v.1.3.1) "));
    QCOMPARE(window.objectName(), QStringLiteral("Form1"));
    QCOMPARE(test::AccessibleName(&window), window.windowTitle());
    QCOMPARE(window.size(), QSize(906, 503));
    // Equal minimum and maximum sizes fix the window's size, matching the missing maximize button.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(window.pages()->objectName(), QStringLiteral("Vkladki"));
    QCOMPARE(window.pages()->size(), QSize(787, 497));
}

// The eight tabs in their order, their captions padded with blanks as the
// installer knows them, "GPRS" in front at start, every page white.
void MainWindowTest::tabsInOrder()
{
    ui::MainWindow window;
    const QStringList names = {QStringLiteral("TabSheet8"), QStringLiteral("TabSheet2"), QStringLiteral("TabSheet3"),
                               QStringLiteral("TabSheet4"), QStringLiteral("TabSheet6"), QStringLiteral("TabSheet7"),
                               QStringLiteral("Journal"),   QStringLiteral("TabSheet1")};
    const QStringList captions = {
        QStringLiteral("        Шлейфы        "),       QStringLiteral("        Выходы        "),
        QStringLiteral("        Пользователи       "), QStringLiteral("       Номера       "),
        QStringLiteral("       Коды       "),           QStringLiteral("      Параметры       "),
        QStringLiteral("      Журнал       "),          QStringLiteral("     GPRS     "),
    };
    QTabWidget* pages = window.pages();
    // names and captions hold eight entries each, indexed by tab position, so this count guards
    // the loop below.
    QCOMPARE(pages->count(), ui::kTabCount);
    for (int i = 0; i < pages->count(); ++i) {
        QCOMPARE(pages->widget(i)->objectName(), names[i]);
        QCOMPARE(pages->tabText(i), captions[i]);
        QCOMPARE(pages->widget(i)->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(pages->widget(i)->autoFillBackground());
    }
    // GPRS is the last tab, position 7, yet it is the one in front at start.
    QCOMPARE(pages->currentIndex(), int(ui::Tab::Gprs));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
}

void MainWindowTest::portListFocusedWhenShown()
{
    ui::MainWindow window;
    window.show();
    QCOMPARE(window.focusWidget(), window.commandColumn()->ComboBox1);
}

// A USB adapter's /dev/serial/by-id/... name is wider than the column: the
// drop-down and the hint show it whole; a short name keeps the plain hint.
void MainWindowTest::longPortPathShownWhole()
{
    ui::MainWindow window;
    window.show();
    ui::CommandColumn* column = window.commandColumn();
    const QString adapter = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    // The second argument selects the current port among the listed ones.
    column->showPorts({QStringLiteral("/dev/ttyS0"), adapter}, adapter);

    QComboBox* list = column->ComboBox1;
    QCOMPARE(list->currentText(), adapter);
    QCOMPARE(list->toolTip(), QStringLiteral("Порт подключения\n") + adapter);
    QCOMPARE(list->accessibleName(), QStringLiteral("Порт подключения"));
    // Row 1 of the list, the adapter, carries the full path as its own hint.
    QCOMPARE(list->itemData(1, Qt::ToolTipRole).toString(), adapter);
    // The popup list must be wider than the path's text yet no wider than the window.
    QVERIFY(list->view()->minimumWidth() > list->view()->fontMetrics().horizontalAdvance(adapter));
    QVERIFY(list->view()->minimumWidth() <= window.width());

    // Choosing the short port name restores the plain hint without the path.
    list->setCurrentIndex(0);
    QCOMPARE(list->toolTip(), QStringLiteral("Порт подключения"));
}

// Counts the requests to raise a window: the offscreen platform cannot raise
// one and says so each time it is asked. One at a time; every other message
// goes on to the handler that was there before.
class RaiseRequests {
public:
    // qInstallMessageHandler takes a plain function pointer, so the count and the previous handler
    // live in static members. That is why only one instance may exist at a time, and why the
    // constructor resets the count.
    RaiseRequests()
    {
        count_ = 0;
        previous_ = qInstallMessageHandler(&RaiseRequests::handle);
    }
    // Restoring the saved handler on destruction hands messages back to whoever had them before.
    ~RaiseRequests() { qInstallMessageHandler(previous_); }
    RaiseRequests(const RaiseRequests&) = delete;
    RaiseRequests& operator=(const RaiseRequests&) = delete;
    int count() const { return count_; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Only the offscreen platform's refusal to raise is counted and swallowed; any other
        // message is passed on if there was a handler before.
        if (text.contains(QLatin1String("does not support raise()")))
            ++count_;
        else if (previous_)
            previous_(type, context, text);
    }
    static inline QtMessageHandler previous_ = nullptr;
    static inline int count_ = 0;
};

// While an operation runs, activating the main window brings the busy
// window back above it; without one nothing is raised.
void MainWindowTest::busyWindowKeptOnTop()
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("counts the offscreen platform's raise requests");
    ui::MainWindow window;
    window.show();
    ui::BusyWindow* busy = window.busyWindow();
    QEvent activate(QEvent::WindowActivate);
    // The counter is declared after the window, so it is destroyed first and restores the handler
    // while the window still exists.
    const RaiseRequests raises;

    // With no operation running, activation must not ask for any raise.
    QApplication::sendEvent(&window, &activate);
    QCOMPARE(raises.count(), 0);

    busy->showBusy(QStringLiteral("Чтение установок..."));
    // showBusy may itself request a raise, so only the requests caused by the activation that
    // follows are counted.
    const int beforeActivation = raises.count();
    QApplication::sendEvent(&window, &activate);
    QCOMPARE(raises.count() - beforeActivation, 1);
    QVERIFY(busy->isVisible());
    busy->closeBusy();
}

// Every control of the command column under its name, with its hint, and
// found by a screen reader by its caption, its label or its hint.
void MainWindowTest::commandColumn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("spoken");

    // The row's name serves both as its tag and as the control's object name. An empty caption
    // marks an icon-only button, and spoken may differ from the hint, as for SiteField and
    // SitesButton.
    const auto row = [](const char* name, const QString& caption, const QString& hint, const QString& spoken) {
        QTest::newRow(name) << QString::fromLatin1(name) << caption << hint << spoken;
    };
    row("AdvGlowButton1", "Обновить порт", "Обновление списка портов", "Обновить порт");
    row("ComboBox1", "", "Порт подключения", "Порт подключения");
    row("ComboBox2", "", "Скорость обмена данными (бод)", "Скорость обмена данными (бод)");
    row("Edit17", "00", "Адрес прибора", "Адрес прибора");
    row("Button2", "ОК", "Установить текущий адрес", "ОК");
    row("AdvGlowButton5", "Найти прибор", "Автоматический поиск прибора", "Найти прибор");
    row("SiteField", "", "Объект архива", "Объект");
    row("SitesButton", "", "Выбрать объект архива, в который записывается работа с прибором", "Выбрать объект...");
    row("AdvGlowButton18", "Прочитать все", "Чтение всех установок прибора (Ctrl+R)", "Прочитать все");
    row("AdvGlowButton19", "Записать все", "Запись всех установок прибора", "Записать все");
    row("RzBmpButton5", "", "Сброс звука", "Сброс звука");
    row("RzBmpButton6", "", "Сброс прибора", "Сброс прибора");
    row("AdvGlowButton7", "Открыть", "Открыть файл с установками (Ctrl+O)", "Открыть");
    row("AdvGlowButton8", "Сохранить", "Сохранить текущие установки (Ctrl+S)", "Сохранить");
    row("RzBmpButton1", "", "Справка (F1)", "Справка");
    row("RzBmpButton4", "", "Печать (Ctrl+P)", "Печать");
    row("RzBmpButton3", "", "Выход", "Выход");
    row("RzBmpButton2", "", "О программе", "О программе");
}

void MainWindowTest::commandColumn()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, spoken);
    ui::MainWindow window;
    window.show();
    QWidget* control = Control(window, name);
    QVERIFY2(control, qPrintable(name));
    QVERIFY(control->isVisible());
    QCOMPARE(control->toolTip(), hint);
    QCOMPARE(test::AccessibleName(control), spoken);
    // Buttons and line edits are checked for their text; any other control, such as a drop-down,
    // is checked only for its hint and spoken name.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        QCOMPARE(button->text(), caption);
        if (caption.isEmpty())
            QVERIFY(!button->icon().isNull());
    } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(field->text(), caption);
    }
}

// The column is full: every control inside it whole, none over another.
void MainWindowTest::columnShowsEveryControlWhole()
{
    ui::MainWindow window;
    window.show();
    QCoreApplication::processEvents();
    ui::CommandColumn* column = window.commandColumn();
    QList<QRect> placed;
    for (QWidget* control : column->controls()) {
        // Each control's rectangle is taken in the column's coordinates so that it can be compared
        // with the column's own rect.
        const QRect at(control->mapTo(column, QPoint(0, 0)), control->size());
        QVERIFY2(column->rect().contains(at), qPrintable(control->objectName() + QStringLiteral(" %1 %2").arg(at.bottom()).arg(column->height())));
        // Every new control is tested against all those placed before it, so no two controls may
        // overlap anywhere.
        for (const QRect& other : placed)
            QVERIFY2(!other.intersects(at), qPrintable(control->objectName() + QStringLiteral(" %1-%2 / %3-%4").arg(at.top()).arg(at.bottom()).arg(other.top()).arg(other.bottom())));
        placed << at;
    }
}

// Tab walks the column top to bottom, then on to the tabs.
void MainWindowTest::tabOrder()
{
    ui::MainWindow window;
    window.show();
    // Key presses move focus only within the active window.
    QApplication::setActiveWindow(&window);
    const QList<QWidget*> controls = window.commandColumn()->controls();
    controls.first()->setFocus();
    // controls() lists the column top to bottom, and that order is the expected focus order.
    for (int i = 1; i < controls.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), controls[i]->objectName());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // After the last control, focus must land on something inside the tab widget.
    QVERIFY(window.pages()->isAncestorOf(QApplication::focusWidget()));
}

void MainWindowTest::menus()
{
    ui::MainWindow window;
    ui::CommandColumn* column = window.commandColumn();
    QStringList entries;
    for (QAction* action : column->PopupMenu1->actions())
        entries << action->text();
    QCOMPARE(entries, QStringList({QStringLiteral("Печать установок"), QStringLiteral("Печать кодов"),
                                   QStringLiteral("Печать журнала")}));
    QCOMPARE(column->PopupMenu2->actions().size(), 1);
    QCOMPARE(column->manualAction->text(), QStringLiteral("Руководство"));
    QCOMPARE(column->RzBmpButton1->contextMenuPolicy(), Qt::CustomContextMenu);
}

// The tab sound: once for each change of the tab in front, by mouse or by
// keyboard; clicking the tab already in front plays nothing.
void MainWindowTest::tabSoundOncePerChange()
{
    ui::MainWindow window;
    int played = 0;
    // The player is replaced by a counter, so no audio is needed.
    window.setTabSound([&played] { ++played; });
    window.show();
    QTabBar* bar = window.pages()->tabBar();
    // The click lands at the centre of the Codes tab.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(int(ui::Tab::Codes)).center());
    QCOMPARE(window.pages()->currentIndex(), int(ui::Tab::Codes));
    QCOMPARE(played, 1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(int(ui::Tab::Codes)).center());
    QCOMPARE(played, 1);
    bar->setFocus();
    // The Right arrow moves to the next tab; Parameters follows Codes in the tab order.
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(window.pages()->currentIndex(), int(ui::Tab::Parameters));
    QCOMPARE(played, 2);
}

// The real sound: without an audio device it is silently skipped, and
// playing it again at once (a quick second tab change) starts it anew.
void MainWindowTest::tabSoundNeverWaits()
{
    // A short, mono WAVE embedded in the program.
    QFile wave(QUrl(ui::kTabSoundResource).path().prepend(u':'));
    QVERIFY(wave.open(QIODevice::ReadOnly));
    const QByteArray bytes = wave.readAll();
    // A WAVE file begins with "RIFF" and carries "WAVE" in bytes 8 to 11.
    QVERIFY(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE");
    QVERIFY(bytes.size() < 10000);

    ui::TabSound sound;
    // Nothing is compared: the test passes as long as two immediate plays neither block nor fail,
    // with or without an audio device.
    sound.play();
    sound.play();
    QCoreApplication::processEvents();
}

// The manual: "Файл справки не найден" when it is found nowhere (the
// test program's folder has none); when the desktop has no program for it,
// that, with the file's path.
void MainWindowTest::help_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message");  // empty: none
    // In the "missing" row, opens is never consulted, because the opener is never called.
    QTest::newRow("missing") << false << true << QStringLiteral("Файл справки не найден");
    QTest::newRow("present, no program opens it")
        << true << false << QStringLiteral("Не найдена программа для просмотра файла справки %1/ZuvavIrudaz2.pdf");
    QTest::newRow("present, opened") << true << true << QString();
}

void MainWindowTest::help()
{
    QFETCH(bool, present);
    QFETCH(bool, opens);
    QFETCH(QString, message);
    // The temporary directory becomes the current one, so a file made there is found by the
    // current-directory lookup; the previous directory is restored after the click.
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    if (present) {
        QFile file(QStringLiteral("ZuvavIrudaz2.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ui::MainWindow window;
    QList<QUrl> opened;
    // The opener records each URL it is asked to open and reports success or failure as the row
    // specifies.
    window.setDocumentOpener([&](const QUrl& url) {
        opened << url;
        return opens;
    });
    window.show();
    QString shown;
    bool pictureIsCross = false;
    bool seen = false;
    // seen is expected to become true exactly when a message window appears, which is when the row
    // has a message.
    test::OnModal([&](QWidget* modal) {
        shown = window.messageWindow()->line(2)->text();
        pictureIsCross = window.messageWindow()->picture(link::MessageKind::Error)->isVisible();
        QTest::keyClick(modal, Qt::Key_Escape);
    }, &seen);
    QTest::mouseClick(window.commandColumn()->RzBmpButton1, Qt::LeftButton);
    QCoreApplication::processEvents();
    QDir::setCurrent(previous);

    QCOMPARE(seen, !message.isEmpty());
    // The path is made canonical, so a temporary directory reached through a symbolic link still
    // matches the path the window shows.
    QCOMPARE(shown, message.contains(u"%1"_qs) ? message.arg(QFileInfo(dir.path()).canonicalFilePath()) : message);
    QCOMPARE(pictureIsCross, !message.isEmpty());
    // The opener is called only when the file exists; a missing file never reaches it.
    QCOMPARE(opened.size(), present ? 1 : 0);
    if (present)
        QCOMPARE(opened.first().toLocalFile(), QDir(dir.path()).filePath(QStringLiteral("ZuvavIrudaz2.pdf")));
}

void MainWindowTest::helpFileLookedForInOrder_data()
{
    QTest::addColumn<QStringList>("present");  // of "current", "program", "doc"
    QTest::addColumn<QString>("opened");       // empty: none
    QTest::newRow("nowhere") << QStringList() << QString();
    QTest::newRow("in the program's folder") << QStringList{u"program"_qs} << u"program"_qs;
    QTest::newRow("installed beside the program") << QStringList{u"doc"_qs} << u"doc"_qs;
    QTest::newRow("the current directory first") << QStringList{u"doc"_qs, u"program"_qs, u"current"_qs}
                                                 << u"current"_qs;
    QTest::newRow("then the program's folder") << QStringList{u"doc"_qs, u"program"_qs} << u"program"_qs;
}

// The manual in the current directory, then in the program's folder, then in
// <prefix>/share/doc/nodra-configurator beside the program's <prefix>/bin.
void MainWindowTest::helpFileLookedForInOrder()
{
    QFETCH(QStringList, present);
    QFETCH(QString, opened);
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The three folders copy a prefix layout inside the temporary directory: work, usr/bin and
    // usr/share/doc/nodra-configurator.
    const std::map<QString, QString> folders = {{u"current"_qs, dir.filePath(u"work"_qs)},
                                                {u"program"_qs, dir.filePath(u"usr/bin"_qs)},
                                                {u"doc"_qs, dir.filePath(u"usr/share/doc/nodra-configurator"_qs)}};
    for (const auto& [name, folder] : folders)
        QVERIFY(QDir().mkpath(folder));
    for (const QString& name : present)
        QVERIFY(test::WriteFileBytes(QDir(folders.at(name)).filePath(u"ZuvavIrudaz2.pdf"_qs), "%PDF-1.4\n"));
    QVERIFY(QDir::setCurrent(folders.at(u"current"_qs)));
    QList<QUrl> urls;
    // OpenHelpFile takes the opener and the program's folder, and returns a failure message or
    // nothing when the file was handed to the opener.
    const auto failure = ui::OpenHelpFile(
        [&](const QUrl& url) {
            urls << url;
            return true;
        },
        folders.at(u"program"_qs));
    QDir::setCurrent(previous);
    // With the file in all three folders, only the current directory's copy is opened, and only
    // once.
    QCOMPARE(failure.has_value(), opened.isEmpty());
    if (opened.isEmpty()) {
        QCOMPARE(*failure, u"Файл справки не найден"_qs);
        QVERIFY(urls.isEmpty());
    } else {
        QCOMPARE(urls.size(), 1);
        QCOMPARE(urls[0].toLocalFile(), QDir(folders.at(opened)).filePath(u"ZuvavIrudaz2.pdf"_qs));
    }
}

// A tab's own widget fills its sheet; the sheet keeps its name and place.
void MainWindowTest::pageTakesItsTab()
{
    ui::MainWindow window;
    auto* first = new QLabel(QStringLiteral("первая"));
    auto* loops = new QLabel(QStringLiteral("шлейфы"));
    // Setting a second widget on the same tab replaces the first: afterwards the sheet holds only
    // the new label, and it keeps its name and position.
    window.setPage(ui::Tab::Loops, first);
    window.setPage(ui::Tab::Loops, loops);
    QWidget* sheet = window.pages()->widget(int(ui::Tab::Loops));
    QCOMPARE(sheet->objectName(), QStringLiteral("TabSheet8"));
    QCOMPARE(loops->parentWidget(), sheet);
    QCOMPARE(sheet->findChildren<QLabel*>().size(), 1);
    QCOMPARE(window.sheet(ui::Tab::Loops), sheet);
}

void MainWindowTest::aboutOpensModally()
{
    ui::MainWindow window;
    window.show();
    QString caption;
    // The callback is armed before the click, because the click returns only once the about window
    // has closed.
    test::OnModal([&](QWidget* modal) {
        caption = modal->windowTitle();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(window.commandColumn()->RzBmpButton2, Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("О программе"));
}

NODRA_TEST(MainWindowTest)
#include "main_window_test.moc"
