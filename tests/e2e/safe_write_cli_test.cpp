// nodra-cli's safe write against nodra-panel-sim on a pseudo-terminal, the
// frames counted in the simulator's log: nothing sent for a file the panel
// already holds, only the changed blocks and the restart otherwise, speed and
// address still last, the backup kept before the first write frame, the
// ledger of a write cut short and the way back, and a setting the panel
// would not keep named.

#include "config/image.h"
#include "file_bytes.h"
#include "sim_process.h"
#include "test_registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace nodra;
using namespace nodra::test;

namespace {

// A panel with settings of its own in four write units: the pause between
// the numbers, the object text, loop 2's mode and a report code.
const QByteArray kOwnPanel = "eeprom 0105 07\n"
                             "eeprom 0110 D1EAEBE0E420B937000000000000000000000000000000000000000000000000\n"
                             "eeprom 0370 07\n"
                             "eeprom 020E 1A2B\n";
constexpr int kReadFrames = 40;  // the reading of the whole panel

struct Frame {
    QString command;
    QString address;  // of a write
};

// The frames the configurator sent, as the simulator logged them.
QList<Frame> SentFrames(const QString& log)
{
    QList<Frame> frames;
    for (const QByteArray& line : ReadFileBytes(log).split('\n')) {
        if (!line.startsWith("-> :"))
            continue;
        const QString frame = QString::fromLatin1(line.mid(3));
        frames.push_back({frame.mid(3, 2), frame.mid(3, 2) == u"02"_qs ? frame.mid(5, 4) : QString()});
    }
    return frames;
}

QStringList WriteAddresses(const QString& log)
{
    QStringList addresses;
    for (const Frame& frame : SentFrames(log))
        if (frame.command == u"02"_qs)
            addresses << frame.address;
    return addresses;
}

int Restarts(const QString& log)
{
    int count = 0;
    for (const Frame& frame : SentFrames(log))
        count += frame.command == u"08"_qs;
    return count;
}

// The line of a settings file that carries the block (the marker is line 0).
int FileLine(int block)
{
    const std::vector<int>& blocks = config::FileBlocks();
    return int(std::find(blocks.begin(), blocks.end(), block) - blocks.begin()) + 1;
}

QString UnitOf(int block)
{
    return config::AddressText(config::FindBlock(block)->writeUnit);
}

}  // namespace

class SafeWriteCliTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void unchangedFileSendsNoWriteFrame();
    void onlyTheChangedBlocksAndTheRestart();
    void speedAndAddressStillLast();
    void findingsStopTheWriteUnlessAccepted();
    void backupKeptBeforeTheFirstWriteFrame();
    void cutWriteNamesWhatItWroteAndRestoreUndoesIt();
    void settingThePanelDidNotKeepIsNamed();
    void fullWriteSendsEveryBlockAndKeepsNothing();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    QStringList dataDir() const { return {u"--data-dir"_qs, path("data")}; }
    QStringList backups() const
    {
        return QDir(path("data/backups")).entryList({u"*.cn2"_qs}, QDir::Files, QDir::Name);
    }
    // The factory panel's settings as a file, to be written into other panels.
    void readFactoryFile();
    std::unique_ptr<QTemporaryDir> dir_;
};

void SafeWriteCliTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(WriteFileBytes(path("own.state"), kOwnPanel));
}

void SafeWriteCliTest::readFactoryFile()
{
    SimProcess factory;
    QVERIFY2(!factory.terminal().isEmpty(), qPrintable(factory.errors()));
    QCOMPARE(RunCli({u"read"_qs, u"--out"_qs, path("site.cn2"), u"--port"_qs, factory.terminal()}).exitCode, 0);
}

void SafeWriteCliTest::unchangedFileSendsNoWriteFrame()
{
    readFactoryFile();
    SimProcess sim({u"--log"_qs, path("line.log")});
    const CliResult write =
        RunCli(QStringList{u"write"_qs, path("site.cn2"), u"--accept-warnings"_qs, u"--port"_qs, sim.terminal()}
               + dataDir());
    QCOMPARE(write.exitCode, 0);
    QVERIFY2(write.err.endsWith(u"Установки прибора уже совпадают с записываемыми\n"_qs), qPrintable(write.err));
    QVERIFY(sim.stop());
    QCOMPARE(SentFrames(path("line.log")).size(), kReadFrames);
    QCOMPARE(WriteAddresses(path("line.log")), QStringList());
    QCOMPARE(Restarts(path("line.log")), 0);
    QCOMPARE(backups().size(), 1);
}

