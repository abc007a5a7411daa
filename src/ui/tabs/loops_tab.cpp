/*
 * Builds the loops tab with one grid row per loop. Each row has the enable check box, a type
 * panel, a delays panel and a "Дополнительно..." button that opens the shared LoopWindow on that
 * loop. Widget object names come from the numbers in kLoopForms. paintLoop recolours a loop's two
 * panels whenever its check box toggles, and load and state() copy between the widgets and
 * config::LoopsState, matching loops by index.
 */
#include "ui/tabs/loops_tab.h"

#include "config/labels.h"
#include "ui/loop_window.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/gradient_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace nodra::ui {

namespace {

// Each number is a suffix that formName appends to a widget kind to build an object name. The
// intrusion radio button and the exit list take the next number after fire and entry.
struct LoopForm {
    int enabled;    // CheckBoxNN "ШС n"
    int fire;       // RadioButtonNN "Пожарный тип"; "Охранный тип" is the next one
    int silent;     // CheckBoxNN ""Тихая" тревога"
    int entry;      // ComboBoxNN "Вход в помещение"; "Выход из помещения" is the next one
    const char* typePanel;
    const char* delaysPanel;
    QColor top;     // the loop's colours while it is enabled
    QColor bottom;
};

// Entry i describes loop i + 1, and the comment on each entry names its colour family.
const std::array<LoopForm, config::kLoopCount> kLoopForms = {{
    {40, 13, 41, 5, "Shs1_01", "SHS1_02", QColor(242, 255, 242), QColor(198, 255, 201)},   // green
    {49, 15, 42, 7, "SHS2_01", "SHS2_02", QColor(245, 249, 254), QColor(196, 196, 255)},   // blue
    {50, 17, 43, 9, "SHS3_01", "SHS3_02", QColor(254, 241, 241), QColor(253, 208, 208)},   // red
    {51, 19, 48, 11, "SHS4_01", "SHS4_02", QColor(255, 255, 236), QColor(255, 255, 191)},  // yellow
}};
const QColor kDisabledLoop(230, 230, 230);
// Loop n's button is AdvGlowButton(10 + n), so loop 4 gets AdvGlowButton14.
constexpr int kFirstMoreButton = 11;  // AdvGlowButton11 for loop 1

QString formName(const char* kind, int number)
{
    // Example: formName("CheckBox", 40) gives "CheckBox40".
    return QLatin1String(kind) + QString::number(number);
}

}  // namespace

LoopsTab::LoopsTab(config::ConfigImage& image, QWidget* parent)
    : SettingsTab(parent), loopWindow_(new LoopWindow(image, this))
{
    setObjectName(QStringLiteral("TabSheet8"));
    auto* grid = new QGridLayout(this);
    // Column 2, the delays panels, takes the spare width.
    grid->setColumnStretch(2, 1);
    for (int n = 1; n <= config::kLoopCount; ++n) {
        Loop& loop = loops_[size_t(n - 1)];
        loop = buildLoop(n);
        const int row = n - 1;
        grid->addWidget(loop.enabled, row, 0);
        grid->addWidget(loop.typePanel, row, 1);
        grid->addWidget(loop.delaysPanel, row, 2);
        grid->addWidget(loop.more, row, 3);
        grid->setRowStretch(row, 1);
        // n is captured by value and is one-based, as paintLoop and openLoop expect.
        connect(loop.enabled, &QCheckBox::toggled, this, [this, n] { paintLoop(n); });
        connect(loop.more, &QPushButton::clicked, this, [this, n] { loopWindow_->openLoop(n); });
        // Painted once at build time, so the panels match the check box before it is ever toggled.
        paintLoop(n);
    }
}

