// The loop extended settings window over real widgets, opened as the
// "Дополнительно..." buttons of the loops tab open it.

#include "config/defaults.h"
#include "tabs_fixture.h"
#include "test_registry.h"
#include "ui/loop_window.h"
#include "ui_fixture.h"
#include "widget_script.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace nodra;
using test::Mismatch;
using test::Perform;

namespace {

// Runs `act` on the modal window once it is shown; `exec()` returns after
// the action has closed it.
void WhenModal(std::function<void(QWidget*)> act)
{
    // The zero-delay timer runs from the event loop that the modal window's exec() starts, so the
    // action sees the window already shown and active; an action that does not close it leaves
    // exec() waiting forever. A failing QVERIFY here returns only from the lambda.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        act(modal);
    });
}

// The loops tab's button for loop n.
QPushButton* MoreButton(const test::TabsFixture& fixture, int loop)
{
    // Loop n's button is named with 10 + n, so loop 1 maps to "AdvGlowButton11" and loop 4 to
    // "AdvGlowButton14"; the result is null when no such child exists.
    return fixture.loops->findChild<QPushButton*>(QStringLiteral("AdvGlowButton%1").arg(10 + loop));
}

}  // namespace

// Qt Test runs these slots in the order they are declared, with initTestCase once before all of
// them.
class LoopWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sizes and texts compared below depend on the program's font and style being in force first.
    void initTestCase() { test::ApplyProgramLook(); }
    void factoryLoopOneAsShown();
    void rules_data();
    void rules();
    void okStraightAfterOpeningLeavesTheImage();
    void cancelAndEscLeaveTheImage_data();
    void cancelAndEscLeaveTheImage();
    void okStoresTheLoopOfItsButton();
    void currentNormOnceRead();
    void loopThatCannotBeReadIsReported();
};

// A false or empty result from load() means the loop was read; the test depends on that, as does
// every later call to load().
void LoopWindowTest::factoryLoopOneAsShown()
{
    config::ConfigImage image = config::FactoryImage();
    ui::LoopWindow window(image);
    QVERIFY(!window.load(1));
    QCOMPARE(window.windowTitle(), QStringLiteral("Расширенные установки для ШС 1"));
    QCOMPARE(window.size(), QSize(719, 484));
    // Mismatches returns an empty string when every "name.property=value" entry holds, otherwise a
    // description of the entries that differ.
    const QString mismatches = test::Mismatches(
        &window,
        {"RzCheckBox1.text=Знакопеременный", "RzCheckBox1.checked=yes", "RzCheckBox2.text=Резестивный",
         "RzCheckBox2.checked=no", "Label1.text=0,4 c", "RzTrackBar7.enabled=yes", "Label14.text=1 р.",
         "AdvTrackBar1.enabled=yes", "Label19.text=2,4 мА", "AdvTrackBar2.value=12", "AdvTrackBar2.enabled=no",
         "Label19.enabled=no", "Label20.text=1 р.", "AdvTrackBar3.enabled=no", "Label15.text=26,6 мА",
         "AdvTrackBar4.value=133", "Label16.text=19,4 мА", "AdvTrackBar5.value=97", "AdvTrackBar5.max=128",
         "Label17.text=7,2 мА", "AdvTrackBar8.value=36", "AdvTrackBar8.min=23", "AdvTrackBar8.max=97",
         "Label18.text=2,6 мА", "AdvTrackBar9.value=13", "AdvTrackBar9.max=87", "Label21.text=1 р.",
         "AdvTrackBar6.enabled=no", "Label22.text=1 р.", "AdvTrackBar7.enabled=yes",
         "Label35.text=Текущая норма  (необходимо прочитать)", "AdvGlowButton1.text=OK",
         "AdvGlowButton2.text=Отмена"});
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches));
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    // The expected text is compared whole, including the blanks before each line break.
    QVERIFY(texts.contains(QStringLiteral("Пользователь может изменить только период\n"
                                          "проверки \"знакопеременного\" обрыва. \n"
                                          "Период проверки всех остальных состояний ШС \n"
                                          "фиксировано - 100 мс")));
    QStringList headings;
    for (const QGroupBox* group : window.findChildren<QGroupBox*>())
        headings << group->title();
    QVERIFY(headings.contains(QStringLiteral("Уровни состояний")));
    QVERIFY(headings.contains(QStringLiteral("Счетчики")));
}

