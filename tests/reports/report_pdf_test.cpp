// The three printouts drawn into PDF files: the expected values on the
// expected pages (read back with pdftotext), tables breaking across pages
// with their header row, and every text inside its cell.

#include "config/settings_comparison.h"
#include "pdf_text.h"
#include "reports/render.h"
#include "reports/settings_report.h"
#include "reports/table_reports.h"
#include "reports_fixture.h"
#include "test_registry.h"

#include <QBuffer>
#include <QFontInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace nodra;
using namespace nodra::test;

namespace {

// Every report below is dated with this value, which is why the settings pages are expected to
// show "05.03.2024" on each page.
const QDate kDate(2024, 3, 5);
// The settings printout is built with this locale, so its numbers are expected with a decimal
// comma, as in "26,6 мА".
const QLocale kRussian(QLocale::Russian);

// The text of each page, laid out as on paper.
QStringList PdfPages(const reports::Report& report)
{
    // The temporary directory and the PDF in it are removed when this function returns, so the
    // page texts must be read before then; only the returned strings outlive the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"report.pdf"_qs);
    // SavePdf gives back an error text on failure and nothing on success. A failure therefore
    // yields an empty list, and every page-count check that follows fails instead of reading a
    // stale file.
    return reports::SavePdf(report, path) ? QStringList() : PdfPageTexts(path);
}

// Settings logs a build error through qWarning and still returns whatever report was built, so a
// failed build shows up as missing or wrong page text rather than as an abort.
reports::Report Settings(const config::StartupState& state)
{
    const reports::SettingsReportResult built = reports::BuildSettingsReport(state.form, state.image, kRussian, kDate);
    if (built.error)
        qWarning() << built.error->message();
    return built.report;
}

// The longest texts the tabs let an installer enter.
config::StartupState LongestTexts()
{
    // The blocks are laid over the factory image and decoded into the form. The text fields below
    // are then written straight into the form, so they reach the printout without going through
    // the image.
    config::StartupState state = Opened({u"0190=E101010101010101010101010101010101DEDEDEDE14141414A1A1A1A1"_qs,
                                         u"0361=FF"_qs, u"0065=88"_qs});
    auto& p = state.form.parameters;
    p.objectText = u"ЖИЛОЙ КОМПЛЕКС «ЗАРЕЧНЫЙ», КОРП"_qs;
    p.loopTexts = {u"ЩИТОВАЯ ПОДВАЛ 2"_qs, u"ШШШШШШШШШШШШШШШШ"_qs, u"Склад готовой пр"_qs, u"Кабинет №7 этаж3"_qs};
    // Each telephone gets the same 24-character number and the Franklin, Sescoa format, so every
    // number row carries the same long values.
    for (auto& t : state.form.numbers.telephones) {
        t.number = u"8D0441234567890C12345678"_qs;
        t.format = config::kFranklinSescoa;
    }
    // Each user's password is set to eight characters, so every user row carries the same password
    // text.
    for (auto& user : state.form.users.users)
        user.password = u"88888888"_qs;
    state.form.outputs.sirenLimited = true;
    state.form.outputs.sirenLimitMinutes = 99;
    state.form.numbers.autoResetHours = 48;
    state.form.clock.position = 8;
    return state;
}

// The result of copyGrid is ignored. A grid with more than kPrintTableRows rows copies nothing and
// leaves this new table empty, so callers pass at most that many rows. The 80-row code grid and
// the 256-row journal both fit.
reports::PrintTable TableOf(const QList<reports::GridRow>& rows)
{
    reports::PrintTable table;
    table.copyGrid(rows);
    return table;
}

// A full journal: 256 events, newest first, numbered 256 down to 1.
QList<journal::JournalRow> FullJournal(int event)
{
    // Rows count down from kRecordCount to 1, and each carries the caller's event code and that
    // event's name. Event 69 gives rows the journal test finds by their text, and 255 gives the
    // journal of unknown events.
    QList<journal::JournalRow> rows;
    for (int number = journal::kRecordCount; number >= 1; --number)
        rows.append({number, event, journal::EventName(event), {}, false});
    return rows;
}

}  // namespace

// Each slot builds a Report from the fixtures. It then either saves the report and reads the page
// text back through PdfPages, or paints it into memory with PaintReport to count pages, clipped
// cells and the smallest font size.
class ReportPdfTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsOnTwoPages();
    void autoResetOffPrintsNoHours();
    void codesInGridOrder();
    void journalBreaksAcrossPagesWithItsHeader();
    void journalWithoutEvents();
    void everyTextInsideItsCell_data();
    void everyTextInsideItsCell();
    void comparisonByTabWithBothSides();
    void pdfThatCannotBeWritten();
};

