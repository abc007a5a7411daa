#pragma once
// The operations' view in the window: the busy window with its bar and
// "Отмена", the message window, the plain message box of the "GPRS" tab,
// and the connection controls that device search and write-all move.

#include "link/operation_view.h"

namespace nodra::ui {

class MainWindow;
class ParametersTab;

// While an operation runs, the window's commands are off (so that no second
// one starts from the events the operation lets through) and the busy
// window's "Отмена" and Esc request cancellation through the operation's token.
class WindowView final : public link::OperationView {
public:
    WindowView(MainWindow& window, ParametersTab& parameters);

    void operationBegins(link::CancelToken& cancel) override;
    void operationEnds() override;
    bool operationRunning() const { return cancel_ != nullptr; }

    void showBusy(const QString& caption) override;
    void setBusyCaption(const QString& caption) override;
    void setProgress(double percent) override;
    void closeBusy() override;
    void showMessage(link::MessageKind kind, const QString& headline, const QString& message) override;
    void showPlainMessage(const QString& text) override;
    bool askPlain(const QString& question, const QString& goOn) override;
    void showConnection(const link::ConnectionShown& shown) override;

private:
    MainWindow& window_;
    ParametersTab& parameters_;
    link::CancelToken* cancel_ = nullptr;
};

}  // namespace nodra::ui
