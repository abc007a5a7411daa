#include "panel_bench.h"
#include "test_registry.h"
#include "ui/about_window.h"
#include "ui/busy_window.h"
#include "ui/look.h"
#include "ui/main_window.h"
#include "ui/message_window.h"
#include "ui/test_window.h"
#include "ui_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <memory>

using namespace nodra;

// A caption needs at least this much room beside it inside its button's frame.
constexpr int kButtonPadding = 10;

using WindowMaker = std::function<std::unique_ptr<QWidget>(ui::MainWindow&, test::PanelBench&)>;
Q_DECLARE_METATYPE(WindowMaker)

class LookTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void fontIsLiberationSans();
    void hintTiming();
    void nothingClipped_data();
    void nothingClipped();
};

// Without the Liberation fonts the wider DejaVu stands in and captions overflow.
void LookTest::fontIsLiberationSans()
{
    QCOMPARE(QFontInfo(QApplication::font()).family(), ui::kFontFamily);
}

// A hint shows 100 ms after the mouse comes to rest and goes after 4 s, on
// every control, also on those made after the look was applied.
void LookTest::hintTiming()
{
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), ui::kHintDelayMs);
    QPushButton button(QStringLiteral("Прочитать все"));
    button.setToolTip(QStringLiteral("Чтение всех установок прибора"));
    button.show();
    QHelpEvent hint(QEvent::ToolTip, QPoint(5, 5), button.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&button, &hint);
    QCOMPARE(button.toolTipDuration(), ui::kHintDurationMs);
    QCOMPARE(QToolTip::text(), button.toolTip());
    QToolTip::hideText();
}

void LookTest::nothingClipped_data()
{
    QTest::addColumn<WindowMaker>("make");
    QTest::newRow("main window") << WindowMaker([](ui::MainWindow&, test::PanelBench&) {
        return std::unique_ptr<QWidget>();
    });
    QTest::newRow("message window") << WindowMaker([](ui::MainWindow& main, test::PanelBench&) {
        auto window = std::make_unique<ui::MessageWindow>(&main);
        window->setMessage(link::MessageKind::Error, QStringLiteral("Не удалось определить прибор"),
                           QStringLiteral("Проверте порт подключения"));
        return std::unique_ptr<QWidget>(std::move(window));
    });
    QTest::newRow("busy window") << WindowMaker([](ui::MainWindow& main, test::PanelBench&) {
        auto window = std::make_unique<ui::BusyWindow>(&main);
        window->showBusy(QStringLiteral("Попытка доступа к адресу: 254 | 256000 "));
        return std::unique_ptr<QWidget>(std::move(window));
    });
    QTest::newRow("About window") << WindowMaker([](ui::MainWindow& main, test::PanelBench&) {
        return std::unique_ptr<QWidget>(std::make_unique<ui::AboutWindow>(&main));
    });
    QTest::newRow("Test window") << WindowMaker([](ui::MainWindow&, test::PanelBench& bench) {
        return std::unique_ptr<QWidget>(std::make_unique<ui::TestWindow>(bench.link, bench.view));
    });
}

// Every caption whole at the program's font: no button or label narrower
// than its text, the eight tabs side by side without scroll buttons.
void LookTest::nothingClipped()
{
    QFETCH(WindowMaker, make);
    test::PanelBench bench;
    ui::MainWindow main;
    main.setTabSound({});
    main.show();
    std::unique_ptr<QWidget> other = make(main, bench);
    QWidget* window = other ? other.get() : &main;
    window->show();
    QCoreApplication::processEvents();

    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        // A caption on two lines is as wide as its wider line.
        int textWidth = 0;
        for (const QString& line : button->text().split(QLatin1Char('\n')))
            textWidth = std::max(textWidth, button->fontMetrics().horizontalAdvance(line));
        QVERIFY2(button->width() >= textWidth + kButtonPadding, qPrintable(button->text()));
        QVERIFY2(button->height() >= button->minimumSizeHint().height(), qPrintable(button->text()));
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap())
            continue;
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        QVERIFY2(label->mapTo(window, QPoint(label->width(), 0)).x() <= window->width(), qPrintable(label->text()));
    }
    for (QTabWidget* pages : window->findChildren<QTabWidget*>()) {
        QTabBar* bar = pages->tabBar();
        QVERIFY(bar->tabRect(bar->count() - 1).right() < pages->width());
    }
}

NODRA_TEST(LookTest)
#include "look_test.moc"
