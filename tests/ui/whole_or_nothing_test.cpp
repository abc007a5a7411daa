// A read or a file takes effect whole or not at all. The window shows panel
// A; another panel, B, is on the line. Whatever stops a read of B (the
// adapter pulled at any unit, a setting the tabs cannot show), and
// whatever file "Открыть" refuses, the image, every tab and the loop window
// stay byte for byte as they were, and the next "Записать все" sends what
// the tabs showed, never B's settings.

#include "config/codec.h"
#include "config/image.h"
#include "file_bytes.h"
#include "sim/panel_memory.h"
#include "test_registry.h"
#include "ui/command_column.h"
#include "ui/file_dialogs.h"
#include "ui/loop_window.h"
#include "ui/pages.h"
#include "ui/tabs/loops_tab.h"
#include "ui_fixture.h"
#include "window_bench.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra;
using config::ConfigImage;

namespace {

const QString kFindingsAsked = QStringLiteral("question|Записать все равно|Вернуться к установкам");
const QString kWritten = QStringLiteral("3|Установки успешно записаны|Установки в приборе проверены");

// Everything of the window a failed read or open could change.
struct Shown {
    ConfigImage image;
    config::FormState form;
    QList<QImage> pages;        // every settings tab, drawn
    QList<QImage> loopWindows;  // the loop window opened for loops 1 to 4, drawn
    QString deviceAddress;
    QString linkAddressField;

    friend bool operator==(const Shown&, const Shown&) = default;
};

// What differs, for the failure message.
QString Differences(const Shown& a, const Shown& b)
{
    QStringList parts;
    if (!(a.image == b.image))
        parts << u"image"_qs;
    if (!(a.form == b.form))
        parts << u"form"_qs;
    for (qsizetype i = 0; i < std::min(a.pages.size(), b.pages.size()); ++i)
        if (a.pages[i] != b.pages[i])
            parts << QStringLiteral("tab %1").arg(i);
    for (qsizetype i = 0; i < std::min(a.loopWindows.size(), b.loopWindows.size()); ++i)
        if (a.loopWindows[i] != b.loopWindows[i])
            parts << QStringLiteral("loop window %1").arg(i + 1);
    if (a.deviceAddress != b.deviceAddress || a.linkAddressField != b.linkAddressField)
        parts << u"address"_qs;
    return parts.join(u", "_qs);
}

Shown WhatTheWindowShows(test::WindowBench& bench)
{
    Shown shown;
    shown.image = bench.session.image();
    shown.form = bench.pages().form();
    QTabWidget* tabs = bench.window().pages();
    for (ui::Tab tab : {ui::Tab::Loops, ui::Tab::Outputs, ui::Tab::Users, ui::Tab::Numbers, ui::Tab::Codes,
                        ui::Tab::Parameters}) {
        // A page never shown settles its layout at its first drawing (the
        // correction bar's ticks move by a pixel): the second one counts.
        QWidget* page = tabs->widget(int(tab));
        page->grab();
        shown.pages << page->grab().toImage();
    }
    ui::LoopWindow* loopWindow = bench.pages().loops->loopWindow();
    for (int loop = 1; loop <= 4; ++loop) {
        if (loopWindow->load(loop))
            shown.loopWindows << QImage();
        else
            shown.loopWindows << loopWindow->grab().toImage();
    }
    shown.deviceAddress = bench.session.link().deviceAddress();
    shown.linkAddressField = bench.window().commandColumn()->Edit17->text();
    return shown;
}

// Panel B: every kind of setting other than panel A's, the loops' extended
// settings above all (they reach no tab, only the loop window and the write).
void MakeItPanelB(sim::PanelMemory& memory)
{
    const auto set = [&](int address, const char* hex) {
        memory.writeHex(sim::Area::Eeprom, address, QString::fromLatin1(hex));
    };
    set(0x0014, "00");                                        // output "СЗО" off
    set(0x0180, "C8404020C8404020C8404020C8404020");          // short-circuit, fire and norm levels
    set(0x0190, "0A0B0C0D0E0F101112131415161718191A1B1C1D1E1F2021222324252627");
    set(0x0110, "C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1");  // object text
    set(0x0360, "07");                                        // loop 1 intrusion, silent
    set(0x03A0, "06070809000102");                            // user 1: a six-digit code
    set(0x0208, "1A2B3C4D");                                  // two report codes
    set(0x03FE, "6F");                                        // clock correction
}

// After "Записать все": every block a write sends holds in the panel what
// the tabs showed, encoded over the image the window held.
void VerifyThePanelHolds(const sim::PanelSim& panel, const Shown& shown)
{
    ConfigImage expected = shown.image;
    QVERIFY(config::EncodeForm(shown.form, expected).ok());
    for (const config::BlockInfo& info : config::Blocks()) {
        if (info.writeUnit == config::kNone)
            continue;
        const QString text = expected.block(info.address).toUpper();
        QVERIFY2(panel.memory().read(sim::Area::Eeprom, info.address, int(text.size() / 2)) == text,
                 qPrintable(config::AddressText(info.address)));
    }
}

}  // namespace

class WholeOrNothingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void readAllCutAtEveryUnit();
    void readAllOfAPanelTheTabsCannotShow();
    void refusedOpen_data();
    void refusedOpen();

