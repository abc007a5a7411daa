// The real window on the real serial adapter, against nodra-panel-sim on a
// pseudo-terminal: "Прочитать все" with the port preselected as the demo does.

#include "link/named_port.h"
#include "link/serial_port.h"
#include "session/session.h"
#include "sim_process.h"
#include "test_registry.h"
#include "ui/command_column.h"
#include "ui/configurator.h"
#include "ui/message_window.h"
#include "ui/pages.h"
#include "ui_helpers.h"
#include "window_bench.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace nodra;

class WindowE2eTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readAllThroughTheRealPort();
    void readAllOverTheNetwork();
    void panelUnpluggedDuringReadAll();
    void typedPortIsThePortUsed();
};


void WindowE2eTest::readAllThroughTheRealPort()
{
    test::SimProcess sim({QStringLiteral("--baud"), QStringLiteral("57600"), QStringLiteral("--address"),
                          QStringLiteral("7")});
    QVERIFY2(!sim.terminal().isEmpty(), qPrintable(sim.errors()));
    link::SerialPort port;
    session::Session session(port);
    ui::Configurator configurator(session, QString(), {sim.terminal(), 57600, QStringLiteral("007"), std::nullopt});
    ui::CommandColumn* column = configurator.window().commandColumn();
    QCOMPARE(column->ComboBox1->currentText(), sim.terminal());
    QCOMPARE(session.link().deviceAddress(), QStringLiteral("07"));

    // The confirmation is closed as soon as it is up, as the installer would.
    QStringList seen;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* message = qobject_cast<ui::MessageWindow*>(QApplication::activeModalWidget())) {
            seen << message->line(2)->text();
            message->accept();
        }
    });
    closer.start();
    QTest::mouseClick(column->AdvGlowButton18, Qt::LeftButton);
    QCOMPARE(seen, QStringList{QStringLiteral("Установки успешно прочитаны")});
    QCOMPARE(configurator.pages().form().parameters.panelAddress, QStringLiteral("007"));
    QCOMPARE(configurator.pages().form().parameters.panelBaud, 4);
    QVERIFY(!port.isOpen());
    QVERIFY(sim.stop());
}

// The same window with a panel behind a raw network port: the port named
// as the installer types it, and the read as on a serial line.
void WindowE2eTest::readAllOverTheNetwork()
{
    test::SimProcess sim({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--baud"),
                          QStringLiteral("57600"), QStringLiteral("--address"), QStringLiteral("7")});
    QVERIFY2(sim.terminal().startsWith(QStringLiteral("tcp://")), qPrintable(sim.errors()));
    link::NamedPort port;
    session::Session session(port);
    ui::Configurator configurator(session, QString(), {QString(), 57600, QStringLiteral("007"), std::nullopt});
    ui::CommandColumn* column = configurator.window().commandColumn();
    QLineEdit* typed = column->ComboBox1->lineEdit();
    typed->selectAll();
    QTest::keyClicks(typed, sim.terminal());
    QTest::keyClick(typed, Qt::Key_Return);
    QVERIFY(port.isNetwork());

    QStringList seen;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* message = qobject_cast<ui::MessageWindow*>(QApplication::activeModalWidget())) {
            seen << message->line(2)->text();
            message->accept();
        }
    });
    closer.start();
    QTest::mouseClick(column->AdvGlowButton18, Qt::LeftButton);
    QCOMPARE(seen, QStringList{QStringLiteral("Установки успешно прочитаны")});
    QCOMPARE(configurator.pages().form().parameters.panelAddress, QStringLiteral("007"));
    QVERIFY(!port.isOpen());
    QVERIFY(column->ComboBox1->findText(sim.terminal()) >= 0);
    QVERIFY(sim.stop());
}

