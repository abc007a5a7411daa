// Panels behind a serial device server: nodra-cli over ser2net (raw and
// RFC 2217) in front of nodra-panel-sim's terminal, and over the
// simulator's own --tcp port.

#include "link/frame.h"
#include "link/network_port.h"
#include "link/panel_link.h"
#include "link/transactions.h"
#include "ser2net_process.h"
#include "sim_process.h"
#include "test_registry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra;
using namespace nodra::test;

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool HaveSer2net()
{
    return !QStandardPaths::findExecutable(u"ser2net"_qs).isEmpty()
        || !QStandardPaths::findExecutable(u"ser2net"_qs, {u"/usr/sbin"_qs, u"/sbin"_qs}).isEmpty();
}

// The network failures are told within the allowance and a second.
constexpr int kAllowanceMs = 3000;
constexpr int kToldWithinMs = kAllowanceMs + 1000;

}  // namespace

class NetworkCliTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void operationsOverTheNetwork_data();
    void operationsOverTheNetwork();
    void simulatorServesTcp();
    void searchSetsTheSpeedThroughTheProtocol();
    void rtsStaysHereUnlessAsked_data();
    void rtsStaysHereUnlessAsked();
    void slowNetworkWithinTheAllowance();
    void faultsInTheirOwnWords_data();
    void faultsInTheirOwnWords();
    void serverGoneDuringAWrite();
    void silentPanelIsNoAnswer();
    void rfc2217OnARawPort();
    void badAddressIsBadUsage();
};

void NetworkCliTest::operationsOverTheNetwork_data()
{
    QTest::addColumn<bool>("rfc2217");
    QTest::newRow("raw TCP") << false;
    QTest::newRow("RFC 2217") << true;
}

// Over either kind the panel reads as it does on its line, ten operations
// in a row work (each its own connection), and so do write-all, the
// journal, the clock and the communicator.
void NetworkCliTest::operationsOverTheNetwork()
{
    QFETCH(bool, rfc2217);
    if (!HaveSer2net())
        QSKIP("ser2net is not installed (scripts/setup installs it)");
    QTemporaryDir dir;
    SimProcess sim;
    QVERIFY2(!sim.terminal().isEmpty(), qPrintable(sim.errors()));
    Ser2netProcess server(sim.terminal());
    QVERIFY2(server.ready(), qPrintable(server.errors()));
    const QString address = rfc2217 ? server.rfc2217() : server.raw();
    const QStringList at = {u"--port"_qs, address};

    const QString direct = dir.filePath(u"direct.cn2"_qs);
    const QString networked = dir.filePath(u"network.cn2"_qs);
    QCOMPARE(RunCli({u"read"_qs, u"--out"_qs, direct, u"--port"_qs, sim.terminal()}).exitCode, 0);
    const CliResult read = RunCli(at + QStringList{u"read"_qs, u"--out"_qs, networked});
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    QVERIFY(!Contents(direct).isEmpty());
    QCOMPARE(Contents(networked), Contents(direct));

    for (int i = 0; i < 10; ++i) {
        const CliResult one = RunCli(at + QStringList{u"eeprom-read"_qs, u"02"_qs, u"0062"_qs});
        QVERIFY2(one.exitCode == 0, qPrintable(u"operation %1: %2"_qs.arg(i + 1).arg(one.err)));
        QCOMPARE(one.out.trimmed().size(), 4);
    }

    const CliResult write = RunCli(at + QStringList{u"write"_qs, networked, u"--verify"_qs, u"--accept-warnings"_qs});
    QVERIFY2(write.exitCode == 0, qPrintable(write.err));
    const CliResult journal = RunCli(at + QStringList{u"journal"_qs});
    QVERIFY2(journal.exitCode == 0, qPrintable(journal.err));
    QCOMPARE(journal.out.count(u'\n'), 8);
    QCOMPARE(RunCli(at + QStringList{u"clock-set"_qs, u"12:34:56"_qs}).exitCode, 0);
    const CliResult clock = RunCli(at + QStringList{u"clock-get"_qs});
    QVERIFY2(clock.exitCode == 0 && clock.out.startsWith(u"12:3"_qs), qPrintable(clock.out + clock.err));
    const CliResult gprs = RunCli(at + QStringList{u"gprs-read"_qs, u"--out"_qs, dir.filePath(u"c.ini"_qs)});
    QVERIFY2(gprs.exitCode == 0, qPrintable(gprs.err));
    QVERIFY(gprs.err.endsWith(u"Прочитано успешно.\nСохранено успешно.\n"_qs));
    server.stop();
    QVERIFY(sim.stop());
}

