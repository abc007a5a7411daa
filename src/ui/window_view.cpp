/*
 * Connects the link layer's operation view to the main window by passing each call on to the busy
 * window, the message window, the plain message helpers or the connection controls.
 * operationBegins keeps the operation's cancel token and turns the command column and the tab
 * pages off. operationEnds drops the token and turns them back on, so the two calls must come as a
 * pair. The busy window's cancel request reaches a token only while one is held.
 */
#include "ui/window_view.h"

#include "ui/busy_window.h"
#include "ui/command_column.h"
#include "ui/main_window.h"
#include "ui/message_window.h"
#include "ui/plain_message.h"
#include "ui/question_window.h"
#include "ui/tabs/parameters_tab.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>

namespace nodra::ui {

WindowView::WindowView(MainWindow& window, ParametersTab& parameters) : window_(window), parameters_(parameters)
{
    // The busy window is the connection's context object, so Qt drops the lambda when that window
    // is destroyed. Between operations cancel_ is null, so a cancel press then does nothing.
    QObject::connect(window_.busyWindow(), &BusyWindow::cancelRequested, window_.busyWindow(), [this] {
        if (cancel_)
            cancel_->request();
    });
}

void WindowView::operationBegins(link::CancelToken& cancel)
{
    // The token belongs to the caller and is kept only until operationEnds clears it;
    // operationRunning reads this same pointer.
    cancel_ = &cancel;
    window_.commandColumn()->setCommandsEnabled(false);
    // The tab pages are switched off along with the commands, so no control on a page can start
    // work while the operation runs.
    window_.pages()->setEnabled(false);
}

void WindowView::operationEnds()
{
    cancel_ = nullptr;
    window_.commandColumn()->setCommandsEnabled(true);
    window_.pages()->setEnabled(true);
}

void WindowView::showBusy(const QString& caption)
{
    window_.busyWindow()->showBusy(caption);
}

void WindowView::setBusyCaption(const QString& caption)
{
    window_.busyWindow()->setCaption(caption);
}

void WindowView::setProgress(double percent)
{
    window_.busyWindow()->setProgress(percent);
}

void WindowView::closeBusy()
{
    window_.busyWindow()->closeBusy();
}

void WindowView::showMessage(link::MessageKind kind, const QString& headline, const QString& message)
{
    window_.messageWindow()->showMessage(kind, headline, message);
}

void WindowView::showPlainMessage(const QString& text)
{
    ShowPlainMessage(&window_, text);
}

bool WindowView::ask(const link::Question& question)
{
    // The question window lives on the stack only for the duration of this one modal ask.
    QuestionWindow window(&window_);
    return window.ask(question);
}

bool WindowView::askPlain(const QString& question, const QString& goOn)
{
    return AskPlain(&window_, question, goOn);
}

void WindowView::showConnection(const link::ConnectionShown& shown)
{
    CommandColumn* column = window_.commandColumn();
    // A negative index means that no link speed is to be shown, and the list is left as it is.
    if (shown.linkBaudIndex >= 0) {
        // The port already runs at that speed: the list's own handler stays out.
        const QSignalBlocker quiet(column->ComboBox2);
        column->ComboBox2->setCurrentIndex(shown.linkBaudIndex);
    }
    // An empty address text leaves the field unchanged. The panel's side is always handed to the
    // parameters tab.
    if (!shown.linkAddressText.isEmpty())
        column->Edit17->setText(shown.linkAddressText);
    parameters_.showPanelConnection(shown.panelAddressText, shown.panelBaudIndex);
}

}  // namespace nodra::ui
