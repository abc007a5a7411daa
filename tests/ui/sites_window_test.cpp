// The site archive in the window, on an in-process panel and an SQLite
// archive of the test's own: the site window lists, searches, edits a card,
// compares two snapshots and opens one in the tabs; the command column's
// field shows the current site; after a read-all with no site chosen the
// window offers one and records the read under it.

#include "config/defaults.h"
#include "config/settings_file.h"
#include "session/recording.h"
#include "sites/site_views.h"
#include "test_registry.h"
#include "ui/command_column.h"
#include "ui/commands.h"
#include "ui/archive_settings_window.h"
#include "ui/comparison_window.h"
#include "ui/file_dialogs.h"
#include "ui/installer_settings.h"
#include "ui/pages.h"
#include "ui/site_commands.h"
#include "ui/sites_window.h"
#include "ui_fixture.h"
#include "ui_helpers.h"
#include "window_bench.h"
#include "file_bytes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace nodra;

namespace {

QStringList Column(QTreeWidget* list, int column = 0)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// Starts from the defaults of a fresh start, changes only the object text and encodes it into a
// copy of the start image, so two snapshots built here differ in that one setting; the snapshot's
// other two members stay empty.
sites::SnapshotData SettingsWith(const QString& objectText)
{
    const config::StartupState start = config::Startup();
    config::FormState form = start.form;
    form.parameters.objectText = objectText;
    config::ConfigImage image = start.image;
    config::EncodeForm(form, image);
    return {config::SettingsFileBytes(image), {}, {}};
}

// Only the database file is set; every other field of the choice keeps its default.
ui::ArchiveChoice Database(const QString& file)
{
    ui::ArchiveChoice choice;
    choice.database = file;
    return choice;
}

// Passed to openArchiveNow, it closes the archive, and the command column's field then shows
// kArchiveOff.
ui::ArchiveChoice Off()
{
    ui::ArchiveChoice choice;
    choice.off = true;
    return choice;
}

}  // namespace

// Each test gets a fresh bench whose SQLite archive lies in the bench's own data folder; cleanup
// drops the bench, so no site or snapshot reaches the next test.
class SitesWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::ApplyProgramLook(); }
    void init();
    void cleanup() { bench_.reset(); }
    void listsSearchesAndEditsACard();
    void choosingASiteShowsItInTheColumn();
    void cardEditedButNotSavedIsAskedAbout();
    void comparesTwoSnapshotsSettingBySetting();
    void opensASnapshotInTheTabs();
    void writesASnapshotIntoThePanel();
    void readAllOffersASiteAndRecordsTheRead();
    void declinedOfferLeavesWorkWithoutASite();
    void archiveThatCannotOpenIsSaidAndWorkGoesOn();
    void archiveSettingTakesEffectAtOnce();
    void journalFiltersAndSavesWhatItShows();
    void siteNamedOnTheCommandLineIsChosen();

private:
    ui::SitesWindow& window() { return *bench_->window().findChild<ui::SitesWindow*>(); }
    // Dereferenced without a check: valid only while an archive is open, which init makes sure of.
    sites::SiteArchive& archive() { return *bench_->session.archive(); }
    qint64 addSite(const QString& name, const QString& address);

    std::unique_ptr<test::WindowBench> bench_;
};

void SitesWindowTest::init()
{
    // The installer's archive setting as a first run finds it.
    ui::InstallerSettings settings;
    settings.setArchiveLocation(QString());
    settings.setArchiveOn(true);
    bench_ = std::make_unique<test::WindowBench>();
    ui::SiteCommands& commands = bench_->configurator.siteCommands();
    // An empty string back means the archive opened; any other text is the reason it did not, and
    // shows in the failed comparison.
    QCOMPARE(commands.openArchiveNow(Database(bench_->data.filePath(QStringLiteral("sites.sqlite")))), QString());
    QVERIFY(bench_->session.archive());
}

// Only the name and address are set; the new site's id is taken from the result without looking at
// ok().
qint64 SitesWindowTest::addSite(const QString& name, const QString& address)
{
    sites::SiteCard card;
    card.name = name;
    card.address = address;
    return archive().createSite(card).value;
}

