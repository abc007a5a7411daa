// "Найти прибор" in the window: where the panel answered before comes first,
// and with Shift held the whole line is searched and every panel listed.

#include "link/device_search.h"
#include "lost_archive.h"
#include "session/panel_search.h"
#include "sites/sql_archive.h"
#include "test_registry.h"
#include "ui/busy_window.h"
#include "ui/command_column.h"
#include "ui/main_window.h"
#include "ui/message_window.h"
#include "ui_fixture.h"
#include "window_bench.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace nodra;

class SearchWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rememberedPanelIsFoundAtOnce();
    void archiveIsAskedInSightAndALostOneStillSearches();
    void shiftSearchesTheWholeLine();
    void panelsFoundStandOneALine();
};

// The archive knows the panel at 012 and 57600 on this port: a probe and
// its confirmation.
void SearchWindowTest::rememberedPanelIsFoundAtOnce()
{
    test::WindowBench bench;
    bench.panel.setAddress(12);
    bench.panel.setBaud(57600);
    auto opened = sites::OpenArchive(std::get<sites::ArchiveLocation>(
        sites::ParseArchiveLocation(QString(), bench.data.path())));
    QVERIFY(std::holds_alternative<std::unique_ptr<sites::SiteArchive>>(opened));
    auto archive = std::move(std::get<std::unique_ptr<sites::SiteArchive>>(opened));
    sites::SiteCard card;
    card.name = QStringLiteral("Склад");
    card.port = bench.port.portName();
    card.panelAddress = QStringLiteral("0C");
    card.panelSpeed = 57600;
    QVERIFY(archive->createSite(card).ok());
    bench.session.setArchive(std::move(archive));

    QTest::mouseClick(bench.window().commandColumn()->AdvGlowButton5, Qt::LeftButton);
    QCOMPARE(bench.frames(), 2);
    QCOMPARE(bench.messages.seen, QStringList{QStringLiteral("3||Адрес прибора: 012, Скорость: 57600  ")});
    QCOMPARE(bench.window().commandColumn()->Edit17->text(), QStringLiteral("012"));
}

namespace {

// A database that has gone away, asked while the window looks on: what the
// installer saw at that moment is kept.
class WatchedLostArchive final : public test::LostArchive {
public:
    explicit WatchedLostArchive(ui::MainWindow& window) : window_(window) { }
    QStringList seen;  // at each call: the busy window's caption, or "no busy window"

    sites::Stored<QList<sites::Site>> searchSites(const QString&) override
    {
        ui::BusyWindow* busy = window_.busyWindow();
        seen << (busy->isVisible() ? busy->windowTitle() : QStringLiteral("no busy window"));
        if (window_.commandColumn()->AdvGlowButton5->isEnabled())
            seen << QStringLiteral("the search button still enabled");
        return lost<QList<sites::Site>>();
    }

private:
    ui::MainWindow& window_;
};

}  // namespace

// The archive is asked with the busy window already up: a server slow to
// answer keeps the installer waiting in sight. One that cannot answer is
// said once, after the search, which sweeps as it does without it.
void SearchWindowTest::archiveIsAskedInSightAndALostOneStillSearches()
{
    test::WindowBench bench;
    bench.panel.setBaud(57600);
    auto archive = std::make_unique<WatchedLostArchive>(bench.window());
    WatchedLostArchive& watched = *archive;
    bench.session.setArchive(std::move(archive));

    QTest::mouseClick(bench.window().commandColumn()->AdvGlowButton5, Qt::LeftButton);
    QCOMPARE(watched.seen, QStringList{session::kAskingArchive});
    QCOMPARE(bench.messages.seen,
             (QStringList{QStringLiteral("3||Адрес прибора: 000, Скорость: 57600  "),
                          u"1||"_qs + session::kArchiveNotAsked.arg(test::LostArchive::kLost)}));
    QCOMPARE(bench.session.link().deviceAddress(), QStringLiteral("00"));
    QCOMPARE(bench.port.baudRate(), 57600);
    QVERIFY(!bench.window().busyWindow()->isVisible());
    QVERIFY(bench.window().commandColumn()->AdvGlowButton5->isEnabled());
}

// Two panels on one bus: both in the confirmation, the link at the first.
void SearchWindowTest::shiftSearchesTheWholeLine()
{
    test::WindowBench bench;
    bench.panel.setAddress(3);
    bench.panel.setBaud(38400);
    bench.panel.addSecondPanel(12);
    QTest::mouseClick(bench.window().commandColumn()->AdvGlowButton5, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(bench.messages.seen,
             QStringList{QStringLiteral("3|Приборов на линии: 2|Адрес прибора: 003, Скорость: 38400  \n"
                                        "Адрес прибора: 012, Скорость: 38400  ")});
    QCOMPARE(bench.window().commandColumn()->Edit17->text(), QStringLiteral("003"));
    QCOMPARE(bench.window().commandColumn()->ComboBox2->currentIndex(), 2);
    QCOMPARE(bench.session.link().deviceAddress(), QStringLiteral("03"));
    QCOMPARE(bench.port.baudRate(), 38400);
}

// The confirmation lists the panels one a line, each whole, the window no
// wider than its longest line calls for.
void SearchWindowTest::panelsFoundStandOneALine()
{
    ui::MessageWindow window(nullptr);
    QStringList panels;
    for (int address : {3, 12, 54, 200})
        panels << link::SearchFoundText(address, 6);
    window.setMessage(link::MessageKind::Confirmation, link::SearchPanelsHeadline(4), panels.join(u'\n'));
    window.show();
    QLabel* list = window.line(2);
    QVERIFY(!list->wordWrap());
    QVERIFY(list->height() >= 4 * list->fontMetrics().lineSpacing());
    QVERIFY(list->width() >= list->fontMetrics().horizontalAdvance(panels.first()));
    QCOMPARE(window.width(), ui::MessageWindow::kClientSize.width());
    QVERIFY(list->geometry().bottom() < window.findChild<QPushButton*>(QStringLiteral("CloseButton"))->y());
    // NODRA_SHOTS_DIR=DIR: a picture of it, to look at.
    if (const QString shots = qEnvironmentVariable("NODRA_SHOTS_DIR"); !shots.isEmpty())
        QVERIFY(window.grab().save(shots + QStringLiteral("/search-panels-found.png")));
}

NODRA_TEST(SearchWindowTest)
#include "search_window_test.moc"
