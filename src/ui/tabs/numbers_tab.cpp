/*
 * Builds the "Номера" tab from the kTelephoneForms table: two telephone groups side by side, with
 * the shared dialling group below them. telephoneGroup fills telephones_ and sharedGroup fills the
 * shared members, both from the constructor, so every control pointer exists before load or state
 * touch it. load copies a NumbersState into the controls and state reads the same fields back in
 * the same order. Both walk telephones_ by index, so state.telephones must hold at least as many
 * entries as telephones_.
 */
#include "ui/tabs/numbers_tab.h"

#include "config/field_rules.h"
#include "config/labels.h"
#include "ui/field_binding.h"
#include "ui/widgets/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace nodra::ui {

namespace {

// Form object names for one telephone group. readyWaitText is the function that turns the
// ready-wait slider's value into its label text, and it differs between the two numbers.
struct TelephoneForm {
    const char16_t* title;
    const char* number;
    const char* checkFree;
    const char* checkBusy;
    const char* objectNumber;
    const char* format;
    const char* readyWait;
    const char* readyWaitLabel;
    QString (*readyWaitText)(int);
    const char* testCode;
    const char* testStart;
    const char* testPeriod;
    const char* testPeriodLabel;
};

// Entry 0 feeds the first group and telephones_[0], entry 1 the second group and telephones_[1].
// The two entries differ only in names, title and ready-wait label function.
const std::array<TelephoneForm, 2> kTelephoneForms = {{
    {u"Первый номер телефона", "LabeledEdit1", "CHKFirstFree", "CHKFirstBusy", "LabeledEdit2", "ComboBox3",
     "RzTrackBar1", "Label13", config::ReadyWaitLabel1, "Edit18", "DateTimePicker2", "RzTrackBar5", "Label59"},
    {u"Второй номер телефона", "LabeledEdit3", "CHKSecondFree", "CHKSecondBusy", "LabeledEdit4", "ComboBox4",
     "RzTrackBar2", "Label15", config::ReadyWaitLabel2, "Edit19", "DateTimePicker3", "RzTrackBar6", "Label65"},
}};

// The dialling letters a number may hold, as the field's hint explains them.
const QString kTelephoneHint = QStringLiteral("A – тональный режим \n"
                                              "B – импульсный режим\n"
                                              "C – вставить паузу 3 с \n"
                                              "D – дополнительно «Свободно»");

constexpr int kHexFieldWidth = 56;   // four hex digits
constexpr int kPauseWidth = 36;      // two digits
constexpr int kCaptionWidth = 150;   // long captions wrap at this width

// Applies the rule for kind through BindField. Select-all on focus is added by telephoneGroup for
// its fields; sharedGroup's pause field does not get it.
QLineEdit* newField(const char* name, config::SettingsField kind)
{
    auto* field = Named<QLineEdit>(QLatin1String(name));
    BindField(field, config::FieldRuleOf(kind));
    return field;
}

// A caption that may wrap onto a second line beside its control.
QLabel* wrappedCaption(QWidget* control, const QString& text)
{
    // With word wrap and a maximum width, a long caption breaks into two lines instead of pushing
    // the slider column aside.
    QLabel* caption = CaptionFor(control, text);
    caption->setWordWrap(true);
    caption->setMaximumWidth(kCaptionWidth);
    return caption;
}

}  // namespace

// The first group is built before the second, so telephones_ fills in index order before
// sharedGroup adds the shared members.
NumbersTab::NumbersTab(QWidget* parent) : SettingsTab(parent)
{
    setObjectName(QStringLiteral("TabSheet4"));
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(telephoneGroup(0));
    numbers->addWidget(telephoneGroup(1));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(numbers);
    layout->addWidget(sharedGroup());
    layout->addStretch();
}