void SitesWindowTest::listsSearchesAndEditsACard()
{
    addSite(QStringLiteral("Школа № 5"), QStringLiteral("ул. Садовая, 12"));
    const qint64 pharmacy = addSite(QStringLiteral("Аптека"), QStringLiteral("пр. Мира, 48"));
    ui::SitesWindow& sites = window();
    sites.refresh();
    test::ShowActive(sites);
    // The pharmacy, added second, comes first: the list is ordered by name, not by when the site
    // was added.
    QCOMPARE(Column(sites.SiteList), (QStringList{QStringLiteral("Аптека"), QStringLiteral("Школа № 5")}));

    // The search field filters by the address too, as typed.
    sites.SearchEdit->setFocus();
    // Lower case "садов" finds "ул. Садовая": the filter ignores case, and neither name contains
    // the word.
    test::TypeIntoFocus(QStringLiteral("садов"));
    QCOMPARE(Column(sites.SiteList), QStringList{QStringLiteral("Школа № 5")});
    sites.SearchEdit->clear();
    QCOMPARE(sites.SiteList->topLevelItemCount(), 2);

    sites.selectSite(pharmacy);
    QCOMPARE(sites.NameEdit->text(), QStringLiteral("Аптека"));
    sites.ContactsEdit->setFocus();
    test::TypeIntoFocus(QStringLiteral("Заведующая: +7 900 000-00-00"));
    sites.NameEdit->setFocus();
    // The cursor goes to the end without selecting, so the typed text is added to the name and
    // does not replace it.
    sites.NameEdit->end(false);
    // Enter in the card saves it, and the window stays.
    test::TypeIntoFocus(QStringLiteral(" «Здоровье»\r"));
    QVERIFY(sites.isVisible());
    const auto stored = archive().site(pharmacy).value;
    QCOMPARE(stored->card.name, QStringLiteral("Аптека «Здоровье»"));
    QCOMPARE(stored->card.contacts, QStringLiteral("Заведующая: +7 900 000-00-00"));
    // The address was not touched, so saving the card keeps it as created.
    QCOMPARE(stored->card.address, QStringLiteral("пр. Мира, 48"));
    QVERIFY(Column(sites.SiteList).contains(QStringLiteral("Аптека «Здоровье»")));
    // Saving with Enter asks nothing and reports nothing.
    QVERIFY(bench_->messages.seen.isEmpty());

    // "Удалить объект" asks first; its default keeps the site.
    sites.DeleteSiteButton->click();
    // A question is recorded as "question|accept|reject"; the bench's default answer declines, so
    // the site is still there.
    QCOMPARE(bench_->messages.seen.last(), QStringLiteral("question|Удалить объект|Не удалять"));
    QVERIFY(archive().site(pharmacy).value);
    // From here the bench accepts only when the offered button is "Удалить объект", so the second
    // click deletes.
    bench_->messages.answer = [](const QString& accept) { return accept == QStringLiteral("Удалить объект"); };
    sites.DeleteSiteButton->click();
    QVERIFY(!archive().site(pharmacy).value);
    QCOMPARE(Column(sites.SiteList), QStringList{QStringLiteral("Школа № 5")});
}

void SitesWindowTest::choosingASiteShowsItInTheColumn()
{
    // With an archive open and no site chosen, the field is empty and its placeholder says
    // kNoSiteChosen.
    QLineEdit* field = bench_->window().commandColumn()->SiteField;
    QCOMPARE(field->text(), QString());
    QCOMPARE(field->placeholderText(), sites::kNoSiteChosen);
    const qint64 school = addSite(QStringLiteral("Школа № 5"), QString());
    ui::SitesWindow& sites = window();
    sites.refresh();
    test::ShowActive(sites);
    sites.selectSite(school);
    // Enter on the list chooses, as the default button does.
    sites.SiteList->setFocus();
    QTest::keyClick(sites.SiteList, Qt::Key_Return);
    QCOMPARE(bench_->session.currentSite()->id, school);
    QCOMPARE(field->text(), QStringLiteral("Школа № 5"));
    // Choosing a site also closes the site window.
    QVERIFY(!sites.isVisible());

    // Without an archive the field says so.
    bench_->configurator.siteCommands().openArchiveNow(Off());
    QCOMPARE(field->text(), QString());
    QCOMPARE(field->placeholderText(), sites::kArchiveOff);
}

