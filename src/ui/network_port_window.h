#pragma once
// "Сетевой порт": the installer's setting for panels behind a serial device
// server, how long a reply is awaited beyond the line's own time. Opened
// from the port list's context menu; the value is kept between runs.

#include <QDialog>

class QSpinBox;

namespace nodra::ui {

inline const QString kNetworkPortCaption = QStringLiteral("Сетевой порт");

class NetworkPortWindow : public QDialog {
    Q_OBJECT
public:
    explicit NetworkPortWindow(QWidget* parent = nullptr);

    // The allowance shown, in milliseconds.
    int allowanceMs() const;
    void setAllowanceMs(int ms);

    QSpinBox* NetTimeoutEdit;  // the allowance, ms
};

}  // namespace nodra::ui
