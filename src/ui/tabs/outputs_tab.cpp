/*
 * Builds the "Выходы" tab: a fire relay group and a fault relay group, each with one row per relay
 * state, then the "СЗО" group and the communicator group beneath them. Each relay row takes its
 * form names from kRowForms, and relayGroup fills fireRows_ or faultRows_ with its controls. load
 * writes an OutputsState into the controls, using loadRules for each relay's rows. state reads
 * them back the same way, using rulesOf. Every control is made in the constructor, so both must be
 * called only after construction.
 */
#include "ui/tabs/outputs_tab.h"

#include "config/labels.h"
#include "ui/widgets/controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace nodra::ui {

namespace {

// The names of one relay state row. boxes and labels hold numbers that relayGroup appends to
// "CheckBox" and "Label".
struct RowForm {
    const char* all;
    const char* any;
    std::array<int, config::kLoopCount> boxes;   // CheckBoxNN for loops 1-4
    std::array<int, config::kLoopCount> labels;  // LabelNN above them
};

// Fire relay rows, then fault relay rows; each relay: "Пожар", "Тревога", "Неисправность".
constexpr std::array<RowForm, 2 * config::kRelayStates> kRowForms = {{
    {"RbFireFireAnd", "RbFireFireOr", {22, 21, 20, 17}, {35, 36, 37, 38}},
    {"RdoButton5", "RadioButton6", {44, 45, 46, 47}, {63, 64, 69, 70}},
    {"RadioButton7", "RadioButton8", {28, 29, 30, 31}, {47, 48, 49, 50}},
    {"RadioButton1", "RadioButton2", {23, 24, 25, 26}, {39, 40, 41, 42}},
    {"RadioButton9", "RadioButton10", {32, 33, 34, 35}, {51, 52, 53, 54}},
    {"RadioButton11", "RadioButton12", {36, 37, 38, 39}, {55, 56, 57, 58}},
}};

// Indexed by state and shared by both relays; the row's title also becomes part of each loop box's
// accessible name.
const std::array<QString, config::kRelayStates> kStateCaptions = {
    QStringLiteral("Состояние \"Пожар\""),
    QStringLiteral("Состояние \"Тревога\""),
    QStringLiteral("Состояние \"Неисправность\""),
};

constexpr int kLoopColumnWidth = 44;  // "ШС 1" above its box, the four evenly apart
constexpr int kLabelSpacing = 2;      // a loop label close above its box

}  // namespace

