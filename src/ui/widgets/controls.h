#pragma once
// Small helpers the tabs and windows build their controls with: a control
// under its form name, captions that accessibility reads, hints, track bars
// with their value labels, and "enabled while that box is checked" rules,
// each one line where a tab is built.

#include "config/form_state.h"

#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QComboBox;
class QLabel;
class QSlider;
class QWidget;

namespace nodra::ui {

// A new control whose objectName is its form name ("CheckBox40"), so that
// tests and printouts find it.
template <class Control, class... Args>
Control* Named(const QString& name, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)...);
    control->setObjectName(name);
    return control;
}

// A label naming the control: its buddy, so that accessibility calls the
// control by the label's text.
QLabel* CaptionFor(QWidget* control, const QString& text);

// A hint for a control without a caption of its own: shown as its tooltip
// and read as its accessible name.
void SetHint(QWidget* control, const QString& hint);

// A horizontal track bar over the range.
QSlider* NewTrackBar(const QString& name, config::TrackRange range);

// The value label of a track bar, wide enough for the widest text it shows,
// so that the bar keeps its length as the value changes.
QLabel* NewValueLabel(const QString& name, const QString& widest);

// A drop-down list without free text, holding these entries.
QComboBox* NewList(const QString& name, const QStringList& entries);

// The label shows the bar's position through `text`, now and after every change.
void ShowPosition(QSlider* bar, QLabel* label, std::function<QString(int)> text);

// The controls are enabled exactly while every one of the boxes is checked;
// their values stay as they are either way.
void EnableWhileChecked(std::initializer_list<QAbstractButton*> boxes, const QList<QWidget*>& controls);

}  // namespace nodra::ui