// Loops and outputs on the first page, users, numbers and parameters on the second.
void ReportPdfTest::settingsOnTwoPages()
{
    const QStringList pages = PdfPages(Settings(Opened({u"0370=07"_qs, u"0372=A3"_qs, u"0361=55"_qs, u"0301=E3"_qs,
                                                          u"030B=0A"_qs, u"00A8=01020304"_qs, u"0105=0A"_qs})));
    // The settings printout takes exactly two pages, and the title, the date and the object name
    // must be repeated on both.
    QCOMPARE(pages.size(), 2);
    const QString& first = pages[0];
    for (const QString& title : {u"Установки прибора"_qs, u"05.03.2024"_qs, u"Объект: Нодра-1/2"_qs})
        QVERIFY2(first.contains(title) && pages[1].contains(title), qPrintable(title));
    QVERIFY(first.contains(u"Стр. 1 из 2"_qs));
    // Loop 1 is expected to print hyphens in its delay and silent-alarm columns, while loop 2
    // prints its own delays and "Да".
    QVERIFY(HasRow(first, {u"ШС 1"_qs, u"Вкл."_qs, u"Пожарный"_qs, u"-"_qs, u"-"_qs, u"-"_qs}));
    QVERIFY(HasRow(first, {u"ШС 2"_qs, u"Вкл."_qs, u"Охранный"_qs, u"1 мин."_qs, u"3 мин. 20 сек."_qs, u"Да"_qs}));
    QVERIFY(HasRow(first, {u"ШС 4"_qs, u"Знакопеременный (0,4 c)"_qs, u"1 р."_qs, u"1 р."_qs, u"1 р."_qs,
                           u"26,6 мА"_qs, u"19,4 мА"_qs, u"7,2 мА"_qs, u"2,6 мА"_qs}));
    QVERIFY(HasRow(first, {u"Текущая норма (ШС 1 - ШС 4)"_qs, u"10,2 мА"_qs, u"неизвестно"_qs, u"неизвестно"_qs,
                           u"неизвестно"_qs}));
    QVERIFY(HasRow(first, {u"Реле \"Пожар\""_qs, u"Подкл."_qs, u"ИЛИ"_qs, u"Да"_qs, u"Да"_qs, u"Да"_qs, u"Да"_qs,
                           u"И"_qs, u"Да"_qs, u"Нет"_qs, u"Нет"_qs, u"Нет"_qs, u"ИЛИ"_qs, u"Нет"_qs, u"Нет"_qs,
                           u"Нет"_qs, u"Нет"_qs}));
    QVERIFY(HasRow(first, {u"Выход \"СЗО\""_qs, u"Подкл."_qs, u"Ограничение активного состояния: Да"_qs,
                           u"Время ограничения: 10 мин."_qs}));
    // The users table must start on the second page, so its first row is expected to be absent
    // from the first page.
    QVERIFY(!first.contains(u"Пользователь 1"_qs));

    const QString& second = pages[1];
    QVERIFY(second.contains(u"Стр. 2 из 2"_qs));
    QVERIFY(HasRow(second, {u"Пользователь 2"_qs, u"2"_qs, u"Нет"_qs, u"Да"_qs, u"Нет"_qs, u"Нет"_qs}));
    QVERIFY(HasRow(second, {u"Первый"_qs, u"1602"_qs, u"14:17"_qs, u"24 ч."_qs}));
    QVERIFY(second.contains(u"10 c"_qs));
    QVERIFY(HasRow(second, {u"Нодра-1/2"_qs, u"Этаж №3"_qs, u"Подвал"_qs, u"Кабинет №7"_qs, u"Коридор"_qs}));
    QVERIFY(HasRow(second, {u"Нет"_qs, u"Нет"_qs, u"Нет"_qs, u"255"_qs, u"56000"_qs}));
    QVERIFY(HasRow(second, {u"000"_qs, u"0 мин."_qs, u"1.2.3.4"_qs}));
    QCOMPARE(second.count(u"Contact ID"_qs), 2);
}

// The tab keeps showing hours while the reset is off; the printout says it is off.
void ReportPdfTest::autoResetOffPrintsNoHours()
{
    // This block turns the automatic reset off. The hours are then set in the form directly, as
    // the tab would still show them.
    config::StartupState state = Opened({u"0082=00"_qs});
    state.form.numbers.autoResetHours = 7;
    const QStringList pages = PdfPages(Settings(state));
    QCOMPARE(pages.size(), 2);
    QVERIFY(!pages[1].contains(u"7 ч."_qs));
    state.form.numbers.autoReset = true;
    // value(1) gives an empty string when there is no second page, so a short printout fails this
    // check instead of indexing out of range.
    QVERIFY(PdfPages(Settings(state)).value(1).contains(u"7 ч."_qs));
}

