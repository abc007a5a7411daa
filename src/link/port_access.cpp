#include "link/port_access.h"

#include "link/messages.h"
#include "link/port.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace nodra::link {

#ifdef Q_OS_UNIX
namespace {

// The device file behind a port name; a bare name ("ttyUSB0") is a device
// in /dev, as Qt takes it.
QByteArray DevicePath(const QString& portName)
{
    const bool bare = !portName.isEmpty() && !portName.contains(QLatin1Char('/'));
    return QFile::encodeName(bare ? QStringLiteral("/dev/") + portName : portName);
}

}  // namespace
#endif

DeviceAccess CheckDeviceAccess(const QString& portName)
{
    DeviceAccess access;
#ifdef Q_OS_UNIX
    const QByteArray path = DevicePath(portName);
    struct stat status {};
    if (path.isEmpty() || ::stat(path.constData(), &status) != 0)
        return access;
    access.exists = true;
    access.readWrite = ::access(path.constData(), R_OK | W_OK) == 0;
    if (const struct group* owner = ::getgrgid(status.st_gid))
        access.group = QString::fromLocal8Bit(owner->gr_name);
#else
    // Windows names its ports without a file to look at; rights are not per user there.
    access.exists = !portName.isEmpty();
    access.readWrite = true;
#endif
    return access;
}

bool DeviceExists(const QString& portName)
{
#ifdef Q_OS_UNIX
    const QByteArray path = DevicePath(portName);
    struct stat status {};
    return !path.isEmpty() && ::stat(path.constData(), &status) == 0;
#else
    return !portName.isEmpty();
#endif
}

QString OpenFailureText(QSerialPort::SerialPortError error, const QString& portName, const QString& qtText,
                        const DeviceAccess& access)
{
    if (portName.isEmpty() || error == QSerialPort::DeviceNotFoundError)
        return kPortMissing;
    if (error != QSerialPort::PermissionError)
        return qtText;
    if (!access.exists)
        return kPortMissing;
    if (access.readWrite)
        return kPortBusy;
    QString text = kNoPortAccess.arg(portName);
    if (!access.group.isEmpty())
        text += kJoinPortGroup.arg(access.group);
    return text;
}

}  // namespace nodra::link
