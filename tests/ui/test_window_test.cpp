/*
 * Drives the test window against a PanelBench, which pairs the link and view the window uses with
 * a simulated panel whose memory and faults each test sets. Every test builds its own bench and
 * window, types counts, addresses and bytes into the window's fields and clicks its buttons. It
 * then checks the frame the panel last got, the panel's memory or the field the reply fills, the
 * plain messages the view collected, and that the port ends closed.
 */
#include "link/frame.h"
#include "panel_bench.h"
#include "test_registry.h"
#include "ui/test_window.h"
#include "ui_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace nodra;
using sim::Area;

class TestWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void eepromRead();
    void readFailureEmptiesField_data();
    void readFailureEmptiesField();
    void ramRead();
    void writes();
    void restart();
    void portErrorInPlainBox();
};

// "Читать" (EEPROM) sends the count and address as typed and shows what the
// panel holds there; the port is closed again afterwards.
void TestWindowTest::eepromRead()
{
    test::PanelBench bench;
    ui::TestWindow window(bench.link, bench.view);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Test"));
    // A screen reader names each field by its label.
    QCOMPARE(test::AccessibleName(window.Edit1), QStringLiteral("Байты"));
    QCOMPARE(test::AccessibleName(window.Edit3), QStringLiteral("Полученные данные"));
    QCOMPARE(test::AccessibleName(window.Edit10), QStringLiteral("Данные"));
    window.Edit1->setText(QStringLiteral("04"));
    window.Edit2->setText(QStringLiteral("0062"));
    QTest::mouseClick(window.AdvGlowButton1, Qt::LeftButton);
    // The frame's data is the typed count followed by the typed address, "04" then "0062".
    QCOMPARE(bench.lastFrame(), link::BuildFrame(u"00", u"01", u"040062"));
    QCOMPARE(window.Edit3->text(), bench.panel.memory().read(Area::Eeprom, 0x0062, 4));
    // Four bytes are shown as eight hex characters, two per byte.
    QCOMPARE(window.Edit3->text().size(), 8);
    QVERIFY(!bench.port.isOpen());
}

// A read that fails leaves the data field empty, not showing the last one.
void TestWindowTest::readFailureEmptiesField_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("silent");
    QTest::newRow("no panel") << QStringLiteral("04") << true;
    // "24" read as hex is 36 bytes, one more than the reply can carry.
    QTest::newRow("more than 35 bytes does not fit the reply") << QStringLiteral("24") << false;
}

void TestWindowTest::readFailureEmptiesField()
{
    QFETCH(QString, count);
    QFETCH(bool, silent);
    test::PanelBench bench;
    bench.panel.faults().noAnswer = silent;
    ui::TestWindow window(bench.link, bench.view);
    window.Edit1->setText(count);
    window.Edit2->setText(QStringLiteral("0000"));
    // The field is given text before the click, so an empty result shows that it was cleared and
    // not simply left alone.
    window.Edit3->setText(QStringLiteral("AABB"));
    QTest::mouseClick(window.AdvGlowButton1, Qt::LeftButton);
    QCOMPARE(window.Edit3->text(), QString());
    QVERIFY(!bench.port.isOpen());
}

void TestWindowTest::ramRead()
{
    test::PanelBench bench;
    // The RAM is seeded with three known bytes at 0x0300, so the read has something definite to
    // show.
    bench.panel.memory().writeHex(Area::Ram, 0x0300, QStringLiteral("0A0B0C"));
    ui::TestWindow window(bench.link, bench.view);
    window.Edit6->setText(QStringLiteral("03"));
    window.Edit7->setText(QStringLiteral("0300"));
    QTest::mouseClick(window.AdvGlowButton3, Qt::LeftButton);
    QCOMPARE(window.Edit8->text(), QStringLiteral("0A0B0C"));
    QCOMPARE(bench.lastFrame(), link::BuildFrame(u"00", u"03", u"030300"));
}

// "Записать" puts the typed bytes into the panel's memory and shows nothing.
void TestWindowTest::writes()
{
    test::PanelBench bench;
    ui::TestWindow window(bench.link, bench.view);
    window.Edit4->setText(QStringLiteral("0100"));
    window.Edit5->setText(QStringLiteral("1234"));
    QTest::mouseClick(window.AdvGlowButton2, Qt::LeftButton);
    // Two bytes read back from 0x0100 give the four typed hex characters.
    QCOMPARE(bench.panel.memory().read(Area::Eeprom, 0x0100, 2), QStringLiteral("1234"));
    window.Edit9->setText(QStringLiteral("0200"));
    window.Edit10->setText(QStringLiteral("5678"));
    QTest::mouseClick(window.AdvGlowButton4, Qt::LeftButton);
    QCOMPARE(bench.panel.memory().read(Area::Ram, 0x0200, 2), QStringLiteral("5678"));
    QVERIFY(!bench.port.isOpen());
}

void TestWindowTest::restart()
{
    test::PanelBench bench;
    ui::TestWindow window(bench.link, bench.view);
    QCOMPARE(window.AdvGlowButton5->text(), QStringLiteral("Сброс Прибора"));
    QTest::mouseClick(window.AdvGlowButton5, Qt::LeftButton);
    QCOMPARE(bench.lastFrame(), link::BuildFrame(u"00", u"08", u""));
    // The window is shown first, so the check that it is not visible proves AdvGlowButton6 closed
    // it.
    window.show();
    QTest::mouseClick(window.AdvGlowButton6, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

// A port that does not exist: its own text in a plain message box (which the
// exchange in core tells the view), nothing sent, the port left closed.
void TestWindowTest::portErrorInPlainBox()
{
    test::PanelBench bench;
    // With the port absent, the click has to fail before any frame is sent.
    bench.port.setPresent(false);
    ui::TestWindow window(bench.link, bench.view);
    window.show();
    window.Edit1->setText(QStringLiteral("04"));
    window.Edit2->setText(QStringLiteral("0062"));
    window.Edit3->setText(QStringLiteral("0102"));
    QTest::mouseClick(window.AdvGlowButton1, Qt::LeftButton);
    // Exactly one plain message arrives, carrying the port's own text.
    QCOMPARE(bench.view.plainMessages, QStringList{link::kPortMissing});
    QCOMPARE(window.Edit3->text(), QString());
    QCOMPARE(bench.frames(), 0);
    QVERIFY(!bench.port.isOpen());
}

NODRA_TEST(TestWindowTest)
#include "test_window_test.moc"