void ReportPdfTest::codesInGridOrder()
{
    codes::CodesState codes;
    // The cells are filled from the default codes text, so every row of the grid has a code to
    // match.
    codes.cells = codes::GridFromCodesText(codes::DefaultCodesText());
    const QStringList pages = PdfPages(reports::CodesReport(TableOf(reports::CodeGridRows(codes)), kDate));
    QCOMPARE(pages.size(), 2);
    QVERIFY(HasRow(pages[0], {u"Событие"_qs, u"Код"_qs, u"Примечание"_qs}));
    QVERIFY(HasRow(pages[1], {u"Событие"_qs, u"Код"_qs, u"Примечание"_qs}));
    // The pages are joined without a separator, so rows that continue on the next page are
    // searched as one text.
    const QString all = pages.join(QString());
    qsizetype at = 0;
    for (int row = 1; row <= codes::kRowCount; ++row) {
        // The event named for grid row r is taken as event r + 3. The code cell is put into the
        // pattern as it stands.
        const QRegularExpression line(u"\\n *"_qs + QRegularExpression::escape(journal::EventName(row + 3)) + u" +"_qs
                                      + codes.cells[row - 1] + u" *\\n"_qs);
        const auto match = line.match(all, at);
        QVERIFY2(match.hasMatch(), qPrintable(journal::EventName(row + 3)));
        // The next search starts one character after this match's start, not at its end. The match
        // consumes its trailing newline, which is also the leading newline the next row's pattern
        // needs, so starting at the end would miss the next row. Each row must therefore appear
        // after the previous one, which proves the grid order across the page break.
        at = match.capturedStart() + 1;
    }
}

// 256 rows newest first; the title on the first page, the header row on every page.
void ReportPdfTest::journalBreaksAcrossPagesWithItsHeader()
{
    const QStringList pages = PdfPages(reports::JournalReport(TableOf(reports::JournalGridRows(FullJournal(69))), kDate));
    // With a single page, the break and the repeated header would go untested.
    QVERIFY2(pages.size() > 1, qPrintable(QString::number(pages.size())));
    // expected counts down across all pages, so the numbers must run on from one page to the next
    // with no row lost or repeated. Ending at 0 shows all 256 rows were printed exactly once.
    int expected = journal::kRecordCount;
    for (int p = 0; p < pages.size(); ++p) {
        QVERIFY(HasRow(pages[p], {u"№"_qs, u"Событие"_qs, u"Примечание"_qs}));
        // The title must appear on the first page and on no later page.
        QCOMPARE(pages[p].contains(u"Журнал событий"_qs), p == 0);
        QVERIFY(pages[p].contains(QStringLiteral("Стр. %1 из %2").arg(p + 1).arg(pages.size())));
        // MultilineOption lets ^ and $ match at each line of the page, so only whole rows of this
        // event are counted.
        const QRegularExpression row(u"^ *(\\d+) +Включение питания прибора *$"_qs, QRegularExpression::MultilineOption);
        const auto rows = row.globalMatch(pages[p]);
        for (auto it = rows; it.hasNext();)
            QCOMPARE(it.next().captured(1).toInt(), expected--);
    }
    QCOMPARE(expected, 0);
}

// The tab's one empty row prints as one row of empty cells; a grid without
// data rows prints the header alone.
void ReportPdfTest::journalWithoutEvents()
{
    // The journal's one empty row gives a single band of three cells, each with empty text and all
    // four sides framed.
    const reports::Report empty = reports::JournalReport(TableOf(reports::JournalGridRows({})), kDate);
    QCOMPARE(empty.bands.size(), 1);
    QCOMPARE(empty.bands[0].cells.size(), 3);
    for (const reports::Cell& cell : empty.bands[0].cells) {
        QCOMPARE(cell.text, QString());
        QCOMPARE(cell.style.sides, unsigned(reports::kAllSides));
    }
    // A table with no rows gives no bands at all. The page is still printed, with the header row
    // alone.
    const reports::Report none = reports::JournalReport(TableOf({}), kDate);
    QVERIFY(none.bands.isEmpty());
    const QStringList pages = PdfPages(none);
    QCOMPARE(pages.size(), 1);
    QVERIFY(HasRow(pages[0], {u"№"_qs, u"Событие"_qs, u"Примечание"_qs}));
}

void ReportPdfTest::everyTextInsideItsCell_data()
{
    // which picks the report built in the test, and pages is the page count that painting it must
    // give.
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("pages");
    QTest::newRow("settings with the longest texts") << 0 << 2;
    QTest::newRow("codes") << 1 << 2;
    // 256 unknown-event rows are expected to fill six pages.
    QTest::newRow("journal of unknown events") << 2 << 6;
}

