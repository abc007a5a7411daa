#pragma once
// Rows of the tabs' rule tables as short texts: an action on a control found
// by its form name, and what a control is expected to show afterwards.
//
//   "CheckBox18.click"        a mouse click on the control
//   "RzTrackBar7.value=15"    a track bar moved, a list's entry chosen
//   "Label44.text=15 мин."    a control's text (label, button, field, list)
//   "CheckBox55.enabled=no"   enabled, checked: "yes" or "no"
//   "ComboBox5.value=3"       a track bar's position or a list's index; "min", "max" its limits
//   "Shs1_01.colors=#f2fff2 #c6ffc9"  a loop panel's fill, top and bottom

#include <QString>
#include <QStringList>
#include <QWidget>

namespace nodra::test {

// The control of this form name in the root's window (not in the windows it
// opens); null when there is none or more than one.
QWidget* Control(QWidget* root, const QString& name);

// Performs the action; returns an error text when it cannot be done.
QString Perform(QWidget* root, const QString& action);

// Empty when the control shows what is expected, else what it shows instead.
QString Mismatch(QWidget* root, const QString& expectation);
// The same for every expectation of a row, joined.
QString Mismatches(QWidget* root, const QStringList& expected);

}  // namespace nodra::test
