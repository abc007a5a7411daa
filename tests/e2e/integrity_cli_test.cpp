// nodra-cli never says "успешно" over wrong or lost data: saves onto a full
// disk, settings files that would shift the panel's memory, a restart that
// is not answered, replies that do not fit, files larger than any real one.

#include "file_bytes.h"
#include "sim_process.h"
#include "test_registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra::test;

namespace {

const QString kGolden = QStringLiteral(NODRA_CONFIG_DATA "/startup.cn2");
const QByteArray kOld = "what the installer saved last week\r\n";

// The golden file with one block line replaced.
QByteArray GoldenWith(int line, const QByteArray& text)
{
    QList<QByteArray> lines = ReadFileBytes(kGolden).split('\n');
    lines[line] = text + '\r';
    return lines.join('\n');
}

}  // namespace

class IntegrityCliTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void saveOntoAFullDisk_data();
    void saveOntoAFullDisk();
    void shiftingSettingsFileIsRefused_data();
    void shiftingSettingsFileIsRefused();
    void unansweredRestartExitsZero();
    void repliesThatDoNotFit_data();
    void repliesThatDoNotFit();
    void fileLargerThanAnyRealOne_data();
    void fileLargerThanAnyRealOne();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void IntegrityCliTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void IntegrityCliTest::saveOntoAFullDisk_data()
{
    QTest::addColumn<QStringList>("arguments");  // FILE stands for the file saved onto
    QTest::addColumn<bool>("panel");
    QTest::addColumn<QString>("headline");
    const QString settings = QStringLiteral("Не удалось сохранить установки");
    QTest::newRow("defaults") << QStringList{u"defaults"_qs, u"--out"_qs, u"FILE"_qs} << false << settings;
    QTest::newRow("resave") << QStringList{u"resave"_qs, kGolden, u"--out"_qs, u"FILE"_qs} << false << settings;
    QTest::newRow("read") << QStringList{u"read"_qs, u"--out"_qs, u"FILE"_qs} << true << settings;
    QTest::newRow("journal --csv") << QStringList{u"journal"_qs, u"--csv"_qs, u"FILE"_qs} << true
                                   << QStringLiteral("Не удалось сохранить журнал");
    QTest::newRow("gprs-read") << QStringList{u"gprs-read"_qs, u"--out"_qs, u"FILE"_qs} << true
                               << QStringLiteral("Unable to write to");
}

// The disk is full after 300 bytes (room for the serial port's lock file,
// not for the file saved): the file saved before stays byte for byte, no
// temporary file is left, the message says why and the status is 1.
void IntegrityCliTest::saveOntoAFullDisk()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, panel);
    QFETCH(QString, headline);
    const QString file = path(arguments.contains(u"--csv"_qs) ? u"journal.csv"_qs : u"site.cn2"_qs);
    QVERIFY(WriteFileBytes(file, kOld));
    arguments.replace(arguments.indexOf(u"FILE"_qs), file);
    std::optional<SimProcess> sim;
    if (panel) {
        sim.emplace();
        arguments << u"--port"_qs << sim->terminal();
    }
    const CliResult result =
        RunCli(arguments, QProcessEnvironment::systemEnvironment(), [] { FileSizeLimit::applyInChild(300); });
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(headline), qPrintable(result.err));
    QVERIFY2(result.err.contains(file + u": "_qs), qPrintable(result.err));
    QVERIFY(!result.err.contains(u"успешно сохранены"_qs));
    QCOMPARE(ReadFileBytes(file), kOld);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(file).fileName()});
}

void IntegrityCliTest::shiftingSettingsFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Line 25 of the file is block 0180, loop 1's record: DE3D3C16.
    QTest::newRow("loop 1's record one byte longer")
        << GoldenWith(24, "DE3D3C1616") << QStringLiteral("Длина блока 0180 — 5 байт, должна быть 4");
    QTest::newRow("loop 1's record one byte shorter")
        << GoldenWith(24, "DE3D3C") << QStringLiteral("Длина блока 0180 — 3 байта, должна быть 4");
}

// Written, such a file shifted loops 2-4 in the panel and "write" said it
// had succeeded. resave and write refuse it (status 2), and nothing reaches
// the line.
void IntegrityCliTest::shiftingSettingsFileIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QVERIFY(WriteFileBytes(path("shifting.cn2"), bytes));
    const QString expected = u"nodra-cli: "_qs + path("shifting.cn2") + u": Файл имеет неверный формат или поврежден\n"_qs
        + message + u"\n"_qs;

    const CliResult resave = RunCli({u"resave"_qs, path("shifting.cn2"), u"--out"_qs, path("out.cn2")});
    QCOMPARE(resave.exitCode, 2);
    QCOMPARE(resave.err, expected);
    QVERIFY(!QFile::exists(path("out.cn2")));

    SimProcess sim({u"--log"_qs, path("line.log")});
    const CliResult write = RunCli({u"write"_qs, path("shifting.cn2"), u"--port"_qs, sim.terminal()});
    QCOMPARE(write.exitCode, 2);
    QCOMPARE(write.err, expected);
    QVERIFY(sim.stop());
    QCOMPARE(ReadFileBytes(path("line.log")), QByteArray());
}

