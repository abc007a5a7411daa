#include "ui/screenshots.h"

#include "config/codec.h"
#include "config/defaults.h"
#include "config/panel_transfer.h"
#include "config/safe_write.h"
#include "config/settings_comparison.h"
#include "config/write_checks.h"
#include "link/connection.h"
#include "ui/about_window.h"
#include "ui/busy_window.h"
#include "ui/command_column.h"
#include "ui/comparison_window.h"
#include "ui/loop_window.h"
#include "ui/main_window.h"
#include "ui/message_window.h"
#include "ui/network_port_window.h"
#include "ui/question_window.h"
#include "ui/test_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QSignalBlocker>
#include <QTabWidget>

namespace nodra::ui {

namespace {

constexpr int kTitleHeight = 24;  // the caption strip drawn above each window
const QColor kTitleColour(0x3d, 0x52, 0x6b);
const QColor kBorderColour(0x2c, 0x3b, 0x4d);

QWidget* MainWithTab(MainWindow& window, Tab tab)
{
    window.pages()->setCurrentIndex(int(tab));
    return &window;
}

QWidget* Shown(QWidget* window)
{
    window->show();
    QCoreApplication::processEvents();
    return window;
}

// A panel set up by hand on site against a window that has just started: a
// loop of the other type, another delay, a loop switched to "Резестивный",
// another second number without the "Свободно" check, another report code.
QList<config::SettingDifference> SampleDifferences()
{
    const config::StartupState start = config::Startup();
    config::ConfigImage window = start.image;
    config::EncodeForm(start.form, window);
    config::ConfigImage panel = window;
    panel.setBlock(config::block::LoopMode(2), QStringLiteral("03"));
    panel.setBlock(config::block::LoopDelays(4), QStringLiteral("53"));
    panel.setBlock(config::block::kLoopExtendedCommon,
                   QStringLiteral("F701010101010101010101010101010101DEDEDEDE14141414A1A1A1A1"));
    panel.setBlock(config::block::kTelephone2, QStringLiteral("0E0809010506070F"));
    QString codes = panel.block(config::block::kCodes);
    panel.setBlock(config::block::kCodes, codes.replace(4 * 50, 4, QStringLiteral("3331")));
    return config::CompareWords(config::DescribeImage(panel, start.form).lines,
                                config::DescribeImage(window, start.form).lines);
}

// A question window, made for the picture and kept by the main window.
QWidget* Asking(MainWindow& window, const link::Question& question)
{
    auto* asking = new QuestionWindow(&window);
    asking->setQuestion(question);
    return Shown(asking);
}

// The findings a window that has just started would be told before a write.
link::Question SampleFindings()
{
    const QList<config::WriteFinding> findings = config::CheckBeforeWrite(config::Startup().form);
    return {link::MessageKind::Confirmation, config::kCheckFindings,
            QStringLiteral("Замечаний к установкам: %1. Записать их в прибор все равно?").arg(findings.size()),
            config::FindingsText(findings), config::kWriteAnyway, config::kBackToSettings, false};
}

// A write that broke after a few of its units, with the way back offered.
link::Question SampleLedger()
{
    config::WriteLedger ledger{3, 7, SampleDifferences().mid(0, 3)};
    return {link::MessageKind::Error, config::kWriteFailed, ledger.summary(), ledger.details(),
            config::kRestorePrevious, QStringLiteral("Закрыть"), false};
}

}  // namespace

const QList<Screenshot>& Screenshots()
{
    static const QList<Screenshot> shots = {
        {QStringLiteral("main-loops.png"), [](MainWindow& w) { return MainWithTab(w, Tab::Loops); }},
        {QStringLiteral("main-outputs.png"), [](MainWindow& w) { return MainWithTab(w, Tab::Outputs); }},
        {QStringLiteral("main-users.png"), [](MainWindow& w) { return MainWithTab(w, Tab::Users); }},
        {QStringLiteral("main-numbers.png"), [](MainWindow& w) { return MainWithTab(w, Tab::Numbers); }},
        {QStringLiteral("main-codes.png"), [](MainWindow& w) { return MainWithTab(w, Tab::Codes); }},
        {QStringLiteral("main-parameters.png"), [](MainWindow& w) { return MainWithTab(w, Tab::Parameters); }},
        {QStringLiteral("main-journal.png"), [](MainWindow& w) { return MainWithTab(w, Tab::Journal); }},
        {QStringLiteral("main-gprs.png"), [](MainWindow& w) { return MainWithTab(w, Tab::Gprs); }},
        {QStringLiteral("message.png"),
         [](MainWindow& w) {
             w.messageWindow()->setMessage(link::MessageKind::Confirmation, QStringLiteral("Установки успешно записаны"),
                                           QStringLiteral("Прибор перезагружен"));
             return Shown(w.messageWindow());
         }},
        {QStringLiteral("busy.png"),
         [](MainWindow& w) {
             w.busyWindow()->showBusy(QStringLiteral("Чтение установок..."));
             w.busyWindow()->setProgress(42.5);
             return Shown(w.busyWindow());
         }},
        {QStringLiteral("about.png"), [](MainWindow& w) { return Shown(w.aboutWindow()); }},
        {QStringLiteral("test.png"), [](MainWindow& w) { return w.testWindow() ? Shown(w.testWindow()) : nullptr; }},
        {QStringLiteral("loop.png"),
         [](MainWindow& w) -> QWidget* {
             auto* loop = w.findChild<LoopWindow*>();
             return loop && !loop->load(1) ? Shown(loop) : nullptr;
         }},
        {QStringLiteral("network-port.png"),
         [](MainWindow& w) -> QWidget* {
             auto* network = w.findChild<NetworkPortWindow*>();
             return network ? Shown(network) : nullptr;
         }},
        {QStringLiteral("compare.png"),
         [](MainWindow& w) -> QWidget* {
             auto* comparison = w.findChild<ComparisonWindow*>();
             if (!comparison)
                 return nullptr;
             comparison->setDifferences(SampleDifferences());
             return Shown(comparison);
         }},
        {QStringLiteral("question-findings.png"), [](MainWindow& w) { return Asking(w, SampleFindings()); }},
        {QStringLiteral("question-ledger.png"), [](MainWindow& w) { return Asking(w, SampleLedger()); }},
    };
    return shots;
}

QPixmap WindowPicture(QWidget* window)
{
    const QPixmap client = window->grab();
    const QSize clientSize = client.deviceIndependentSize().toSize();
    QPixmap picture(QSize(clientSize.width() + 2, clientSize.height() + kTitleHeight + 1));
    picture.fill(kBorderColour);
    QPainter painter(&picture);
    painter.fillRect(QRect(1, 1, clientSize.width(), kTitleHeight - 1), kTitleColour);
    QFont font = window->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(10, 1, clientSize.width() - 20, kTitleHeight - 1), Qt::AlignVCenter | Qt::AlignLeft,
                     window->windowTitle());
    painter.drawPixmap(QPoint(1, kTitleHeight), client);
    return picture;
}

QStringList SaveScreenshots(MainWindow& window, const QString& dir)
{
    // The port list shows what a machine with one adapter would, whatever
    // this one has (the pictures go into the manual).
    CommandColumn* column = window.commandColumn();
    {
        const QSignalBlocker quiet(column->ComboBox1);
        column->ComboBox1->clear();
        column->ComboBox1->addItem(QStringLiteral("/dev/ttyUSB0"));
    }
    if (column->ComboBox2->count() == 0) {
        column->ComboBox2->addItems(link::LinkBaudEntries());
        column->ComboBox2->setCurrentIndex(link::kDefaultBaudIndex);
    }
    window.setTabSound({});
    Shown(&window);

    QStringList failed;
    QDir().mkpath(dir);
    for (const Screenshot& shot : Screenshots()) {
        QWidget* shown = shot.prepare(window);
        if (!shown)
            continue;
        QCoreApplication::processEvents();
        const QString path = QDir(dir).filePath(shot.file);
        if (!WindowPicture(shown).save(path, "PNG"))
            failed << path;
        if (shown != &window)
            shown->hide();
    }
    return failed;
}

}  // namespace nodra::ui
