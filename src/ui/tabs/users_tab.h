#pragma once
// The "Пользователи" tab: the passwords of the six users and which loops
// users 1 to 4 may arm and disarm.

#include "ui/tabs/settings_tab.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace nodra::ui {

class UsersTab : public SettingsTab {
    Q_OBJECT
public:
    explicit UsersTab(QWidget* parent = nullptr);

    void load(const config::UsersState& state);
    config::UsersState state() const;

    void loadForm(const config::FormState& form) override { load(form.users); }
    void storeForm(config::FormState& form) const override { form.users = state(); }

private:
    QGroupBox* passwordGroup(const QString& title, int firstUser, int users, bool withHeader);
    QGroupBox* accessGroup();

    // Edit11-Edit16 "Пользователь 1"-"Пользователь 6".
    std::array<QLineEdit*, config::kUserCount> passwords_{};
    // Group "Доступ": CheckBox1-CheckBox4 for user 1, ..., CheckBox13-CheckBox16 for user 4.
    std::array<std::array<QCheckBox*, config::kLoopCount>, config::kUsersWithAccess> access_{};
};

}  // namespace nodra::ui