QGroupBox* NumbersTab::telephoneGroup(int index)
{
    // index must be 0 or 1, since both arrays hold two entries and are indexed without a check.
    const TelephoneForm& form = kTelephoneForms[size_t(index)];
    Telephone& t = telephones_[size_t(index)];
    t.number = newField(form.number, config::SettingsField::Telephone);
    t.number->setToolTip(kTelephoneHint);
    t.number->setAccessibleDescription(kTelephoneHint);
    t.checkFree = Named<QCheckBox>(QLatin1String(form.checkFree),
                                   QStringLiteral("Проверка сигнала \"Свободно\" перед началом набора"));
    t.checkBusy = Named<QCheckBox>(QLatin1String(form.checkBusy),
                                   QStringLiteral("Проверка сигнала \"Занято\" после окончания набора"));
    t.objectNumber = newField(form.objectNumber, config::SettingsField::HexWord);
    t.objectNumber->setFixedWidth(kHexFieldWidth);
    t.format = NewList(QLatin1String(form.format), config::ReportingFormatEntries());
    t.readyWait = NewTrackBar(QLatin1String(form.readyWait), config::kReadyWaitRange);
    // The value label starts with the text for the range's maximum; the slider's own value is set
    // only later by load.
    t.readyWaitLabel = NewValueLabel(QLatin1String(form.readyWaitLabel), form.readyWaitText(config::kReadyWaitRange.max));
    ShowPosition(t.readyWait, t.readyWaitLabel, form.readyWaitText);
    t.testCode = newField(form.testCode, config::SettingsField::HexWord);
    t.testCode->setFixedWidth(kHexFieldWidth);
    t.testStart = Named<QTimeEdit>(QLatin1String(form.testStart));
    t.testStart->setDisplayFormat(QStringLiteral("HH:mm"));
    t.testPeriod = NewTrackBar(QLatin1String(form.testPeriod), config::kTestPeriodRange);
    t.testPeriodLabel = NewValueLabel(QLatin1String(form.testPeriodLabel), config::HoursLabel(config::kTestPeriodRange.max));
    ShowPosition(t.testPeriod, t.testPeriodLabel, config::HoursLabel);
    // Only these three line edits get select-all on focus; the check boxes, list, sliders and time
    // edit do not.
    for (QLineEdit* field : {t.number, t.objectNumber, t.testCode})
        SelectAllOnFocus(field);

    auto* group = new QGroupBox(QString::fromUtf16(form.title));
    auto* grid = new QGridLayout(group);
    // Only column 1 stretches, so controls widen with the tab while captions in column 0 and value
    // labels in column 2 keep their size.
    grid->setColumnStretch(1, 1);
    int row = 0;
    // A caption, its control, and the control's value label if it has one.
    const auto addRow = [&](QLabel* caption, QWidget* control, QLabel* value = nullptr) {
        grid->addWidget(caption, row, 0);
        // A control with no value label spans columns 1 and 2, so it ends at the same right edge
        // as the sliders' labels.
        grid->addWidget(control, row, 1, 1, value ? 1 : 2);
        if (value)
            grid->addWidget(value, row, 2);
        ++row;
    };
    // A short field keeps its width at the left of its cell.
    const auto addShort = [&](QLabel* caption, QWidget* control) {
        grid->addWidget(caption, row, 0);
        // The control spans columns 1 and 2 but is aligned left, so a fixed-width field stays
        // narrow instead of stretching across the cell.
        grid->addWidget(control, row++, 1, 1, 2, Qt::AlignLeft);
    };
    // A wide row spans all three columns, for check boxes and for the format caption and list,
    // each placed on its own row.
    const auto addWide = [&](QWidget* control) { grid->addWidget(control, row++, 0, 1, 3); };
    addRow(CaptionFor(t.number, QStringLiteral("Номер телефона")), t.number);
    addWide(t.checkFree);
    addWide(t.checkBusy);
    addShort(CaptionFor(t.objectNumber, QStringLiteral("Номер объекта")), t.objectNumber);
    // The format caption gets a row of its own above its list rather than a cell beside it.
    addWide(CaptionFor(t.format, QStringLiteral("Протокол передачи данных")));
    addWide(t.format);
    addRow(wrappedCaption(t.readyWait, QStringLiteral("Время ожидания сигнала готовности от ПЦП")), t.readyWait,
           t.readyWaitLabel);
    addShort(CaptionFor(t.testCode, QStringLiteral("Код тестового сообщения")), t.testCode);
    addShort(CaptionFor(t.testStart, QStringLiteral("Время начала теста")), t.testStart);
    addRow(wrappedCaption(t.testPeriod, QStringLiteral("Период передачи тестового сообщения")), t.testPeriod,
           t.testPeriodLabel);
    return group;
}

