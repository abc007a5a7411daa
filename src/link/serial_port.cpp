#include "link/serial_port.h"

#include "link/port_access.h"
#include "link/sim_announce.h"

#include <QElapsedTimer>
#include <QSerialPortInfo>
#include <QThread>

#ifdef Q_OS_LINUX
#include <ctime>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#endif

namespace nodra::link {

bool RequestLowLatency(qintptr handle)
{
#ifdef Q_OS_LINUX
    serial_struct serial {};
    if (handle < 0 || ::ioctl(int(handle), TIOCGSERIAL, &serial) != 0)
        return false;
    if ((serial.flags & int(ASYNC_LOW_LATENCY)) != 0)
        return true;
    serial.flags |= int(ASYNC_LOW_LATENCY);
    return ::ioctl(int(handle), TIOCSSERIAL, &serial) == 0;
#else
    Q_UNUSED(handle);
    return false;
#endif
}

SerialPort::SerialPort()
{
    clock_.start();
}

SerialPort::~SerialPort()
{
    close();
}

void SerialPort::open()
{
    if (port_.isOpen())
        return;
    if (firstOpenUs_ < 0)
        firstOpenUs_ = clockUs();
    pending_.clear();
    // Qt takes the port's lock file before it looks for the device, so a
    // missing port that someone else is trying at the same moment would fail
    // on the lock; a name with no device behind it is missing, and no lock
    // is taken for it.
    if (!DeviceExists(name_))
        throw PortError(kPortMissing);
    port_.setPortName(name_);
    if (!port_.open(QIODevice::ReadWrite)) {
        const auto error = port_.error();
        const QString text = port_.errorString();
        port_.clearError();
        throw PortError(OpenFailureText(error, name_, text, CheckDeviceAccess(name_)));
    }
    const bool lineSet = port_.setBaudRate(baud_) && port_.setDataBits(QSerialPort::Data8)
        && port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::OneStop)
        && port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!lineSet) {
        const QString text = port_.errorString();
        port_.close();
        port_.clearError();
        throw PortError(text);
    }
    // A USB adapter then hands on what it received at once instead of every
    // 16 ms; a pseudo-terminal or a driver without it just says no.
    RequestLowLatency(port_.handle());
    // A pseudo-terminal has no modem lines; there RTS and DTR are no-ops.
    modemLines_ = port_.setDataTerminalReady(true);
    if (modemLines_)
        modemLines_ = port_.setRequestToSend(true);
    port_.clearError();
    port_.clear(QSerialPort::AllDirections);
}

void SerialPort::close()
{
    if (!port_.isOpen())
        return;
    if (modemLines_) {
        port_.setDataTerminalReady(false);
        port_.setRequestToSend(false);
    }
    port_.clear(QSerialPort::AllDirections);
    port_.close();
    port_.clearError();
    pending_.clear();
}

bool SerialPort::isOpen() const
{
    return port_.isOpen();
}

void SerialPort::fail()
{
    const QString text = port_.errorString();
    pending_.clear();
    if (port_.isOpen())
        port_.close();
    port_.clearError();
    throw PortError(text.isEmpty() ? kPortNotOpen : text);
}

void SerialPort::setRts(bool on)
{
    if (!port_.isOpen())
        throw PortError(kPortNotOpen);
    if (!modemLines_)
        return;
    if (!port_.setRequestToSend(on))
        fail();
}

void SerialPort::write(const QByteArray& data)
{
    if (!port_.isOpen())
        throw PortError(kPortNotOpen);
    if (port_.write(data) != data.size())
        fail();
    QElapsedTimer timer;
    timer.start();
    const qint64 timeoutMs = WriteTimeoutUs(int(data.size())) / 1000;
    // The write returns once it has gone out or its time-out has passed.
    while (port_.bytesToWrite() > 0) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0)
            return;
        if (!port_.waitForBytesWritten(int(left))) {
            if (port_.error() == QSerialPort::TimeoutError) {
                port_.clearError();
                return;
            }
            if (port_.error() != QSerialPort::NoError)
                fail();
        }
    }
}

QByteArray SerialPort::read(int limit)
{
    if (!port_.isOpen())
        throw PortError(kPortNotOpen);
    ReadRule rule(limit, baud_, replyMarginUs());
    QElapsedTimer timer;
    timer.start();
    ReadSteps steps;
    steps.arrived = [this] { return port_.readAll(); };
    steps.wait = [this](qint64 us) { waitForInput(us); };
    steps.nowUs = [&timer] { return timer.nsecsElapsed() / 1000; };
    return ReadUnderRule(rule, pending_, steps);
}

void SerialPort::waitForInput(qint64 us)
{
    int pullMs = int((us + 999) / 1000);
#ifdef Q_OS_LINUX
    // Qt waits in whole milliseconds, which would stretch every read that
    // ends on its time-out (each probe of the search) by up to one; the
    // descriptor is awaited to the microsecond here, and Qt then only takes
    // in what has come.
    pollfd watched{int(port_.handle()), POLLIN, 0};
    const timespec span{time_t(us / 1000000), long(us % 1000000) * 1000};
    const int ready = ::ppoll(&watched, 1, &span, nullptr);
    if (ready == 0)
        return;
    pullMs = 0;
#endif
    if (port_.waitForReadyRead(pullMs))
        return;
    const auto error = port_.error();
    if (error != QSerialPort::TimeoutError && error != QSerialPort::NoError)
        fail();
    port_.clearError();
}

void SerialPort::clearInput()
{
    pending_.clear();
    if (port_.isOpen()) {
        port_.readAll();
        port_.clear(QSerialPort::Input);
    }
}

namespace {
// A line that keeps babbling is not waited on: this many takes of what the
// system holds, then the rest is the next read's.
constexpr int kPullsBeforeReply = 4;
}  // namespace

void SerialPort::clearInputBeforeReply()
{
    if (!port_.isOpen()) {
        pending_.clear();
        return;
    }
    // Everything the system holds comes in first, so that no noise is left
    // behind the begun reply; what arrives after is the reply's own rest.
    QByteArray arrived = pending_ + port_.readAll();
    for (int pull = 0; pull < kPullsBeforeReply; ++pull) {
        waitForInput(0);
        const QByteArray more = port_.readAll();
        if (more.isEmpty())
            break;
        arrived += more;
    }
    pending_ = BegunReply(arrived);
}

void SerialPort::settle(qint64 quietUs)
{
    if (!port_.isOpen())
        throw PortError(kPortNotOpen);
    pending_.clear();
    port_.readAll();
    SettleLine(quietUs, [this](qint64 us) {
        waitForInput(us);
        return !port_.readAll().isEmpty();
    });
}

void SerialPort::setBaudRate(qint32 baud)
{
    baud_ = baud;
    if (port_.isOpen() && !port_.setBaudRate(baud))
        fail();
}

void SerialPort::setPortName(const QString& name)
{
    name_ = name;
}

QStringList SerialPort::listPorts() const
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.systemLocation();
    names << AnnouncedSimulatorTerminals();
    return SortedPortNames(names);
}

void SerialPort::wait(int ms)
{
    QThread::msleep(ulong(std::max(ms, 0)));
}

}  // namespace nodra::link