// fireRows_ and faultRows_ are filled here, so the relay groups must be built before load or state
// can run.
OutputsTab::OutputsTab(QWidget* parent) : SettingsTab(parent)
{
    setObjectName(QStringLiteral("TabSheet2"));
    // Made in the order the installer tabs through them.
    CheckBox18 = Named<QCheckBox>(QStringLiteral("CheckBox18"), QStringLiteral("Реле \"Пожар\""));
    // firstRow 0 takes kRowForms entries 0 to kRelayStates-1 for the fire relay.
    QGroupBox* fireRelay = relayGroup(CheckBox18, fireRows_, 0);
    CheckBox19 = Named<QCheckBox>(QStringLiteral("CheckBox19"), QStringLiteral("Реле \"Неисправность\""));
    // With kRelayStates equal to 3, the fault relay takes kRowForms entries 3, 4 and 5.
    QGroupBox* faultRelay = relayGroup(CheckBox19, faultRows_, config::kRelayStates);

    // The fire relay and "СЗО" on the left, the fault relay and the communicator on the right.
    auto* layout = new QGridLayout(this);
    layout->addWidget(fireRelay, 0, 0);
    layout->addWidget(faultRelay, 0, 1);
    layout->addWidget(sirenGroup(), 1, 0);
    layout->addWidget(communicatorGroup(), 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    // The empty third row takes the spare height, so the groups stay at the top of the tab.
    layout->setRowStretch(2, 1);
}

// A relay's switch above its three states, each a frame captioned with the
// state; the switch enables the states' choices, the captions stay as they are.
QGroupBox* OutputsTab::relayGroup(QCheckBox* relay, Relay& rows, int firstRow)
{
    auto* group = new QGroupBox;
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(relay);
    // Collects every radio button, loop box and loop label of all three rows, but not the frames,
    // so the state captions are left out of the relay switch's dependants.
    QList<QWidget*> choices;
    for (int state = 0; state < config::kRelayStates; ++state) {
        // For example, the fault relay (firstRow 3) at state 1 reads kRowForms[4], which names its
        // radio buttons RadioButton9 and RadioButton10.
        const RowForm& form = kRowForms[size_t(firstRow + state)];
        RelayRow& row = rows[size_t(state)];
        row.caption = new QGroupBox(kStateCaptions[size_t(state)]);
        row.all = Named<QRadioButton>(QLatin1String(form.all), QStringLiteral("И"));
        row.any = Named<QRadioButton>(QLatin1String(form.any), QStringLiteral("ИЛИ"));
        // The group is owned by the row's frame and holds only this row's two buttons, so "И" and
        // "ИЛИ" exclude each other within a single row.
        auto* combination = new QButtonGroup(row.caption);
        combination->addButton(row.all);
        combination->addButton(row.any);
        // The loop labels above their boxes, the combination beside them.
        auto* grid = new QGridLayout(row.caption);
        grid->setVerticalSpacing(kLabelSpacing);
        // The combination sits in row 1, columns 0 and 1. Column 2 stretches, and the loop columns
        // start at column 3 with labels in row 0 above their boxes in row 1.
        grid->addWidget(row.all, 1, 0);
        grid->addWidget(row.any, 1, 1);
        grid->setColumnStretch(2, 1);
        choices << row.all << row.any;
        for (int loop = 0; loop < config::kLoopCount; ++loop) {
            const QString loopCaption = QStringLiteral("ШС %1").arg(loop + 1);
            // For the fire relay's first state, loop 0 gives "CheckBox22" with "Label35" and loop
            // 3 gives "CheckBox17" with "Label38".
            auto* box = Named<QCheckBox>(QStringLiteral("CheckBox%1").arg(form.boxes[size_t(loop)]));
            auto* label = Named<QLabel>(QStringLiteral("Label%1").arg(form.labels[size_t(loop)]), loopCaption);
            // The boxes have no text of their own, so the accessible name joins relay, state and
            // loop, for example "Реле "Пожар", Состояние "Пожар", ШС 1".
            box->setAccessibleName(relay->text() + QStringLiteral(", ") + row.caption->title() + QStringLiteral(", ")
                                   + loopCaption);
            label->setBuddy(box);
            row.loops[size_t(loop)] = box;
            row.loopLabels[size_t(loop)] = label;
            grid->addWidget(label, 0, 3 + loop, Qt::AlignHCenter);
            grid->addWidget(box, 1, 3 + loop, Qt::AlignHCenter);
            grid->setColumnMinimumWidth(3 + loop, kLoopColumnWidth);
            choices << box << label;
        }
        layout->addWidget(row.caption);
    }
    EnableWhileChecked({relay}, choices);
    return group;
}

QGroupBox* OutputsTab::sirenGroup()
{
    CheckBox27 = Named<QCheckBox>(QStringLiteral("CheckBox27"), QStringLiteral("Выход \"СЗО\""));
    CheckBox55 = Named<QCheckBox>(QStringLiteral("CheckBox55"), QStringLiteral("Ограничение активного состояния"));
    RzTrackBar7 = NewTrackBar(QStringLiteral("RzTrackBar7"), config::kSirenLimitRange);
    Label44 = NewValueLabel(QStringLiteral("Label44"), config::MinutesLabel(config::kSirenLimitRange.max));
    SetHint(RzTrackBar7, QStringLiteral("Ограничение активного состояния, мин."));
    ShowPosition(RzTrackBar7, Label44, config::MinutesLabel);
    // The limit check box is tied only to the "СЗО" output; the slider and its minutes label are
    // tied to both check boxes.
    EnableWhileChecked({CheckBox27}, {CheckBox55});
    EnableWhileChecked({CheckBox27, CheckBox55}, {RzTrackBar7, Label44});

    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    grid->setRowStretch(3, 1);
    grid->addWidget(CheckBox27, 0, 0, 1, 2);
    grid->addWidget(CheckBox55, 1, 0, 1, 2);
    grid->addWidget(RzTrackBar7, 2, 0);
    grid->addWidget(Label44, 2, 1);
    return group;
}

QGroupBox* OutputsTab::communicatorGroup()
{
    CheckBox56 = Named<QCheckBox>(QStringLiteral("CheckBox56"), QStringLiteral("Исполнение с коммуникатором"));
    RadioButton4 = Named<QRadioButton>(QStringLiteral("RadioButton4"), QStringLiteral("Подключен"));
    RadioButton3 = Named<QRadioButton>(QStringLiteral("RadioButton3"), QStringLiteral("Отключен"));
    // The panel says how it is built; the installer only sees it.
    CheckBox56->setEnabled(false);
    EnableWhileChecked({CheckBox56}, {RadioButton4, RadioButton3});

    auto* group = new QGroupBox;
    auto* connected = new QButtonGroup(group);
    connected->addButton(RadioButton4);
    connected->addButton(RadioButton3);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(CheckBox56);
    layout->addWidget(RadioButton4);
    layout->addWidget(RadioButton3);
    layout->addStretch();
    return group;
}

// Only the chosen radio button is checked; the row's exclusive button group unchecks the other.
// Each loop box takes the flag at the same index.
void OutputsTab::loadRules(const Relay& rows, const std::array<config::RelayRule, config::kRelayStates>& rules)
{
    for (size_t state = 0; state < rows.size(); ++state) {
        (rules[state].all ? rows[state].all : rows[state].any)->setChecked(true);
        for (size_t loop = 0; loop < rows[state].loops.size(); ++loop)
            rows[state].loops[loop]->setChecked(rules[state].loops[loop]);
    }
}

// all is true only when "И" is checked, so a row with neither button checked is read as "ИЛИ".
std::array<config::RelayRule, config::kRelayStates> OutputsTab::rulesOf(const Relay& rows)
{
    std::array<config::RelayRule, config::kRelayStates> rules;
    for (size_t state = 0; state < rows.size(); ++state) {
        rules[state].all = rows[state].all->isChecked();
        for (size_t loop = 0; loop < rows[state].loops.size(); ++loop)
            rules[state].loops[loop] = rows[state].loops[loop]->isChecked();
    }
    return rules;
}

void OutputsTab::load(const config::OutputsState& state)
{
    CheckBox18->setChecked(state.fireRelay);
    CheckBox19->setChecked(state.faultRelay);
    CheckBox27->setChecked(state.sirenOutput);
    loadRules(fireRows_, state.fireRelayRules);
    loadRules(faultRows_, state.faultRelayRules);
    CheckBox55->setChecked(state.sirenLimited);
    RzTrackBar7->setValue(state.sirenLimitMinutes);
    (state.communicatorConnected ? RadioButton4 : RadioButton3)->setChecked(true);
    CheckBox56->setChecked(state.builtWithCommunicator);
}

config::OutputsState OutputsTab::state() const
{
    config::OutputsState state;
    state.fireRelay = CheckBox18->isChecked();
    state.faultRelay = CheckBox19->isChecked();
    state.sirenOutput = CheckBox27->isChecked();
    state.fireRelayRules = rulesOf(fireRows_);
    state.faultRelayRules = rulesOf(faultRows_);
    state.sirenLimited = CheckBox55->isChecked();
    state.sirenLimitMinutes = RzTrackBar7->value();
    // Reads only "Подключен", so the result is false whenever that button is unchecked, including
    // when neither is checked.
    state.communicatorConnected = RadioButton4->isChecked();
    state.builtWithCommunicator = CheckBox56->isChecked();
    return state;
}

}  // namespace nodra::ui