// The panel differs from the file in one user's code: that unit alone, the
// restart, and the read-back of it.
void SafeWriteCliTest::onlyTheChangedBlocksAndTheRestart()
{
    readFactoryFile();
    QVERIFY(WriteFileBytes(path("coded.state"), "eeprom 03A0 04\neeprom 03A1 05020709\n"));
    SimProcess sim({u"--state"_qs, path("coded.state"), u"--log"_qs, path("line.log")});
    const CliResult write =
        RunCli(QStringList{u"write"_qs, path("site.cn2"), u"--accept-warnings"_qs, u"--port"_qs, sim.terminal()}
               + dataDir());
    QCOMPARE(write.exitCode, 0);
    QVERIFY2(write.err.endsWith(u"Установки успешно записаны\nУстановки в приборе проверены\n"_qs),
             qPrintable(write.err));
    QVERIFY(sim.stop());
    QCOMPARE(WriteAddresses(path("line.log")),
             (QStringList{UnitOf(config::block::PasswordLength(1)), UnitOf(config::block::PasswordDigits(1))}));
    QCOMPARE(Restarts(path("line.log")), 1);
}

// A new speed and address in the file besides a changed code: the unit of
// the panel's speed and address goes last, and the panel is found there.
void SafeWriteCliTest::speedAndAddressStillLast()
{
    readFactoryFile();
    QList<QByteArray> lines = ReadFileBytes(path("site.cn2")).split('\n');
    const int speedLine = FileLine(config::block::kPanelBaud);
    const int addressLine = FileLine(config::block::kPanelAddress);
    lines[speedLine] = "27\r";    // 57600
    lines[addressLine] = "05\r";  // address 005
    QVERIFY(WriteFileBytes(path("moved.cn2"), lines.join('\n')));
    SimProcess sim({u"--state"_qs, path("own.state"), u"--log"_qs, path("line.log")});
    const CliResult write =
        RunCli(QStringList{u"write"_qs, path("moved.cn2"), u"--accept-warnings"_qs, u"--address"_qs, u"000"_qs,
                           u"--port"_qs, sim.terminal()}
               + dataDir());
    QCOMPARE(write.exitCode, 0);
    QCOMPARE(write.out, u"Адрес прибора: 005, Скорость: 57600  \n"_qs);
    QVERIFY(sim.stop());
    const QStringList written = WriteAddresses(path("line.log"));
    QVERIFY2(written.size() > 1, qPrintable(written.join(u' ')));
    // The two units of the panel's line, in the order a full write sends them.
    QStringList line;
    for (const config::WriteUnit& unit : config::WriteUnits()) {
        const QString address = config::AddressText(unit.address);
        if (address == UnitOf(config::block::kPanelBaud) || address == UnitOf(config::block::kPanelAddress))
            line << address;
    }
    QCOMPARE(line.size(), 2);
    QCOMPARE(written.mid(written.size() - 2), line);
}

// The factory user codes: listed on standard error with what to add, exit
// 2, and not a frame on the line, not even the reading.
void SafeWriteCliTest::findingsStopTheWriteUnlessAccepted()
{
    readFactoryFile();
    SimProcess sim({u"--log"_qs, path("line.log")});
    const CliResult write =
        RunCli(QStringList{u"write"_qs, path("site.cn2"), u"--port"_qs, sim.terminal()} + dataDir());
    QCOMPARE(write.exitCode, 2);
    QVERIFY2(write.err.contains(u"Проверьте установки перед записью\n"_qs), qPrintable(write.err));
    QVERIFY2(write.err.contains(u"Пользователи — Пользователь 1, Пароль: "_qs), qPrintable(write.err));
    QVERIFY2(write.err.endsWith(u"Ничего не записано: чтобы записать так, добавьте --accept-warnings\n"_qs),
             qPrintable(write.err));
    QVERIFY(sim.stop());
    QCOMPARE(SentFrames(path("line.log")).size(), 0);
    QVERIFY(backups().isEmpty());
}

// The panel goes at the first write frame: nothing was written, and the
// backup is there already, block for block the bytes the panel held (as
// its memory dump has them) and in words what a read just before saved.
// (nodra-cli read saves what the window would save, with the tabs' own
// rounding of texts; the backup keeps the panel's bytes as they were.)
void SafeWriteCliTest::backupKeptBeforeTheFirstWriteFrame()
{
    readFactoryFile();
    {
        SimProcess unchanged({u"--state"_qs, path("own.state"), u"--dump"_qs, path("own.dump")});
        QVERIFY(unchanged.stop());
    }
    SimProcess sim({u"--state"_qs, path("own.state"), u"--vanish-after"_qs, QString::number(2 * kReadFrames + 1)});
    QCOMPARE(RunCli({u"read"_qs, u"--out"_qs, path("before.cn2"), u"--port"_qs, sim.terminal()}).exitCode, 0);
    const CliResult write =
        RunCli(QStringList{u"write"_qs, path("site.cn2"), u"--accept-warnings"_qs, u"--port"_qs, sim.terminal()}
               + dataDir());
    QCOMPARE(write.exitCode, 1);
    QVERIFY2(write.err.contains(u"Ни один блок не записан: установки прибора не изменены\n"_qs),
             qPrintable(write.err));
    QCOMPARE(backups().size(), 1);
    const QString backup = path("data/backups/") + backups().first();

    QByteArray memory(0x1000, char(0xFF));
    for (const QByteArray& line : ReadFileBytes(path("own.dump")).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3 && fields[0] == "eeprom") {
            const QByteArray bytes = QByteArray::fromHex(fields[2]);
            memory.replace(fields[1].toInt(nullptr, 16), bytes.size(), bytes);
        }
    }
    const QList<QByteArray> lines = ReadFileBytes(backup).split('\n');
    QCOMPARE(lines.size(), config::kFileBlockCount + 2 + 1);
    for (int address : config::FileBlocks()) {
        const QByteArray held = memory.mid(address, config::FindBlock(address)->length).toHex().toUpper();
        QCOMPARE(lines[FileLine(address)].trimmed(), held);
    }
    const CliResult words = RunCli({u"diff"_qs, backup, path("before.cn2")});
    QCOMPARE(words.exitCode, 0);
    QCOMPARE(words.out, QString());
}

