/*
 * Builds the "Коды" tab. The event code grid fills the page, and three titled button stacks plus a
 * hint sit beside it. Each button only emits a signal. The open and save buttons first go through
 * a file chooser and carry the chosen path. load and state move the grid's report codes in and
 * out, and loadForm and storeForm map them onto the form's codes.
 */
#include "ui/tabs/codes_tab.h"

#include "ui/file_dialogs.h"
#include "ui/tabs/event_code_grid.h"
#include "ui/tabs/tab_builders.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace nodra::ui {

CodesTab::CodesTab(QWidget* parent)
    : SettingsTab(parent),
      CodeGrid(new EventCodeGrid(this)),
      AdvGlowButton16(MakeButton(this, "AdvGlowButton16", QStringLiteral("Стандартные"),
                                 QStringLiteral("Установить для кодов значение по умолчанию"))),
      AdvGlowButton15(MakeButton(this, "AdvGlowButton15", QStringLiteral("Обнулить"),
                                 QStringLiteral("Обнулить все коды"))),
      AdvGlowButton24(MakeButton(this, "AdvGlowButton24", QStringLiteral("Записать"), QStringLiteral("Запись кодов"))),
      AdvGlowButton21(MakeButton(this, "AdvGlowButton21", QStringLiteral("Открыть"),
                                 QStringLiteral("Открыть файл с кодами"))),
      AdvGlowButton22(MakeButton(this, "AdvGlowButton22", QStringLiteral("Сохранить"),
                                 QStringLiteral("Сохранить коды в  файл")))
{
    setObjectName(QStringLiteral("TabSheet6"));

    auto* note = new QLabel(QStringLiteral("Коды событий, которые прибор передаёт на пульт. "
                                           "Код — четыре шестнадцатеричные цифры (0-9, A-F); "
                                           "первая цифра 1 — событие, 3 — его восстановление."),
                            this);
    note->setWordWrap(true);
    // The placeholder-text colour makes the note read as a hint rather than as data.
    note->setForegroundRole(QPalette::PlaceholderText);
    LayOutGridPage(this, CodeGrid,
                   {MakeStack(this, QStringLiteral("Таблица кодов"), {AdvGlowButton16, AdvGlowButton15}),
                    MakeStack(this, QStringLiteral("Прибор"), {AdvGlowButton24}),
                    MakeStack(this, QStringLiteral("Файл кодов"), {AdvGlowButton21, AdvGlowButton22}), note});

    connect(AdvGlowButton16, &QPushButton::clicked, this, &CodesTab::standardCodesRequested);
    connect(AdvGlowButton15, &QPushButton::clicked, this, &CodesTab::zeroCodesRequested);
    connect(AdvGlowButton24, &QPushButton::clicked, this, &CodesTab::writeCodesRequested);
    HandOnChosenFile(AdvGlowButton21, ChooseCodesFileToOpen, this, &CodesTab::openCodesRequested);
    HandOnChosenFile(AdvGlowButton22, ChooseCodesFileToSave, this, &CodesTab::saveCodesRequested);
}

void CodesTab::load(const codes::CodesState& state)
{
    // The grid fills rows past the end of the list with empty text and ignores extra entries.
    CodeGrid->setReportCodes(state.cells);
}

codes::CodesState CodesTab::state() const
{
    // A code still open in its editor is included, validated as if its editing had ended.
    return {CodeGrid->reportCodes()};
}

void CodesTab::loadForm(const config::FormState& form)
{
    load(form.codes);
}

void CodesTab::storeForm(config::FormState& form) const
{
    // This replaces the form's whole codes part, including any code still being typed.
    form.codes = state();
}

}  // namespace nodra::ui
