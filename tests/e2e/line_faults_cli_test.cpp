// nodra-cli against a faulty line: the terminal gone under an operation, a
// panel that falls silent, replies cut short, noise between frames, replies
// that an adapter hands on in packets. Every case ends with the operation's
// own message and status, never a crash or a hang; nothing the installer
// keeps is changed by a failure; and once a sound panel is back on the same
// terminal the same command works.

#include "file_bytes.h"
#include "gprs/communicator_link.h"
#include "gprs/settings_file.h"
#include "link/connection.h"
#include "sim_process.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace nodra;
using namespace nodra::test;

namespace {

const QString kGolden = QStringLiteral(NODRA_CONFIG_DATA "/startup.cn2");
const QByteArray kOld = "what the installer saved last week\r\n";

enum class Command { Read, Write, Restore, Journal, Clock, GprsWrite };

// A USB adapter's packet: 62 characters, the rest one latency period later.
const QStringList kUsbPackets = {u"--pace"_qs, u"--split"_qs, u"62:16"_qs};

// What a command says when it has done what it was asked; empty where the
// result itself is the output.
QString SuccessText(Command command)
{
    switch (command) {
    case Command::Read: return QStringLiteral("Установки успешно прочитаны");
    case Command::Write: return QStringLiteral("Установки успешно записаны");
    case Command::Restore: return QStringLiteral("Прежние установки возвращены");
    case Command::GprsWrite: return QStringLiteral("Записано успешно.");
    case Command::Journal:
    case Command::Clock: break;
    }
    return {};
}

}  // namespace

Q_DECLARE_METATYPE(Command)

class LineFaultsCliTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void faultyLine_data();
    void faultyLine();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    QStringList arguments(Command command, int baud) const;
    std::unique_ptr<QTemporaryDir> dir_;
};

void LineFaultsCliTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(WriteFileBytes(path("site.cn2"), ReadFileBytes(kGolden)));
    QVERIFY(WriteFileBytes(path("out.cn2"), kOld));
    QCOMPARE(gprs::SaveCommunicatorSettings(path("site.ini"), gprs::GprsState()), QString());
}

QStringList LineFaultsCliTest::arguments(Command command, int baud) const
{
    QStringList arguments;
    switch (command) {
    case Command::Read: arguments = {u"read"_qs, u"--out"_qs, path("out.cn2")}; break;
    case Command::Write: arguments = {u"write"_qs, path("site.cn2"), u"--accept-warnings"_qs}; break;
    // The file as a backup of the panel, as a restore would find it.
    case Command::Restore:
        arguments = {u"restore"_qs, path("site.cn2"), u"--data-dir"_qs, path("data")};
        break;
    case Command::Journal: arguments = {u"journal"_qs}; break;
    case Command::Clock: arguments = {u"clock-get"_qs}; break;
    case Command::GprsWrite: arguments = {u"gprs-write"_qs, path("site.ini")}; break;
    }
    return arguments << u"--port"_qs << path("panel") << u"--baud"_qs << QString::number(baud);
}

