// "Сравнить с прибором" in the window, on an in-process panel: the busy
// window's caption, the list of what differs grouped by tab with the
// panel's value beside the window's, "Установки совпадают" when nothing
// does, the tabs left as they were; the list saved as text and printed.

#include "config/defaults.h"
#include "file_bytes.h"
#include "recording_view.h"
#include "test_registry.h"
#include "ui/busy_window.h"
#include "ui/command_column.h"
#include "ui/comparison_window.h"
#include "ui/file_dialogs.h"
#include "ui/pages.h"
#include "ui_fixture.h"
#include "window_bench.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace nodra;

namespace {

// Whenever the comparison window is up, notes its rows ("tab" for a tab's
// row, "caption | panel | window" for a setting) and closes it.
class ComparisonCatcher : public QObject {
public:
    ComparisonCatcher()
    {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* window = qobject_cast<ui::ComparisonWindow*>(QApplication::activeModalWidget());
            if (!window)
                return;
            ++shown;
            QTreeWidget* list = window->list();
            for (int t = 0; t < list->topLevelItemCount(); ++t) {
                QTreeWidgetItem* tab = list->topLevelItem(t);
                rows << tab->text(0);
                for (int r = 0; r < tab->childCount(); ++r) {
                    QTreeWidgetItem* row = tab->child(r);
                    rows << QStringList{row->text(0), row->text(1), row->text(2)}.join(u" | "_qs);
                }
            }
            window->accept();
        });
        timer_.start();
    }
    int shown = 0;
    QStringList rows;

private:
    QTimer timer_;
};

}  // namespace

class ComparisonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void init();
    void fourDifferencesListedByTab();
    void equalSettingsAreSaidSo();
    void cancelledComparisonShowsNothing();
    void listSavedAsText();
    void listPrinted();

private:
    std::unique_ptr<test::WindowBench> bench_;
};

// The panel holds what the window shows: write-all has written it.
void ComparisonTest::init()
{
    bench_ = std::make_unique<test::WindowBench>();
    QTest::mouseClick(bench_->window().commandColumn()->AdvGlowButton19, Qt::LeftButton);
    QCOMPARE(bench_->messages.seen, (QStringList{u"question|Записать все равно|Вернуться к установкам"_qs, u"3|Установки успешно записаны|Установки в приборе проверены"_qs}));
    bench_->messages.seen.clear();
}

// The window changed in a loop's type, a delay, a telephone number and a
// report code: exactly those four, under their tabs; the tabs, the image
// and the link stay as they were.
void ComparisonTest::fourDifferencesListedByTab()
{
    config::FormState form = bench_->pages().form();
    form.loops.loops[0].intrusion = true;
    form.loops.loops[2].entryDelay = 4;
    form.numbers.telephones[0].number = u"5551234"_qs;
    form.codes.cells[28] = u"1111"_qs;  // "Пожар в ШС 1"
    bench_->pages().load(form);
    const config::ConfigImage image = bench_->session.image();
    const QString address = bench_->session.link().deviceAddress();

    ComparisonCatcher catcher;
    QStringList captions;
    connect(bench_->window().busyWindow(), &QWidget::windowTitleChanged, this,
            [&](const QString& title) { captions << title; });
    QTest::mouseClick(bench_->window().commandColumn()->CompareButton, Qt::LeftButton);
    QCOMPARE(catcher.shown, 1);
    QCOMPARE(catcher.rows, (QStringList{
                               u"Шлейфы"_qs,
                               u"ШС 1, Тип | Пожарный тип | Охранный тип"_qs,
                               u"ШС 3, Вход в помещение | 1 мин. | 1 мин. 20 сек."_qs,
                               u"Номера"_qs,
                               u"Первый номер телефона, Номер телефона | 124 | 5551234"_qs,
                               u"Коды"_qs,
                               u"Пожар в ШС 1 | 1110 | 1111"_qs,
                           }));
    QVERIFY(captions.contains(u"Сравнение установок..."_qs));
    QVERIFY(bench_->messages.seen.isEmpty());
    QVERIFY(bench_->pages().form() == form);
    QVERIFY(bench_->session.image() == image);
    QCOMPARE(bench_->session.link().deviceAddress(), address);
    QVERIFY(bench_->window().commandColumn()->CompareButton->isEnabled());
}

