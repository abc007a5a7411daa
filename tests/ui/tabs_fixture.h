#pragma once
// The four settings tabs of this folder's tests as the main window holds
// them: in a page control of its size, with the program's look, loaded with
// the state of a window that has just started.

#include "config/defaults.h"
#include "ui/tabs/loops_tab.h"
#include "ui/tabs/numbers_tab.h"
#include "ui/tabs/outputs_tab.h"
#include "ui/tabs/users_tab.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QStyleFactory>
#include <QTabWidget>

namespace nodra::test {

// The page control of the main window.
inline constexpr QSize kPagesSize(787, 497);

struct TabsFixture {
    config::StartupState startup = config::Startup();
    QTabWidget pages;
    ui::LoopsTab* loops = new ui::LoopsTab(startup.image);
    ui::OutputsTab* outputs = new ui::OutputsTab;
    ui::UsersTab* users = new ui::UsersTab;
    ui::NumbersTab* numbers = new ui::NumbersTab;

    TabsFixture()
    {
        pages.setFixedSize(kPagesSize);
        // The captions padded with blanks, as the main window widens its tabs.
        pages.addTab(loops, QStringLiteral("        Шлейфы        "));
        pages.addTab(outputs, QStringLiteral("        Выходы        "));
        pages.addTab(users, QStringLiteral("        Пользователи       "));
        pages.addTab(numbers, QStringLiteral("       Номера       "));
        for (ui::SettingsTab* tab : tabs())
            tab->loadForm(startup.form);
    }

    std::vector<ui::SettingsTab*> tabs() const { return {loops, outputs, users, numbers}; }

    // Brings the page of the control (or the page itself) to the front, as the installer sees it.
    void showPageOf(const QWidget* control)
    {
        for (ui::SettingsTab* tab : tabs())
            if (tab == control || tab->isAncestorOf(control))
                pages.setCurrentWidget(tab);
        pages.show();
    }
};

}  // namespace nodra::test
