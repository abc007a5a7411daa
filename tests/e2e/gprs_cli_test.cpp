// nodra-cli's communicator commands against nodra-panel-sim on a pseudo-terminal.

#include "gprs/communicator_link.h"
#include "gprs/gprs_sequences.h"
#include "gprs/settings_file.h"
#include "sim_process.h"
#include "test_registry.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace nodra;
using namespace nodra::test;

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An installer's site: every field away from the tab's start values.
gprs::GprsState Site()
{
    gprs::GprsState s;
    s.protocolIndex = 1;
    s.setObjectNumber(u"0457"_qs);
    s.testPeriodHours = u"12"_qs;
    s.testStartHour = u"03"_qs;
    s.testStartMinute = u"45"_qs;
    s.keepAliveMessage = u"Объект 0457"_qs;
    s.keepAliveSuffix = u"1E"_qs;
    s.keepAlivePeriod = u"24"_qs;
    s.accessPoints = {u"internet.kyivstar.net"_qs, u"www.ab.kiev.ua"_qs};
    s.alternativeNumber = u"A380441234567"_qs;
    s.servers[0][0] = {u"\"TCP\",\"пульт.укр\",3035"_qs, u"3035"_qs};
    s.servers[1][2] = {u"\"UDP\",\"backup.example.net\",7779"_qs, u"7779"_qs};
    return s;
}

// Standard error of a running command until it holds `text`.
QByteArray WaitForError(QProcess& process, const QByteArray& text)
{
    process.setReadChannel(QProcess::StandardError);
    QByteArray err;
    while (!err.contains(text) && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(10000);
        err += process.readAllStandardError();
    }
    return err;
}

// gprs-write of the site's file under way: its standard error up to the
// second step of its progress.
QByteArray StartWrite(const QTemporaryDir& dir, const SimProcess& sim, QProcess& cli)
{
    const QString site = dir.filePath(u"site.ini"_qs);
    if (!gprs::SaveCommunicatorSettings(site, Site()).isEmpty())
        return {};
    cli.start(BinaryDir() + u"/nodra-cli"_qs, {u"gprs-write"_qs, site, u"--port"_qs, sim.terminal()});
    return WaitForError(cli, "GPRS... 9%");
}

}  // namespace

class GprsCliTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writeThenReadBack();
    void outdatedFirmwareIsReported();
    void interruptStopsAWrite();
    void lineGoneUnderAWrite();
    void failures();
};

// What gprs-write puts into the panel, gprs-read brings back into the same file.
void GprsCliTest::writeThenReadBack()
{
    QTemporaryDir dir;
    SimProcess sim({u"--firmware"_qs, u"0203"_qs});
    QVERIFY2(!sim.terminal().isEmpty(), qPrintable(sim.errors()));
    const QString site = dir.filePath(u"site.ini"_qs);
    QCOMPARE(gprs::SaveCommunicatorSettings(site, Site()), QString());

    // The communicator always talks at 115200, whatever --baud says.
    const CliResult write = RunCli({u"gprs-write"_qs, site, u"--port"_qs, sim.terminal(), u"--baud"_qs, u"9600"_qs});
    QCOMPARE(write.exitCode, 0);
    // Progress as the panel operations show it, one line a step into a pipe.
    QVERIFY2(write.err.startsWith(u"Открыто успешно.\nЗапись настроек GPRS... 5%\n"_qs), qPrintable(write.err));
    QVERIFY(write.err.endsWith(u"Запись настроек GPRS... 100%\nЗаписано успешно.\n"_qs));

    const QString back = dir.filePath(u"back.ini"_qs);
    const CliResult read = RunCli({u"gprs-read"_qs, u"--out"_qs, back, u"--port"_qs, sim.terminal()});
    QCOMPARE(read.exitCode, 0);
    QVERIFY(read.err.endsWith(u"Чтение настроек GPRS... 100%\nПрочитано успешно.\nСохранено успешно.\n"_qs));
    QCOMPARE(Contents(back), Contents(site));
    QVERIFY(sim.stop());
}

void GprsCliTest::outdatedFirmwareIsReported()
{
    QTemporaryDir dir;
    SimProcess sim({u"--firmware"_qs, u"0202"_qs});
    const CliResult read =
        RunCli({u"gprs-read"_qs, u"--out"_qs, dir.filePath(u"old.ini"_qs), u"--port"_qs, sim.terminal()});
    QCOMPARE(read.exitCode, 0);
    QVERIFY(read.err.contains(u"%\nНеобходимо обновить программное обеспечение ППКП!\nЧтение настроек GPRS"_qs));
    QVERIFY(read.err.endsWith(u"Прочитано успешно.\nСохранено успешно.\n"_qs));
}

// Ctrl+C ends a write before its next try with its own message, then the
// shell's status for Ctrl+C.
void GprsCliTest::interruptStopsAWrite()
{
    QTemporaryDir dir;
    SimProcess sim;
    QProcess cli;
    const QByteArray err = StartWrite(dir, sim, cli);
    QVERIFY2(cli.state() == QProcess::Running && cli.processId() > 0, err.constData());
    QCOMPARE(::kill(pid_t(cli.processId()), SIGINT), 0);
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 130);
    const QString shown = QString::fromUtf8(err + cli.readAllStandardError());
    QVERIFY2(shown.endsWith(gprs::kWriteStopped + u"\nnodra-cli: прервано (Ctrl+C)\n"_qs), qPrintable(shown));
}

