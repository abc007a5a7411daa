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
#include "session/panel_search.h"
#include "session/recording.h"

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

namespace {

// The archive the search remembers with, although it records nothing: the
// one --database names, else the data folder's file when there is one (a
// search does not create it); none with --no-archive. It is opened once the
// search shows that it asks it; one that cannot be opened is said after the
// search, which sweeps as it always did.
session::ArchiveToAsk ArchiveToSearchWith(Context& context)
{
    const Options& options = context.options();
    if (options.noArchive)
        return {};
    if (ArchiveNotMadeYet(context))
        return {};
    return [&context] {
        session::Session& session = context.session();
        const QString problem = session::OpenSessionArchive(session, context.options().database, false);
        return sites::Stored<sites::SiteArchive*>{session.archive(), problem};
    };
}

}  // namespace

int RunSearch(Context& context)
{
    if (!context.preparePort())
        return kFailed;
    CancelOnInterrupt(context);
    const bool wholeLine = context.options().all;
    const link::SearchResult result =
        session::SearchPanel(context.session(), context.view(), wholeLine, ArchiveToSearchWith(context));
    if (!result.succeeded())
        return ExitFor(result.outcome);
    QList<std::pair<int, qint32>> panels;
    for (const link::LineSpot& spot : result.data.panels)
        panels.append({spot.addressIndex, link::kBauds[spot.baudIndex]});
    // The window's text pads the speed as its list does; a line of a script has no trailing blanks.
    if (context.options().json && wholeLine)
        context.out() << PanelsJson(panels);
    else if (context.options().json)
        context.out() << FoundJson(result.data.addressIndex, link::kBauds[result.data.baudIndex]);
    else
        for (const link::LineSpot& spot : result.data.panels)
            context.out() << link::SearchFoundText(spot.addressIndex, spot.baudIndex).trimmed() << Qt::endl;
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