// Another site shown, or the window closed, with the card's edits unsaved:
// the installer is asked, and "Сохранить" keeps them.
void SitesWindowTest::cardEditedButNotSavedIsAskedAbout()
{
    const qint64 school = addSite(QStringLiteral("Школа № 5"), QString());
    const qint64 pharmacy = addSite(QStringLiteral("Аптека"), QString());
    ui::SitesWindow& sites = window();
    sites.refresh();
    test::ShowActive(sites);
    sites.selectSite(school);
    sites.NotesEdit->setFocus();
    test::TypeIntoFocus(QStringLiteral("Ключ у вахтёра"));
    // Accepting "Сохранить" makes moving to another site store the school's notes before the
    // pharmacy is shown.
    bench_->messages.answer = [](const QString& accept) { return accept == QStringLiteral("Сохранить"); };
    sites.selectSite(pharmacy);
    QCOMPARE(bench_->messages.seen, QStringList{QStringLiteral("question|Сохранить|Не сохранять")});
    QCOMPARE(archive().site(school).value->card.notes, QStringLiteral("Ключ у вахтёра"));

    test::ShowActive(sites);  // back from the question
    sites.AddressEdit->setFocus();
    test::TypeIntoFocus(QStringLiteral("пр. Мира"));
    // Declining answers "Не сохранять": closing asks a second time, and the typed address never
    // reaches the archive.
    bench_->messages.answer = [](const QString&) { return false; };
    sites.CloseButton->click();
    QCOMPARE(bench_->messages.seen.size(), 2);
    QCOMPARE(archive().site(pharmacy).value->card.address, QString());
    // Nothing edited: nothing asked.
    sites.refresh();
    sites.show();
    sites.CloseButton->click();
    QCOMPARE(bench_->messages.seen.size(), 2);
}

void SitesWindowTest::comparesTwoSnapshotsSettingBySetting()
{
    const qint64 school = addSite(QStringLiteral("Школа № 5"), QString());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The read snapshot is two days older than the written one, which fixes which of them is left
    // in the comparison.
    const auto read = archive().addSnapshot(school, sites::SnapshotSource::Read, SettingsWith(QStringLiteral("Школа")),
                                            now.addDays(-2));
    // On failure the archive's error is shown with the site id appended.
    QVERIFY2(read.ok(), qPrintable(read.error + QString::number(school)));
    const auto added =
        archive().addSnapshot(school, sites::SnapshotSource::Written, SettingsWith(QStringLiteral("Школа 5")), now);
    QVERIFY2(added.ok(), qPrintable(added.error));
    ui::SitesWindow& sites = window();
    sites.refresh();
    sites.show();
    sites.selectSite(school);
    QCOMPARE(sites.SnapshotList->topLevelItemCount(), 2);
    // Compare needs a selection and turns on with both snapshots selected; Open stays off while
    // two are selected.
    QVERIFY(!sites.CompareButton->isEnabled());
    sites.SnapshotList->selectAll();
    QVERIFY(sites.CompareButton->isEnabled());
    QVERIFY(!sites.OpenSnapshotButton->isEnabled());

    QStringList rows;
    // Runs when the comparison window appears modally. It keeps the title, the header of the left
    // column and, for each setting under the first tab, its three columns joined by " | ".
    // Accepting ends the modal loop, so the click below returns.
    test::OnModal([&](QWidget* modal) {
        auto* comparison = qobject_cast<ui::ComparisonWindow*>(modal);
        QVERIFY(comparison);
        rows << comparison->windowTitle() << comparison->list()->headerItem()->text(1);
        QTreeWidgetItem* tab = comparison->list()->topLevelItem(0);
        for (int r = 0; r < tab->childCount(); ++r)
            rows << QStringList{tab->child(r)->text(0), tab->child(r)->text(1), tab->child(r)->text(2)}.join(
                QStringLiteral(" | "));
        comparison->accept();
    });
    sites.CompareButton->click();
    // Three rows means the title, the header and exactly one setting: the object text is the only
    // difference.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], QStringLiteral("Сравнение снимков"));
    // The older snapshot on the left.
    QVERIFY(rows[1].contains(QStringLiteral("чтение из прибора")));
    // "Школа" from the older read on the left, "Школа 5" from the newer write on the right.
    QVERIFY2(rows[2].endsWith(QStringLiteral("| Школа | Школа 5")), qPrintable(rows[2]));
}