// The adapter pulled out in the middle of "Прочитать все": the window says
// so, its commands come back, the tabs and the image keep what they held, and once the
// panel is back on the same port the next read works.
void WindowE2eTest::panelUnpluggedDuringReadAll()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("panel"));
    const QStringList panel = {QStringLiteral("--link"), path, QStringLiteral("--baud"), QStringLiteral("57600"),
                               QStringLiteral("--address"), QStringLiteral("7")};
    auto sim = std::make_unique<test::SimProcess>(panel + QStringList{QStringLiteral("--vanish-after"), QStringLiteral("10")});
    QVERIFY2(!sim->terminal().isEmpty(), qPrintable(sim->errors()));
    link::SerialPort port;
    session::Session session(port);
    ui::Configurator configurator(session, QString(), {path, 57600, QStringLiteral("007"), std::nullopt});
    ui::CommandColumn* column = configurator.window().commandColumn();
    const config::FormState before = configurator.pages().form();
    const config::ConfigImage imageBefore = session.image();

    test::MessageCloser closer;
    QTest::mouseClick(column->AdvGlowButton18, Qt::LeftButton);
    QCOMPARE(closer.seen.size(), 1);
    QVERIFY2(closer.seen[0].startsWith(QStringLiteral("2|Не удалось прочитать установки|")), qPrintable(closer.seen[0]));
    QVERIFY(!port.isOpen());
    QVERIFY(column->AdvGlowButton18->isEnabled());
    QVERIFY(configurator.pages().form() == before);
    QVERIFY(session.image() == imageBefore);  // not the nine units read before the adapter went

    sim = std::make_unique<test::SimProcess>(panel);
    QVERIFY2(!sim->terminal().isEmpty(), qPrintable(sim->errors()));
    closer.seen.clear();
    QTest::mouseClick(column->AdvGlowButton18, Qt::LeftButton);
    QCOMPARE(closer.seen, QStringList{QStringLiteral("3||Установки успешно прочитаны")});
    QCOMPARE(configurator.pages().form().parameters.panelAddress, QStringLiteral("007"));
}

// Two panels on the bench: a path typed into the port field (not chosen from
// the list) is the port the next "Прочитать все" opens; an emptied field goes
// back to the port in use.
void WindowE2eTest::typedPortIsThePortUsed()
{
    // Panel A does not answer address 000; panel B does.
    test::SimProcess panelA({QStringLiteral("--address"), QStringLiteral("7")});
    test::SimProcess panelB;
    QVERIFY2(!panelA.terminal().isEmpty(), qPrintable(panelA.errors()));
    QVERIFY2(!panelB.terminal().isEmpty(), qPrintable(panelB.errors()));
    link::SerialPort port;
    session::Session session(port);
    ui::Configurator configurator(session, QString(), {panelA.terminal(), std::nullopt, QString(), std::nullopt});
    test::ShowActive(configurator.window());
    ui::CommandColumn* column = configurator.window().commandColumn();
    QLineEdit* field = column->ComboBox1->lineEdit();

    field->setFocus();
    field->selectAll();
    test::TypeIntoFocus(panelB.terminal() + u'\r');
    QCOMPARE(port.portName(), panelB.terminal());
    QCOMPARE(column->ComboBox1->currentText(), panelB.terminal());
    test::MessageCloser closer;
    QTest::mouseClick(column->AdvGlowButton18, Qt::LeftButton);
    QCOMPARE(closer.seen, QStringList{QStringLiteral("3||Установки успешно прочитаны")});

    // Emptied and left: the field shows the port in use again.
    test::ShowActive(configurator.window());  // back from the message window
    field->setFocus();
    field->selectAll();
    test::TypeIntoFocus(u"\b"_qs);
    QCOMPARE(column->ComboBox1->currentText(), QString());
    column->ComboBox2->setFocus();
    QCOMPARE(port.portName(), panelB.terminal());
    QCOMPARE(column->ComboBox1->currentText(), panelB.terminal());

    // Back to panel A, typed and left without Enter: the read now fails.
    field->setFocus();
    field->selectAll();
    test::TypeIntoFocus(panelA.terminal());
    column->ComboBox2->setFocus();
    QCOMPARE(port.portName(), panelA.terminal());
    closer.seen.clear();
    QTest::mouseClick(column->AdvGlowButton18, Qt::LeftButton);
    QCOMPARE(closer.seen.size(), 1);
    QVERIFY2(closer.seen[0].startsWith(QStringLiteral("2|")), qPrintable(closer.seen[0]));
}

NODRA_TEST(WindowE2eTest)
#include "window_e2e_test.moc"