// The pair of kind boxes and the limits that follow the levels, on loop 1
// as the factory left it.
void LoopWindowTest::rules_data()
{
    // Each row's actions run in order on a freshly loaded loop 1, then every expected entry must
    // hold.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("resistive checked: its bars on, the alternating ones off")
        << QStringList{"RzCheckBox2.click"}
        << QStringList{"RzCheckBox2.checked=yes", "RzCheckBox1.checked=no", "AdvTrackBar2.enabled=yes",
                       "Label19.enabled=yes", "AdvTrackBar3.enabled=yes", "Label20.enabled=yes",
                       "RzTrackBar7.enabled=no", "Label1.enabled=no", "AdvTrackBar1.enabled=no",
                       "Label14.enabled=no"};
    QTest::newRow("unchecking alternating checks resistive")
        << QStringList{"RzCheckBox1.click"}
        << QStringList{"RzCheckBox1.checked=no", "RzCheckBox2.checked=yes", "AdvTrackBar2.enabled=yes"};
    QTest::newRow("unchecking resistive checks alternating again")
        << QStringList{"RzCheckBox2.click", "RzCheckBox2.click"}
        << QStringList{"RzCheckBox1.checked=yes", "RzCheckBox2.checked=no", "RzTrackBar7.enabled=yes",
                       "AdvTrackBar2.enabled=no"};
    // The current bars move in steps of 0.2 mA: 133 shows 26,6 мА and 60 shows 12 мА. The norm's
    // maximum stays 5 steps below the short level (128 for 133, 55 for 60), and its value 97 is
    // pulled down to 55. Пож.2's maximum stays 10 below the norm (87, then 45). Пож.Р's value of
    // 36 already lies under its new maximum of 55, so it stays at 7,2 мА.
    QTest::newRow("short-circuit level lowered: the norm and the fire levels follow")
        << QStringList{"AdvTrackBar4.value=60"}
        << QStringList{"Label15.text=12 мА", "AdvTrackBar5.max=55", "AdvTrackBar5.value=55", "Label16.text=11 мА",
                       "AdvTrackBar9.max=45", "AdvTrackBar8.max=55", "Label17.text=7,2 мА"};
    // Пож.Р's minimum stays 10 steps above Пож.2: from 23 over 13 it becomes 50 over 40, and its
    // value of 36 is pushed up to 50, shown as 10 мА.
    QTest::newRow("Пож.2 raised: Пож.Р stays 2 mA above it")
        << QStringList{"AdvTrackBar9.value=40"}
        << QStringList{"AdvTrackBar8.min=50", "AdvTrackBar8.value=50", "Label17.text=10 мА", "Label18.text=8 мА"};
    // The check period shows 0.4 s per step, so 20 gives 8 c; the counters show their value with
    // "р.".
    QTest::newRow("counters and the check period show their units")
        << QStringList{"RzTrackBar7.value=20", "AdvTrackBar1.value=3", "AdvTrackBar7.value=100"}
        << QStringList{"Label1.text=8 c", "Label14.text=3 р.", "Label22.text=100 р."};
}

void LoopWindowTest::rules()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, expected);
    config::ConfigImage image = config::FactoryImage();
    ui::LoopWindow window(image);
    QVERIFY(!window.load(1));
    window.show();
    for (const QString& action : actions) {
        // Perform returns an empty string when the action succeeded, otherwise the reason it could
        // not.
        const QString error = Perform(&window, action);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    const QString mismatches = test::Mismatches(&window, expected);
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches));
    QVERIFY(image == config::FactoryImage());  // nothing reaches the image before "OK"
}

// "Дополнительно..." then "OK" at once, for every loop: the image is as it was.
void LoopWindowTest::okStraightAfterOpeningLeavesTheImage()
{
    test::TabsFixture fixture;
    fixture.pages.show();
    // WhenModal has to be armed before each click, because the click blocks inside the dialog's
    // exec() until the action closes it.
    for (int loop = 1; loop <= config::kLoopCount; ++loop) {
        QString caption;
        WhenModal([&](QWidget* modal) {
            caption = modal->windowTitle();
            QTest::mouseClick(test::Control(modal, QStringLiteral("AdvGlowButton1")), Qt::LeftButton);
        });
        QTest::mouseClick(MoreButton(fixture, loop), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Расширенные установки для ШС %1").arg(loop));
        // The loops tab keeps a single loop window and reuses it for every button, so its result
        // reflects the last opening.
        QVERIFY(!fixture.loops->loopWindow()->isVisible());
        QCOMPARE(fixture.loops->loopWindow()->result(), int(QDialog::Accepted));
    }
    QVERIFY(fixture.startup.image == config::FactoryImage());
}

void LoopWindowTest::cancelAndEscLeaveTheImage_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Отмена") << false;
    QTest::newRow("Esc") << true;
}

