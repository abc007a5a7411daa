#pragma once
// Group "Время" of the "Параметры" tab: the time picker with the clock's
// "Прочитать" and "Записать", the spinning indicator shown while either
// exchange runs, and the clock correction track bar with its label. The
// exchanges themselves drive the group through clock::ClockGroup.

#include "clock/clock_exchange.h"
#include "clock/correction.h"

#include <QGroupBox>
#include <QTime>

class QLabel;
class QPushButton;
class QSlider;
class QTimeEdit;

namespace nodra::ui {

class BusySpinner;

class ClockGroupBox : public QGroupBox, public clock::ClockGroup {
    Q_OBJECT
public:
    explicit ClockGroupBox(QWidget* parent = nullptr);

    void load(const clock::ClockCorrectionState& state);
    clock::ClockCorrectionState state() const;

    // DateTimePicker1: the time to read into or write from.
    QTime time() const;

    // clock::ClockGroup
    void showBusy(bool shown) override;
    void lockPicker(bool locked) override;
    void showTime(const QTime& time) override;

Q_SIGNALS:
    void readClockRequested();                  // AdvGlowButton10 "Прочитать"
    void writeClockRequested(const QTime& time);  // AdvGlowButton9 "Записать"

private:
    QTimeEdit* DateTimePicker1;
    QPushButton* AdvGlowButton10;
    QPushButton* AdvGlowButton9;
    BusySpinner* AdvCircularProgress2;
    QSlider* TimeCorrection;
    QLabel* CorrectionStatus;
};

}  // namespace nodra::ui
