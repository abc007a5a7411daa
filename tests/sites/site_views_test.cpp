// What the site window shows and offers, without the window: the site a
// panel just read is suggested as, the new site's name, the history's and
// the journal's rows in words, and the journal archive's CSV.

#include "sites/messages.h"
#include "sites/site_views.h"
#include "sites/sql_archive.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace nodra;
using namespace nodra::sites;

namespace {

// Opens a SQLite archive file in the folder through OpenArchive(), whose callback returns an empty
// optional for any text. Returns null when the result holds no archive, which init() turns into a
// failure.
std::unique_ptr<SiteArchive> OpenSqlite(const QTemporaryDir& folder)
{
    ArchiveLocation location;
    location.file = folder.filePath(QStringLiteral("sites.sqlite"));
    auto opened = OpenArchive(location, [](const QString&) { return std::optional<QString>(); });
    auto* archive = std::get_if<std::unique_ptr<SiteArchive>>(&opened);
    return archive ? std::move(*archive) : nullptr;
}

// The new site has only a name, object number and device code. Its id is taken from the result
// without checking for an error.
qint64 AddSite(SiteArchive& archive, const QString& name, const QString& number, const QString& code)
{
    SiteCard card;
    card.name = name;
    card.objectNumber = number;
    card.deviceCode = code;
    return archive.createSite(card).value;
}

// The ISO text is kept as the same clock time in local time, so the expected texts below hold in
// any time zone.
QDateTime At(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    time.setTimeSpec(Qt::LocalTime);
    return time;
}

}  // namespace

class SiteViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void suggestion_data();
    void suggestion();
    void newSiteTakesTheObjectTextOrAFreeName_data();
    void newSiteTakesTheObjectTextOrAFreeName();
    void acceptedNewSiteIsCreatedOnce();
    void snapshotOfTheSettingsAloneIsKept();
    void historyRowSaysWhoWhatAndWhatChanged();
    void journalRowsTellEventsFromGaps();
    void journalCsvIsNewestFirstNumberedFromTheOldest();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<SiteArchive> archive_;
};

// Each test gets a fresh folder and archive, so sites made by one test never reach the next.
void SiteViewsTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    archive_ = OpenSqlite(*folder_);
    QVERIFY(archive_);
    AddSite(*archive_, QStringLiteral("Школа № 5"), QStringLiteral("1205"), QStringLiteral("1.3.1.7"));
    AddSite(*archive_, QStringLiteral("Аптека"), QStringLiteral("0417"), QStringLiteral("1.3.1.2"));
    // Another panel of the same object number: the device code tells them apart.
    AddSite(*archive_, QStringLiteral("Склад"), QStringLiteral("1205"), QStringLiteral("1.2.9.4"));
    AddSite(*archive_, QStringLiteral("Не читался"), QString(), QString());
}

// A site is suggested only where both the device code and the object number match.
void SiteViewsTest::suggestion_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("suggested");  // empty: none
    QTest::newRow("both match") << QStringLiteral("1.3.1.7") << QStringLiteral("1205") << QStringLiteral("Школа № 5");
    QTest::newRow("same number, other panel")
        << QStringLiteral("1.2.9.4") << QStringLiteral("1205") << QStringLiteral("Склад");
    // A code and a number taken from different sites suggest nothing.
    QTest::newRow("code of one, number of another") << QStringLiteral("1.3.1.7") << QStringLiteral("0417") << QString();
    // A number that is only a prefix of 1205 suggests nothing either.
    QTest::newRow("number a part of another's") << QStringLiteral("1.3.1.7") << QStringLiteral("120") << QString();
    // Empty code and number do not match the site that has neither.
    QTest::newRow("no object number never matches a site never read") << QString() << QString() << QString();
    QTest::newRow("unknown panel") << QStringLiteral("9.9.9.9") << QStringLiteral("7777") << QString();
}

