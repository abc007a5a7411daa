// The four tabs in the page control of the main window's size, and the loop
// window at its fixed size, with the program's font: every control inside
// its page, none over another, no caption or field cut, and every control
// named for accessibility by its caption, its label or its hint.

#include "tabs_fixture.h"
#include "test_registry.h"
#include "ui/loop_window.h"
#include "ui_fixture.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

using namespace nodra;

namespace {

// What a line edit's frame and margins take from its width.
constexpr int kFieldFrame = 8;

bool isControl(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
           || qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// The visible controls of the page, without the parts of composite controls
// (the field inside a time picker) and without the windows the page opens.
QList<QWidget*> controlsOf(QWidget* page)
{
    QList<QWidget*> controls;
    for (QWidget* w : page->findChildren<QWidget*>())
        if (w->window() == page->window() && w->isVisible() && isControl(w) && !isControl(w->parentWidget()))
            controls << w;
    return controls;
}

QString nameOf(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (auto* label = qobject_cast<const QLabel*>(w))
        return QStringLiteral("label \"%1\"").arg(label->text());
    return QString::fromLatin1(w->metaObject()->className());
}

// What is wrong with how the control is shown; empty when nothing is.
QString cut(const QWidget* w)
{
    const QSize size = w->size();
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap())
            return size.height() >= label->heightForWidth(size.width()) ? QString() : QStringLiteral("wrapped text cut");
        const QSize needed = label->sizeHint();
        return size.width() >= needed.width() && size.height() >= needed.height() ? QString() : QStringLiteral("text cut");
    }
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w)) {
        const QSize needed = w->sizeHint();
        return size.width() >= needed.width() && size.height() >= needed.height() ? QString() : QStringLiteral("caption cut");
    }
    if (auto* field = qobject_cast<const QLineEdit*>(w)) {
        // A full field shows every character, the wide hex letter D standing for all.
        const int full = field->fontMetrics().horizontalAdvance(QString(field->maxLength(), QLatin1Char('D')));
        if (field->maxLength() < 100 && size.width() - kFieldFrame < full)
            return QStringLiteral("a full field is cut");
        return size.height() >= field->sizeHint().height() ? QString() : QStringLiteral("field too low");
    }
    if (auto* box = qobject_cast<const QAbstractSpinBox*>(w))
        return size.width() >= box->sizeHint().width() ? QString() : QStringLiteral("time cut");
    return {};
}

bool takesInput(const QWidget* w)
{
    return !qobject_cast<const QLabel*>(w);
}

// `page` at the size it is given, `size`.
QStringList faultsOf(QWidget* page, QSize size)
{
    QStringList faults;
    const QSize needed = page->layout()->minimumSize();
    if (needed.width() > size.width() || needed.height() > size.height())
        faults << QStringLiteral("needs %1 x %2").arg(needed.width()).arg(needed.height());
    if (page->size() != size)
        faults << QStringLiteral("shown at %1 x %2").arg(page->width()).arg(page->height());
    const QList<QWidget*> controls = controlsOf(page);
    const QRect area = page->rect();
    QList<QRect> placed;
    for (QWidget* w : controls) {
        const QRect at(w->mapTo(page, QPoint(0, 0)), w->size());
        if (!area.contains(at))
            faults << nameOf(w) + QStringLiteral(": outside its page");
        if (const QString problem = cut(w); !problem.isEmpty())
            faults << nameOf(w) + QStringLiteral(": ") + problem;
        for (qsizetype i = 0; i < placed.size(); ++i)
            if (placed[i].intersects(at))
                faults << nameOf(w) + QStringLiteral(" over ") + nameOf(controls[i]);
        placed << at;
        if (takesInput(w)) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
            if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
                faults << nameOf(w) + QStringLiteral(": no accessible name");
        }
    }
    if (controls.size() < 10)
        faults << QStringLiteral("only %1 controls found").arg(controls.size());
    return faults;
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void tabsFitTheirPages_data();
    void tabsFitTheirPages();
    void loopWindowFitsItsSize();
};

void LayoutTest::tabsFitTheirPages_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("Шлейфы") << 0;
    QTest::newRow("Выходы") << 1;
    QTest::newRow("Пользователи") << 2;
    QTest::newRow("Номера") << 3;
}

void LayoutTest::tabsFitTheirPages()
{
    QFETCH(int, index);
    test::TabsFixture fixture;
    ui::SettingsTab* tab = fixture.tabs()[size_t(index)];
    fixture.showPageOf(tab);
    // The page below the tab bar, about 781 x 470.
    const QSize page = tab->parentWidget()->size();
    QVERIFY(page.width() >= 775 && page.height() >= 465);
    const QStringList faults = faultsOf(tab, page);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void LayoutTest::loopWindowFitsItsSize()
{
    config::ConfigImage image = config::FactoryImage();
    ui::LoopWindow window(image);
    QVERIFY(!window.load(1));
    window.show();
    const QStringList faults = faultsOf(&window, QSize(719, 484));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

NODRA_TEST(LayoutTest)
#include "layout_test.moc"
