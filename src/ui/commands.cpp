/*
 * Connects each button, menu action and tab signal of the window to a session operation, so the
 * window holds no exchange logic of its own. Handlers copy the current form state from the pages
 * and pass it, with the session and the view, to the operation. The copy is loaded back into the
 * pages only where the operation succeeded or where changeForm applies a change. The constructor
 * only makes connections, so the main window's command column and the pages must already exist
 * when Commands is built. The comparison window and the print table persist across calls.
 */
#include "ui/commands.h"

#include "clock/clock_exchange.h"
#include "config/code_buttons.h"
#include "gprs/settings_file.h"
#include "journal/journal_csv.h"
#include "journal/journal_transfer.h"
#include "link/device_search.h"
#include "link/service_commands.h"
#include "reports/preview.h"
#include "session/operations.h"
#include "session/panel_search.h"
#include "ui/command_column.h"
#include "ui/comparison_window.h"
#include "ui/file_dialogs.h"
#include "ui/main_window.h"
#include "ui/pages.h"
#include "ui/tabs/clock_group.h"
#include "ui/tabs/codes_tab.h"
#include "ui/tabs/gprs_tab.h"
#include "ui/tabs/journal_tab.h"
#include "ui/tabs/parameters_tab.h"
#include "ui/window_view.h"

#include <QAction>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolButton>