// nodra-panel-sim --tcp: a panel on a raw loopback port, no ser2net needed.
void NetworkCliTest::simulatorServesTcp()
{
    QTemporaryDir dir;
    SimProcess line;
    SimProcess served({u"--tcp"_qs, u"0"_qs});
    QVERIFY2(served.terminal().startsWith(u"tcp://127.0.0.1:"_qs), qPrintable(served.errors()));
    const QString direct = dir.filePath(u"direct.cn2"_qs);
    const QString networked = dir.filePath(u"network.cn2"_qs);
    QCOMPARE(RunCli({u"read"_qs, u"--out"_qs, direct, u"--port"_qs, line.terminal()}).exitCode, 0);
    for (int i = 0; i < 2; ++i) {  // the server takes a new connection after the first has ended
        const CliResult read = RunCli({u"read"_qs, u"--out"_qs, networked, u"--port"_qs, served.terminal()});
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    }
    QCOMPARE(Contents(networked), Contents(direct));
    QVERIFY(served.stop());

    // A raw port cannot change the line's speed: the search tries the
    // addresses at the speed chosen, and reports that one.
    SimProcess at57600({u"--tcp"_qs, u"0"_qs, u"--baud"_qs, u"57600"_qs, u"--address"_qs, u"2"_qs});
    const CliResult found = RunCli({u"search"_qs, u"--port"_qs, at57600.terminal(), u"--baud"_qs, u"57600"_qs});
    QVERIFY2(found.exitCode == 0, qPrintable(found.err));
    QCOMPARE(found.out, u"Адрес прибора: 002, Скорость: 57600\n"_qs);
    QVERIFY2(!found.err.contains(u"| 9600"_qs), qPrintable(found.err));
}

// A panel at 57600 behind a server set to 115200: the search changes the
// speed through the protocol and finds it, saying how long a probe waits.
void NetworkCliTest::searchSetsTheSpeedThroughTheProtocol()
{
    if (!HaveSer2net())
        QSKIP("ser2net is not installed (scripts/setup installs it)");
    SimProcess sim({u"--baud"_qs, u"57600"_qs, u"--address"_qs, u"1"_qs});
    Ser2netProcess server(sim.terminal(), 115200);
    QVERIFY2(server.ready(), qPrintable(server.errors()));
    const CliResult found = RunCli({u"search"_qs, u"--port"_qs, server.rfc2217()});
    QVERIFY2(found.exitCode == 0, qPrintable(found.err));
    QCOMPARE(found.out, u"Адрес прибора: 001, Скорость: 57600\n"_qs);
    QVERIFY2(found.err.contains(u"| сеть "_qs), qPrintable(found.err));
}

void NetworkCliTest::rtsStaysHereUnlessAsked_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("perTransaction");
    // With ?rts each transaction clears and sets RTS (and the open sets it).
    QTest::newRow("by default none") << QString() << 0;
    QTest::newRow("?rts: two a transaction") << u"?rts"_qs << 2;
}

