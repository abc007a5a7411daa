#pragma once
// The "Выходы" tab: the fire and fault relays with the loops that drive
// them in each loop state, the output "СЗО" with its active-state limit,
// and the communicator variant of the panel.

#include "ui/tabs/settings_tab.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSlider;

namespace nodra::ui {

class OutputsTab : public SettingsTab {
    Q_OBJECT
public:
    explicit OutputsTab(QWidget* parent = nullptr);

    void load(const config::OutputsState& state);
    config::OutputsState state() const;

    void loadForm(const config::FormState& form) override { load(form.outputs); }
    void storeForm(config::FormState& form) const override { form.outputs = state(); }

private:
    // One state row of a relay; the form names of each row are in outputs_tab.cpp.
    struct RelayRow {
        QGroupBox* caption;  // "Состояние "Пожар"", never disabled
        QRadioButton* all;  // "И" (RbFireFireAnd, ...)
        QRadioButton* any;  // "ИЛИ" (RbFireFireOr, ...)
        std::array<QLabel*, config::kLoopCount> loopLabels;  // "ШС 1"-"ШС 4" (Label35-Label38, ...)
        std::array<QCheckBox*, config::kLoopCount> loops;    // CheckBox22, 21, 20, 17, ...
    };
    using Relay = std::array<RelayRow, config::kRelayStates>;

    QGroupBox* relayGroup(QCheckBox* relay, Relay& rows, int firstRow);
    QGroupBox* sirenGroup();
    QGroupBox* communicatorGroup();
    static void loadRules(const Relay& rows, const std::array<config::RelayRule, config::kRelayStates>& rules);
    static std::array<config::RelayRule, config::kRelayStates> rulesOf(const Relay& rows);

    QCheckBox* CheckBox18;  // "Реле "Пожар""
    QCheckBox* CheckBox19;  // "Реле "Неисправность""
    Relay fireRows_{};      // blocks 0300-0302
    Relay faultRows_{};     // blocks 0304-0306
    QCheckBox* CheckBox27;     // "Выход "СЗО""
    QCheckBox* CheckBox55;     // "Ограничение активного состояния"
    QSlider* RzTrackBar7;      // limit, 1-99 minutes
    QLabel* Label44;           // "15 мин."
    QCheckBox* CheckBox56;     // "Исполнение с коммуникатором", shown only
    QRadioButton* RadioButton4;  // "Подключен"
    QRadioButton* RadioButton3;  // "Отключен"
};

}  // namespace nodra::ui