void LoopWindowTest::cancelAndEscLeaveTheImage()
{
    QFETCH(bool, escape);
    test::TabsFixture fixture;
    fixture.pages.show();
    WhenModal([&](QWidget* modal) {
        // The window is changed before it is dismissed, so an unchanged image proves that the
        // edits were thrown away rather than never made.
        QVERIFY(Perform(modal, QStringLiteral("RzCheckBox2.click")).isEmpty());
        QVERIFY(Perform(modal, QStringLiteral("AdvTrackBar4.value=70")).isEmpty());
        if (escape)
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            QTest::mouseClick(test::Control(modal, QStringLiteral("AdvGlowButton2")), Qt::LeftButton);
    });
    QTest::mouseClick(MoreButton(fixture, 3), Qt::LeftButton);
    QCOMPARE(fixture.loops->loopWindow()->result(), int(QDialog::Rejected));
    QVERIFY(fixture.startup.image == config::FactoryImage());
}

// Loop 2 made resistive: bit 2 of the kinds cleared, its break current and
// counter stored, its check period kept, the other loops untouched.
void LoopWindowTest::okStoresTheLoopOfItsButton()
{
    test::TabsFixture fixture;
    fixture.pages.show();
    WhenModal([&](QWidget* modal) {
        QVERIFY(Perform(modal, QStringLiteral("RzCheckBox2.click")).isEmpty());
        QVERIFY(Perform(modal, QStringLiteral("AdvTrackBar2.value=15")).isEmpty());
        QVERIFY(Perform(modal, QStringLiteral("AdvTrackBar3.value=40")).isEmpty());
        QVERIFY(Perform(modal, QStringLiteral("AdvGlowButton1.click")).isEmpty());
    });
    QTest::mouseClick(MoreButton(fixture, 2), Qt::LeftButton);
    // The block is a hex string with two characters per byte, so mid(2 * offset, 2) reads the byte
    // at that offset.
    const QString common = fixture.startup.image.block(config::block::kLoopExtendedCommon);
    QCOMPARE(common.mid(0, 2), QStringLiteral("FB"));
    QCOMPARE(common.mid(2 * 22, 2), QStringLiteral("19"));  // break current round(15 / 0.6) = 25
    QCOMPARE(common.mid(2 * 6, 2), QStringLiteral("28"));   // break counter 40
    QCOMPARE(common.mid(2 * 2, 2), QStringLiteral("01"));   // check period kept
    const QString factory = config::FactoryImage().block(config::block::kLoopExtendedCommon);
    // Bytes 1 to 28, apart from the two stored values at 6 and 22, match the factory block; offset
    // 2, the check period, is among them.
    for (int offset = 1; offset < 29; ++offset)
        if (offset != 6 && offset != 22)
            QCOMPARE(common.mid(2 * offset, 2), factory.mid(2 * offset, 2));
    // Each loop's own record still holds its factory text, so the choice reached only the common
    // block.
    for (int loop = 1; loop <= config::kLoopCount; ++loop)
        QCOMPARE(fixture.startup.image.block(config::block::LoopExtendedRecord(loop)), QStringLiteral("DE3D3C16"));
}

void LoopWindowTest::currentNormOnceRead()
{
    config::ConfigImage image = config::FactoryImage();
    // Only loop 2 is given a read current; loop 1 keeps none.
    image.setBlock(config::block::LoopCurrent(2), QStringLiteral("55"));
    ui::LoopWindow window(image);
    QVERIFY(!window.load(2));
    QCOMPARE(Mismatch(&window, QStringLiteral("Label35.text=Текущая норма 10,2 мА")), QString());
    // Loading loop 1 after loop 2 must bring back the prompt, so the label cannot keep the
    // previous loop's reading.
    QVERIFY(!window.load(1));
    QCOMPARE(Mismatch(&window, QStringLiteral("Label35.text=Текущая норма  (необходимо прочитать)")), QString());
}

// Blocks that are not whole hex bytes are reported, and the window stays shut.
void LoopWindowTest::loopThatCannotBeReadIsReported()
{
    test::TabsFixture fixture;
    // Five hex digits cannot form whole bytes.
    fixture.startup.image.setBlock(config::block::LoopExtendedRecord(4), QStringLiteral("DE3D3"));
    const config::ConfigImage before = fixture.startup.image;
    fixture.pages.show();
    QString shown;
    // This starts true so that the check below fails if the callback never ran.
    bool windowShown = true;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        shown = box->text();
        windowShown = fixture.loops->loopWindow()->isVisible();
        // Accepting closes the message box; otherwise the click below would never return.
        box->accept();
    });
    QTest::mouseClick(MoreButton(fixture, 4), Qt::LeftButton);
    // The check only asks that the message contain this text.
    QVERIFY2(shown.contains(QStringLiteral("018C")), qPrintable(shown));
    QVERIFY(!windowShown);
    QVERIFY(fixture.startup.image == before);
}

NODRA_TEST(LoopWindowTest)
#include "loop_window_test.moc"
