// The printouts without a window: the pages the print preview shows,
// written as PDF files.

#include "app/cli/cli.h"

#include "base/printable.h"
#include "base/whole_file.h"
#include "journal/journal_transfer.h"
#include "reports/render.h"
#include "reports/settings_report.h"
#include "reports/table_reports.h"
#include "session/operations.h"

#include <QDate>

namespace nodra::cli {

namespace {

// Decimal commas and times as on a Russian desktop, as `show` prints them.
const QLocale kPrintLocale(QLocale::Russian);

// Returns whether --pdf names a file; when it does not, it says so on standard error so the caller
// can exit with the usage status.
bool NeedPdf(Context& context)
{
    if (!context.options().pdf.isEmpty())
        return true;
    context.err() << QStringLiteral("nodra-cli: нужен параметр --pdf FILE.pdf") << Qt::endl;
    return false;
}

// Reports the --pdf file as not written, with the given reason, and returns kFailed for the caller
// to pass on.
int CannotWrite(Context& context, const QString& reason)
{
    context.err() << FileProblem(context.options().pdf, QStringLiteral("Не удалось записать файл"), reason) << Qt::endl;
    return kFailed;
}

int WriteReport(Context& context, const reports::Report& report)
{
    // SavePdf gives a reason only when saving failed, so an empty result means success.
    if (const auto reason = reports::SavePdf(report, context.options().pdf))
        return CannotWrite(context, *reason);
    return kSuccess;
}

}  // namespace

int RunPrintSettings(Context& context)
{
    if (!NeedPdf(context))
        return kUsage;
    // The form starts as a newly started window's would, and the first argument's file is opened
    // into it; any status from that opening ends the command.
    config::FormState form = context.session().startForm();
    if (const auto status = OpenInStartedWindow(context, context.args()[0], form))
        return *status;
    const reports::SettingsReportResult built =
        reports::BuildSettingsReport(form, context.session().image(), kPrintLocale, QDate::currentDate());
    // The build error comes from the opened file, so it is shown against that file, with control
    // characters escaped, and exits with the usage status.
    if (built.error) {
        context.err() << FileProblem(context.args()[0], base::EscapeControls(built.error->message())) << Qt::endl;
        return kUsage;
    }
    return WriteReport(context, built.report);
}

int RunPrintCodes(Context& context)
{
    if (!NeedPdf(context))
        return kUsage;
    config::FormState form = context.session().startForm();
    const CliView::FileScope file(context.view(), context.args()[0]);
    const base::Done loaded = session::OpenCodes(context.session(), context.args()[0], context.view(), form);
    // A failed load of the codes file exits through InputExit, the exit for bad input, not
    // ExitFor.
    if (!loaded.succeeded())
        return InputExit(loaded.outcome);
    reports::PrintTable table;
    // The print table takes its rows from the grid made from the loaded codes.
    table.copyGrid(reports::CodeGridRows(form.codes));
    return WriteReport(context, reports::CodesReport(table, QDate::currentDate()));
}

int RunPrintJournal(Context& context)
{
    if (!NeedPdf(context))
        return kUsage;
    // Nothing is asked of the panel for a file that cannot be made.
    if (const auto reason = base::CannotSave(context.options().pdf))
        return CannotWrite(context, *reason);
    // The port is prepared only once the PDF is known to be writable.
    if (!context.preparePort())
        return kFailed;
    CancelOnInterrupt(context);
    journal::JournalList list;
    const journal::JournalReadResult read = session::ReadJournal(context.session(), context.view(), list);
    // A failed journal read exits through ExitFor, as a link operation does.
    if (!read.succeeded())
        return ExitFor(read.outcome);
    reports::PrintTable table;
    table.copyGrid(reports::JournalGridRows(read.data.rows));
    return WriteReport(context, reports::JournalReport(table, QDate::currentDate()));
}

}  // namespace nodra::cli
