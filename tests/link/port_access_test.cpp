// Why a port did not open, as the installer is told.

#include "link/port.h"
#include "link/port_access.h"
#include "test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace nodra::link;

// QTest runs each private slot in turn; a slot ending in _data fills the rows for the slot of the
// same name.
class PortAccessTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openFailureText_data();
    void openFailureText();
    void deviceWithoutRights();
};

// The serial error is stored as int and cast back in openFailureText. Existence is judged before
// the error code: a PermissionError on a device that does not exist, or on an empty name, still
// reads as a missing port.
void PortAccessTest::openFailureText_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("readWrite");
    QTest::addColumn<QString>("expected");
    const QString tty = QStringLiteral("/dev/ttyUSB0");
    QTest::newRow("no port chosen") << int(QSerialPort::PermissionError) << QString() << false << false << kPortMissing;
    QTest::newRow("not found") << int(QSerialPort::DeviceNotFoundError) << tty << false << false << kPortMissing;
    // A device that exists and is readable and writable, yet gives a PermissionError, is reported
    // as held by another program.
    QTest::newRow("held by another program") << int(QSerialPort::PermissionError) << tty << true << true << kPortBusy;
    // Existing without read-write rights yields a text naming the device and the group passed in
    // DeviceAccess.
    QTest::newRow("no right to open it")
        << int(QSerialPort::PermissionError) << tty << true << false
        << QStringLiteral("Нет доступа к порту /dev/ttyUSB0: пользователь должен входить в группу dialout, которой "
                          "принадлежит устройство");
    QTest::newRow("gone before the check") << int(QSerialPort::PermissionError) << tty << false << false
                                           << kPortMissing;
    // Any other error code passes the system's text through unchanged.
    QTest::newRow("anything else keeps the system's text")
        << int(QSerialPort::OpenError) << tty << true << true << QStringLiteral("system text");
}

void PortAccessTest::openFailureText()
{
    QFETCH(int, error);
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(bool, readWrite);
    QFETCH(QString, expected);
    // The group "dialout" set here is the one the no-right row expects to see in its text.
    const DeviceAccess access{exists, readWrite, QStringLiteral("dialout")};
    QCOMPARE(OpenFailureText(QSerialPort::SerialPortError(error), name, QStringLiteral("system text"), access),
             expected);
}

// A device file the installer may not open is told apart from a busy one.
void PortAccessTest::deviceWithoutRights()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ttyTEST"));
    QFile file(path);
    // The current user creates an empty regular file, so it exists and can be read and written.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(CheckDeviceAccess(path).exists);
    QVERIFY(CheckDeviceAccess(path).readWrite);
    QVERIFY(!CheckDeviceAccess(path).group.isEmpty());
    QVERIFY(!CheckDeviceAccess(dir.filePath(QStringLiteral("missing"))).exists);
    QVERIFY(CheckDeviceAccess(QStringLiteral("null")).exists);  // a bare name is a device in /dev
    QVERIFY(DeviceExists(QStringLiteral("null")));
    QVERIFY(DeviceExists(path));
    QVERIFY(!DeviceExists(dir.filePath(QStringLiteral("missing"))));
    // An empty name counts as not existing.
    QVERIFY(!DeviceExists(QString()));
    // Clears every permission bit, the owner's included.
    QVERIFY(file.setPermissions(QFileDevice::Permissions()));
    // Root ignores permission bits, so only a non-root run can check the denial directly.
    if (::geteuid() != 0) {
        QVERIFY(!CheckDeviceAccess(path).readWrite);
        return;
    }
    // Root may open any device file: the check runs as an unprivileged user.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
    // The directory gets owner rwx and other r-x, so the unprivileged child can reach the file
    // inside it.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group is dropped before the user, because once it has called setuid a non-root
        // process can no longer change its group. Exit 2 means the privileges could not be
        // dropped, and exit 1 means the check gave the wrong answer.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        const DeviceAccess access = CheckDeviceAccess(path);
        ::_exit(access.exists && !access.readWrite ? 0 : 1);
    }
    // Only a normal exit with status 0 passes; if the child dies by a signal, WIFEXITED fails.
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

NODRA_TEST(PortAccessTest)
#include "port_access_test.moc"
