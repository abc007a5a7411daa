/*
 * Produces the manual's pictures. Screenshots() pairs each PNG file name with a function that puts
 * the main window or one of its dialogs into a sample state and returns the widget to capture, or
 * nullptr to skip it. SaveScreenshots first fixes the port and speed lists, silences tab sounds
 * and fills a temporary site archive. Then, for each entry, it prepares the widget, frames it with
 * WindowPicture (a drawn caption strip and border), saves it, and hides every dialog other than
 * the main window. The sample helpers build images, questions and archive content from the
 * program's own startup state.
 */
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
#include "ui/site_commands.h"
#include "ui/sites_window.h"
#include "ui/archive_settings_window.h"
#include "ui/test_window.h"
#include "config/settings_file.h"
#include "sites/location.h"
#include "sites/sql_archive.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace nodra::ui {

namespace {

// The border around the picture is one pixel wide, and the strip's height includes the top border
// row.
constexpr int kTitleHeight = 24;  // the caption strip drawn above each window
const QColor kTitleColour(0x3d, 0x52, 0x6b);
const QColor kBorderColour(0x2c, 0x3b, 0x4d);

// This only switches the sheet; the picture is of the whole main window.
QWidget* MainWithTab(MainWindow& window, Tab tab)
{
    window.pages()->setCurrentIndex(int(tab));
    return &window;
}

QWidget* Shown(QWidget* window)
{
    // processEvents after show lets pending layout and paint events run before the widget is
    // grabbed.
    window->show();
    QCoreApplication::processEvents();
    return window;
}

// A panel set up by hand on site against a window that has just started: a
// loop of the other type, another delay, a loop switched to "Резестивный",
// another second number without the "Свободно" check, another report code.
QList<config::SettingDifference> SampleDifferences()
{
    // The window image is the startup image with the startup form encoded into it, which is what a
    // freshly started window holds. The panel image is a copy with a few blocks replaced, and
    // CompareWords lists the described lines that differ.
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
    // This replaces the four characters starting at offset 200 (4 × 50) in the codes block's text;
    // the text keeps its length.
    panel.setBlock(config::block::kCodes, codes.replace(4 * 50, 4, QStringLiteral("3331")));
    // The panel's lines are passed first and the window's lines second.
    return config::CompareWords(config::DescribeImage(panel, start.form).lines,
                                config::DescribeImage(window, start.form).lines);
}

// A question window, made for the picture and kept by the main window.
QWidget* Asking(MainWindow& window, const link::Question& question)
{
    // Each call makes a new window parented to the main window, so it lives as long as the main
    // window.
    auto* asking = new QuestionWindow(&window);
    asking->setQuestion(question);
    return Shown(asking);
}

// The findings a window that has just started would be told before a write.
link::Question SampleFindings()
{
    // The message's count is the number of findings. The final false leaves the decline button as
    // the default.
    const QList<config::WriteFinding> findings = config::CheckBeforeWrite(config::Startup().form);
    return {link::MessageKind::Confirmation, config::kCheckFindings,
            QStringLiteral("Замечаний к установкам: %1. Записать их в прибор все равно?").arg(findings.size()),
            config::FindingsText(findings), config::kWriteAnyway, config::kBackToSettings, false};
}

// A write that broke after a few of its units, with the way back offered.
link::Question SampleLedger()
{
    // The ledger lists the first three sample differences. Kind Error gives the window the message
    // window's caption.
    config::WriteLedger ledger{3, 7, SampleDifferences().mid(0, 3)};
    return {link::MessageKind::Error, config::kWriteFailed, ledger.summary(), ledger.details(),
            config::kRestorePrevious, QStringLiteral("Закрыть"), false};
}

// A few sites as an installer's archive holds them after a season's work,
// in a folder of the pictures' own; the session records under the first.
void FillSampleArchive(MainWindow& window)
{
    // Without a sites window there is nowhere to put the archive, so the pictures go without one.
    auto* sitesWindow = window.findChild<SitesWindow*>();
    if (!sitesWindow)
        return;
    // The folder is static so that it outlives this function. The archive file inside it is handed
    // to the session and must stay on disk; the folder is removed at program exit.
    static QTemporaryDir folder;
    sites::ArchiveLocation location;
    location.file = sites::DefaultArchiveFile(folder.path());
    auto opened = sites::OpenArchive(location);
    // OpenArchive returns a variant. Any alternative other than an archive pointer ends the
    // filling quietly.
    auto* archive = std::get_if<std::unique_ptr<sites::SiteArchive>>(&opened);
    if (!archive)
        return;
    sites::SiteArchive& sample = **archive;
    struct Sample {
        const char* name;
        const char* address;
        const char* customer;
        const char* number;
        const char* code;
    };
    const Sample samples[] = {
        {"Школа № 5", "ул. Садовая, 12", "Управление образования", "1205", "1.3.1.7"},
        {"Аптека «Здоровье»", "пр. Мира, 48", "ООО «Здоровье»", "0417", "1.3.1.2"},
        {"Склад ТД «Север»", "Промзона, 3, корп. 2", "ТД «Север»", "2211", "1.2.9.4"},
        {"Детский сад № 11", "ул. Лесная, 7", "Управление образования", "1189", "1.3.1.7"},
    };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const config::StartupState start = config::Startup();
    qint64 first = 0;
    for (const Sample& entry : samples) {
        sites::SiteCard card;
        card.name = QString::fromUtf8(entry.name);
        card.address = QString::fromUtf8(entry.address);
        card.customer = QString::fromUtf8(entry.customer);
        card.contacts = QStringLiteral("Дежурный: +7 900 123-45-67");
        card.objectNumber = QString::fromUtf8(entry.number);
        card.deviceCode = QString::fromUtf8(entry.code);
        card.panelAddress = QStringLiteral("05");
        card.panelSpeed = 115200;
        card.port = QStringLiteral("/dev/ttyUSB0");
        // A site whose creation fails is skipped.
        const auto id = sample.createSite(card);
        if (!id.ok())
            continue;
        // first stays 0 until a creation succeeds. After that, later ids do not replace it.
        first = first ? first : id.value;
    }
    // If no site was created, there is nothing to attach history to.
    if (!first)
        return;
    sites::SiteCard card = sample.site(first).value->card;
    card.notes = QStringLiteral("Прибор в щитовой на 1 этаже, ключ у вахтёра.");
    sample.updateSite(first, card);
    // Read in spring, a loop changed and written in autumn.
    config::ConfigImage changed = start.image;
    changed.setBlock(config::block::LoopMode(2), QStringLiteral("03"));
    const QByteArray before = config::SettingsFileBytes(start.image);
    const QByteArray after = config::SettingsFileBytes(changed);
    // The snapshots are dated 200 and 20 days back from now, so the read is older than the write.
    const auto read = sample.addSnapshot(first, sites::SnapshotSource::Read, {before, {}, {}}, now.addDays(-200));
    const auto written = sample.addSnapshot(first, sites::SnapshotSource::Written, {after, {}, {}}, now.addDays(-20));
    // One Operation is reused for four log entries, and each step overrides its fields. Oldest
    // first, the entries are: one with the struct's default kind, a write referring to both
    // snapshots, a journal entry and a failed read.
    sites::Operation operation;
    operation.user = QStringLiteral("montazhnik");
    operation.host = QStringLiteral("noutbuk");
    operation.time = now.addDays(-200);
    operation.snapshot = read.value;
    sample.appendOperation(first, operation);
    operation.time = now.addDays(-20);
    operation.kind = sites::OperationKind::Write;
    operation.beforeSnapshot = read.value;
    operation.snapshot = written.value;
    operation.changes = QStringList{QStringLiteral("Шлейфы: ШС 3, Тип: Пожарный тип → Охранный тип")};
    sample.appendOperation(first, operation);
    // The journal entry is dated five minutes (300 s) after the write.
    operation.time = now.addDays(-20).addSecs(300);
    operation.kind = sites::OperationKind::Journal;
    operation.changes.clear();
    // The journal entry carries no snapshots and no changes.
    operation.snapshot.reset();
    operation.beforeSnapshot.reset();
    sample.appendOperation(first, operation);
    operation.time = now.addDays(-2);
    operation.kind = sites::OperationKind::Read;
    operation.result = sites::OperationResult::Failed;
    operation.message = QStringLiteral("Не удалось прочитать установки");
    sample.appendOperation(first, operation);
    // Two journal reads of the panel, a clear between them.
    QByteArray records(256, 0);
    const int events[] = {4, 6, 25, 30, 31, 60, 61, 10, 12, 44};
    for (int i = 0; i < int(std::size(events)); ++i)
        records[i] = char(events[i]);
    sample.appendJournalRead(first, {now.addDays(-20), int(std::size(events)), records});
    // The clear is dated between the two reads, 10 days back.
    sample.recordJournalClear(first, now.addDays(-10));
    QByteArray later(256, 0);
    const int laterEvents[] = {7, 26, 27, 70, 9};
    for (int i = 0; i < int(std::size(laterEvents)); ++i)
        later[i] = char(laterEvents[i]);
    sample.appendJournalRead(first, {now.addDays(-1), int(std::size(laterEvents)), later});

    session::Session& session = sitesWindow->session();
    // The session takes the archive by move, and the first created site becomes current, so the
    // sites window opens on it.
    session.setArchive(std::move(*archive));
    session.setCurrentSite(session.archive()->site(first).value);
    // The command column, when present, shows the newly current site.
    if (auto* commands = window.findChild<SiteCommands*>())
        commands->showCurrentSite();
}

// The site window on one of its tabs, the current site selected.
QWidget* SitesOnTab(MainWindow& window, int tab)
{
    auto* sitesWindow = window.findChild<SitesWindow*>();
    if (!sitesWindow || !sitesWindow->session().archive())
        return nullptr;
    sitesWindow->refresh();
    // Where an installer's own archive lies, not the pictures' temporary one.
    sitesWindow->ArchiveLabel->setText(QStringLiteral("Архив: ~/.local/share/nodra-configurator/sites.sqlite"));
    sitesWindow->SiteTabs->setCurrentIndex(tab);
    // On tab 2, the two topmost snapshots are selected when at least two exist.
    if (tab == 2 && sitesWindow->SnapshotList->topLevelItemCount() > 1) {
        sitesWindow->SnapshotList->topLevelItem(0)->setSelected(true);
        sitesWindow->SnapshotList->topLevelItem(1)->setSelected(true);
    }
    return Shown(sitesWindow);
}

}  // namespace