// Checks SuggestSite() and that OfferSite() agrees with it. An existing site is offered exactly
// when one is suggested, and the question names that site or else the proposed new name.
void SiteViewsTest::suggestion()
{
    QFETCH(QString, code);
    QFETCH(QString, number);
    QFETCH(QString, suggested);
    const auto found = SuggestSite(*archive_, code, number);
    QVERIFY2(found.ok(), qPrintable(found.error));
    QCOMPARE(found.value ? found.value->card.name : QString(), suggested);
    const auto offer = OfferSite(*archive_, QStringLiteral("Объект"), code, number);
    QVERIFY(offer.ok());
    QCOMPARE(offer.value.existing.has_value(), !suggested.isEmpty());
    QVERIFY(offer.value.question.contains(suggested.isEmpty() ? offer.value.newName : suggested));
}

void SiteViewsTest::newSiteTakesTheObjectTextOrAFreeName_data()
{
    QTest::addColumn<QString>("objectText");
    QTest::addColumn<QString>("name");
    // The panel's text is trimmed. A taken name such as Аптека gets (2), and blank text falls back
    // to kUnnamedSite.
    QTest::newRow("the panel's text") << QStringLiteral(" Гимназия ") << QStringLiteral("Гимназия");
    QTest::newRow("a name taken gets a number") << QStringLiteral("Аптека") << QStringLiteral("Аптека (2)");
    QTest::newRow("no text") << QStringLiteral("   ") << kUnnamedSite;
}

void SiteViewsTest::newSiteTakesTheObjectTextOrAFreeName()
{
    QFETCH(QString, objectText);
    QFETCH(QString, name);
    const auto offer = OfferSite(*archive_, objectText, QStringLiteral("5.5.5.5"), QStringLiteral("5555"));
    QVERIFY(offer.ok());
    QVERIFY(!offer.value.existing);
    QCOMPARE(offer.value.newName, name);
}

// Accepting an offer creates the site under the offered name. Accepting the same offer again
// fails, and a fresh offer for that text then gets the numbered name.
void SiteViewsTest::acceptedNewSiteIsCreatedOnce()
{
    const auto offer = OfferSite(*archive_, QStringLiteral("Гимназия"), {}, {});
    const auto accepted = AcceptOffer(*archive_, offer.value);
    QVERIFY2(accepted.ok(), qPrintable(accepted.error));
    QCOMPARE(accepted.value.card.name, QStringLiteral("Гимназия"));
    QCOMPARE(archive_->findSite(QStringLiteral("Гимназия")).value->id, accepted.value.id);
    // The same offer accepted again is refused by the archive, not a second site.
    QVERIFY(!AcceptOffer(*archive_, offer.value).ok());
    // A second offer for the same text now names a free one.
    QCOMPARE(OfferSite(*archive_, QStringLiteral("Гимназия"), {}, {}).value.newName, QStringLiteral("Гимназия (2)"));
}

// A read-all keeps the settings file only: the codes and the communicator's
// INI it did not read are kept empty, not refused.
void SiteViewsTest::snapshotOfTheSettingsAloneIsKept()
{
    // A Read snapshot with only settings bytes is stored and read back. The settings return byte
    // for byte, and the two empty parts stay empty.
    const qint64 site = archive_->findSite(QStringLiteral("Аптека")).value->id;
    const SnapshotData settingsAlone{QByteArrayLiteral("Q!E@L#O$M\r\n"), {}, {}};
    const auto added =
        archive_->addSnapshot(site, SnapshotSource::Read, settingsAlone, QDateTime::currentDateTimeUtc());
    QVERIFY2(added.ok(), qPrintable(added.error));
    const auto data = archive_->snapshotData(added.value);
    QVERIFY(data.ok());
    QCOMPARE(data.value.settingsFile, settingsAlone.settingsFile);
    QVERIFY(data.value.codesFile.isEmpty());
    QVERIFY(data.value.communicatorIni.isEmpty());
}

