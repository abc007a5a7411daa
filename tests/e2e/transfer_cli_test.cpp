// nodra-cli read, write and codes-write against nodra-panel-sim on a
// pseudo-terminal, the panel's memory compared through its dump.

#include "file_bytes.h"
#include "sim_process.h"
#include "test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace nodra::test;

namespace {

// A panel at address 003 with settings of its own where a read and a write
// back could lose them: the pause between the numbers, the object text, a
// loop mode, a report code, the clock correction.
const QByteArray kOwnPanel = "eeprom 0084 03\n"
                             "eeprom 0105 07\n"
                             "eeprom 0110 D1EAEBE0E420B937000000000000000000000000000000000000000000000000\n"
                             "eeprom 0370 07\n"
                             "eeprom 020E 1A2B\n"
                             "eeprom 03FE 6F\n";

// The parameter memory lines of a dump.
QStringList eepromOf(const QString& dump)
{
    QStringList lines;
    for (const QString& line : QString::fromLatin1(ReadFileBytes(dump)).split(u'\n'))
        if (line.startsWith(u"eeprom "_qs))
            lines << line;
    return lines;
}

}  // namespace

class TransferCliTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void readThenWriteCarriesThePanel();
    void writeToThePanelNamedByAddress();
    void codesWrite();
    void writeVerifyFindsAWriteThePanelIgnored();
    void diffWithThePanel();
    void failures_data();
    void failures();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TransferCliTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(WriteFileBytes(path("own.state"), kOwnPanel));
}

