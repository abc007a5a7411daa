/*
 * Creates the eight tab widgets and hands each one to the main window's sheet for its Tab. The
 * first six are treated as settings tabs that share one form state: load passes the same form to
 * each of them, and form starts from an empty state and lets each tab write its part in turn.
 */
#include "ui/pages.h"

#include "ui/main_window.h"
#include "ui/tabs/codes_tab.h"
#include "ui/tabs/gprs_tab.h"
#include "ui/tabs/journal_tab.h"
#include "ui/tabs/loops_tab.h"
#include "ui/tabs/numbers_tab.h"
#include "ui/tabs/outputs_tab.h"
#include "ui/tabs/parameters_tab.h"
#include "ui/tabs/users_tab.h"

namespace nodra::ui {

Pages::Pages(MainWindow& window, config::ConfigImage& image)
    : loops(new LoopsTab(image)),
      outputs(new OutputsTab),
      users(new UsersTab),
      numbers(new NumbersTab),
      codes(new CodesTab),
      parameters(new ParametersTab),
      journal(new JournalTab),
      gprs(new GprsTab)
{
    window.setPage(Tab::Loops, loops);
    window.setPage(Tab::Outputs, outputs);
    window.setPage(Tab::Users, users);
    window.setPage(Tab::Numbers, numbers);
    window.setPage(Tab::Codes, codes);
    window.setPage(Tab::Parameters, parameters);
    window.setPage(Tab::Journal, journal);
    window.setPage(Tab::Gprs, gprs);
}

QList<SettingsTab*> Pages::settingsTabs() const
{
    // The journal and GPRS tabs are left out, so they neither receive nor contribute to the form
    // state.
    return {loops, outputs, users, numbers, codes, parameters};
}

void Pages::load(const config::FormState& form)
{
    for (SettingsTab* tab : settingsTabs())
        tab->loadForm(form);
}

config::FormState Pages::form() const
{
    // The form starts default-constructed, so any field that no settings tab stores keeps its
    // default value.
    config::FormState form;
    for (SettingsTab* tab : settingsTabs())
        tab->storeForm(form);
    return form;
}

}  // namespace nodra::ui