void SitesWindowTest::opensASnapshotInTheTabs()
{
    const qint64 school = addSite(QStringLiteral("Школа № 5"), QString());
    archive().addSnapshot(school, sites::SnapshotSource::Read, SettingsWith(QStringLiteral("Гимназия № 2")),
                          QDateTime::currentDateTimeUtc());
    ui::SitesWindow& sites = window();
    sites.refresh();
    sites.show();
    sites.selectSite(school);
    sites.SnapshotList->topLevelItem(0)->setSelected(true);
    sites.OpenSnapshotButton->click();
    QCOMPARE(bench_->pages().form().parameters.objectText, QStringLiteral("Гимназия № 2"));
    QCOMPARE(bench_->messages.seen, QStringList{QStringLiteral("3||Установки успешно загружены")});
    // The file it went through is gone.
    QCOMPARE(QDir(bench_->data.path()).entryList({QStringLiteral("*.cn2")}), QStringList());
}

// "Записать в прибор" is a safe write of the snapshot: the panel then holds it,
// the tabs stay as they were.
void SitesWindowTest::writesASnapshotIntoThePanel()
{
    const qint64 school = addSite(QStringLiteral("Школа № 5"), QString());
    archive().addSnapshot(school, sites::SnapshotSource::Read, SettingsWith(QStringLiteral("Гимназия № 2")),
                          QDateTime::currentDateTimeUtc());
    // The tabs' text before the write, to show that writing a snapshot does not load it into the
    // tabs.
    const QString shown = bench_->pages().form().parameters.objectText;
    ui::SitesWindow& sites = window();
    sites.refresh();
    sites.show();
    sites.selectSite(school);
    sites.SnapshotList->topLevelItem(0)->setSelected(true);
    sites.WriteSnapshotButton->click();
    QVERIFY(!sites.isVisible());
    QCOMPARE(bench_->messages.seen.last(), QStringLiteral("3|Прежние установки возвращены|Установки в приборе проверены"));
    QCOMPARE(bench_->pages().form().parameters.objectText, shown);
    // Read back: the panel holds the snapshot.
    bench_->messages.answer = [](const QString&) { return false; };
    bench_->configurator.commands().readAll();
    QCOMPARE(bench_->pages().form().parameters.objectText, QStringLiteral("Гимназия № 2"));
}

void SitesWindowTest::readAllOffersASiteAndRecordsTheRead()
{
    // Accepts any button starting with "Да", both "Да, создать объект" and "Да, этот объект".
    bench_->messages.answer = [](const QString& accept) { return accept.startsWith(QStringLiteral("Да")); };
    const QString objectText = bench_->pages().form().parameters.objectText.trimmed();
    bench_->configurator.commands().readAll();
    QCOMPARE(bench_->messages.seen.filter(QStringLiteral("question|")),
             QStringList{QStringLiteral("question|Да, создать объект|Нет")});
    const auto& site = bench_->session.currentSite();
    QVERIFY(site);
    // The new site is named by the panel's object text with spaces trimmed, or kUnnamedSite when
    // that text is empty.
    QCOMPARE(site->card.name, objectText.isEmpty() ? sites::kUnnamedSite : objectText);
    QCOMPARE(bench_->window().commandColumn()->SiteField->text(), site->card.name);
    // The accepted offer records exactly one operation, a Read, and one snapshot, and stores the
    // panel's device code in the card.
    const auto operations = archive().operations(site->id).value;
    QCOMPARE(operations.size(), 1);
    QCOMPARE(operations[0].kind, sites::OperationKind::Read);
    QCOMPARE(archive().snapshots(site->id).value.size(), 1);
    QCOMPARE(archive().site(site->id).value->card.deviceCode, session::DeviceCodeOf(bench_->pages().form()));

    // A site is current now: the next read asks nothing.
    bench_->messages.seen.clear();
    bench_->configurator.commands().readAll();
    QVERIFY(bench_->messages.seen.filter(QStringLiteral("question|")).isEmpty());

    // Another window on the same archive: the panel is suggested as that site.
    bench_->configurator.siteCommands().openArchiveNow(Database(bench_->data.filePath(QStringLiteral("sites.sqlite"))));
    bench_->messages.seen.clear();
    bench_->configurator.commands().readAll();
    QCOMPARE(bench_->messages.seen.filter(QStringLiteral("question|")),
             QStringList{QStringLiteral("question|Да, этот объект|Нет")});
    // Accepting "Да, этот объект" reuses the site: the archive still holds one.
    QCOMPARE(archive().searchSites(QString()).value.size(), 1);
}

