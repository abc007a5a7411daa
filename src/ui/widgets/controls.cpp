/*
 * Implements the control helpers declared alongside. Each helper makes or wires Qt widgets and
 * leaves ownership to the parent or layout the caller adds them to. ShowPosition and
 * EnableWhileChecked apply the current state once, then connect signals so that the state follows
 * later changes.
 */
#include "ui/widgets/controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSlider>

namespace nodra::ui {

QLabel* CaptionFor(QWidget* control, const QString& text)
{
    // The label is created without a parent; the layout it is added to gives it one.
    auto* label = new QLabel(text);
    label->setBuddy(control);
    return label;
}

void SetHint(QWidget* control, const QString& hint)
{
    control->setToolTip(hint);
    control->setAccessibleName(hint);
}

QSlider* NewTrackBar(const QString& name, config::TrackRange range)
{
    auto* bar = Named<QSlider>(name, Qt::Horizontal);
    bar->setRange(range.min, range.max);
    return bar;
}

QLabel* NewValueLabel(const QString& name, const QString& widest)
{
    auto* label = Named<QLabel>(name);
    // The width is measured for the widest text in the label's own font.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest));
    return label;
}

QComboBox* NewList(const QString& name, const QStringList& entries)
{
    auto* list = Named<QComboBox>(name);
    list->addItems(entries);
    return list;
}

void ShowPosition(QSlider* bar, QLabel* label, std::function<QString(int)> text)
{
    label->setText(text(bar->value()));
    // The label is the connection's context, so the connection ends when the label is destroyed.
    QObject::connect(bar, &QSlider::valueChanged, label, [label, text = std::move(text)](int position) {
        label->setText(text(position));
    });
}

void EnableWhileChecked(std::initializer_list<QAbstractButton*> boxes, const QList<QWidget*>& controls)
{
    // The boxes are copied into a list that the lambda captures by value, because the initializer
    // list does not outlive the call.
    const QList<QAbstractButton*> all(boxes);
    const auto follow = [all, controls] {
        bool checked = true;
        for (const QAbstractButton* box : all)
            checked = checked && box->isChecked();
        for (QWidget* control : controls)
            control->setEnabled(checked);
    };
    follow();
    for (QAbstractButton* box : all)
        QObject::connect(box, &QAbstractButton::toggled, controls.front(), follow);
}

}  // namespace nodra::ui