// RTS changes around each frame would cost a round trip each over the
// network: they travel only when the address asks for them.
void NetworkCliTest::rtsStaysHereUnlessAsked()
{
    QFETCH(QString, suffix);
    QFETCH(int, perTransaction);
    if (!HaveSer2net())
        QSKIP("ser2net is not installed (scripts/setup installs it)");
    SimProcess sim;
    Ser2netProcess server(sim.terminal());
    QVERIFY2(server.ready(), qPrintable(server.errors()));
    link::NetworkPort port;
    port.setPortName(server.rfc2217() + suffix);
    link::PanelLink panel(port);
    port.open();
    const int atOpen = port.rtsCommands();
    QCOMPARE(atOpen > 0, perTransaction > 0);
    const int speedAtOpen = port.speedCommands();
    for (int i = 0; i < 5; ++i)
        QVERIFY(link::ReadEeprom(panel, u"02"_qs, u"0062"_qs) != link::kFailed);
    port.close();
    QCOMPARE(port.rtsCommands() - atOpen, 5 * perTransaction);
    QCOMPARE(port.speedCommands(), speedAtOpen);
}

// 300 ms of latency (the panel answering late stands in for the network's)
// is well inside the allowance.
void NetworkCliTest::slowNetworkWithinTheAllowance()
{
    if (!HaveSer2net())
        QSKIP("ser2net is not installed (scripts/setup installs it)");
    QTemporaryDir dir;
    SimProcess sim({u"--delay"_qs, u"300"_qs});
    Ser2netProcess server(sim.terminal());
    QVERIFY2(server.ready(), qPrintable(server.errors()));
    const CliResult read =
        RunCli({u"read"_qs, u"--out"_qs, dir.filePath(u"slow.cn2"_qs), u"--port"_qs, server.rfc2217()});
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    QVERIFY2(!read.err.contains(u"Проверте"_qs), qPrintable(read.err));
}

void NetworkCliTest::faultsInTheirOwnWords_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("told");
    const QString closed = u"tcp://127.0.0.1:%1"_qs.arg(FreeLoopbackPort());
    QTest::newRow("closed port") << closed
                                 << u"Сетевой порт %1: соединение отклонено (сервер портов не запущен или порт "
                                    u"указан неверно)"_qs.arg(closed);
    QTest::newRow("unknown host") << u"rfc2217://no-such-server.invalid:2000"_qs
                                  << u"Сетевой порт rfc2217://no-such-server.invalid:2000: узел "
                                     u"no-such-server.invalid не найден"_qs;
}

// A connection that cannot be made is told for what it is, never as
// "check the port", and at once.
void NetworkCliTest::faultsInTheirOwnWords()
{
    QFETCH(QString, port);
    QFETCH(QString, told);
    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    const CliResult read = RunCli({u"read"_qs, u"--out"_qs, dir.filePath(u"x.cn2"_qs), u"--port"_qs, port});
    QVERIFY(timer.elapsed() < kToldWithinMs);
    QCOMPARE(read.exitCode, 1);
    QCOMPARE(read.err, u"Не удалось прочитать установки\n"_qs + told + u"\n"_qs);
    const CliResult clock = RunCli({u"clock-get"_qs, u"--port"_qs, port});
    QCOMPARE(clock.exitCode, 1);
    QVERIFY2(clock.err.contains(told), qPrintable(clock.err));
}