void SitesWindowTest::declinedOfferLeavesWorkWithoutASite()
{
    bench_->messages.answer = [](const QString&) { return false; };
    bench_->configurator.commands().readAll();
    // The offer is made once and declined; the read's success message still comes first, and no
    // site is created.
    QCOMPARE(bench_->messages.seen.filter(QStringLiteral("question|")).size(), 1);
    QCOMPARE(bench_->messages.seen.first(), QStringLiteral("3||Установки успешно прочитаны"));
    QVERIFY(!bench_->session.currentSite());
    QVERIFY(archive().searchSites(QString()).value.isEmpty());
}

void SitesWindowTest::archiveThatCannotOpenIsSaidAndWorkGoesOn()
{
    // A plain file named "file" stands where the archive's folder would be, so the database path
    // below it cannot open.
    const QString notAFolder = bench_->data.filePath(QStringLiteral("file"));
    QFile(notAFolder).open(QIODevice::WriteOnly);
    // openArchive, unlike openArchiveNow, reports the failure only once the event loop runs; the
    // session has no archive right away.
    bench_->configurator.siteCommands().openArchive(Database(notAFolder + QStringLiteral("/sites.sqlite")));
    QVERIFY(!bench_->session.archive());
    // Said once the event loop runs.
    QCoreApplication::processEvents();
    QCOMPARE(bench_->messages.seen.size(), 1);
    // Kind 2 with the headline "Архив объектов не открыт"; the reason follows the last bar.
    QVERIFY(bench_->messages.seen.first().startsWith(QStringLiteral("2|Архив объектов не открыт|")));
    QCOMPARE(bench_->window().commandColumn()->SiteField->placeholderText(), sites::kArchiveOff);
    // The panel's work goes on, and no offer follows a read.
    bench_->messages.seen.clear();
    bench_->configurator.commands().readAll();
    // Without an archive a read makes no offer: its success message is all that is seen.
    QCOMPARE(bench_->messages.seen, QStringList{QStringLiteral("3||Установки успешно прочитаны")});
}

// "Архив..." applied opens the archive named at once and keeps it for the next runs.
void SitesWindowTest::archiveSettingTakesEffectAtOnce()
{
    const qint64 school = addSite(QStringLiteral("Школа № 5"), QString());
    // A site is chosen first, to show that switching archives drops the choice.
    bench_->session.setCurrentSite(archive().site(school).value);
    const QString other = bench_->data.filePath(QStringLiteral("team.sqlite"));
    ui::SitesWindow& sites = window();
    sites.refresh();
    sites.show();
    // Runs on the modal archive settings window: the archive is on as init left it, the location
    // is pointed at team.sqlite and applied.
    test::OnModal([&](QWidget* modal) {
        auto* settings = qobject_cast<ui::ArchiveSettingsWindow*>(modal);
        QVERIFY(settings);
        QVERIFY(settings->ArchiveOnCheck->isChecked());
        settings->LocationEdit->setText(other);
        settings->accept();
    });
    sites.ArchiveButton->click();
    // The new location is stored in the installer's settings, read back here through a new
    // InstallerSettings.
    QCOMPARE(ui::InstallerSettings().archiveLocation(), other);
    QVERIFY(bench_->session.archive());
    QCOMPARE(bench_->session.archive()->location(), other);
    // The sites of the other archive; none chosen.
    QVERIFY(!bench_->session.currentSite());
    QCOMPARE(sites.SiteList->topLevelItemCount(), 0);
    QCOMPARE(bench_->window().commandColumn()->SiteField->placeholderText(), sites::kNoSiteChosen);
    QVERIFY(bench_->messages.seen.isEmpty());
}