LoopsTab::Loop LoopsTab::buildLoop(int n)
{
    const LoopForm& form = kLoopForms[size_t(n - 1)];
    // Value-initialised, so every pointer in Loop starts null until it is assigned below.
    Loop loop{};
    loop.enabled = Named<QCheckBox>(formName("CheckBox", form.enabled), QStringLiteral("ШС %1").arg(n));

    loop.typePanel = Named<GradientPanel>(QLatin1String(form.typePanel));
    loop.fire = Named<QRadioButton>(formName("RadioButton", form.fire), QStringLiteral("Пожарный тип"));
    loop.intrusion = Named<QRadioButton>(formName("RadioButton", form.fire + 1), QStringLiteral("Охранный тип"));
    loop.silentAlarm = Named<QCheckBox>(formName("CheckBox", form.silent), QStringLiteral("\"Тихая\" тревога"));
    // A QButtonGroup is exclusive by default, so exactly one of fire and intrusion stays checked
    // once either is set. The type panel owns the group.
    auto* type = new QButtonGroup(loop.typePanel);
    type->addButton(loop.fire);
    type->addButton(loop.intrusion);
    auto* typeLayout = new QVBoxLayout(loop.typePanel);
    typeLayout->addWidget(loop.fire);
    typeLayout->addWidget(loop.intrusion);
    typeLayout->addWidget(loop.silentAlarm);

    loop.delaysPanel = Named<GradientPanel>(QLatin1String(form.delaysPanel));
    // Both lists are filled from the same DelayEntries, so an index means the same delay in either
    // list and in LoopSettings.
    loop.entryDelay = NewList(formName("ComboBox", form.entry), config::DelayEntries());
    loop.exitDelay = NewList(formName("ComboBox", form.entry + 1), config::DelayEntries());
    auto* delays = new QFormLayout(loop.delaysPanel);
    delays->addRow(CaptionFor(loop.entryDelay, QStringLiteral("Вход в помещение")), loop.entryDelay);
    delays->addRow(CaptionFor(loop.exitDelay, QStringLiteral("Выход из помещения")), loop.exitDelay);

    loop.more = Named<QPushButton>(formName("AdvGlowButton", kFirstMoreButton + n - 1),
                                   QStringLiteral("Дополнительно..."));
    loop.more->setToolTip(QStringLiteral("Расширенные установки для ШС %1").arg(n));
    return loop;
}

// An enabled loop shows its own colours, a switched-off one grey; its
// controls stay usable either way, so it can be set up before it is enabled.
void LoopsTab::paintLoop(int n)
{
    const Loop& loop = loops_[size_t(n - 1)];
    const LoopForm& form = kLoopForms[size_t(n - 1)];
    const bool enabled = loop.enabled->isChecked();
    for (GradientPanel* panel : {loop.typePanel, loop.delaysPanel})
        panel->setColors(enabled ? form.top : kDisabledLoop, enabled ? form.bottom : kDisabledLoop);
}

void LoopsTab::load(const config::LoopsState& state)
{
    for (size_t i = 0; i < loops_.size(); ++i) {
        const config::LoopSettings& settings = state.loops[i];
        const Loop& loop = loops_[i];
        loop.enabled->setChecked(settings.enabled);
        (settings.intrusion ? loop.intrusion : loop.fire)->setChecked(true);
        loop.silentAlarm->setChecked(settings.silentAlarm);
        // The stored indices go straight to the lists, so they must fit DelayEntries.
        loop.entryDelay->setCurrentIndex(settings.entryDelay);
        loop.exitDelay->setCurrentIndex(settings.exitDelay);
    }
}

config::LoopsState LoopsTab::state() const
{
    config::LoopsState state;
    for (size_t i = 0; i < loops_.size(); ++i) {
        const Loop& loop = loops_[i];
        // The braces fill LoopSettings in member order: enabled, intrusion, silentAlarm,
        // entryDelay, exitDelay. Fire is not stored; it is read back as intrusion being unchecked.
        state.loops[i] = {loop.enabled->isChecked(), loop.intrusion->isChecked(), loop.silentAlarm->isChecked(),
                          loop.entryDelay->currentIndex(), loop.exitDelay->currentIndex()};
    }
    return state;
}

}  // namespace nodra::ui