namespace nodra::ui {

// The comparison window is created once, parented to the main window, and reused for every
// comparison; its list is refilled on each call rather than rebuilt.
Commands::Commands(session::Session& session, MainWindow& window, Pages& pages, WindowView& view,
                   const QString& programFolder)
    : QObject(&window), session_(session), window_(window), pages_(pages), view_(view), programFolder_(programFolder),
      comparison_(new ComparisonWindow(view, &window))
{
    // Each bind step connects widgets that MainWindow and Pages already hold.
    bindCommandColumn();
    bindCodes();
    bindClock();
    bindJournal();
    bindCommunicator();
}

void Commands::bindCommandColumn()
{
    CommandColumn* column = window_.commandColumn();
    connect(column->AdvGlowButton5, &QPushButton::clicked, this, &Commands::search);
    connect(column->AdvGlowButton18, &QPushButton::clicked, this, &Commands::readAll);
    connect(column->AdvGlowButton19, &QPushButton::clicked, this, &Commands::writeAll);
    connect(column->RestoreButton, &QPushButton::clicked, this, &Commands::restorePrevious);
    connect(column->CompareButton, &QPushButton::clicked, this, &Commands::compareWithPanel);
    // Open and save first ask for a file; when the chooser returns no path, nothing runs.
    connect(column->AdvGlowButton7, &QPushButton::clicked, this, [this] {
        if (const auto path = ChooseSettingsFileToOpen(&window_))
            openSettings(*path);
    });
    connect(column->AdvGlowButton8, &QPushButton::clicked, this, [this] {
        if (const auto chosen = ChooseSettingsFileToSave(&window_))
            saveSettings(*chosen);
    });
    // The service resets go straight to the link, not through a session operation, and touch no
    // form state.
    connect(column->RzBmpButton5, &QToolButton::clicked, this,
            [this] { link::RunSoundReset(session_.link(), view_); });
    connect(column->RzBmpButton6, &QToolButton::clicked, this,
            [this] { link::RunDeviceReset(session_.link(), view_); });
    connect(column->printSettingsAction, &QAction::triggered, this, &Commands::printSettings);
    // Both previews are given printTable_, a member, so the rows they copy outlive this handler.
    connect(column->printCodesAction, &QAction::triggered, this, [this] {
        reports::PreviewCodes(&window_, view_, printTable_, pages_.form().codes);
    });
    connect(column->printJournalAction, &QAction::triggered, this,
            [this] { reports::PreviewJournal(&window_, view_, printTable_, pages_.journal->rows()); });
}

// With Shift held the whole line is searched and every panel on it listed.
void Commands::search()
{
    // The modifier state is read when the click is handled, so Shift must be down at that moment.
    const bool wholeLine = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    session::SearchPanel(session_, view_, wholeLine);
}

void Commands::readAll()
{
    // A read that fails leaves the tabs untouched, not even reloaded.
    config::FormState form = pages_.form();
    // ReadAll fills a copy; only on success does the copy reach the pages and settingsRead, so
    // listeners never get a form from a failed read.
    if (session::ReadAll(session_, view_, form).succeeded()) {
        pages_.load(form);
        Q_EMIT settingsRead(form);
    }
}

void Commands::writeAll()
{
    // Writes what the pages show now and loads nothing back, so the tabs keep their values
    // whatever the outcome.
    session::WriteAll(session_, view_, pages_.form());
}

// The panel gets its settings of before the last write; the tabs keep what
// the installer has typed.
void Commands::restorePrevious()
{
    session::RestoreBackup(session_, view_, pages_.form());
}

// The tabs stay as they are; the differences, when there are any, in their own window.
void Commands::compareWithPanel()
{
    // An empty list after a successful comparison means the panel and the window agree, and then
    // no window opens.
    const session::ComparisonResult compared = session::ComparePanel(session_, view_, pages_.form());
    if (compared.succeeded() && !compared.data.isEmpty())
        comparison_->showDifferences(compared.data);
}

void Commands::openSettings(const QString& path)
{
    config::FormState form = pages_.form();
    // The copy is loaded only on success, so a failed open leaves the pages as they were.
    if (session::OpenSettings(session_, path, view_, form).succeeded())
        pages_.load(form);
}

void Commands::openCodes(const QString& path)
{
    // Through changeForm the pages are reloaded from the copy whatever OpenCodes returns.
    changeForm([&](config::FormState& form) { session::OpenCodes(session_, path, view_, form); });
}

void Commands::saveSettings(const QString& chosen)
{
    session::SaveSettings(session_, chosen, view_, pages_.form());
}

void Commands::printSettings()
{
    reports::PreviewSettings(&window_, view_, pages_.form(), session_.image());
}

// Works on a copy of the whole form so that one change may span several tabs; the pages are
// reloaded from it unconditionally once change returns.
template <class Change>
void Commands::changeForm(Change change)
{
    config::FormState form = pages_.form();
    change(form);
    pages_.load(form);
}

void Commands::bindCodes()
{
    CodesTab* codes = pages_.codes;
    connect(codes, &CodesTab::standardCodesRequested, this,
            [this] { changeForm([this](config::FormState& form) { config::ApplyStandardCodes(form, session_.image()); }); });
    connect(codes, &CodesTab::zeroCodesRequested, this,
            [this] { changeForm([](config::FormState& form) { config::ZeroCodes(form); }); });
    connect(codes, &CodesTab::writeCodesRequested, this,
            [this] {
                // One snapshot feeds both arguments, so the codes and the rest of the form handed
                // to WriteCodes agree.
                const config::FormState form = pages_.form();
                session::WriteCodes(session_, view_, form.codes, form);
            });
    connect(codes, &CodesTab::openCodesRequested, this, &Commands::openCodes);
    connect(codes, &CodesTab::saveCodesRequested, this,
            [this](const QString& chosen) { session::SaveCodes(session_, chosen, view_, pages_.form().codes); });
}

void Commands::bindClock()
{
    ClockGroupBox* clock = pages_.parameters->clockGroup();
    connect(clock, &ClockGroupBox::readClockRequested, this,
            [this, clock] { clock::ReadClock(session_.link(), view_, *clock); });
    connect(clock, &ClockGroupBox::writeClockRequested, this,
            [this, clock](const QTime& time) { clock::WriteClock(session_.link(), view_, *clock, time); });
}

void Commands::bindJournal()
{
    JournalTab* journal = pages_.journal;
    connect(journal, &JournalTab::readJournalRequested, this,
            [this, journal] { session::ReadJournal(session_, view_, *journal); });
    connect(journal, &JournalTab::clearJournalRequested, this,
            [this, journal] { session::ClearJournal(session_, view_, *journal); });
    connect(journal, &JournalTab::saveJournalRequested, this,
            [this, journal](const QString& path) { journal::SaveJournalCsv(path, journal->rows(), view_); });
    // The journal tab's print request triggers the command column's action, so both paths run the
    // same preview handler bound in bindCommandColumn.
    connect(journal, &JournalTab::printJournalRequested, window_.commandColumn()->printJournalAction,
            &QAction::trigger);
    // The test window is shown by the main window directly, with no operation in between.
    connect(journal, &JournalTab::testWindowRequested, &window_, &MainWindow::showTestWindow);
}

void Commands::bindCommunicator()
{
    GprsTab* tab = pages_.gprs;
    // One progress callback serves both read and write and forwards each step to the tab.
    const auto showProgress = [tab](const gprs::GprsProgress& progress) { tab->showProgress(progress); };
    connect(tab, &GprsTab::readRequested, this, [this, tab, showProgress] {
        // The tab changes only after a complete read.
        gprs::GprsState state = tab->state();
        if (session::ReadCommunicator(session_, view_, state, showProgress).succeeded())
            tab->load(state);
    });
    connect(tab, &GprsTab::writeRequested, this,
            [this, tab, showProgress] { session::WriteCommunicator(session_, view_, tab->state(), showProgress); });
    connect(tab, &GprsTab::openRequested, this, [this, tab](const QString& chosen) {
        gprs::GprsState state = tab->state();
        // For both open and save, CommunicatorFilePath resolves the chosen name against the
        // program folder.
        if (gprs::OpenCommunicatorSettings(gprs::CommunicatorFilePath(programFolder_, chosen), state, view_)
                .succeeded())
            tab->load(state);
    });
    connect(tab, &GprsTab::saveRequested, this, [this, tab](const QString& chosen) {
        gprs::SaveCommunicatorSettingsFile(gprs::CommunicatorFilePath(programFolder_, chosen), tab->state(), view_);
    });
}

}  // namespace nodra::ui