const QList<Screenshot>& Screenshots()
{
    // The list is built once, on the first call, and its order is the save order. Any entry whose
    // window or part is missing returns nullptr and is skipped.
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
             // setMessage is used rather than showMessage, because showMessage beeps and blocks in
             // a modal loop.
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
             // The window is captured only when load(1) gives a false result; otherwise the entry
             // is skipped.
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
        {QStringLiteral("question-site.png"),
         [](MainWindow& w) {
             // The final true makes the accept button the default, unlike in the other two sample
             // questions.
             return Asking(w, {link::MessageKind::Confirmation, QStringLiteral("Архив объектов"),
                               QStringLiteral("Прибора нет в архиве объектов. Создать объект «Гимназия № 2» и "
                                              "записывать в него работу с прибором?"),
                               QString(), QStringLiteral("Да, создать объект"), QStringLiteral("Нет"), true});
         }},
        {QStringLiteral("sites.png"), [](MainWindow& w) { return SitesOnTab(w, 0); }},
        {QStringLiteral("sites-history.png"), [](MainWindow& w) { return SitesOnTab(w, 1); }},
        {QStringLiteral("sites-snapshots.png"), [](MainWindow& w) { return SitesOnTab(w, 2); }},
        {QStringLiteral("sites-journal.png"), [](MainWindow& w) { return SitesOnTab(w, 3); }},
        {QStringLiteral("archive-settings.png"),
         [](MainWindow& w) -> QWidget* {
             auto* settings = w.findChild<ArchiveSettingsWindow*>();
             if (!settings)
                 return nullptr;
             settings->setSettings(QString(), true);
             return Shown(settings);
         }},
    };
    return shots;
}