void SiteViewsTest::historyRowSaysWhoWhatAndWhatChanged()
{
    // For a cancelled write, the row gives the time as dd.MM.yyyy hh:mm, then user@host, the
    // kind's words and the result's words. The changes come last, joined by newlines.
    Operation write;
    write.time = At(QStringLiteral("2026-03-12T10:15:00"));
    write.user = QStringLiteral("ivan");
    write.host = QStringLiteral("laptop");
    write.kind = OperationKind::Write;
    write.result = OperationResult::Cancelled;
    write.changes = {QStringLiteral("ШС 1, Тип: Охранный тип → Пожарный тип"), QStringLiteral("Адрес прибора: 5 → 7")};
    QCOMPARE(OperationRowTexts(write),
             (QStringList{QStringLiteral("12.03.2026 10:15"), QStringLiteral("ivan@laptop"),
                          QStringLiteral("Запись установок"), QStringLiteral("отменено"),
                          QStringLiteral("ШС 1, Тип: Охранный тип → Пожарный тип\nАдрес прибора: 5 → 7")}));
    // Every kind and result has its words.
    for (int kind = 0; kind <= int(OperationKind::Restore); ++kind)
        QVERIFY(!OperationWords(OperationKind(kind)).isEmpty());
    // Each source from 0 through Restore must have non-empty words.
    for (int source = 0; source <= int(SnapshotSource::Restore); ++source)
        QVERIFY(!SourceWords(SnapshotSource(source)).isEmpty());
}

void SiteViewsTest::journalRowsTellEventsFromGaps()
{
    // The fields are id, code, text, gap reason, and the after and before times. With both times,
    // the third column shows the span after – before.
    ArchivedEvent event{1,
                        25,
                        QStringLiteral("Пожар ШС 1"),
                        GapReason::None,
                        At(QStringLiteral("2026-03-01T09:00:00")),
                        At(QStringLiteral("2026-03-12T10:15:00"))};
    QCOMPARE(ArchivedEventRowTexts(event),
             (QStringList{QStringLiteral("25"), QStringLiteral("Пожар ШС 1"),
                          QStringLiteral("01.03.2026 09:00 – 12.03.2026 10:15")}));
    // The first read's events: only when they were read is known.
    event.after.reset();
    // Without an after time, the span becomes до followed by the before time.
    QCOMPARE(ArchivedEventRowTexts(event).at(2), QStringLiteral("до 12.03.2026 10:15"));
    // A gap of reason Cleared with code 0 shows an empty code column and the kGapCleared text.
    const ArchivedEvent gap{2,
                            0,
                            kGapCleared,
                            GapReason::Cleared,
                            std::nullopt,
                            At(QStringLiteral("2026-03-13T08:00:00"))};
    QCOMPARE(ArchivedEventRowTexts(gap).at(0), QString());
    QCOMPARE(ArchivedEventRowTexts(gap).at(1), kGapCleared);
}

// Rows come newest first by id. Only real events get a number, counted from the oldest: id 3
// becomes 2 and the gap gets none. The text with ';' and quotes is quoted with its quotes doubled.
// Times are written as yyyy-MM-dd hh:mm:ss, and an empty list gives only the header.
void SiteViewsTest::journalCsvIsNewestFirstNumberedFromTheOldest()
{
    const QDateTime first = At(QStringLiteral("2026-03-01T09:00:00"));
    const QDateTime second = At(QStringLiteral("2026-03-12T10:15:00"));
    const QList<ArchivedEvent> events{
        {1, 4, QStringLiteral("Включение"), GapReason::None, std::nullopt, first},
        {2, 0, kGapCleared, GapReason::Cleared, first, second},
        {3, 25, QStringLiteral("Имя; с \"кавычками\""), GapReason::None, first, second},
    };
    QCOMPARE(SiteJournalCsv(events),
             QStringLiteral("№;Событие;Код;После;До\n"
                            "2;\"Имя; с \"\"кавычками\"\"\";25;2026-03-01 09:00:00;2026-03-12 10:15:00\n"
                            ";%1;;2026-03-01 09:00:00;2026-03-12 10:15:00\n"
                            "1;Включение;4;;2026-03-01 09:00:00\n")
                 .arg(kGapCleared));
    QCOMPARE(SiteJournalCsv({}), QStringLiteral("№;Событие;Код;После;До\n"));
}

NODRA_TEST(SiteViewsTest)
#include "site_views_test.moc"
