#pragma once
// The platform's plain message box: the communicator's messages, a port's
// own error text in the Test window, and errors that no handler caught.

#include <QApplication>
#include <QString>
#include <functional>

class QWidget;

namespace nodra::ui {

// Shown modally over `parent` (or the active window) with the text as it is.
void ShowPlainMessage(QWidget* parent, const QString& text);
// The same box with a question, a button `goOn` and "Отмена" (the default,
// so that Enter does not go on by accident); true for `goOn`.
bool AskPlain(QWidget* parent, const QString& text, const QString& goOn);

// Runs `deliver`; an exception escaping it is shown in a plain message box
// with its text instead of ending the program, and counts as not handled.
bool DeliverReportingErrors(const std::function<bool()>& deliver);

// The program's application object: an exception that escapes a slot or an
// event handler is shown and the program goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace nodra::ui