QGroupBox* NumbersTab::sharedGroup()
{
    // Sets the shared members directly; this must run once, from the constructor, before load or
    // state dereference them.
    RzTrackBar3 = NewTrackBar(QStringLiteral("RzTrackBar3"), config::kAttemptsRange);
    Label46 = NewValueLabel(QStringLiteral("Label46"), config::AttemptsLabel(config::kAttemptsRange.max));
    ShowPosition(RzTrackBar3, Label46, config::AttemptsLabel);
    AdvEdit6 = newField("AdvEdit6", config::SettingsField::NumberPause);
    AdvEdit6->setFixedWidth(kPauseWidth);
    CheckBox54 = Named<QCheckBox>(QStringLiteral("CheckBox54"),
                                  QStringLiteral("Часы до автосброса коммуникатора в норму"));
    RzTrackBar4 = NewTrackBar(QStringLiteral("RzTrackBar4"), config::kAutoResetRange);
    Label45 = NewValueLabel(QStringLiteral("Label45"), config::HoursLabel(config::kAutoResetRange.max));
    // The slider has no caption of its own, so its hint reuses the check box's text.
    SetHint(RzTrackBar4, CheckBox54->text());
    ShowPosition(RzTrackBar4, Label45, config::HoursLabel);
    // The check box alone is the condition; the auto-reset slider and its hour label are the
    // controls tied to it.
    EnableWhileChecked({CheckBox54}, {RzTrackBar4, Label45});

    auto* pause = new QHBoxLayout;
    pause->addWidget(CaptionFor(AdvEdit6, QStringLiteral("Пауза между\nномерами")));
    pause->addWidget(AdvEdit6);
    pause->addWidget(new QLabel(QStringLiteral("с")));
    pause->addStretch();

    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    grid->addWidget(CaptionFor(RzTrackBar3, QStringLiteral("Количество попыток дозвона")), 0, 0);
    grid->addWidget(RzTrackBar3, 0, 1);
    grid->addWidget(Label46, 0, 2);
    // The pause caption, field and unit form one layout in column 3 of the attempts row; column 3
    // stretches along with column 1.
    grid->addLayout(pause, 0, 3);
    grid->addWidget(CheckBox54, 1, 0);
    grid->addWidget(RzTrackBar4, 1, 1);
    grid->addWidget(Label45, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

// Sliders clamp values outside their range, so an out-of-range readyWait, testPeriodHours,
// diallingAttempts or autoResetHours comes back from state() as the nearest limit.
void NumbersTab::load(const config::NumbersState& state)
{
    for (size_t i = 0; i < telephones_.size(); ++i) {
        const config::TelephoneSettings& settings = state.telephones[i];
        const Telephone& t = telephones_[i];
        t.number->setText(settings.number);
        t.checkFree->setChecked(settings.checkFree);
        t.objectNumber->setText(settings.objectNumber);
        t.checkBusy->setChecked(settings.checkBusy);
        t.readyWait->setValue(settings.readyWait);
        t.format->setCurrentIndex(settings.format);
        t.testCode->setText(settings.testCode);
        t.testStart->setTime(settings.testStart);
        t.testPeriod->setValue(settings.testPeriodHours);
    }
    RzTrackBar3->setValue(state.diallingAttempts);
    AdvEdit6->setText(state.numberPause);
    CheckBox54->setChecked(state.autoReset);
    RzTrackBar4->setValue(state.autoResetHours);
}

// Reverses load field for field; the text fields come back exactly as typed, without parsing.
config::NumbersState NumbersTab::state() const
{
    config::NumbersState state;
    for (size_t i = 0; i < telephones_.size(); ++i) {
        const Telephone& t = telephones_[i];
        config::TelephoneSettings& settings = state.telephones[i];
        settings.number = t.number->text();
        settings.checkFree = t.checkFree->isChecked();
        settings.objectNumber = t.objectNumber->text();
        settings.checkBusy = t.checkBusy->isChecked();
        settings.readyWait = t.readyWait->value();
        settings.format = t.format->currentIndex();
        settings.testCode = t.testCode->text();
        settings.testStart = t.testStart->time();
        settings.testPeriodHours = t.testPeriod->value();
    }
    state.diallingAttempts = RzTrackBar3->value();
    state.numberPause = AdvEdit6->text();
    state.autoReset = CheckBox54->isChecked();
    state.autoResetHours = RzTrackBar4->value();
    return state;
}

}  // namespace nodra::ui
