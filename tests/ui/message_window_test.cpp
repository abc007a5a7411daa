#include "test_registry.h"
#include "ui/message_window.h"
#include "ui_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace nodra;
using link::MessageKind;

class MessageWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void lastKindsPictureOnly();
    void otherKindKeepsPicture();
    void closing_data();
    void closing();
    void growsForLongLine();
    void wrapsBeyondScreen();
    void centredOverMainWindow();
};

// Two messages in a row, confirmation then error: only the cross shows.
void MessageWindowTest::lastKindsPictureOnly()
{
    QWidget main;
    ui::MessageWindow window(&main);
    // Registered before the first showMessage so that call is answered with Return; the second
    // OnModal below then covers the error message.
    test::OnModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    window.showMessage(MessageKind::Confirmation, QString(), QStringLiteral("Установки успешно прочитаны"));
    bool checked = false;
    test::OnModal([&](QWidget* modal) {
        QCOMPARE(modal, &window);
        QVERIFY(window.picture(MessageKind::Error)->isVisible());
        QVERIFY(!window.picture(MessageKind::Error)->pixmap().isNull());
        // The confirmation picture from the first call must be hidden again, so only the latest
        // kind's picture stays visible.
        QVERIFY(!window.picture(MessageKind::Confirmation)->isVisible());
        QVERIFY(!window.picture(MessageKind::Information)->isVisible());
        // The expected title is the same text even though this message is of the error kind.
        QCOMPARE(window.windowTitle(), QStringLiteral("Информация"));
        QCOMPARE(window.line(1)->text(), QString());
        QCOMPARE(window.line(2)->text(), QStringLiteral("Файл не найден"));
        QCOMPARE(window.line(3)->text(), QString());
        checked = true;
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    window.showMessage(MessageKind::Error, QString(), QStringLiteral("Файл не найден"));
    // Fails if the modal callback never ran, so the checks inside it cannot be skipped silently.
    QVERIFY(checked);
}

// A kind that is none of the three leaves the picture of the last message.
void MessageWindowTest::otherKindKeepsPicture()
{
    ui::MessageWindow window(nullptr);
    window.setMessage(MessageKind::Information, QString(), QStringLiteral("Журнал пуст"));
    // MessageKind(7) is none of the named kinds: the text is still replaced, but the Information
    // picture from the previous call stays shown.
    window.setMessage(MessageKind(7), QString(), QStringLiteral("?"));
    window.show();
    QVERIFY(window.picture(MessageKind::Information)->isVisible());
    QVERIFY(!window.picture(MessageKind::Error)->isVisible());
    QCOMPARE(window.line(2)->text(), QStringLiteral("?"));
}

// Enter, Escape and "Закрыть" close the window and let the caller go on.
void MessageWindowTest::closing_data()
{
    // Key 0 is not a key code here; closing() treats it as a mouse click on the button named
    // CloseButton.
    QTest::addColumn<int>("key");  // 0: click "Закрыть"
    QTest::newRow("Enter") << int(Qt::Key_Return);
    // Qt::Key_Enter is the keypad key and differs from Key_Return, so both are tried.
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Закрыть") << 0;
}

void MessageWindowTest::closing()
{
    QFETCH(int, key);
    ui::MessageWindow window(nullptr);
    bool seen = false;
    test::OnModal([&](QWidget* modal) {
        if (key == 0)
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
        else
            QTest::keyClick(modal, Qt::Key(key));
    }, &seen);
    window.showMessage(MessageKind::Confirmation, QString(), QStringLiteral("Коды успешно записаны"));
    QVERIFY(seen);
    // After closing, the window must be hidden, not only unblocked.
    QVERIFY(!window.isVisible());
}

// A port's error text longer than the window: the window grows to show it
// whole, and is back at its own size for the next short message.
void MessageWindowTest::growsForLongLine()
{
    ui::MessageWindow window(nullptr);
    const QString longLine = QStringLiteral("Спроба відкрити неіснуючий СОМ-порт /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    window.setMessage(MessageKind::Error, QStringLiteral("Не удалось прочитать установки"), longLine);
    window.show();
    // Only the width grows for a long single line; the height stays at kClientSize.
    QVERIFY(window.width() > ui::MessageWindow::kClientSize.width());
    QCOMPARE(window.height(), ui::MessageWindow::kClientSize.height());
    QLabel* line = window.line(2);
    // The label must be at least as wide as the text in its own font, and its right edge, mapped
    // into window coordinates, must lie inside the window, so nothing is clipped.
    QVERIFY(line->width() >= line->fontMetrics().horizontalAdvance(longLine));
    QVERIFY(line->mapTo(&window, QPoint(line->width(), 0)).x() <= window.width());

    window.setMessage(MessageKind::Confirmation, QString(), QStringLiteral("Время успешно записано"));
    // The next short message brings the size back to exactly kClientSize, so the widening does not
    // carry over between setMessage calls.
    QCOMPARE(window.size(), ui::MessageWindow::kClientSize);
}

// A line wider than the screen wraps instead of running off it; nothing is lost.
void MessageWindowTest::wrapsBeyondScreen()
{
    ui::MessageWindow window(nullptr);
    // 80 repeats of an 11-character phrase give 880 characters, expected to be wider than the
    // available screen.
    const QString huge = QStringLiteral("Порт занят ").repeated(80);
    window.setMessage(MessageKind::Error, QString(), huge);
    window.show();
    // The width is capped at the screen's available width, so the rest of the text must go into
    // extra height through word wrap.
    QVERIFY(window.width() <= window.screen()->availableGeometry().width());
    QVERIFY(window.height() > ui::MessageWindow::kClientSize.height());
    QVERIFY(window.line(2)->wordWrap());
    QCOMPARE(window.line(2)->text(), huge);
    // The wrapped label's bottom must lie above the close button's top, so the button sits below
    // the text rather than over it.
    QVERIFY(window.line(2)->geometry().bottom() < window.findChild<QPushButton*>(QStringLiteral("CloseButton"))->y());
}

void MessageWindowTest::centredOverMainWindow()
{
    QWidget main;
    // The parent is placed away from the origin, so a window centred on the screen rather than on
    // the parent would generally fail the comparison.
    main.setGeometry(40, 60, 906, 503);
    main.show();
    ui::MessageWindow window(&main);
    window.setMessage(MessageKind::Information, QString(), QStringLiteral("Время успешно прочитано"));
    window.show();
    // Frame geometries are compared, so the decorations of both windows are included.
    QCOMPARE(window.frameGeometry().center(), main.frameGeometry().center());
}

NODRA_TEST(MessageWindowTest)
#include "message_window_test.moc"
