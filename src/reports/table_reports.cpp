/*
 * Builds the codes, journal and comparison printouts as reports with a column header band, one
 * band per row and a dated footer. CodesReport and JournalReport share TableReport, which takes
 * three column definitions and lays each GridRow's two texts into the first two columns.
 * ComparisonReport lays out its own three columns. It adds a full-width tab row whenever the tab
 * changes and makes rows taller when they hold long texts.
 */
#include "reports/table_reports.h"

#include "reports/bands.h"

namespace nodra::reports {

namespace {

constexpr double kHeaderHeight = 22;
constexpr double kRowHeight = 20;

// One printed column: its header caption, its width in page units, and how its values align.
struct Column {
    QString caption;
    double width;
    Qt::Alignment alignment;
};

const Qt::Alignment kCentred = Qt::AlignCenter;
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

struct TableText {
    QString title;
    QString detail;
    QString subject;
};

// Cells are placed left to right by summing widths, e.g. widths 300, 80, 300 start at x = 0, 300
// and 380. The header and every row use the same positions, so the columns line up.
Report TableReport(const TableText& text, const std::array<Column, 3>& columns, const QList<GridRow>& rows,
                   const QDate& date)
{
    Report report;
    report.name = text.title;
    report.title = TitleBand(text.title, date, text.detail, text.subject);
    double x = 0;
    for (const Column& column : columns) {
        report.columnHeader.cells.append({QRectF(x, 0, column.width, kHeaderHeight), column.caption, HeaderStyle()});
        x += column.width;
    }
    report.columnHeader.height = kHeaderHeight;
    for (const GridRow& row : rows) {
        // The third text is always empty, which leaves the note column blank whatever the row
        // holds.
        const QString texts[3] = {row.first, row.second, QString()};
        Band band;
        band.height = kRowHeight;
        x = 0;
        for (int c = 0; c < 3; ++c) {
            CellStyle style = ValueStyle();
            // Only the alignment comes from the column; header cells keep HeaderStyle's alignment.
            style.alignment = columns[size_t(c)].alignment;
            band.cells.append({QRectF(x, 0, columns[size_t(c)].width, kRowHeight), texts[c], style});
            x += columns[size_t(c)].width;
        }
        report.bands.append(band);
    }
    report.footer = FooterBand(date);
    return report;
}

// The comparison's columns; a row grows to two lines for texts longer than
// about one line of its column holds at the cells' size.
constexpr double kCaptionWidth = 318;
constexpr double kValueWidth = 200;
constexpr int kCaptionLineChars = 50;
constexpr int kValueLineChars = 30;
constexpr double kTallRowHeight = 32;

}  // namespace

Report CodesReport(const PrintTable& table, const QDate& date)
{
    // Every row counts as an event here.
    const QList<GridRow> rows = table.rows();
    return TableReport({u"Коды событий"_qs, QStringLiteral("Событий: %1").arg(rows.size()),
                        u"Коды, которые прибор передает на ПЦН"_qs},
                       {{{u"Событие"_qs, 300, kLeft}, {u"Код"_qs, 80, kCentred}, {u"Примечание"_qs, 300, kLeft}}}, rows,
                       date);
}

Report JournalReport(const PrintTable& table, const QDate& date)
{
    const QList<GridRow> rows = table.rows();
    // Rows with an empty first text are not counted, so the count in the title can be lower than
    // the number of rows printed.
    const auto events = std::count_if(rows.begin(), rows.end(), [](const GridRow& row) { return !row.first.isEmpty(); });
    return TableReport({u"Журнал событий"_qs, QStringLiteral("Событий: %1").arg(events),
                        u"Последнее событие - первое в списке"_qs},
                       {{{u"№"_qs, 80, kCentred}, {u"Событие"_qs, 300, kLeft}, {u"Примечание"_qs, 300, kLeft}}}, rows,
                       date);
}

Report ComparisonReport(const QList<config::SettingDifference>& differences, const QString& firstName,
                        const QString& secondName, const QDate& date)
{
    Report report;
    report.name = u"Сравнение установок"_qs;
    // The subject joins both names, with the second one lower-cased.
    report.title = TitleBand(report.name, date, QStringLiteral("Различий: %1").arg(differences.size()),
                             firstName + u" и "_qs + secondName.toLower());
    const double widths[3] = {kCaptionWidth, kValueWidth, kValueWidth};
    const QString captions[3] = {u"Установка"_qs, firstName, secondName};
    double x = 0;
    for (int c = 0; c < 3; ++c) {
        report.columnHeader.cells.append({QRectF(x, 0, widths[c], kHeaderHeight), captions[c], HeaderStyle()});
        x += widths[c];
    }
    report.columnHeader.height = kHeaderHeight;

    CellStyle tabStyle = HeaderStyle();
    tabStyle.alignment = kLeft;
    QString tab;
    for (const config::SettingDifference& difference : differences) {
        // A grey row is added whenever the tab differs from the previous difference's. A list
        // grouped by tab gets one per tab, and a tab that appears again later gets a second one.
        if (difference.tab != tab) {
            tab = difference.tab;
            Band band;
            band.height = kRowHeight;
            band.cells.append({QRectF(0, 0, kPageWidth, kRowHeight), tab, tabStyle});
            report.bands.append(band);
        }
        const QString texts[3] = {difference.caption, config::ShownValue(difference.first),
                                  config::ShownValue(difference.second)};
        // A caption over 50 characters, or either value over 30, makes the row 32 high instead of
        // 20; a 31-character value is enough.
        const bool tall = texts[0].size() > kCaptionLineChars || texts[1].size() > kValueLineChars
                          || texts[2].size() > kValueLineChars;
        Band band;
        band.height = tall ? kTallRowHeight : kRowHeight;
        x = 0;
        for (int c = 0; c < 3; ++c) {
            CellStyle style = ValueStyle();
            style.alignment = kLeft;
            // All three cells take the row's own height, so a tall row keeps its cells aligned.
            band.cells.append({QRectF(x, 0, widths[c], band.height), texts[c], style});
            x += widths[c];
        }
        report.bands.append(band);
    }
    report.footer = FooterBand(date);
    return report;
}

}  // namespace nodra::reports
