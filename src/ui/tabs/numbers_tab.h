#pragma once
// The "Номера" tab: the two telephone numbers the panel reports to, each
// with its object number, reporting format, line checks and test message,
// and the dialling settings both share.

#include "ui/tabs/settings_tab.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTimeEdit;

namespace nodra::ui {

class NumbersTab : public SettingsTab {
    Q_OBJECT
public:
    explicit NumbersTab(QWidget* parent = nullptr);

    void load(const config::NumbersState& state);
    config::NumbersState state() const;

    void loadForm(const config::FormState& form) override { load(form.numbers); }
    void storeForm(config::FormState& form) const override { form.numbers = state(); }

private:
    // The controls of one number; the second number's form names follow the first's.
    struct Telephone {
        QLineEdit* number;        // LabeledEdit1 "Номер телефона"
        QCheckBox* checkFree;     // CHKFirstFree "Проверка сигнала "Свободно" перед началом набора"
        QCheckBox* checkBusy;     // CHKFirstBusy "Проверка сигнала "Занято" после окончания набора"
        QLineEdit* objectNumber;  // LabeledEdit2 "Номер объекта"
        QComboBox* format;        // ComboBox3 "Протокол передачи данных"
        QSlider* readyWait;       // RzTrackBar1 "Время ожидания сигнала готовности от ПЦП"
        QLabel* readyWaitLabel;   // Label13
        QLineEdit* testCode;      // Edit18 "Код тестового сообщения"
        QTimeEdit* testStart;     // DateTimePicker2 "Время начала теста"
        QSlider* testPeriod;      // RzTrackBar5 "Период передачи тестового сообщения"
        QLabel* testPeriodLabel;  // Label59
    };

    QGroupBox* telephoneGroup(int index);
    QGroupBox* sharedGroup();

    std::array<Telephone, 2> telephones_{};  // "Первый номер телефона", "Второй номер телефона"
    QSlider* RzTrackBar3;   // "Количество попыток дозвона", 2-99
    QLabel* Label46;        // "20 р."
    QLineEdit* AdvEdit6;    // "Пауза между" / "номерами", seconds
    QCheckBox* CheckBox54;  // "Часы до автосброса коммуникатора в норму"
    QSlider* RzTrackBar4;   // 1-48 hours
    QLabel* Label45;        // "5 ч."
};

}  // namespace nodra::ui
