/*
 * Opens the about window without a parent and checks its title, fixed size, logo, shadowed title
 * and version text. It also checks that labels holding links open them externally, that there are
 * four links in all, and that the close button hides the window.
 */
#include "test_registry.h"
#include "ui/about_window.h"
#include "ui_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace nodra;

class AboutWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void contents();
};

// Logo, name with its shadow, version, maker links that open in the
// desktop's programs, "Закрыть" closes.
void AboutWindowTest::contents()
{
    ui::AboutWindow about(nullptr);
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(about.size(), ui::AboutWindow::kClientSize);
    auto* logo = about.findChild<QLabel*>(QStringLiteral("Logo"));
    QVERIFY(logo && !logo->pixmap().isNull());
    QCOMPARE(logo->size(), QSize(100, 83));
    auto* title = about.findChild<QLabel*>(QStringLiteral("Title"));
    QCOMPARE(title->text(), QStringLiteral("Нодра-1/2 Конфигуратор"));
    QVERIFY(title->graphicsEffect());
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Version"))->text(), QStringLiteral("(Версия 1.3.1)"));
    int links = 0;
    for (QLabel* label : about.findChildren<QLabel*>()) {
        if (label->text().contains(QLatin1String("href"))) {
            QVERIFY(label->openExternalLinks());
            links += label->text().count(QLatin1String("href"));
        }
    }
    // Each href is counted, so a label with two links adds two.
    QCOMPARE(links, 4);  // web page, the maker's mail, two programmers' mails
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
    QVERIFY(!about.isVisible());
}

NODRA_TEST(AboutWindowTest)
#include "about_window_test.moc"