// Nothing is cut at a frame, and nothing shrinks below what reads at 100 %.
void ReportPdfTest::everyTextInsideItsCell()
{
    QFETCH(int, which);
    QFETCH(int, pages);
    // Without the font the texts are laid out in a wider one.
    QCOMPARE(QFontInfo(QFont(u"Liberation Sans"_qs)).family(), u"Liberation Sans"_qs);
    codes::CodesState codes;
    codes.cells = codes::GridFromCodesText(codes::DefaultCodesText());
    // 0 is the settings printout with the longest texts, 1 is the codes printout, and anything
    // else is the full journal of event 255.
    const reports::Report report =
        which == 0   ? Settings(LongestTexts())
        : which == 1 ? reports::CodesReport(TableOf(reports::CodeGridRows(codes)), kDate)
                     : reports::JournalReport(TableOf(reports::JournalGridRows(FullJournal(255))), kDate);
    // Painting goes into a memory buffer, so nothing is written to disk. The PaintResult reports
    // the pages, the cells whose text was cut and the smallest font size used.
    QBuffer pdf;
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    QPdfWriter writer(&pdf);
    // The writer takes the report's own page layout, so the expected page counts depend on it.
    writer.setPageLayout(reports::ReportPageLayout());
    const reports::PaintResult painted = reports::PaintReport(report, writer);
    QVERIFY(painted.painted);
    QCOMPARE(painted.pages, pages);
    QCOMPARE(painted.clippedCells, 0);
    QVERIFY2(painted.smallestPoints >= 7, qPrintable(QString::number(painted.smallestPoints)));
}

// The comparison's printout: its header on each page, a grey row for each
// tab, both sides' values beside the setting, and even the longest of them
// inside their cells.
void ReportPdfTest::comparisonByTabWithBothSides()
{
    // The factory settings are compared with the longest texts. Both sides are first described in
    // words, and CompareWords pairs their lines into differences.
    const config::StartupState start = config::Startup();
    const config::StartupState longest = LongestTexts();
    const QList<config::SettingDifference> differences =
        config::CompareWords(config::DescribeSettings(start.form, start.image).lines,
                             config::DescribeSettings(longest.form, longest.image).lines);
    // "Прибор" and "Окно" become the headers of the two value columns, and they are checked on
    // every page below.
    const reports::Report report = reports::ComparisonReport(differences, u"Прибор"_qs, u"Окно"_qs, kDate);
    const QStringList pages = PdfPages(report);
    QVERIFY(!pages.isEmpty());
    for (const QString& page : pages)
        QVERIFY(HasRow(page, {u"Установка"_qs, u"Прибор"_qs, u"Окно"_qs}));
    const QString all = pages.join(u'\n');
    // The printed count of differences must equal the number of differences passed in.
    QVERIFY(all.contains(u"Различий: %1"_qs.arg(differences.size())));
    QVERIFY(HasRow(all, {u"Номера"_qs}));
    QVERIFY(HasRow(all, {u"Первый номер телефона, Номер телефона"_qs, u"124"_qs, u"8D0441234567890C12345678"_qs}));
    // Here the second side's value is expected to be printed as a dash.
    QVERIFY(HasRow(all, {u"ШС 3, Дополнительно, Период импульса проверки"_qs, u"0,4 c"_qs, u"—"_qs}));

    // The same report is painted once more into memory to check that even the longest values fit
    // their cells and keep a readable size.
    QBuffer pdf;
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    QPdfWriter writer(&pdf);
    writer.setPageLayout(reports::ReportPageLayout());
    const reports::PaintResult painted = reports::PaintReport(report, writer);
    QCOMPARE(painted.clippedCells, 0);
    QVERIFY2(painted.smallestPoints >= 7, qPrintable(QString::number(painted.smallestPoints)));
}

// The file is written completely or not at all, and a failure gives the
// system's reason with the file's name, as every other file the program saves.
void ReportPdfTest::pdfThatCannotBeWritten()
{
    QTemporaryDir dir;
    const reports::Report report = reports::JournalReport(TableOf({}), kDate);
    // The subdirectory does not exist, so the file cannot be created there. The message is
    // expected to be the path, ": " and the system text for ENOENT.
    const QString missing = dir.filePath(u"missing/report.pdf"_qs);
    QCOMPARE(reports::SavePdf(report, missing), missing + u": "_qs + qt_error_string(ENOENT));
    // Success gives no message, and the file must exist with content afterwards.
    QCOMPARE(reports::SavePdf(report, dir.filePath(u"report.pdf"_qs)), std::nullopt);
    QVERIFY(QFileInfo(dir.filePath(u"report.pdf"_qs)).size() > 0);
}

NODRA_TEST(ReportPdfTest)
#include "report_pdf_test.moc"
