#pragma once
// The eight tab pages of the main window, each its own class, put on their
// sheets in order. The settings tabs together show the whole form state:
// load() spreads it over them after a decoding, form() collects it before an
// encoding.

#include "config/form_state.h"
#include "config/image.h"

#include <QList>

namespace nodra::ui {

class CodesTab;
class GprsTab;
class JournalTab;
class LoopsTab;
class MainWindow;
class NumbersTab;
class OutputsTab;
class ParametersTab;
class SettingsTab;
class UsersTab;

class Pages {
public:
    // Builds the pages onto the window's sheets; the loops tab edits `image`
    // through its loop window.
    Pages(MainWindow& window, config::ConfigImage& image);

    void load(const config::FormState& form);
    config::FormState form() const;

    LoopsTab* loops;
    OutputsTab* outputs;
    UsersTab* users;
    NumbersTab* numbers;
    CodesTab* codes;
    ParametersTab* parameters;
    JournalTab* journal;
    GprsTab* gprs;

private:
    QList<SettingsTab*> settingsTabs() const;
};

}  // namespace nodra::ui
