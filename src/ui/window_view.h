#pragma once
// The operations' view in the window: the busy window with its bar and
// "Отмена", the message window, the plain message box of the "GPRS" tab,
// and the connection controls that device search and write-all move.

#include "link/operation_view.h"

namespace nodra::ui {

class MainWindow;
class ParametersTab;

class WindowView final : public link::OperationView {
public:
    WindowView(MainWindow& window, ParametersTab& parameters);

    void showBusy(const QString& caption) override;
    void setBusyCaption(const QString& caption) override;
    void setProgress(double percent) override;
    void closeBusy() override;
    void showMessage(link::MessageKind kind, const QString& headline, const QString& message) override;
    void showPlainMessage(const QString& text) override;
    void showConnection(const link::ConnectionShown& shown) override;

private:
    MainWindow& window_;
    ParametersTab& parameters_;
};

}  // namespace nodra::ui
