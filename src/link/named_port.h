#pragma once
// The port the installer names: a serial device (/dev/ttyUSB0, a simulated
// panel's terminal) through the QSerialPort adapter, or a panel behind a
// serial device server (tcp://HOST:PORT, rfc2217://HOST:PORT) through a
// network port. The name's scheme chooses; the operations see one Port.

#include "link/network_port.h"
#include "link/serial_port.h"

namespace nodra::link {

class NamedPort final : public Port {
public:
    NamedPort();

    // The network allowance, for network ports (kDefaultNetworkAllowanceMs).
    void setNetworkAllowanceMs(int ms) override { network_.setAllowanceMs(ms); }
    int networkAllowanceMs() const override { return network_.allowanceMs(); }
    NetworkPort& network() { return network_; }

    void open() override
    {
        if (firstOpenUs_ < 0)
            firstOpenUs_ = clockUs();
        active_->open();
    }
    // When an operation first opened the port, on clockUs()'s clock; -1 before (the benchmarks' timing).
    qint64 firstOpenUs() const { return firstOpenUs_; }
    void close() override { active_->close(); }
    bool isOpen() const override { return active_->isOpen(); }
    void setRts(bool on) override { active_->setRts(on); }
    void write(const QByteArray& data) override { active_->write(data); }
    QByteArray read(int limit) override { return active_->read(limit); }
    void clearInput() override { active_->clearInput(); }
    void clearInputBeforeReply() override { active_->clearInputBeforeReply(); }
    void settle(qint64 quietUs) override { active_->settle(quietUs); }
    void setBaudRate(qint32 baud) override;
    qint32 baudRate() const override { return active_->baudRate(); }
    // Closes the port in use first when the name chooses the other kind.
    void setPortName(const QString& name) override;
    QString portName() const override { return active_->portName(); }
    // The machine's serial ports; network ports are the installer's own to name.
    QStringList listPorts() const override { return serial_.listPorts(); }
    void wait(int ms) override { active_->wait(ms); }
    qint64 clockUs() const override { return active_->clockUs(); }
    bool isNetwork() const override { return active_->isNetwork(); }
    bool setsLineSpeed() const override { return active_->setsLineSpeed(); }
    qint64 useProbeAllowance(bool on) override { return active_->useProbeAllowance(on); }
    void setReplyMarginUs(qint64 us) override { active_->setReplyMarginUs(us); }
    qint64 replyMarginUs() const override { return active_->replyMarginUs(); }
    LineFailure lastFailure() const override { return active_->lastFailure(); }

private:
    SerialPort serial_;
    NetworkPort network_;
    Port* active_;
    qint64 firstOpenUs_ = -1;
};

}  // namespace nodra::link
