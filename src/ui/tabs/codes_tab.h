#pragma once
// The "Коды" tab (TabSheet6): the event code table CodeGrid and its five
// buttons. "Стандартные" and "Обнулить" change the codes and the test
// message codes of the "Номера" tab, so the window applies them to the whole
// form (config/code_buttons.h); "Записать" is the codes write; "Открыть" and
// "Сохранить" ask for the codes file and hand it on.

#include "codes/code_table.h"
#include "ui/tabs/settings_tab.h"

class QPushButton;

namespace nodra::ui {

class EventCodeGrid;

class CodesTab : public SettingsTab {
    Q_OBJECT
public:
    explicit CodesTab(QWidget* parent = nullptr);

    void load(const codes::CodesState& state);
    codes::CodesState state() const;

    void loadForm(const config::FormState& form) override;
    void storeForm(config::FormState& form) const override;

    EventCodeGrid* grid() const { return CodeGrid; }

Q_SIGNALS:
    void standardCodesRequested();  // AdvGlowButton16 "Стандартные": config::ApplyStandardCodes
    void zeroCodesRequested();      // AdvGlowButton15 "Обнулить": config::ZeroCodes
    void writeCodesRequested();     // AdvGlowButton24 "Записать": the codes write
    // AdvGlowButton21 "Открыть": the codes file the installer chose.
    void openCodesRequested(const QString& path);
    // AdvGlowButton22 "Сохранить": the name chosen (".cd2" is added when missing).
    void saveCodesRequested(const QString& chosen);

private:
    EventCodeGrid* CodeGrid;
    QPushButton* AdvGlowButton16;
    QPushButton* AdvGlowButton15;
    QPushButton* AdvGlowButton24;
    QPushButton* AdvGlowButton21;
    QPushButton* AdvGlowButton22;
};

}  // namespace nodra::ui