void ComparisonTest::equalSettingsAreSaidSo()
{
    ComparisonCatcher catcher;
    QTest::mouseClick(bench_->window().commandColumn()->CompareButton, Qt::LeftButton);
    QCOMPARE(catcher.shown, 0);
    QCOMPARE(bench_->messages.seen, QStringList{u"3||Установки совпадают"_qs});
}

// "Отмена" in the busy window, as for read-all: no message, no list.
void ComparisonTest::cancelledComparisonShowsNothing()
{
    ui::BusyWindow* busy = bench_->window().busyWindow();
    const int before = bench_->frames();
    bool pressed = false;
    QTimer cancel;
    cancel.setInterval(0);
    connect(&cancel, &QTimer::timeout, this, [&] {
        if (!pressed && bench_->frames() >= before + 3 && busy->isVisible()) {
            pressed = true;
            QTest::mouseClick(busy->AdvGlowButton1, Qt::LeftButton);
        }
    });
    cancel.start();
    ComparisonCatcher catcher;
    QTest::mouseClick(bench_->window().commandColumn()->CompareButton, Qt::LeftButton);
    QVERIFY(pressed);
    QCOMPARE(catcher.shown, 0);
    QVERIFY(bench_->messages.seen.isEmpty());
    QVERIFY(!busy->isVisible());
}

// "Сохранить...": what differs as text in the file named, under a line
// saying what was compared; ".txt" added to a bare name.
void ComparisonTest::listSavedAsText()
{
    test::RecordingView view;
    ui::ComparisonWindow window(view);
    const QList<config::SettingDifference> differences = {
        {u"Шлейфы"_qs, u"ШС 1, Тип"_qs, u"Охранный тип"_qs, u"Пожарный тип"_qs}};
    window.setDifferences(differences);
    QTemporaryDir dir;
    const ui::ScopedFileChooser chooser(
        [&](const ui::FileDialog& dialog) -> std::optional<QString> {
            return dialog.title == ui::ComparisonSaveDialog().title ? std::optional(dir.filePath(u"site"_qs))
                                                                   : std::nullopt;
        });
    QTest::mouseClick(window.findChild<QPushButton*>(u"SaveButton"_qs), Qt::LeftButton);
    const QString saved = QString::fromUtf8(test::ReadFileBytes(dir.filePath(u"site.txt"_qs)));
    QVERIFY2(saved.startsWith(u"Сравнение установок прибора и окна, "_qs), qPrintable(saved));
    QVERIFY(saved.endsWith(u"Различий: 1\n\n"
                           "Шлейфы\n"
                           "  ШС 1, Тип\n"
                           "    Прибор: Охранный тип\n"
                           "    Окно:   Пожарный тип\n"_qs));
    QCOMPARE(view.messages.size(), 1);
    QCOMPARE(view.messages[0].message, u"Сравнение сохранено"_qs);

    window.save(u"/nonexistent-folder/site"_qs);
    QCOMPARE(view.messages.size(), 2);
    QCOMPARE(view.messages[1].kind, link::MessageKind::Error);
    QCOMPARE(view.messages[1].headline, u"Не удалось сохранить сравнение"_qs);
}

// "Печать..." opens the print preview over the window.
void ComparisonTest::listPrinted()
{
    test::RecordingView view;
    ui::ComparisonWindow window(view);
    window.setDifferences({{u"Коды"_qs, u"Пожар в ШС 1"_qs, u"1111"_qs, u"1110"_qs}});
    bool previewed = false;
    test::OnModal([&](QWidget* modal) {
        previewed = qobject_cast<QPrintPreviewDialog*>(modal) != nullptr;
        modal->close();
    });
    QTest::mouseClick(window.findChild<QPushButton*>(u"PrintButton"_qs), Qt::LeftButton);
    QVERIFY(previewed);
    QVERIFY(view.messages.isEmpty());
}

NODRA_TEST(ComparisonTest)
#include "comparison_test.moc"
