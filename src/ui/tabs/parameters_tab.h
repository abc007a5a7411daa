#pragma once
// The "Параметры" tab (TabSheet7): the panel's text identifiers, its network
// settings ("Подключение"), its device code, the firmware version and
// operating time it reported, and the group "Время" with the clock.

#include "config/form_state.h"
#include "ui/tabs/settings_tab.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace nodra::ui {

class ClockGroupBox;

class ParametersTab : public SettingsTab {
    Q_OBJECT
public:
    explicit ParametersTab(QWidget* parent = nullptr);

    void load(const config::ParametersState& state);
    config::ParametersState state() const;
    void load(const clock::ClockCorrectionState& state);
    clock::ClockCorrectionState correctionState() const;

    void loadForm(const config::FormState& form) override;
    void storeForm(config::FormState& form) const override;

    // Device search and write-all move the panel's pair along with the
    // link's: Edit25 shows the address text and ComboBox13 the speed,
    // without panelBaudSelected. Empty text or -1 leaves a control as it is.
    void showPanelConnection(const QString& addressText, int baudIndex);

    // Group "Время": its buttons' signals, and the clock::ClockGroup the
    // clock exchanges drive.
    ClockGroupBox* clockGroup() const { return TimeGroup; }

Q_SIGNALS:
    // The installer chose an entry of ComboBox13; the port is closed.
    void panelBaudSelected(int index);
    // Enter in Edit25 runs the command column's "ОК", which takes Edit17.
    void addressConfirmed();

private:
    QLineEdit* Edit20;
    std::array<QLineEdit*, config::kLoopCount> loopTexts_;  // Edit21-Edit24
    QCheckBox* CheckBox52;
    QCheckBox* CheckBox53;
    QCheckBox* CheckBox57;
    QLineEdit* AdvEdit5;
    QComboBox* ComboBox13;
    QLineEdit* Edit25;
    std::array<QLineEdit*, 4> deviceCode_;  // AdvEdit1-AdvEdit4
    QLabel* Label2;
    QLabel* Label10;
    ClockGroupBox* TimeGroup;
};

}  // namespace nodra::ui
