/*
 * Shows printouts in Qt's print preview. Each public function passes a builder lambda to Preview,
 * and a builder that returns nothing or throws a std::exception becomes one error message through
 * the view. Otherwise ShowPreview sets up a high-resolution printer with the report's page layout
 * and name, and paints the report whenever the dialog asks for pages. The codes and journal
 * builders first copy their grid rows into the window's print table and fail when it lacks room.
 */
#include "reports/preview.h"

#include "reports/render.h"
#include "reports/settings_report.h"
#include "reports/table_reports.h"

#include <QDate>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <exception>
#include <functional>
#include <optional>

namespace nodra::reports {

namespace {

// Big enough to read a whole A4 page on a laptop screen.
constexpr int kPreviewWidth = 900;
constexpr int kPreviewHeight = 760;

void ShowPreview(QWidget* parent, const Report& report)
{
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, report);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Предварительный просмотр - ") + report.name);
    dialog.resize(kPreviewWidth, kPreviewHeight);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&report](QPrinter* target) { PaintReport(report, *target); });
    dialog.exec();
}

// Makes the report, then previews it; nothing is shown but the error when
// making it fails in any way.
bool Preview(QWidget* parent, link::OperationView& view, const std::function<std::optional<Report>()>& make)
{
    std::optional<Report> report;
    try {
        report = make();
    } catch (const std::exception&) {
        report.reset();
    }
    if (!report) {
        view.showMessage(link::MessageKind::Error, QString(), kPrintFailedMessage);
        return false;
    }
    ShowPreview(parent, *report);
    return true;
}

}  // namespace

bool PreviewSettings(QWidget* parent, link::OperationView& view, const config::FormState& form,
                     const config::ConfigImage& image)
{
    return Preview(parent, view, [&]() -> std::optional<Report> {
        SettingsReportResult built = BuildSettingsReport(form, image, QLocale(), QDate::currentDate());
        // A settings report whose build reports an error is treated the same as a failed build.
        if (built.error)
            return std::nullopt;
        return std::move(built.report);
    });
}

bool PreviewCodes(QWidget* parent, link::OperationView& view, PrintTable& table, const codes::CodesState& codes)
{
    return Preview(parent, view, [&]() -> std::optional<Report> {
        // Fails when the grid has more rows than the table's 258 entries.
        if (!table.copyGrid(CodeGridRows(codes)))
            return std::nullopt;
        return CodesReport(table, QDate::currentDate());
    });
}

bool PreviewJournal(QWidget* parent, link::OperationView& view, PrintTable& table,
                    const QList<journal::JournalRow>& rows)
{
    return Preview(parent, view, [&]() -> std::optional<Report> {
        if (!table.copyGrid(JournalGridRows(rows)))
            return std::nullopt;
        return JournalReport(table, QDate::currentDate());
    });
}

bool PreviewComparison(QWidget* parent, link::OperationView& view, const QList<config::SettingDifference>& differences,
                       const QString& firstName, const QString& secondName)
{
    return Preview(parent, view, [&]() -> std::optional<Report> {
        return ComparisonReport(differences, firstName, secondName, QDate::currentDate());
    });
}

}  // namespace nodra::reports
