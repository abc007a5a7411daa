#include "reports/table_reports.h"

#include "reports/bands.h"

namespace nodra::reports {

namespace {

constexpr double kHeaderHeight = 22;
constexpr double kRowHeight = 20;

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
        const QString texts[3] = {row.first, row.second, QString()};
        Band band;
        band.height = kRowHeight;
        x = 0;
        for (int c = 0; c < 3; ++c) {
            CellStyle style = ValueStyle();
            style.alignment = columns[size_t(c)].alignment;
            band.cells.append({QRectF(x, 0, columns[size_t(c)].width, kRowHeight), texts[c], style});
            x += columns[size_t(c)].width;
        }
        report.bands.append(band);
    }
    report.footer = FooterBand(date);
    return report;
}

}  // namespace

Report CodesReport(const PrintTable& table, const QDate& date)
{
    const QList<GridRow> rows = table.rows();
    return TableReport({u"Коды событий"_qs, QStringLiteral("Событий: %1").arg(rows.size()),
                        u"Коды, которые прибор передает на ПЦН"_qs},
                       {{{u"Событие"_qs, 300, kLeft}, {u"Код"_qs, 80, kCentred}, {u"Примечание"_qs, 300, kLeft}}}, rows,
                       date);
}

Report JournalReport(const PrintTable& table, const QDate& date)
{
    const QList<GridRow> rows = table.rows();
    const auto events = std::count_if(rows.begin(), rows.end(), [](const GridRow& row) { return !row.first.isEmpty(); });
    return TableReport({u"Журнал событий"_qs, QStringLiteral("Событий: %1").arg(events),
                        u"Последнее событие - первое в списке"_qs},
                       {{{u"№"_qs, 80, kCentred}, {u"Событие"_qs, 300, kLeft}, {u"Примечание"_qs, 300, kLeft}}}, rows,
                       date);
}

}  // namespace nodra::reports
