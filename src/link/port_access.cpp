#include "link/port_access.h"

#include "link/port.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace nodra::link {

DeviceAccess CheckDeviceAccess(const QString& portName)
{
    DeviceAccess access;
#ifdef Q_OS_UNIX
    // A bare name ("ttyUSB0") is a device in /dev, as Qt takes it.
    const QString location = portName.contains(QLatin1Char('/')) || portName.isEmpty()
        ? portName
        : QStringLiteral("/dev/") + portName;
    const QByteArray path = QFile::encodeName(location);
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
    QString text = QStringLiteral("Нет доступа к порту %1").arg(portName);
    if (!access.group.isEmpty())
        text += QStringLiteral(": пользователь должен входить в группу %1, которой принадлежит устройство")
                    .arg(access.group);
    return text;
}

}  // namespace nodra::link
