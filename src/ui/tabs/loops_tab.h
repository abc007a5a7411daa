#pragma once
// The "Шлейфы" tab: per loop its switch, its type and silent alarm, its
// entry and exit delays, and the button that opens its extended settings.

#include "config/image.h"
#include "ui/tabs/settings_tab.h"

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace nodra::ui {

class GradientPanel;
class LoopWindow;

class LoopsTab : public SettingsTab {
    Q_OBJECT
public:
    // The "Дополнительно..." buttons edit this image, owned elsewhere.
    explicit LoopsTab(config::ConfigImage& image, QWidget* parent = nullptr);

    void load(const config::LoopsState& state);
    config::LoopsState state() const;

    void loadForm(const config::FormState& form) override { load(form.loops); }
    void storeForm(config::FormState& form) const override { form.loops = state(); }

    // The loop extended settings window the buttons open.
    LoopWindow* loopWindow() const { return loopWindow_; }

private:
    // The controls of one loop; their form names are in loops_tab.cpp.
    struct Loop {
        QCheckBox* enabled;          // CheckBox40 "ШС 1"
        GradientPanel* typePanel;    // Shs1_01
        QRadioButton* fire;          // RadioButton13 "Пожарный тип"
        QRadioButton* intrusion;     // RadioButton14 "Охранный тип"
        QCheckBox* silentAlarm;      // CheckBox41 ""Тихая" тревога"
        GradientPanel* delaysPanel;  // SHS1_02
        QComboBox* entryDelay;       // ComboBox5 "Вход в помещение"
        QComboBox* exitDelay;        // ComboBox6 "Выход из помещения"
        QPushButton* more;           // AdvGlowButton11 "Дополнительно..."
    };

    Loop buildLoop(int n);
    void paintLoop(int n);

    std::array<Loop, config::kLoopCount> loops_{};
    LoopWindow* loopWindow_;
};

}  // namespace nodra::ui