private:
    // The window after a read of panel A, whose memory is the simulator's own.
    void showPanelA(test::WindowBench& bench)
    {
        QTest::mouseClick(bench.window().commandColumn()->AdvGlowButton18, Qt::LeftButton);
        QCOMPARE(bench.messages.seen, QStringList{u"3||Установки успешно прочитаны"_qs});
        bench.messages.seen.clear();
    }
    void writeAll(test::WindowBench& bench, const Shown& shown)
    {
        QTest::mouseClick(bench.window().commandColumn()->AdvGlowButton19, Qt::LeftButton);
        QCOMPARE(bench.messages.seen, (QStringList{kFindingsAsked, kWritten}));
        bench.messages.seen.clear();
        VerifyThePanelHolds(bench.panel, shown);
    }
};

// Before, the units read up to the cut stayed in the image, and the next
// write sent panel B's loop levels into panel A under "успешно записаны".
void WholeOrNothingTest::readAllCutAtEveryUnit()
{
    test::WindowBench bench;
    showPanelA(bench);
    Shown before = WhatTheWindowShows(bench);
    QCOMPARE(before.loopWindows.count(QImage()), 0);
    MakeItPanelB(bench.panel.memory());
    const QByteArray panelB = bench.panel.memory().area(sim::Area::Eeprom);

    const int units = int(config::ReadUnits().size());
    for (int cut = 1; cut <= units; ++cut) {
        bench.panel.memory().area(sim::Area::Eeprom) = panelB;
        // The adapter is pulled as the cut-th unit goes out: nothing answers it.
        bench.panel.faults().silentAfter = bench.panel.answered() + cut - 1;
        QTest::mouseClick(bench.window().commandColumn()->AdvGlowButton18, Qt::LeftButton);
        QCOMPARE(bench.messages.seen, QStringList{u"2|Не удалось прочитать установки|Проверте порт подключения"_qs});
        bench.messages.seen.clear();
        const Shown after = WhatTheWindowShows(bench);
        QVERIFY2(after == before,
                 qPrintable(QStringLiteral("cut at unit %1: %2").arg(cut).arg(Differences(after, before))));

        bench.panel.faults().silentAfter = -1;
        writeAll(bench, before);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("cut at unit %1").arg(cut)));
        // The write has encoded the tabs into the image, as it always does.
        before = WhatTheWindowShows(bench);
    }
}

// Every unit came in, but user 1's code holds 0A: one message names it, and
// the window keeps panel A instead of eleven of B's controls.
void WholeOrNothingTest::readAllOfAPanelTheTabsCannotShow()
{
    test::WindowBench bench;
    showPanelA(bench);
    const Shown before = WhatTheWindowShows(bench);
    MakeItPanelB(bench.panel.memory());
    bench.panel.memory().writeHex(sim::Area::Eeprom, 0x03A0, QStringLiteral("040A020304"));

    QTest::mouseClick(bench.window().commandColumn()->AdvGlowButton18, Qt::LeftButton);
    QCOMPARE(bench.messages.seen.size(), 1);
    QVERIFY2(bench.messages.seen[0].startsWith(u"2|Установки прочитаны, но не могут быть показаны|"_qs)
                 && bench.messages.seen[0].contains(u"(Пользователи, Пользователь 1: пароль)"_qs),
             qPrintable(bench.messages.seen[0]));
    bench.messages.seen.clear();
    const Shown after = WhatTheWindowShows(bench);
    QVERIFY2(after == before, qPrintable(Differences(after, before)));
    writeAll(bench, before);
}

void WholeOrNothingTest::refusedOpen_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("a password digit the tabs cannot show")
        << 0x03A1 << u"0A02030400000000"_qs
        << u"Неверное значение \"0A02030400000000\" в блоке 03A1 (Пользователи, Пользователь 1: пароль)"_qs;
    QTest::newRow("the common loop block one byte short")
        << 0x0190 << u"0A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425"_qs
        << u"Длина блока 0190 — 28 байт, должна быть 29"_qs;
}

// A file of panel B refused on "Открыть": before, its blocks up to the
// failing one stayed in the image and went to panel A with the next write.
void WholeOrNothingTest::refusedOpen()
{
    QFETCH(int, block);
    QFETCH(QString, text);
    QFETCH(QString, message);
    test::WindowBench bench;
    showPanelA(bench);
    const Shown before = WhatTheWindowShows(bench);

    // Panel B's file: B's settings with the one damaged block.
    ConfigImage fileB = before.image;
    MakeItPanelB(bench.panel.memory());
    for (const config::BlockInfo& info : config::Blocks())
        fileB.setBlock(info.address, bench.panel.memory().read(sim::Area::Eeprom, info.address, info.length));
    fileB.setBlock(block, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"panel-b.cn2"_qs);
    QByteArray bytes = "Q!E@L#O$M\r\n";
    for (int address : config::FileBlocks())
        bytes += fileB.block(address).toLatin1() + "\r\n";
    bytes += "Q!E@L#O$M\r\n";
    QVERIFY(test::WriteFileBytes(path, bytes));

    const ui::ScopedFileChooser chooser([&](const ui::FileDialog&) { return std::optional<QString>(path); });
    QTest::mouseClick(bench.window().commandColumn()->AdvGlowButton7, Qt::LeftButton);
    QCOMPARE(bench.messages.seen, QStringList{u"2|Файл имеет неверный формат или поврежден|"_qs + message});
    bench.messages.seen.clear();
    const Shown after = WhatTheWindowShows(bench);
    QVERIFY2(after == before, qPrintable(Differences(after, before)));
    writeAll(bench, before);
}

NODRA_TEST(WholeOrNothingTest)
#include "whole_or_nothing_test.moc"
