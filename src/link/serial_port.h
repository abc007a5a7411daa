#pragma once
// The real serial line: a QSerialPort at 8N1 without flow control.

#include "link/port.h"

#include <QElapsedTimer>
#include <QSerialPort>

namespace nodra::link {

// Switches the serial device behind this open handle to low latency
// (ASYNC_LOW_LATENCY on Linux); false where the driver does not allow it.
bool RequestLowLatency(qintptr handle);

class SerialPort final : public Port {
public:
    SerialPort();
    ~SerialPort() override;

    void open() override;
    void close() override;
    bool isOpen() const override;
    void setRts(bool on) override;
    void write(const QByteArray& data) override;
    QByteArray read(int limit) override;
    void clearInput() override;
    void clearInputBeforeReply() override;
    void settle(qint64 quietUs) override;
    void setBaudRate(qint32 baud) override;
    qint32 baudRate() const override { return baud_; }
    void setPortName(const QString& name) override;
    QString portName() const override { return name_; }
    QStringList listPorts() const override;
    void wait(int ms) override;
    qint64 clockUs() const override { return clock_.nsecsElapsed() / 1000; }
    // When the port was first opened, on clockUs (-1: never): the benchmarks
    // time an operation from there to its outcome.
    qint64 firstOpenUs() const { return firstOpenUs_; }

private:
    // A port that failed under us (adapter unplugged) is closed once and reported.
    [[noreturn]] void fail();
    // Waits up to `us` microseconds for input and takes in what came.
    void waitForInput(qint64 us);

    QSerialPort port_;
    QString name_;
    qint32 baud_ = 115200;
    bool modemLines_ = true;
    QByteArray pending_;  // arrived but not yet taken by a read
    QElapsedTimer clock_;
    qint64 firstOpenUs_ = -1;
};

}  // namespace nodra::link
