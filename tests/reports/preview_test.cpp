// The print preview over a window: it opens with the printout's pages and
// closes again, also on a machine without any printer, and a printout that
// cannot be made shows the error instead.

#include "recording_view.h"
#include "reports/preview.h"
#include "test_registry.h"

#include "config/defaults.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>

using namespace nodra;

namespace {

// What the preview showed before the installer closed it.
struct Shown {
    bool opened = false;
    int pages = 0;
};

// Closes the preview as soon as it is up, noting its pages.
void CloseWhenShown(Shown& shown)
{
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown.opened = dialog->isVisible();
        if (auto* preview = dialog->findChild<QPrintPreviewWidget*>())
            shown.pages = preview->pageCount();
        dialog->reject();
    });
}

QList<journal::JournalRow> Journal(int rows)
{
    QList<journal::JournalRow> list;
    for (int number = rows; number >= 1; --number)
        list.append({number, 16, journal::EventName(16), {}, true});
    return list;
}

}  // namespace

class PreviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithThePagesAndCloses_data();
    void opensWithThePagesAndCloses();
    void printoutThatCannotBeMadeShowsTheError();
};

void PreviewTest::opensWithThePagesAndCloses_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("pages");
    QTest::newRow("Печать установок") << 0 << 2;
    QTest::newRow("Печать кодов") << 1 << 2;
    QTest::newRow("Печать журнала, 256 events") << 2 << 6;
    QTest::newRow("Печать журнала, empty") << 3 << 1;
}

// The test machines have no printer installed: the preview opens all the same.
void PreviewTest::opensWithThePagesAndCloses()
{
    QFETCH(int, which);
    QFETCH(int, pages);
    QWidget window;
    window.show();
    test::RecordingView view;
    reports::PrintTable table;
    const config::StartupState startup = config::Startup();
    Shown shown;
    CloseWhenShown(shown);
    const bool ok = which == 0   ? reports::PreviewSettings(&window, view, startup.form, startup.image)
                    : which == 1 ? reports::PreviewCodes(&window, view, table, startup.form.codes)
                                 : reports::PreviewJournal(&window, view, table, Journal(which == 2 ? 256 : 0));
    QVERIFY(ok);
    QVERIFY(shown.opened);
    QCOMPARE(shown.pages, pages);
    QVERIFY(view.messages.isEmpty());
}

void PreviewTest::printoutThatCannotBeMadeShowsTheError()
{
    QWidget window;
    window.show();
    test::RecordingView view;
    config::StartupState startup = config::Startup();
    startup.image.setBlock(config::block::LoopExtendedRecord(3), u"DE3D"_qs);
    Shown shown;
    CloseWhenShown(shown);
    QVERIFY(!reports::PreviewSettings(&window, view, startup.form, startup.image));
    QCoreApplication::processEvents();  // the check for a preview runs, and finds none
    QVERIFY(!shown.opened);
    QCOMPARE(view.messages.size(), 1);
    QCOMPARE(view.messages[0].kind, link::MessageKind::Error);
    QCOMPARE(view.messages[0].headline, QString());
    QCOMPARE(view.messages[0].message, u"Произошла ошибка"_qs);
}

NODRA_TEST(PreviewTest)
#include "preview_test.moc"
