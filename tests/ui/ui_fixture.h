#pragma once
// Helpers of the window tests: the program's look, and acting on a modal
// window once its own event loop runs.

#include <QSize>
#include <QString>
#include <functional>

class QWidget;

namespace nodra::test {

// The page a tab gets below the tab bar of the main window's page control.
inline constexpr QSize kTabPageSize(781, 470);

// The look of the program, as main() applies it.
void ApplyProgramLook();

// Once the next modal window is up, hands it to `act` (which must close it);
// records in `seen` whether one came up at all.
void OnModal(const std::function<void(QWidget*)>& act, bool* seen = nullptr);

// Once the next plain message box is up, notes its text in `text` (empty
// when what came up was no plain box) and closes it with Enter.
void OnPlainMessage(QString* text, bool* seen);

// The name a screen reader hears for the widget.
QString AccessibleName(QWidget* widget);

}  // namespace nodra::test