// The journal view filters by the colours' groups, the loop and the text,
// newest first, and saves what it shows.
void SitesWindowTest::journalFiltersAndSavesWhatItShows()
{
    const qint64 school = addSite(QStringLiteral("Школа № 5"), QString());
    // A journal area of 256 zero bytes, of which only the first five count, as the number passed
    // with it says.
    QByteArray records(256, 0);
    const char events[] = {4, 32, 24, 33, 40};  // menu, fire 1, attention 1, fire 2, break 1
    for (int i = 0; i < int(sizeof events); ++i)
        records[i] = events[i];
    QVERIFY(archive().appendJournalRead(school, {QDateTime::currentDateTimeUtc(), int(sizeof events), records}).ok());
    ui::SitesWindow& sites = window();
    sites.refresh();
    sites.show();
    sites.selectSite(school);
    // Newest first: the five codes in the reverse of their order in the record.
    QCOMPARE(Column(sites.JournalList), (QStringList{u"40"_qs, u"33"_qs, u"24"_qs, u"32"_qs, u"4"_qs}));
    sites.KindList->setCurrentIndex(sites.KindList->findText(sites::EventKindWords(sites::EventKind::Alarm)));
    // Alarm keeps only the two fire events, 33 and 32, still newest first.
    QCOMPARE(Column(sites.JournalList), (QStringList{u"33"_qs, u"32"_qs}));
    sites.LoopList->setCurrentIndex(1);  // ШС 1
    QCOMPARE(Column(sites.JournalList), QStringList{u"32"_qs});
    // Back to every kind with loop 1 still chosen: menu 4 and fire 2 in loop 2 drop out, 40, 24
    // and 32 stay.
    sites.KindList->setCurrentIndex(0);
    QCOMPARE(Column(sites.JournalList), (QStringList{u"40"_qs, u"24"_qs, u"32"_qs}));
    // Upper-case "ОБРЫВ" finds "Обрыв или КЗ в ШС 1": the text filter ignores case and looks at
    // the event's words in column 1.
    sites.TextEdit->setText(QStringLiteral("ОБРЫВ"));
    QCOMPARE(Column(sites.JournalList, 1), QStringList{u"Обрыв или КЗ в ШС 1"_qs});

    const QString path = bench_->data.filePath(u"journal.csv"_qs);
    // While the chooser lives, every file dialog answers with this path, so the save asks nothing.
    const ui::ScopedFileChooser chooser([&](const ui::FileDialog&) { return std::optional(path); });
    sites.SaveJournalButton->click();
    QCOMPARE(bench_->messages.seen, QStringList{u"3||Журнал сохранен"_qs});
    const QString csv = QString::fromUtf8(test::ReadFileBytes(path));
    // The file holds a first line and the one row shown, numbered 1 with its words and code 40;
    // nothing filtered out is written.
    QVERIFY2(csv.contains(u"\n1;Обрыв или КЗ в ШС 1;40;"_qs), qPrintable(csv));
    QCOMPARE(csv.count(u'\n'), 2);
}

// --site NAME chooses the site at start-up; a name the archive lacks is
// said once, and the window works with the archive but no site.
void SitesWindowTest::siteNamedOnTheCommandLineIsChosen()
{
    const qint64 school = addSite(QStringLiteral("Школа № 5"), QString());
    ui::ArchiveChoice choice = Database(bench_->data.filePath(QStringLiteral("sites.sqlite")));
    choice.site = QStringLiteral("Школа № 5");
    // A site name in the choice is looked up once the archive opens, after the event loop has run.
    bench_->configurator.siteCommands().openArchive(choice);
    QCoreApplication::processEvents();
    QCOMPARE(bench_->session.currentSite()->id, school);
    QCOMPARE(bench_->window().commandColumn()->SiteField->text(), QStringLiteral("Школа № 5"));
    QVERIFY(bench_->messages.seen.isEmpty());

    choice.site = QStringLiteral("Школа № 6");
    // Asking for a name the archive lacks keeps the archive open but drops the current site and
    // says so once with kind 2.
    bench_->configurator.siteCommands().openArchive(choice);
    QCoreApplication::processEvents();
    QVERIFY(bench_->session.archive());
    QVERIFY(!bench_->session.currentSite());
    QCOMPARE(bench_->messages.seen.size(), 1);
    QVERIFY(bench_->messages.seen[0].startsWith(QStringLiteral("2|Архив объектов|Объекта «Школа № 6» нет в архиве")));
}

NODRA_TEST(SitesWindowTest)
#include "sites_window_test.moc"
