#pragma once
// Why a serial port could not be opened, in the words the installer needs:
// a port that is not there, one that another program holds, and one the
// installer has no right to open (on Debian: not in the group that owns the
// device, usually "dialout"), which otherwise sends them hunting for a
// program that does not exist.

#include <QSerialPort>
#include <QString>

namespace nodra::link {

// What the system says about the device file behind a port name.
struct DeviceAccess {
    bool exists = false;
    bool readWrite = false;  // the installer may open it for reading and writing
    QString group;           // the group that owns the device; empty where unknown
};

DeviceAccess CheckDeviceAccess(const QString& portName);
// Only whether there is a device file behind the name: what every open asks
// first, without reading the system's groups.
bool DeviceExists(const QString& portName);

// The text of the PortError an open that failed with `error` raises.
QString OpenFailureText(QSerialPort::SerialPortError error, const QString& portName, const QString& qtText,
                        const DeviceAccess& access);

}  // namespace nodra::link
