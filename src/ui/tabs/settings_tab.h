#pragma once
// A tab page that shows a part of the settings. The main window loads the
// whole form state into every tab after a decoding and collects it from
// them before an encoding; each tab reads and writes only its own part.
// Each tab also offers load(part) / state() over its own struct.

#include "config/form_state.h"

#include <QWidget>

namespace nodra::ui {

class SettingsTab : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void loadForm(const config::FormState& form) = 0;
    virtual void storeForm(config::FormState& form) const = 0;
};

}  // namespace nodra::ui
