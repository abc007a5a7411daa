#include "ui/tabs/codes_tab.h"

#include "ui/file_dialogs.h"
#include "ui/tabs/event_code_grid.h"
#include "ui/tabs/tab_builders.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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

    auto* table = new QGroupBox(QStringLiteral("Таблица кодов"), this);
    auto* tableLayout = new QVBoxLayout(table);
    tableLayout->addWidget(AdvGlowButton16);
    tableLayout->addWidget(AdvGlowButton15);

    auto* panel = new QGroupBox(QStringLiteral("Прибор"), this);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(AdvGlowButton24);

    auto* file = new QGroupBox(QStringLiteral("Файл кодов"), this);
    auto* fileLayout = new QVBoxLayout(file);
    fileLayout->addWidget(AdvGlowButton21);
    fileLayout->addWidget(AdvGlowButton22);

    auto* note = new QLabel(QStringLiteral("Коды событий, которые прибор передаёт на пульт. "
                                           "Код — четыре шестнадцатеричные цифры (0-9, A-F); "
                                           "первая цифра 1 — событие, 3 — его восстановление."),
                            this);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);

    auto* sideColumn = new QWidget(this);
    sideColumn->setFixedWidth(kSideColumnWidth);
    auto* side = new QVBoxLayout(sideColumn);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(table);
    side->addWidget(panel);
    side->addWidget(file);
    side->addWidget(note);
    side->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(CodeGrid);
    layout->addSpacing(12);
    layout->addWidget(sideColumn);
    layout->addStretch();

    connect(AdvGlowButton16, &QPushButton::clicked, this, &CodesTab::standardCodesRequested);
    connect(AdvGlowButton15, &QPushButton::clicked, this, &CodesTab::zeroCodesRequested);
    connect(AdvGlowButton24, &QPushButton::clicked, this, &CodesTab::writeCodesRequested);
    connect(AdvGlowButton21, &QPushButton::clicked, this, [this] {
        if (const auto path = ChooseCodesFileToOpen(this))
            Q_EMIT openCodesRequested(*path);
    });
    connect(AdvGlowButton22, &QPushButton::clicked, this, [this] {
        if (const auto chosen = ChooseCodesFileToSave(this))
            Q_EMIT saveCodesRequested(*chosen);
    });
}

void CodesTab::load(const codes::CodesState& state)
{
    CodeGrid->setReportCodes(state.cells);
}

codes::CodesState CodesTab::state() const
{
    return {CodeGrid->reportCodes()};
}

void CodesTab::loadForm(const config::FormState& form)
{
    load(form.codes);
}

void CodesTab::storeForm(config::FormState& form) const
{
    form.codes = state();
}

}  // namespace nodra::ui