// Cut at the second of four units: the message names what the first one
// changed; the panel back (with the memory it held when it went), restore
// --last puts the backup back, and diff finds the panel equal to it.
void SafeWriteCliTest::cutWriteNamesWhatItWroteAndRestoreUndoesIt()
{
    readFactoryFile();
    {
        SimProcess sim({u"--state"_qs, path("own.state"), u"--dump"_qs, path("cut.dump"), u"--vanish-after"_qs,
                        QString::number(kReadFrames + 2)});
        const CliResult write =
            RunCli(QStringList{u"write"_qs, path("site.cn2"), u"--accept-warnings"_qs, u"--port"_qs, sim.terminal()}
                   + dataDir());
        QCOMPARE(write.exitCode, 1);
        QVERIFY2(write.err.contains(u"Не удалось записать установки\nЗаписано 1 из 4 блоков: "_qs),
                 qPrintable(write.err));
        QVERIFY2(write.err.contains(u"Чтобы вернуть прежние установки: nodra-cli restore --last --data-dir "_qs),
                 qPrintable(write.err));
        sim.stop();
    }
    QCOMPARE(backups().size(), 1);
    const QString backup = path("data/backups/") + backups().first();

    SimProcess back({u"--state"_qs, path("cut.dump")});
    QVERIFY2(!back.terminal().isEmpty(), qPrintable(back.errors()));
    const CliResult different = RunCli({u"diff"_qs, backup, u"--panel"_qs, u"--port"_qs, back.terminal()});
    QCOMPARE(different.exitCode, 1);
    const CliResult restore =
        RunCli(QStringList{u"restore"_qs, u"--last"_qs, u"--port"_qs, back.terminal()} + dataDir());
    QCOMPARE(restore.exitCode, 0);
    QVERIFY2(restore.err.endsWith(u"Прежние установки возвращены\nУстановки в приборе проверены\n"_qs),
             qPrintable(restore.err));
    const CliResult equal = RunCli({u"diff"_qs, backup, u"--panel"_qs, u"--port"_qs, back.terminal()});
    QCOMPARE(equal.exitCode, 0);
    QCOMPARE(equal.out, QString());
    QCOMPARE(backups().size(), 2);  // the half-written state kept too
}

// The panel acknowledges loop 2's mode and keeps its own: the read-back
// names the setting, in words, and the way back.
void SafeWriteCliTest::settingThePanelDidNotKeepIsNamed()
{
    readFactoryFile();
    SimProcess sim({u"--state"_qs, path("own.state"), u"--ignore-write"_qs, u"0370"_qs});
    const CliResult write =
        RunCli(QStringList{u"write"_qs, path("site.cn2"), u"--accept-warnings"_qs, u"--port"_qs, sim.terminal()}
               + dataDir());
    QCOMPARE(write.exitCode, 1);
    QVERIFY2(write.err.contains(u"Установки в приборе отличаются от записанных\nШлейфы — ШС 2, Тип: "_qs),
             qPrintable(write.err));
    QVERIFY2(write.err.contains(u"nodra-cli restore --last"_qs), qPrintable(write.err));
}

void SafeWriteCliTest::fullWriteSendsEveryBlockAndKeepsNothing()
{
    readFactoryFile();
    SimProcess sim({u"--log"_qs, path("line.log")});
    const CliResult write =
        RunCli(QStringList{u"write"_qs, path("site.cn2"), u"--full"_qs, u"--accept-warnings"_qs, u"--port"_qs,
                           sim.terminal()}
               + dataDir());
    QCOMPARE(write.exitCode, 0);
    QVERIFY(sim.stop());
    QCOMPARE(SentFrames(path("line.log")).first().command, u"02"_qs);
    QCOMPARE(WriteAddresses(path("line.log")).size(), int(config::WriteUnits().size()));
    QVERIFY(backups().isEmpty());
}

NODRA_TEST(SafeWriteCliTest)
#include "safe_write_cli_test.moc"