// The adapter gone under an exchange (here the line's other end): the
// communicator's failure message and, below it, what the port said.
void GprsCliTest::lineGoneUnderAWrite()
{
    QTemporaryDir dir;
    SimProcess sim;
    QProcess cli;
    const QByteArray err = StartWrite(dir, sim, cli);
    QVERIFY2(cli.state() == QProcess::Running, err.constData());
    QVERIFY(sim.stop());
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 1);
    const QString shown = QString::fromUtf8(err + cli.readAllStandardError());
    const QString failure = QString(gprs::kExchangeFailedMessage).replace(u"\r\n"_qs, u"\n"_qs) + u"\n"_qs;
    QVERIFY2(shown.contains(failure), qPrintable(shown));
    const QString reason = shown.mid(shown.indexOf(failure) + failure.size()).trimmed();
    QVERIFY2(!reason.isEmpty(), qPrintable(shown));
}

void GprsCliTest::failures()
{
    QTemporaryDir dir;
    SimProcess silent({u"--no-answer"_qs});
    const QString out = dir.filePath(u"none.ini"_qs);
    const CliResult read = RunCli({u"gprs-read"_qs, u"--out"_qs, out, u"--port"_qs, silent.terminal()});
    QCOMPARE(read.exitCode, 1);
    QVERIFY2(read.err.startsWith(u"Необходимо обновить программное обеспечение ППКП!\nОшибка чтения !\n"_qs),
             qPrintable(read.err));
    QVERIFY(!QFile::exists(out));

    // A field the communicator cannot take: refused before anything is sent.
    gprs::GprsState bad = Site();
    bad.accessPoints[0] = QString(23, u'a');
    const QString refused = dir.filePath(u"refused.ini"_qs);
    QCOMPARE(gprs::SaveCommunicatorSettings(refused, bad), QString());
    const CliResult write = RunCli({u"gprs-write"_qs, refused, u"--port"_qs, u"/dev/nodra-no-such-port"_qs});
    QCOMPARE(write.exitCode, 2);
    QCOMPARE(write.err, u"Открыто успешно.\nДлиннее, чем принимает прибор (показаны целиком, запись их не примет): "
                        u"Точка доступа 1 (23 из 22 знаков)\n"
                        u"Несоответствие количеству знаков в поле \"Точка доступа 1\"\n"_qs);

    // A file cut short is refused with what it lacks; nothing is sent.
    const QString site = dir.filePath(u"site.ini"_qs);
    QCOMPARE(gprs::SaveCommunicatorSettings(site, Site()), QString());
    QFile whole(site);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = dir.filePath(u"cut.ini"_qs);
    QFile half(cut);
    QVERIFY(half.open(QIODevice::WriteOnly));
    half.write(bytes.left(bytes.indexOf("[AdvEdit_Sim1Serv1]")));
    half.close();
    const CliResult truncated = RunCli({u"gprs-write"_qs, cut, u"--port"_qs, u"/dev/nodra-no-such-port"_qs});
    QCOMPARE(truncated.exitCode, 2);
    QVERIFY2(truncated.err.startsWith(u"Файл имеет неверный формат или поврежден\nВ файле "_qs + cut
                                      + u" нет разделов: [AdvEdit_Sim1Serv1], "_qs),
             qPrintable(truncated.err));

    // Empty server entries go out only when the installer says so on the line.
    gprs::GprsState empty = Site();
    empty.servers[0][1].entry.clear();
    const QString emptied = dir.filePath(u"empty.ini"_qs);
    QCOMPARE(gprs::SaveCommunicatorSettings(emptied, empty), QString());
    const CliResult asked = RunCli({u"gprs-write"_qs, emptied, u"--port"_qs, u"/dev/nodra-no-such-port"_qs});
    QCOMPARE(asked.exitCode, 2);
    QVERIFY2(asked.err.contains(u"Не заполнены поля \"SIM1, сервер 2\""_qs)
                 && asked.err.contains(u"--allow-empty-servers"_qs) && !asked.err.contains(u"СОМ-порт"_qs),
             qPrintable(asked.err));
    const CliResult allowed = RunCli(
        {u"gprs-write"_qs, emptied, u"--allow-empty-servers"_qs, u"--port"_qs, u"/dev/nodra-no-such-port"_qs});
    QCOMPARE(allowed.exitCode, 1);  // on to the port, which is not there
    QVERIFY(allowed.err.contains(u"СОМ-порт"_qs));

    QCOMPARE(RunCli({u"gprs-write"_qs, dir.filePath(u"missing.ini"_qs)}).exitCode, 2);
    QCOMPARE(RunCli({u"gprs-read"_qs}).exitCode, 2);
    const CliResult noPort = RunCli({u"gprs-read"_qs, u"--out"_qs, out, u"--port"_qs, u"/dev/nodra-no-such-port"_qs});
    QCOMPARE(noPort.exitCode, 1);
    QVERIFY(noPort.err.contains(u"СОМ-порт"_qs));
}

NODRA_TEST(GprsCliTest)
#include "gprs_cli_test.moc"
