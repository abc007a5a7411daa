#pragma once
// Small builders the tabs share: a button with its name and hint, a label
// that names its field for accessibility, a field with its hint.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace nodra::ui {

// The button column beside a grid ("Коды", "Журнал"), in pixels.
inline constexpr int kSideColumnWidth = 230;

// A push button whose hint is its tooltip (and its accessible description).
QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& caption, const QString& hint = {});

// A label standing beside `field`: the field's buddy, so that accessibility
// reads the label as the field's name.
QLabel* MakeBuddyLabel(const QString& text, QWidget* field);

// The hint of a control: its tooltip, and its accessible name where it has
// no caption or label of its own.
void SetHint(QWidget* control, const QString& hint, bool alsoName);

}  // namespace nodra::ui