// One panel read into a file, the file written into a factory panel at the
// same address: afterwards the second panel's parameter memory is the first's.
void TransferCliTest::readThenWriteCarriesThePanel()
{
    SimProcess source({u"--state"_qs, path("own.state"), u"--dump"_qs, path("source.dump")});
    QVERIFY2(!source.terminal().isEmpty(), qPrintable(source.errors()));
    const CliResult read =
        RunCli({u"read"_qs, u"--out"_qs, path("panel"), u"--port"_qs, source.terminal(), u"--address"_qs, u"003"_qs});
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(read.out, QString());
    QVERIFY(read.err.contains(u"Чтение установок... 100%\n"_qs));
    QVERIFY2(read.err.endsWith(u"Установки успешно прочитаны\nУстановки успешно сохранены\n"_qs), qPrintable(read.err));
    QVERIFY(source.stop());
    const QList<QByteArray> lines = ReadFileBytes(path("panel.cn2")).split('\n');
    QCOMPARE(lines.size(), 68 + 1);
    QVERIFY(lines.contains("07\r"));  // 0105 as the panel holds it

    // A factory panel moved to the same address; the file's address is the one written to.
    QVERIFY(WriteFileBytes(path("target.state"), "eeprom 0084 03\n"));
    SimProcess target({u"--state"_qs, path("target.state"), u"--dump"_qs, path("target.dump")});
    const CliResult write = RunCli({u"write"_qs, path("panel.cn2"), u"--accept-warnings"_qs, u"--port"_qs, target.terminal()});
    QCOMPARE(write.exitCode, 0);
    QCOMPARE(write.out, u"Адрес прибора: 003, Скорость: 115200 \n"_qs);
    QVERIFY(write.err.contains(u"Запись установок... 100%\n"_qs));
    QVERIFY2(write.err.endsWith(u"Установки успешно записаны\nУстановки в приборе проверены\n"_qs), qPrintable(write.err));
    QVERIFY(target.stop());

    const QStringList expected = eepromOf(path("source.dump"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(eepromOf(path("target.dump")), expected);
}

// --address names the panel to write; afterwards it listens at the file's address.
void TransferCliTest::writeToThePanelNamedByAddress()
{
    SimProcess source({u"--state"_qs, path("own.state")});
    QCOMPARE(RunCli({u"read"_qs, u"--out"_qs, path("panel.cn2"), u"--port"_qs, source.terminal(), u"--address"_qs,
                     u"003"_qs})
                 .exitCode,
             0);
    SimProcess target({u"--address"_qs, u"9"_qs, u"--baud"_qs, u"57600"_qs});
    const QStringList at = {u"--port"_qs, target.terminal(), u"--baud"_qs, u"57600"_qs};
    // Without --address the file's address 003 is used, where nothing answers.
    // Nothing to read before the write there, and nothing written without comparing.
    CliResult write = RunCli(at + QStringList{u"write"_qs, path("panel.cn2"), u"--accept-warnings"_qs});
    QCOMPARE(write.exitCode, 1);
    QVERIFY2(write.err.contains(u"Не удалось прочитать установки\nЗаписать все установки без сравнения?\n"_qs),
             qPrintable(write.err));
    write = RunCli(at + QStringList{u"write"_qs, path("panel.cn2"), u"--address"_qs, u"009"_qs, u"--accept-warnings"_qs});
    QCOMPARE(write.exitCode, 0);
    // The file says 115200; the panel has moved there.
    QCOMPARE(write.out, u"Адрес прибора: 003, Скорость: 115200 \n"_qs);
    const CliResult check = RunCli({u"eeprom-read"_qs, u"01"_qs, u"0105"_qs, u"--port"_qs, target.terminal(),
                                    u"--address"_qs, u"003"_qs});
    QCOMPARE(check.exitCode, 0);
    QCOMPARE(check.out, u"07\n"_qs);
}

void TransferCliTest::codesWrite()
{
    SimProcess sim;
    QString codes;
    for (int row = 1; row <= 80; ++row)
        codes += QStringLiteral("%1").arg(row, 4, 10, QLatin1Char('0'));
    QVERIFY(WriteFileBytes(path("site.cd2"), codes.toLatin1().toLower() + "\r\n"));
    const CliResult written = RunCli({u"codes-write"_qs, path("site.cd2"), u"--port"_qs, sim.terminal()});
    QCOMPARE(written.exitCode, 0);
    QVERIFY(written.err.contains(u"Запись кодов... 100%\n"_qs));
    QVERIFY2(written.err.endsWith(u"Коды успешно записаны\nУстановки в приборе проверены\n"_qs), qPrintable(written.err));
    const CliResult check = RunCli({u"eeprom-read"_qs, u"20"_qs, u"0288"_qs, u"--port"_qs, sim.terminal()});
    QCOMPARE(check.out.trimmed(), codes.right(64));
}

// A panel that acknowledges the write of loop 2's mode but keeps its own:
// write --full --verify (the write as it always was) reads it back at its
// new speed and names what differs.
void TransferCliTest::writeVerifyFindsAWriteThePanelIgnored()
{
    // The file moves the panel to 57600 and makes loop 2 an intrusion loop.
    SimProcess source({u"--state"_qs, path("own.state")});
    QCOMPARE(RunCli({u"read"_qs, u"--out"_qs, path("panel.cn2"), u"--port"_qs, source.terminal(), u"--address"_qs,
                     u"003"_qs})
                 .exitCode,
             0);
    QList<QByteArray> lines = ReadFileBytes(path("panel.cn2")).split('\n');
    lines[9] = "27\r";  // 0081: 57600
    QVERIFY(WriteFileBytes(path("panel.cn2"), lines.join('\n')));

    SimProcess ignoring({u"--address"_qs, u"3"_qs, u"--ignore-write"_qs, u"0370"_qs});
    const CliResult failed = RunCli({u"write"_qs, path("panel.cn2"), u"--full"_qs, u"--verify"_qs, u"--accept-warnings"_qs, u"--port"_qs,
                                      ignoring.terminal()});
    QCOMPARE(failed.exitCode, 1);
    QCOMPARE(failed.out, u"Адрес прибора: 003, Скорость: 57600  \n"
                         "Шлейфы\n"
                         "  ШС 2, Тип\n"
                         "    записано:  Охранный тип\n"
                         "    в приборе: Пожарный тип\n"
                         "  ШС 2, \"Тихая\" тревога\n"
                         "    записано:  да\n"
                         "    в приборе: нет\n"_qs);
    QVERIFY2(failed.err.endsWith(u"Сравнение установок... 100%\nУстановки в приборе отличаются от записанных\n"_qs),
             qPrintable(failed.err));

    SimProcess keeping({u"--address"_qs, u"3"_qs});
    const CliResult passed = RunCli({u"write"_qs, path("panel.cn2"), u"--full"_qs, u"--verify"_qs, u"--accept-warnings"_qs, u"--port"_qs,
                                      keeping.terminal()});
    QCOMPARE(passed.exitCode, 0);
    QCOMPARE(passed.out, u"Адрес прибора: 003, Скорость: 57600  \n"_qs);
    QVERIFY2(passed.err.endsWith(u"Сравнение установок... 100%\nУстановки совпадают\n"_qs), qPrintable(passed.err));
}

// A file against the panel at the file's address: equal after the file was
// written, the panel's own value listed once it differs.
void TransferCliTest::diffWithThePanel()
{
    SimProcess sim;
    QVERIFY(WriteFileBytes(path("site.cn2"), ReadFileBytes(QStringLiteral(NODRA_CONFIG_DATA "/startup.cn2"))));
    QCOMPARE(RunCli({u"write"_qs, path("site.cn2"), u"--accept-warnings"_qs, u"--port"_qs, sim.terminal()}).exitCode, 0);
    const CliResult equal = RunCli({u"diff"_qs, path("site.cn2"), u"--panel"_qs, u"--port"_qs, sim.terminal()});
    QCOMPARE(equal.exitCode, 0);
    QCOMPARE(equal.out, QString());
    QVERIFY(equal.err.endsWith(u"Установки совпадают\n"_qs));

    QCOMPARE(RunCli({u"eeprom-write"_qs, u"0082"_qs, u"0C"_qs, u"--port"_qs, sim.terminal()}).exitCode, 0);
    const CliResult differs = RunCli({u"diff"_qs, path("site.cn2"), u"--panel"_qs, u"--port"_qs, sim.terminal()});
    QCOMPARE(differs.exitCode, 1);
    QVERIFY2(differs.out.endsWith(u"  Часы до автосброса коммуникатора в норму\n"
                                  "    %1: 5 ч.\n"
                                  "    %2 12 ч.\n"_qs.arg(path("site.cn2"), u"прибор:"_qs.leftJustified(path("site.cn2").size() + 1))),
             qPrintable(differs.out));

    // Nothing answers at another address: said, and exit 1 with nothing listed.
    const CliResult unanswered = RunCli({u"diff"_qs, path("site.cn2"), u"--panel"_qs, u"--port"_qs, sim.terminal(),
                                         u"--address"_qs, u"009"_qs});
    QCOMPARE(unanswered.exitCode, 1);
    QCOMPARE(unanswered.out, QString());
    QVERIFY(unanswered.err.endsWith(u"Не удалось прочитать установки\nПроверте порт подключения\n"_qs));
}

void TransferCliTest::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errEnd");
    QTest::newRow("read without --out") << QStringList{u"read"_qs} << 2 << u"--out FILE.cn2\n"_qs;
    QTest::newRow("read into a folder that does not exist")
        << QStringList{u"read"_qs, u"--out"_qs, u"/nonexistent-folder/p.cn2"_qs} << 2
        << u"nodra-cli: /nonexistent-folder/p.cn2: Не удалось создать файл: "_qs + qt_error_string(ENOENT) + u'\n';
    QTest::newRow("write of a file that is not there") << QStringList{u"write"_qs, u"missing.cn2"_qs} << 2
                                                        << u"missing.cn2: Файл не найден\n"_qs;
    QTest::newRow("codes-write of a file that is not there")
        << QStringList{u"codes-write"_qs, u"missing.cd2"_qs} << 2 << u"missing.cd2: Не удалось открыть файл\n"_qs;
    QTest::newRow("read from a panel that does not answer")
        << QStringList{u"read"_qs, u"--out"_qs, u"p.cn2"_qs, u"--address"_qs, u"005"_qs} << 1
        << u"Не удалось прочитать установки\nПроверте порт подключения\n"_qs;
    QTest::newRow("read from a port that is not there")
        << QStringList{u"read"_qs, u"--out"_qs, u"p.cn2"_qs, u"--port"_qs, u"/dev/nodra-no-such-port"_qs} << 1
        << u"Не удалось прочитать установки\nСпроба відкрити неіснуючий СОМ-порт\n"_qs;
}

// Refused input exits 2 before the port is used; a failed exchange exits 1;
// no file is left behind either way.
void TransferCliTest::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, errEnd);
    SimProcess sim;
    QStringList line;
    for (const QString& argument : arguments) {
        const bool file = argument.endsWith(u".cn2"_qs) || argument.endsWith(u".cd2"_qs);
        line << (file && !argument.startsWith(u'/') ? path(argument) : argument);
    }
    if (!line.contains(u"--port"_qs))
        line << u"--port"_qs << sim.terminal();
    const CliResult result = RunCli(line);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.endsWith(errEnd), qPrintable(result.err));
    QVERIFY(!QFile::exists(path("p.cn2")));
}

NODRA_TEST(TransferCliTest)
#include "transfer_cli_test.moc"
