/*
 * Tests BusyWindow, the non-modal progress window. The tests cover how showBusy() titles it,
 * places it and empties the bar, and that every way of cancelling emits cancelRequested once while
 * the window stays up. They also cover how setProgress() keeps two decimals and clamps to 0..100,
 * and that closeBusy() hides the window and empties the bar.
 */
#include "test_registry.h"
#include "ui/busy_window.h"
#include "ui_fixture.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace nodra;

class BusyWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void showsWithoutBlocking();
    void cancelLeavesWindowUp_data();
    void cancelLeavesWindowUp();
    void progress_data();
    void progress();
    void closeEmptiesBar();
};

// Tool window on top of the main window, no close box, the main window
// stays usable; caption set by the caller, bar empty.
void BusyWindowTest::showsWithoutBlocking()
{
    QWidget main;
    main.setGeometry(40, 60, 906, 503);
    main.show();
    ui::BusyWindow busy(&main);
    // Progress set before showBusy() is cleared by it, so the bar starts at 0.
    busy.setProgress(60);
    busy.showBusy(QStringLiteral("Чтение установок..."));
    QVERIFY(busy.isVisible());
    QCOMPARE(busy.windowTitle(), QStringLiteral("Чтение установок..."));
    QCOMPARE(busy.progress(), 0.0);
    QCOMPARE(busy.windowModality(), Qt::NonModal);
    QCOMPARE(busy.size(), ui::BusyWindow::kClientSize);
    const Qt::WindowFlags flags = busy.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    // The window is centred on the main window's frame.
    QCOMPARE(busy.frameGeometry().center(), main.frameGeometry().center());
    busy.setCaption(QStringLiteral("Попытка доступа к адресу: 007 | 57600  "));
    QCOMPARE(busy.windowTitle(), QStringLiteral("Попытка доступа к адресу: 007 | 57600  "));
}

// "Отмена", Esc and closing the window only ask the operation to stop; the
// window stays until the operation closes it.
void BusyWindowTest::cancelLeavesWindowUp_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Отмена") << QStringLiteral("button");
    QTest::newRow("Esc") << QStringLiteral("escape");
    QTest::newRow("Esc with the focus on Отмена") << QStringLiteral("escape on button");
    QTest::newRow("closing the window") << QStringLiteral("close");
}

// Each row cancels in a different way. Exactly one request is expected, and the window stays until
// the operation calls closeBusy().
void BusyWindowTest::cancelLeavesWindowUp()
{
    QFETCH(QString, how);
    ui::BusyWindow busy(nullptr);
    QSignalSpy cancel(&busy, &ui::BusyWindow::cancelRequested);
    busy.showBusy(QStringLiteral("Запись установок..."));
    if (how == QLatin1String("button"))
        QTest::mouseClick(busy.AdvGlowButton1, Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&busy, Qt::Key_Escape);
    else if (how == QLatin1String("escape on button"))
        QTest::keyClick(busy.AdvGlowButton1, Qt::Key_Escape);
    else
        busy.close();
    QCOMPARE(cancel.size(), 1);
    QVERIFY(busy.isVisible());
}

void BusyWindowTest::progress_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("shown");
    QTest::newRow("start") << 0.0 << 0.0;
    QTest::newRow("fraction") << 42.35 << 42.35;
    // One address of 255 is 0.392…%, shown as 0.39 with two decimals kept.
    QTest::newRow("device search, one address") << 100.0 / 255 << 0.39;
    QTest::newRow("full") << 100.0 << 100.0;
    // Values above 100 are shown as a full bar, and values below 0 as an empty one.
    QTest::newRow("past the end: full bar") << 102.6 << 100.0;
    QTest::newRow("below zero: empty") << -3.0 << 0.0;
}

void BusyWindowTest::progress()
{
    QFETCH(double, percent);
    QFETCH(double, shown);
    ui::BusyWindow busy(nullptr);
    busy.showBusy(QStringLiteral("Чтение журнала..."));
    busy.setProgress(percent);
    QCOMPARE(busy.progress(), shown);
    // The bar is at its maximum exactly when the shown value is 100.
    QCOMPARE(busy.ProgressBar1->value() == busy.ProgressBar1->maximum(), shown == 100.0);
}

void BusyWindowTest::closeEmptiesBar()
{
    ui::BusyWindow busy(nullptr);
    busy.showBusy(QStringLiteral("Очистка..."));
    busy.setProgress(70);
    // closeBusy() hides the window and drops the 70% back to 0.
    busy.closeBusy();
    QVERIFY(!busy.isVisible());
    QCOMPARE(busy.progress(), 0.0);
}

NODRA_TEST(BusyWindowTest)
#include "busy_window_test.moc"
