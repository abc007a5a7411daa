/*
 * Builds the "Время" group and connects its controls to signals and to the clock::ClockGroup
 * calls. The constructor puts the picker, both buttons and the spinner in one row, and the
 * correction slider with its label in a second row below. Moving the slider rewrites the label
 * through clock::CorrectionLabel. load and state carry only the slider position. The exchange code
 * reaches the picker and spinner through showBusy, lockPicker and showTime.
 */
#include "ui/tabs/clock_group.h"

#include "ui/tabs/tab_builders.h"
#include "ui/widgets/busy_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace nodra::ui {

ClockGroupBox::ClockGroupBox(QWidget* parent)
    : QGroupBox(QStringLiteral("Время"), parent),
      DateTimePicker1(new QTimeEdit(this)),
      AdvGlowButton10(MakeButton(this, "AdvGlowButton10", QStringLiteral("Прочитать"),
                                 QStringLiteral("Прочитать время часов прибора"))),
      AdvGlowButton9(MakeButton(this, "AdvGlowButton9", QStringLiteral("Записать"),
                                QStringLiteral("Установить часы прибора на это время"))),
      AdvCircularProgress2(new BusySpinner(this)),
      TimeCorrection(new QSlider(Qt::Horizontal, this)),
      CorrectionStatus(new QLabel(this))
{
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The picker starts at the computer's time until a read from the device replaces it.
    DateTimePicker1->setTime(QTime::currentTime());
    DateTimePicker1->setAlignment(Qt::AlignCenter);
    SetHint(DateTimePicker1, QStringLiteral("Время часов прибора"), true);
    AdvCircularProgress2->setObjectName(QStringLiteral("AdvCircularProgress2"));
    AdvCircularProgress2->setAccessibleName(QStringLiteral("Обмен с прибором"));

    TimeCorrection->setObjectName(QStringLiteral("TimeCorrection"));
    TimeCorrection->setRange(clock::kFirstCorrection, clock::kLastCorrection);
    // With a page step and tick interval of 1, each PageUp or PageDown moves one correction step,
    // one tick at a time.
    TimeCorrection->setPageStep(1);
    TimeCorrection->setTickPosition(QSlider::TicksBelow);
    TimeCorrection->setTickInterval(1);
    CorrectionStatus->setObjectName(QStringLiteral("CorrectionStatus"));
    // Wide enough for the longest label, so that the bar does not jump.
    CorrectionStatus->setMinimumWidth(CorrectionStatus->fontMetrics().horizontalAdvance(QStringLiteral("+20 мин.")) + 4);
    auto* correctionCaption = MakeBuddyLabel(QStringLiteral("Коррекция хода часов за 30 дней"), TimeCorrection);

    auto* clockRow = new QHBoxLayout;
    clockRow->addWidget(DateTimePicker1);
    clockRow->addWidget(AdvGlowButton10);
    clockRow->addWidget(AdvGlowButton9);
    clockRow->addWidget(AdvCircularProgress2);
    clockRow->addStretch();

    auto* correctionRow = new QHBoxLayout;
    correctionRow->addWidget(TimeCorrection, 1);
    correctionRow->addWidget(CorrectionStatus);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(clockRow);
    layout->addSpacing(6);
    layout->addWidget(correctionCaption);
    layout->addLayout(correctionRow);

    // The connection is made before the first setValue, so every later move, including one from
    // load, updates the label.
    connect(TimeCorrection, &QSlider::valueChanged, this,
            [this](int position) { CorrectionStatus->setText(clock::CorrectionLabel(position)); });
    TimeCorrection->setValue(clock::kNoCorrection);
    // Set explicitly because setValue emits nothing when the slider already sits at kNoCorrection.
    CorrectionStatus->setText(clock::CorrectionLabel(clock::kNoCorrection));

    connect(AdvGlowButton10, &QPushButton::clicked, this, &ClockGroupBox::readClockRequested);
    // The time is taken when the button is clicked, so any edit made in the picker before then is
    // what gets written.
    connect(AdvGlowButton9, &QPushButton::clicked, this, [this] { Q_EMIT writeClockRequested(time()); });
}

void ClockGroupBox::load(const clock::ClockCorrectionState& state)
{
    // QSlider clamps a position outside kFirstCorrection..kLastCorrection to the nearer end, and
    // the label follows through valueChanged.
    TimeCorrection->setValue(state.position);
}

clock::ClockCorrectionState ClockGroupBox::state() const
{
    // The picker's time is not part of the saved state, only the slider position is.
    return {TimeCorrection->value()};
}

QTime ClockGroupBox::time() const
{
    return DateTimePicker1->time();
}

void ClockGroupBox::showBusy(bool shown)
{
    AdvCircularProgress2->setVisible(shown);
}

void ClockGroupBox::lockPicker(bool locked)
{
    DateTimePicker1->setEnabled(!locked);
}

void ClockGroupBox::showTime(const QTime& time)
{
    DateTimePicker1->setTime(time);
}

}  // namespace nodra::ui
