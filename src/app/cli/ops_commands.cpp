// The panel operations of the command column and the journal and clock
// groups, run through the same sequences as the windows, with the messages
// on standard error and the results on standard output.

#include "app/cli/cli.h"
#include "app/cli/json_output.h"

#include "base/printable.h"
#include "clock/clock_exchange.h"
#include "journal/journal_csv.h"
#include "journal/journal_transfer.h"
#include "link/connection.h"
#include "link/device_search.h"
#include "link/service_commands.h"
#include "session/operations.h"

#include <csignal>

namespace nodra::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t everInterrupted = 0;

void OnInterrupt(int)
{
    interrupted = 1;
    everInterrupted = 1;
}

}  // namespace

void CatchInterrupt()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;  // the second Ctrl+C ends the program
    sigaction(SIGINT, &action, nullptr);
}

bool TakeInterrupt()
{
    if (!interrupted)
        return false;
    interrupted = 0;
    return true;
}

bool Interrupted()
{
    return everInterrupted != 0;
}

void CancelOnInterrupt(Context& context)
{
    CatchInterrupt();
    link::PanelLink& link = context.link();
    link.setPump([&link] {
        if (TakeInterrupt())
            link.cancelToken().request();
    });
}

int RunSearch(Context& context)
{
    if (!context.preparePort())
        return kFailed;
    CancelOnInterrupt(context);
    const link::SearchResult result = link::SearchDevice(context.link(), context.view());
    if (!result.succeeded())
        return ExitFor(result.outcome);
    // The window's text pads the speed as its list does; a line of a script has no trailing blanks.
    if (context.options().json)
        context.out() << FoundJson(result.data.addressIndex, link::kBauds[result.data.baudIndex]);
    else
        context.out() << link::SearchFoundText(result.data.addressIndex, result.data.baudIndex).trimmed() << Qt::endl;
    return kSuccess;
}

int RunJournal(Context& context)
{
    // The file is replaced only once the journal has been read.
    const QString csv = context.options().csv;
    if (!csv.isEmpty() && !CanCreate(context, csv))
        return kUsage;
    if (!context.preparePort())
        return kFailed;
    CancelOnInterrupt(context);
    journal::JournalList list;
    const journal::JournalReadResult result = session::ReadJournal(context.session(), context.view(), list);
    if (!result.succeeded())
        return ExitFor(result.outcome);
    for (const journal::JournalRow& row : result.data.rows)
        context.out() << row.number << '\t' << base::EscapeControls(row.name) << Qt::endl;
    const CliView::FileScope file(context.view(), csv);
    if (!csv.isEmpty())
        return ExitFor(journal::SaveJournalCsv(csv, result.data.rows, context.view()).outcome);
    return kSuccess;
}

int RunClearJournal(Context& context)
{
    if (!context.preparePort())
        return kFailed;
    CancelOnInterrupt(context);
    journal::JournalList list;
    return ExitFor(session::ClearJournal(context.session(), context.view(), list).outcome);
}

int RunClockGet(Context& context)
{
    if (!context.preparePort())
        return kFailed;
    clock::ClockGroup group;
    const clock::ClockReadResult result = clock::ReadClock(context.link(), context.view(), group);
    if (result.succeeded())
        context.out() << result.data.toString(QStringLiteral("HH:mm:ss")) << Qt::endl;
    return ExitFor(result.outcome);
}

int RunClockSet(Context& context)
{
    const QString text = context.args()[0];
    QTime time;
    if (text == QLatin1String("now")) {
        const QTime now = QTime::currentTime();
        time = QTime(now.hour(), now.minute(), now.second());
    } else {
        time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    }
    if (!time.isValid()) {
        context.err() << QStringLiteral("nodra-cli: время %1: нужно ЧЧ:ММ:СС (00:00:00-23:59:59) или now").arg(text)
                      << Qt::endl;
        return kUsage;
    }
    if (!context.preparePort())
        return kFailed;
    clock::ClockGroup group;
    return ExitFor(clock::WriteClock(context.link(), context.view(), group, time).outcome);
}

int RunResetSound(Context& context)
{
    if (!context.preparePort())
        return kFailed;
    return ExitFor(link::RunSoundReset(context.link(), context.view()).outcome);
}

int RunResetDevice(Context& context)
{
    if (!context.preparePort())
        return kFailed;
    return ExitFor(link::RunDeviceReset(context.link(), context.view()).outcome);
}

}  // namespace nodra::cli
