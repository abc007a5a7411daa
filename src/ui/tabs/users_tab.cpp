/*
 * Builds the users tab as a two-by-two grid. The left column holds the password groups for the
 * users with access rows and for the remaining users; the per-loop access boxes stand beside the
 * first group and two notes beside the second. Password fields are named by user number from
 * Edit11, and access boxes are numbered across the loops first, then the users. Both are kept in
 * arrays indexed by user from zero, which load and state walk to copy a UsersState in and out. One
 * shared row height keeps each user's boxes level with that user's password.
 */
#include "ui/tabs/users_tab.h"

#include "config/field_rules.h"
#include "ui/field_binding.h"
#include "ui/widgets/controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nodra::ui {

namespace {

constexpr int kFirstPasswordEdit = 11;  // Edit11 for user 1
// Rows of the password and access groups share one height, so that a user's
// access boxes stand level with the user's password.
constexpr int kRowHeight = 36;
constexpr int kPasswordWidth = 120;  // eight digits with room to spare

QString userCaption(int user)
{
    return QStringLiteral("Пользователь %1").arg(user);
}

}  // namespace

UsersTab::UsersTab(QWidget* parent) : SettingsTab(parent)
{
    setObjectName(QStringLiteral("TabSheet3"));
    auto* thirdNote = new QLabel(
        QStringLiteral("Для пользователей с третьим уровнем доступа, неограниченный доступ к включению/выключению"));
    thirdNote->setWordWrap(true);
    auto* keysNote = new QLabel(QStringLiteral("Для пользователей со вторым и третьим уровнем\n"
                                               "доступа разные кнопки ввода пароля"));
    auto* notes = new QVBoxLayout;
    notes->addWidget(thirdNote);
    // Half a row's gap separates the two notes.
    notes->addSpacing(kRowHeight / 2);
    notes->addWidget(keysNote);
    notes->addStretch();

    // Passwords on the left; beside them what the users of that level may do.
    // Made in the order the installer tabs through them.
    auto* layout = new QGridLayout(this);
    layout->addWidget(passwordGroup(QStringLiteral("Пароли (второй уровень доступа)"), 1, config::kUsersWithAccess,
                                    true),
                      0, 0);
    layout->addWidget(accessGroup(), 0, 1);
    layout->addWidget(passwordGroup(QStringLiteral("Пароли (третий уровень доступа)"), config::kUsersWithAccess + 1,
                                    config::kUserCount - config::kUsersWithAccess, false),
                      1, 0);
    layout->addLayout(notes, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    // Row 2 holds nothing; its stretch takes the spare height, so the two real rows keep their
    // natural heights at the top.
    layout->setRowStretch(2, 1);
}

QGroupBox* UsersTab::passwordGroup(const QString& title, int firstUser, int users, bool withHeader)
{
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(0);  // rows of one fixed height
    int row = 0;
    // Without this blank first row, user 1's password would sit beside the loop captions instead
    // of beside user 1's boxes.
    if (withHeader)
        grid->setRowMinimumHeight(row++, kRowHeight);  // level with the loop captions of "Доступ"
    for (int u = firstUser; u < firstUser + users; ++u, ++row) {
        // User u gets Edit(10 + u): user 1 is Edit11 and user 5 is Edit15.
        QLineEdit* edit = Named<QLineEdit>(QStringLiteral("Edit%1").arg(kFirstPasswordEdit + u - 1));
        BindField(edit, config::FieldRuleOf(config::SettingsField::Password));
        SelectAllOnFocus(edit);
        edit->setFixedWidth(kPasswordWidth);
        // u counts from 1 while passwords_ counts from 0; the caller's firstUser and users keep u
        // within kUserCount.
        passwords_[size_t(u - 1)] = edit;
        grid->addWidget(CaptionFor(edit, userCaption(u)), row, 0);
        grid->addWidget(edit, row, 1);
        grid->setRowMinimumHeight(row, kRowHeight);
    }
    // Column 2 holds nothing; its stretch keeps the captions and fields packed to the left.
    grid->setColumnStretch(2, 1);
    return group;
}

QGroupBox* UsersTab::accessGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Доступ"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(0);
    grid->setRowMinimumHeight(0, kRowHeight);
    for (int loop = 0; loop < config::kLoopCount; ++loop) {
        grid->addWidget(new QLabel(QStringLiteral("ШС %1").arg(loop + 1)), 0, loop, Qt::AlignCenter);
    }
    for (int u = 1; u <= config::kUsersWithAccess; ++u) {
        grid->setRowMinimumHeight(u, kRowHeight);
        for (int loop = 0; loop < config::kLoopCount; ++loop) {
            // Boxes are numbered across a user's loops first. With four loops, user 2's loop 3 is
            // 4·1 + 2 + 1, so it is CheckBox7.
            const int number = config::kLoopCount * (u - 1) + loop + 1;
            auto* box = Named<QCheckBox>(QStringLiteral("CheckBox%1").arg(number));
            // The two-argument SetHint from controls.h makes this text both the tooltip and the
            // accessible name, since the box has no caption of its own.
            SetHint(box, userCaption(u) + QStringLiteral(": ШС %1").arg(loop + 1));
            access_[size_t(u - 1)][size_t(loop)] = box;
            grid->addWidget(box, u, loop, Qt::AlignCenter);
        }
    }
    return group;
}

// Passwords are copied for every user, but loop flags only for the users that have access rows;
// the other users' loopAccess is not shown anywhere.
void UsersTab::load(const config::UsersState& state)
{
    for (size_t u = 0; u < passwords_.size(); ++u)
        passwords_[u]->setText(state.users[u].password);
    for (size_t u = 0; u < access_.size(); ++u)
        for (size_t loop = 0; loop < access_[u].size(); ++loop)
            access_[u][loop]->setChecked(state.users[u].loopAccess[loop]);
}

config::UsersState UsersTab::state() const
{
    // The state starts default-built, so the loopAccess of users without boxes keeps its default
    // value.
    config::UsersState state;
    for (size_t u = 0; u < passwords_.size(); ++u)
        state.users[u].password = passwords_[u]->text();
    for (size_t u = 0; u < access_.size(); ++u)
        for (size_t loop = 0; loop < access_[u].size(); ++loop)
            state.users[u].loopAccess[loop] = access_[u][loop]->isChecked();
    return state;
}

}  // namespace nodra::ui