// The panel restarts without answering: every block was acknowledged, so the
// status is 0, and the installer reads that the restart went unanswered.
void IntegrityCliTest::unansweredRestartExitsZero()
{
    SimProcess sim({u"--no-restart-answer"_qs});
    const CliResult write = RunCli({u"write"_qs, kGolden, u"--accept-warnings"_qs, u"--port"_qs, sim.terminal()});
    QCOMPARE(write.exitCode, 0);
    QVERIFY2(write.err.endsWith(u"Установки успешно записаны\nУстановки в приборе проверены\n"
                                "Прибор не ответил на команду перезапуска\n"_qs),
             qPrintable(write.err));
    QCOMPARE(write.out, u"Адрес прибора: 000, Скорость: 115200 \n"_qs);

    // Codes of its own, so that the codes write has something to send.
    QVERIFY(WriteFileBytes(path("codes.cd2"), QByteArray(320, '1') + "\r\n"));
    const CliResult codes =
        RunCli({u"codes-write"_qs, path("codes.cd2"), u"--port"_qs, sim.terminal()});
    QCOMPARE(codes.exitCode, 0);
    QVERIFY2(codes.err.endsWith(u"Коды успешно записаны\nУстановки в приборе проверены\n"
                                "Прибор не ответил на команду перезапуска\n"_qs),
             qPrintable(codes.err));
}

void IntegrityCliTest::repliesThatDoNotFit_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<bool>("read");  // whether read-all gets everything, right
    QTest::newRow("a byte too many") << QStringList{u"--extra-byte"_qs} << false;
    QTest::newRow("a byte too few") << QStringList{u"--missing-byte"_qs} << false;
    // The reply to each first try comes during the second, which takes it:
    // it is the same request's, and the file is the panel's settings.
    QTest::newRow("100 ms late from the sixth request on: each reply taken at the second try")
        << QStringList{u"--delay-from"_qs, u"6:100"_qs} << true;
    // Later than all three tries' 243 ms.
    QTest::newRow("300 ms late from the sixth request on") << QStringList{u"--delay-from"_qs, u"6:300"_qs} << false;
}

// Before, eeprom-read printed such replies with status 0 and read saved the
// report codes shifted by a piece.
void IntegrityCliTest::repliesThatDoNotFit()
{
    QFETCH(QStringList, fault);
    QFETCH(bool, read);
    SimProcess sim(fault);
    const QStringList at = {u"--port"_qs, sim.terminal()};
    if (!fault.contains(u"--delay-from"_qs)) {
        const CliResult raw = RunCli(at + QStringList{u"eeprom-read"_qs, u"04"_qs, u"0062"_qs});
        QCOMPARE(raw.exitCode, 1);
        QCOMPARE(raw.out, QString());
        QCOMPARE(raw.err, u"ERR\n"_qs);
    }
    const CliResult late = RunCli(at + QStringList{u"read"_qs, u"--out"_qs, path("site.cn2")});
    if (read) {
        QCOMPARE(late.exitCode, 0);
        SimProcess clean;
        QCOMPARE(RunCli({u"read"_qs, u"--out"_qs, path("clean.cn2"), u"--port"_qs, clean.terminal()}).exitCode, 0);
        QCOMPARE(ReadFileBytes(path("site.cn2")), ReadFileBytes(path("clean.cn2")));
        return;
    }
    QCOMPARE(late.exitCode, 1);
    QVERIFY2(late.err.endsWith(u"Не удалось прочитать установки\nПроверте порт подключения\n"_qs), qPrintable(late.err));
    QVERIFY(!QFile::exists(path("site.cn2")));
}

void IntegrityCliTest::fileLargerThanAnyRealOne_data()
{
    QTest::addColumn<QStringList>("arguments");  // FILE stands for the large file
    QTest::newRow("show") << QStringList{u"show"_qs, u"FILE"_qs};
    QTest::newRow("resave") << QStringList{u"resave"_qs, u"FILE"_qs, u"--out"_qs, u"out.cn2"_qs};
    QTest::newRow("codes-write") << QStringList{u"codes-write"_qs, u"FILE"_qs};
    QTest::newRow("gprs-write") << QStringList{u"gprs-write"_qs, u"FILE"_qs};
}

// 100 MB of line ends once took gigabytes; now it is refused at once.
void IntegrityCliTest::fileLargerThanAnyRealOne()
{
    QFETCH(QStringList, arguments);
    const QString file = path("huge");
    QFile huge(file);
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.write(QByteArray(1024 * 1024 + 1, '\n')) == 1024 * 1024 + 1);
    huge.close();
    arguments.replace(arguments.indexOf(u"FILE"_qs), file);
    const CliResult result = RunCli(arguments + QStringList{u"--port"_qs, u"/dev/nodra-no-such-port"_qs});
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.endsWith(u"Размер файла больше 1 МБ\n"_qs), qPrintable(result.err));
}

NODRA_TEST(IntegrityCliTest)
#include "integrity_cli_test.moc"