void LineFaultsCliTest::faultyLine_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");  // a line of standard error; empty: no failure message
    const QString readFailed = QStringLiteral("Не удалось прочитать установки");
    const QString writeFailed = QStringLiteral("Не удалось записать установки");
    const QString journalFailed = QStringLiteral("Не удалось прочитать журнал");
    const QString gprsFailed = gprs::kExchangeFailedMessage.section(u"\r\n"_qs, 0, 0);
    const auto vanish = [](int frames) { return QStringList{u"--vanish-after"_qs, QString::number(frames)}; };
    const auto silent = [](int frames) { return QStringList{u"--silent-after"_qs, QString::number(frames)}; };
    const auto cut = [](int characters) { return QStringList{u"--cut"_qs, QString::number(characters)}; };
    const QStringList noise = {u"--noise"_qs, u"4"_qs};

    QTest::newRow("read-all, terminal gone at unit 10") << Command::Read << 115200 << vanish(10) << 1 << readFailed;
    // The write reads the panel first (40 frames), then sends the 4 units in which
    // the file differs from a factory panel: these faults strike the second.
    QTest::newRow("write-all, terminal gone at unit 2") << Command::Write << 115200 << vanish(40 + 2) << 1 << writeFailed;
    QTest::newRow("journal, terminal gone at block 3") << Command::Journal << 115200 << vanish(3) << 1 << journalFailed;
    QTest::newRow("GPRS write, terminal gone at step 5") << Command::GprsWrite << 115200 << vanish(5) << 1 << gprsFailed;
    QTest::newRow("read-all, silent after unit 10") << Command::Read << 115200 << silent(10) << 1 << readFailed;
    QTest::newRow("write-all, silent after unit 1") << Command::Write << 115200 << silent(40 + 1) << 1 << writeFailed;
    QTest::newRow("restore, terminal gone at unit 2")
        << Command::Restore << 115200 << vanish(40 + 2) << 1 << writeFailed;
    QTest::newRow("restore, silent after unit 1") << Command::Restore << 115200 << silent(40 + 1) << 1 << writeFailed;
    QTest::newRow("journal, silent after block 3") << Command::Journal << 115200 << silent(3) << 1 << journalFailed;
    QTest::newRow("read-all, replies cut short") << Command::Read << 115200 << cut(30) << 1 << readFailed;
    QTest::newRow("write-all, replies cut short: nothing read, nothing written")
        << Command::Write << 115200 << cut(8) << 1 << readFailed;
    QTest::newRow("journal, blocks cut short") << Command::Journal << 115200 << cut(30) << 1 << journalFailed;
    // A try that reads the noise fails; the line settles and the next try is clean.
    QTest::newRow("read-all, noise before every 4th reply") << Command::Read << 115200 << noise << 0 << QString();
    QTest::newRow("write-all, noise before every 4th reply") << Command::Write << 115200 << noise << 0 << QString();
    QTest::newRow("journal, noise before every 4th reply") << Command::Journal << 115200 << noise << 0 << QString();
    for (qint32 baud : link::kBauds) {
        QTest::addRow("read-all in USB packets at %d", baud) << Command::Read << baud << kUsbPackets << 0 << QString();
        QTest::addRow("journal in USB packets at %d", baud) << Command::Journal << baud << kUsbPackets << 0 << QString();
    }
    // The short reads' time-outs alone would give up before the second packet.
    const QStringList lateSecondPacket = {u"--pace"_qs, u"--split"_qs, u"9:30"_qs};
    QTest::newRow("clock at 9600, 30 ms between packets") << Command::Clock << 9600 << lateSecondPacket << 0 << QString();
    QTest::newRow("journal at 9600, 30 ms between packets")
        << Command::Journal << 9600 << lateSecondPacket << 0 << QString();
}

void LineFaultsCliTest::faultyLine()
{
    QFETCH(Command, command);
    QFETCH(int, baud);
    QFETCH(QStringList, faults);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QByteArray ini = ReadFileBytes(path("site.ini"));
    const QStringList line = {u"--link"_qs, path("panel"), u"--baud"_qs, QString::number(baud)};
    {
        SimProcess sim(line + faults);
        QVERIFY2(!sim.terminal().isEmpty(), qPrintable(sim.errors()));
        const CliResult result = RunCli(arguments(command, baud));
        QVERIFY2(result.exitCode == status, qPrintable(result.err));
        if (status != 0) {
            QVERIFY2(result.err.split(u'\n').contains(message), qPrintable(result.err));
            if (!SuccessText(command).isEmpty())
                QVERIFY2(!result.err.contains(SuccessText(command)), qPrintable(result.err));
            QCOMPARE(ReadFileBytes(path("out.cn2")), kOld);
        } else {
            QVERIFY2(!result.err.contains(u"Не удалось"_qs), qPrintable(result.err));
        }
        QCOMPARE(ReadFileBytes(path("site.cn2")), ReadFileBytes(kGolden));
        QCOMPARE(ReadFileBytes(path("site.ini")), ini);
    }
    if (status == 0)
        return;
    // The port was let go: a sound panel back on the same terminal is reached at once.
    SimProcess back(line);
    QVERIFY2(!back.terminal().isEmpty(), qPrintable(back.errors()));
    const CliResult again = RunCli(arguments(command, baud));
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
}

NODRA_TEST(LineFaultsCliTest)
#include "line_faults_cli_test.moc"
