/*
 * Builds the "Сетевой порт" dialog: a fixed explanatory text, one spin box holding the extra wait
 * for a networked reply in milliseconds, and ОК/Отмена buttons wired to accept and reject. The
 * spin box is the dialog's only state. allowanceMs and setAllowanceMs read and write it directly,
 * so a caller puts the stored value in before exec and reads it back after an accepted answer.
 */
#include "ui/network_port_window.h"

#include "link/network_port.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace nodra::ui {

namespace {

// Each arrow press or wheel notch moves the allowance by half a second.
constexpr int kStepMs = 500;

}  // namespace

NetworkPortWindow::NetworkPortWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("NetworkPortWindow"));
    setWindowTitle(kNetworkPortCaption);
    // One address a line: a wrapped one would break at its slashes.
    auto* text = new QLabel(QStringLiteral("Прибор за сервером последовательных портов выбирается\n"
                                           "в списке портов адресом tcp://УЗЕЛ:ПОРТ\n"
                                           "или rfc2217://УЗЕЛ:ПОРТ. Ответ прибора по сети\n"
                                           "ждется на столько дольше времени линии:"),
                            this);
    auto* label = new QLabel(QStringLiteral("Ожидание ответа по сети:"), this);
    NetTimeoutEdit = new QSpinBox(this);
    NetTimeoutEdit->setObjectName(QStringLiteral("NetTimeoutEdit"));
    // The limits come from the link layer, and QSpinBox keeps every value within them, including
    // values that setAllowanceMs passes in later.
    NetTimeoutEdit->setRange(link::kMinNetworkAllowanceMs, link::kMaxNetworkAllowanceMs);
    NetTimeoutEdit->setSingleStep(kStepMs);
    NetTimeoutEdit->setSuffix(QStringLiteral(" мс"));
    NetTimeoutEdit->setValue(link::kDefaultNetworkAllowanceMs);
    label->setBuddy(NetTimeoutEdit);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("OkButton"));
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(NetTimeoutEdit);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(text);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // SetFixedSize pins the dialog to the layout's size hint, so the installer cannot resize it
    // and the unwrapped address lines keep their breaks.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int NetworkPortWindow::allowanceMs() const
{
    return NetTimeoutEdit->value();
}

void NetworkPortWindow::setAllowanceMs(int ms)
{
    // A value outside the range is clamped by QSpinBox. For example, a stored value above
    // kMaxNetworkAllowanceMs reads back as the maximum.
    NetTimeoutEdit->setValue(ms);
}

}  // namespace nodra::ui
