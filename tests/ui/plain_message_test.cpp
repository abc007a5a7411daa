/*
 * Checks ui::DeliverReportingErrors, which runs a handler returning bool. When the handler throws,
 * the test expects false back and one plain message, captured by test::OnPlainMessage: a
 * PortError's text, a std::runtime_error's text, or a fixed text for a thrown value that is no
 * error object. A handler that returns true must pass its result through with no modal shown.
 */
#include "link/port.h"
#include "test_registry.h"
#include "ui/plain_message.h"
#include "ui_fixture.h"

#include <QTest>
#include <functional>

using namespace nodra;

using Thrower = std::function<bool()>;
// Lets std::function<bool()> be stored in a QTest data column.
Q_DECLARE_METATYPE(Thrower)

class PlainMessageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void uncaughtErrorShown_data();
    void uncaughtErrorShown();
    void handledEventPassesThrough();
};

// An error that escapes a handler is shown with its text and the program
// goes on; the event counts as not handled.
void PlainMessageTest::uncaughtErrorShown_data()
{
    QTest::addColumn<Thrower>("handler");
    QTest::addColumn<QString>("text");
    QTest::newRow("port error") << Thrower([]() -> bool { throw link::PortError(link::kPortBusy); })
                                << link::kPortBusy;
    QTest::newRow("any error") << Thrower([]() -> bool { throw std::runtime_error("вне диапазона"); })
                               << QStringLiteral("вне диапазона");
    // A thrown int carries no message, so the fixed fallback text is expected.
    QTest::newRow("not an error object") << Thrower([]() -> bool { throw 42; }) << QStringLiteral("Неизвестная ошибка");
}

void PlainMessageTest::uncaughtErrorShown()
{
    QFETCH(Thrower, handler);
    QFETCH(QString, text);
    QString shown;
    bool seen = false;
    test::OnPlainMessage(&shown, &seen);
    QCOMPARE(ui::DeliverReportingErrors(handler), false);
    QVERIFY(seen);
    QCOMPARE(shown, text);
}

void PlainMessageTest::handledEventPassesThrough()
{
    // seen starts true and must be false at the end, which checks that no modal window appeared.
    bool seen = true;
    test::OnModal([](QWidget* modal) { modal->close(); }, &seen);
    QCOMPARE(ui::DeliverReportingErrors([] { return true; }), true);
    // Runs pending events so that a modal queued by the call would have shown up.
    QCoreApplication::processEvents();
    QVERIFY(!seen);
}

NODRA_TEST(PlainMessageTest)
#include "plain_message_test.moc"
