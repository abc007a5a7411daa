/*
 * Builds the "Параметры" tab: object and loop text fields, a four-part device code, two read-only
 * labels for what the panel reported, the connection settings and a ClockGroupBox. Its state comes
 * in two parts. ParametersState goes through load and state, and the clock correction goes through
 * the other load overload and correctionState. loadForm and storeForm move both parts together.
 * showPanelConnection changes the address and speed shown without a full load.
 */
#include "ui/tabs/parameters_tab.h"

#include "config/field_rules.h"
#include "link/connection.h"
#include "ui/field_binding.h"
#include "ui/tabs/clock_group.h"
#include "ui/tabs/tab_builders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nodra::ui {

namespace {

using config::SettingsField;

// Wide enough for three digits and the field's margins.
constexpr int kThreeDigitWidth = 44;
// Keeps the baud list a fixed size beside the other connection fields.
constexpr int kBaudListWidth = 90;

// Every field made here is bound to its rule and selects all on focus; the parent is set at
// creation, before any layout takes the field.
QLineEdit* makeField(QWidget* parent, const QString& name, SettingsField rule)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    BindField(field, config::FieldRuleOf(rule));
    SelectAllOnFocus(field);
    return field;
}

// Used for short numeric fields: the device code parts, the poll period and the address.
QLineEdit* makeNumberField(QWidget* parent, const QString& name, SettingsField rule)
{
    QLineEdit* field = makeField(parent, name, rule);
    field->setAlignment(Qt::AlignCenter);
    field->setFixedWidth(kThreeDigitWidth);
    return field;
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Selectable by mouse but not editable; the text changes only through load.
QLabel* makeShownValue(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// The widgets are created in the initializer list with the tab as parent, so the body only
// arranges them and the other members can use them at once.
ParametersTab::ParametersTab(QWidget* parent)
    : SettingsTab(parent),
      Edit20(makeField(this, QStringLiteral("Edit20"), SettingsField::ObjectText)),
      CheckBox52(makeCheckBox(this, "CheckBox52", QStringLiteral("Разрешить сетевое подключение"))),
      CheckBox53(makeCheckBox(this, "CheckBox53", QStringLiteral("Разрешить выносной коммуникатор"))),
      CheckBox57(makeCheckBox(this, "CheckBox57", QStringLiteral("Разрешить проверку опроса ведущим"))),
      AdvEdit5(makeNumberField(this, QStringLiteral("AdvEdit5"), SettingsField::PollPeriod)),
      ComboBox13(new QComboBox(this)),
      Edit25(makeNumberField(this, QStringLiteral("Edit25"), SettingsField::Address)),
      Label2(makeShownValue(this, "Label2")),
      Label10(makeShownValue(this, "Label10")),
      TimeGroup(new ClockGroupBox(this))
{
    setObjectName(QStringLiteral("TabSheet7"));

    // "Текстовые идентификаторы"
    auto* texts = new QGroupBox(QStringLiteral("Текстовые идентификаторы"), this);
    auto* textsLayout = new QFormLayout(texts);
    textsLayout->addRow(MakeBuddyLabel(QStringLiteral("Объект"), Edit20), Edit20);
    for (int loop = 0; loop < config::kLoopCount; ++loop) {
        // Loop 0 gets the name Edit21 and the caption "ШС 1", loop 1 gets Edit22, and so on.
        loopTexts_[loop] = makeField(texts, QStringLiteral("Edit%1").arg(21 + loop), SettingsField::LoopText);
        textsLayout->addRow(MakeBuddyLabel(QStringLiteral("ШС %1").arg(loop + 1), loopTexts_[loop]), loopTexts_[loop]);
    }

    // "Код прибора": four parts joined by dots.
    auto* code = new QGroupBox(QStringLiteral("Код прибора"), this);
    auto* codeLayout = new QHBoxLayout(code);
    // A dot label precedes every part after the first, so part 1 brings Label4 and AdvEdit2.
    for (int part = 0; part < int(deviceCode_.size()); ++part) {
        if (part > 0) {
            auto* dot = new QLabel(QStringLiteral("."), code);
            dot->setObjectName(QStringLiteral("Label%1").arg(3 + part));
            codeLayout->addWidget(dot);
        }
        deviceCode_[part] =
            makeNumberField(code, QStringLiteral("AdvEdit%1").arg(part + 1), SettingsField::DeviceCodePart);
        // The parts share one group caption, so each gets an accessible name with its position.
        deviceCode_[part]->setAccessibleName(QStringLiteral("Код прибора, часть %1").arg(part + 1));
        codeLayout->addWidget(deviceCode_[part]);
    }
    codeLayout->addStretch();

    // What the panel reported of itself.
    auto* reported = new QGroupBox(QStringLiteral("Сведения о приборе"), this);
    auto* reportedLayout = new QVBoxLayout(reported);
    reportedLayout->addWidget(Label2);
    reportedLayout->addWidget(Label10);

    // "Подключение"
    ComboBox13->setObjectName(QStringLiteral("ComboBox13"));
    ComboBox13->addItems(link::PanelBaudEntries());
    // A starting index before any state arrives; load at the end of the constructor then replaces
    // it with the default state's panelBaud.
    ComboBox13->setCurrentIndex(link::kDefaultBaudIndex);
    ComboBox13->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ComboBox13->setMinimumWidth(kBaudListWidth);
    auto* network = new QGroupBox(QStringLiteral("Подключение"), this);
    auto* networkLayout = new QVBoxLayout(network);
    networkLayout->addWidget(CheckBox52);
    networkLayout->addWidget(CheckBox53);
    networkLayout->addWidget(CheckBox57);
    auto* networkFields = new QFormLayout;
    auto* period = new QHBoxLayout;
    period->addWidget(AdvEdit5);
    period->addWidget(new QLabel(QStringLiteral("с"), network));
    period->addStretch();
    networkFields->addRow(MakeBuddyLabel(QStringLiteral("Максимальный период опроса"), AdvEdit5), period);
    networkFields->addRow(MakeBuddyLabel(QStringLiteral("Скорость обмена"), ComboBox13), ComboBox13);
    networkFields->addRow(MakeBuddyLabel(QStringLiteral("Адрес прибора"), Edit25), Edit25);
    networkLayout->addSpacing(4);
    networkLayout->addLayout(networkFields);

    auto* left = new QVBoxLayout;
    left->addWidget(texts);
    left->addWidget(code);
    left->addWidget(reported);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(network);
    right->addWidget(TimeGroup);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    // Tab follows the eye: the texts and the device code on the left, then
    // "Подключение" and "Время" on the right.
    QList<QWidget*> order = {Edit20};
    order.append(QList<QWidget*>(loopTexts_.begin(), loopTexts_.end()));
    order.append(QList<QWidget*>(deviceCode_.begin(), deviceCode_.end()));
    order << CheckBox52 << CheckBox53 << CheckBox57 << AdvEdit5 << ComboBox13 << Edit25;
    // Chains neighbouring pairs, so focus goes Edit20, the loop texts, the code parts, then the
    // connection controls; TimeGroup is not in the chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // activated fires only when the user picks an entry, not when load or showPanelConnection set
    // the index.
    connect(ComboBox13, &QComboBox::activated, this, &ParametersTab::panelBaudSelected);
    // Only pressing Enter in the address field emits addressConfirmed; editing alone does not.
    connect(Edit25, &QLineEdit::returnPressed, this, &ParametersTab::addressConfirmed);

    // Fills every control, including both reported labels, from a default ParametersState; the
    // clock group is not loaded here.
    load(config::ParametersState{});
}

void ParametersTab::load(const config::ParametersState& state)
{
    Label2->setText(state.firmwareVersion);
    Label10->setText(state.operatingTime);
    Edit20->setText(state.objectText);
    for (int loop = 0; loop < config::kLoopCount; ++loop)
        loopTexts_[loop]->setText(state.loopTexts[loop]);
    CheckBox52->setChecked(state.networkConnection);
    CheckBox53->setChecked(state.remoteCommunicator);
    CheckBox57->setChecked(state.pollCheck);
    AdvEdit5->setText(state.pollPeriod);
    ComboBox13->setCurrentIndex(state.panelBaud);
    Edit25->setText(state.panelAddress);
    for (int part = 0; part < int(deviceCode_.size()); ++part)
        deviceCode_[part]->setText(state.deviceCode[part]);
}

// Reads the reported labels back too, so a load followed by state returns them unchanged.
config::ParametersState ParametersTab::state() const
{
    config::ParametersState state;
    state.firmwareVersion = Label2->text();
    state.operatingTime = Label10->text();
    state.objectText = Edit20->text();
    for (int loop = 0; loop < config::kLoopCount; ++loop)
        state.loopTexts[loop] = loopTexts_[loop]->text();
    state.networkConnection = CheckBox52->isChecked();
    state.remoteCommunicator = CheckBox53->isChecked();
    state.pollCheck = CheckBox57->isChecked();
    state.pollPeriod = AdvEdit5->text();
    state.panelBaud = ComboBox13->currentIndex();
    state.panelAddress = Edit25->text();
    for (int part = 0; part < int(deviceCode_.size()); ++part)
        state.deviceCode[part] = deviceCode_[part]->text();
    return state;
}

void ParametersTab::load(const clock::ClockCorrectionState& state)
{
    TimeGroup->load(state);
}

clock::ClockCorrectionState ParametersTab::correctionState() const
{
    return TimeGroup->state();
}

// Loads the parameters first, then the clock correction into TimeGroup.
void ParametersTab::loadForm(const config::FormState& form)
{
    load(form.parameters);
    load(form.clock);
}

void ParametersTab::storeForm(config::FormState& form) const
{
    form.parameters = state();
    form.clock = correctionState();
}

// An empty address or a negative index leaves that control unchanged; for example ("", 2) changes
// only the speed list.
void ParametersTab::showPanelConnection(const QString& addressText, int baudIndex)
{
    if (!addressText.isEmpty())
        Edit25->setText(addressText);
    if (baudIndex >= 0)
        ComboBox13->setCurrentIndex(baudIndex);
}

}  // namespace nodra::ui