// The device server loses power while write-all runs: the write ends at
// once, saying the connection was lost and that the panel may hold part of
// the settings.
void NetworkCliTest::serverGoneDuringAWrite()
{
    if (!HaveSer2net())
        QSKIP("ser2net is not installed (scripts/setup installs it)");
    QTemporaryDir dir;
    const QString file = dir.filePath(u"site.cn2"_qs);
    QCOMPARE(RunCli({u"defaults"_qs, u"--out"_qs, file}).exitCode, 0);
    // A slow line, so that the write is still running when the server goes.
    SimProcess sim({u"--baud"_qs, u"9600"_qs, u"--pace"_qs});
    Ser2netProcess server(sim.terminal(), 9600);
    QVERIFY2(server.ready(), qPrintable(server.errors()));

    QProcess cli;
    cli.start(BinaryDir() + u"/nodra-cli"_qs,
              {u"write"_qs, file, u"--full"_qs, u"--accept-warnings"_qs, u"--port"_qs, server.rfc2217(), u"--baud"_qs,
               u"9600"_qs});
    cli.setReadChannel(QProcess::StandardError);
    QString err;
    for (int waits = 0; waits < 100 && !err.contains(u"Запись установок... 10%"_qs); ++waits) {
        if (!cli.waitForReadyRead(10000))
            break;
        err += QString::fromUtf8(cli.readAllStandardError());
    }
    QVERIFY2(cli.state() == QProcess::Running, qPrintable(err));
    QElapsedTimer timer;
    timer.start();
    server.kill();
    QVERIFY(cli.waitForFinished(30000));
    QVERIFY(timer.elapsed() < kToldWithinMs);
    err += QString::fromUtf8(cli.readAllStandardError());
    QCOMPARE(cli.exitCode(), 1);
    QVERIFY2(err.endsWith(u"Не удалось записать установки\nСетевой порт %1: соединение потеряно во время операции. "
                          u"Возможно установки записаны частично\n"_qs.arg(server.rfc2217())),
             qPrintable(err));
}

// Connected, but the panel says nothing: told as no answer within the
// allowance (here shortened with --net-timeout), not as a port to check.
void NetworkCliTest::silentPanelIsNoAnswer()
{
    if (!HaveSer2net())
        QSKIP("ser2net is not installed (scripts/setup installs it)");
    QTemporaryDir dir;
    SimProcess sim({u"--no-answer"_qs});
    Ser2netProcess server(sim.terminal());
    QVERIFY2(server.ready(), qPrintable(server.errors()));
    const CliResult read = RunCli({u"read"_qs, u"--out"_qs, dir.filePath(u"x.cn2"_qs), u"--port"_qs, server.raw(),
                                   u"--net-timeout"_qs, u"500"_qs});
    QCOMPARE(read.exitCode, 1);
    QCOMPARE(read.err, u"Чтение установок... 0%\nНе удалось прочитать установки\nСетевой порт %1: прибор не ответил "
                       u"за время линии и 500 мс на сеть\n"_qs.arg(server.raw()));
}

// An rfc2217:// address that reaches a raw port: no acknowledgement of the
// speed comes, and the installer is told which kind of address to use.
void NetworkCliTest::rfc2217OnARawPort()
{
    QTemporaryDir dir;
    SimProcess raw({u"--tcp"_qs, u"0"_qs});
    QVERIFY2(raw.terminal().startsWith(u"tcp://"_qs), qPrintable(raw.errors()));
    const QString wrong = QString(raw.terminal()).replace(u"tcp://"_qs, u"rfc2217://"_qs);
    const CliResult read = RunCli({u"read"_qs, u"--out"_qs, dir.filePath(u"x.cn2"_qs), u"--port"_qs, wrong,
                                   u"--net-timeout"_qs, u"500"_qs});
    QCOMPARE(read.exitCode, 1);
    QCOMPARE(read.err, u"Не удалось прочитать установки\nСетевой порт %1: сервер не управляет портом по RFC 2217 "
                       u"(для сервера без него — адрес tcp://)\n"_qs.arg(wrong));
}

void NetworkCliTest::badAddressIsBadUsage()
{
    const CliResult noPort = RunCli({u"clock-get"_qs, u"--port"_qs, u"tcp://127.0.0.1"_qs});
    QCOMPARE(noPort.exitCode, 1);
    QVERIFY2(noPort.err.contains(u"нужно tcp://УЗЕЛ:ПОРТ или rfc2217://УЗЕЛ:ПОРТ"_qs), qPrintable(noPort.err));
    const CliResult timeout = RunCli({u"clock-get"_qs, u"--net-timeout"_qs, u"abc"_qs});
    QCOMPARE(timeout.exitCode, 2);
}

NODRA_TEST(NetworkCliTest)
#include "network_cli_test.moc"