QPixmap WindowPicture(QWidget* window)
{
    // grab covers only the client area without the system title bar, which is why a caption strip
    // is drawn.
    const QPixmap client = window->grab();
    const QSize clientSize = client.deviceIndependentSize().toSize();
    // The picture adds 1 px of border on each side, a 24 px strip on top and 1 px below. For
    // example, a 329×97 client becomes 331×122.
    QPixmap picture(QSize(clientSize.width() + 2, clientSize.height() + kTitleHeight + 1));
    picture.fill(kBorderColour);
    QPainter painter(&picture);
    // The strip starts at (1,1) and is 23 px high, so it sits inside the top border.
    painter.fillRect(QRect(1, 1, clientSize.width(), kTitleHeight - 1), kTitleColour);
    QFont font = window->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The caption is inset 10 px from each side and vertically centred in the strip.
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
        // The blocker stops clear and addItem from emitting change signals until the end of this
        // block.
        const QSignalBlocker quiet(column->ComboBox1);
        column->ComboBox1->clear();
        column->ComboBox1->addItem(QStringLiteral("/dev/ttyUSB0"));
    }
    // The speed list is filled only when it is empty, and its default entry is then selected.
    if (column->ComboBox2->count() == 0) {
        column->ComboBox2->addItems(link::LinkBaudEntries());
        column->ComboBox2->setCurrentIndex(link::kDefaultBaudIndex);
    }
    // With no tab sound, the tab switches below stay silent.
    window.setTabSound({});
    FillSampleArchive(window);
    // The main window is shown once before the loop. Dialogs prepared afterwards are parented to
    // it.
    Shown(&window);

    QStringList failed;
    // mkpath creates the folder and any missing parents. If it fails, the failure shows up as
    // failed saves.
    QDir().mkpath(dir);
    for (const Screenshot& shot : Screenshots()) {
        QWidget* shown = shot.prepare(window);
        if (!shown)
            continue;
        QCoreApplication::processEvents();
        const QString path = QDir(dir).filePath(shot.file);
        // Paths that failed to save are collected, so an empty result means every picture was
        // written.
        if (!WindowPicture(shown).save(path, "PNG"))
            failed << path;
        // Each dialog is hidden after its picture so it cannot cover the next one. The main window
        // stays shown.
        if (shown != &window)
            shown->hide();
    }
    return failed;
}

}  // namespace nodra::ui
