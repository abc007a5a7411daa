// nodra-cli against nodra-panel-sim on a pseudo-terminal.

#include "sim_process.h"
#include "test_registry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

using namespace nodra::test;

namespace {
// The exact text, once trimmed, that every concurrent run in simultaneousOpensOfAMissingPort must
// put on standard error; failedExchangePrintsErr only checks that its error contains the port part
// of this text.
const QString kMissing = QStringLiteral("Спроба відкрити неіснуючий СОМ-порт");
}

// Each slot runs nodra-cli as a separate process, through RunCli or a bare QProcess, and judges it
// only by exit status and the text on its two streams.
class CliTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void memoryCommands();
    void failedExchangePrintsErr();
    void simultaneousOpensOfAMissingPort();
    void badUsage_data();
    void badUsage();
    void helpPage();
    void commandsOnFilesLoadQtCoreAlone();
};

// Round-trips bytes through the simulator's EEPROM and RAM, so each read proves that the write
// before it reached the panel.
void CliTest::memoryCommands()
{
    SimProcess sim({u"--address"_qs, u"12"_qs});
    const QString port = sim.terminal();
    // The simulator was started with address 12 and the CLI is given "012", so the CLI must read
    // "012" as 12; read as octal it would be 10 and no panel would answer.
    const QStringList at = {u"--port"_qs, port, u"--address"_qs, u"012"_qs};
    // Writes two bytes at 0110; reading 02 bytes from 0110 below must print them back as the same
    // hex text, "4142".
    QCOMPARE(RunCli(at + QStringList{u"eeprom-write"_qs, u"0110"_qs, u"4142"_qs}).exitCode, 0);
    // Options may also follow the command and its arguments.
    CliResult read = RunCli(QStringList{u"eeprom-read"_qs, u"02"_qs, u"0110"_qs} + at);
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(read.out, u"4142\n"_qs);
    QCOMPARE(RunCli(at + QStringList{u"ram-write"_qs, u"0300"_qs, u"0405"_qs}).exitCode, 0);
    // The same round trip in RAM: two bytes at 0300, read back as "0405".
    read = RunCli(at + QStringList{u"ram-read"_qs, u"02"_qs, u"0300"_qs});
    QCOMPARE(read.out, u"0405\n"_qs);
    QCOMPARE(RunCli(at + QStringList{u"restart"_qs}).exitCode, 0);
    // ports prints one device path per line, and the simulator's pseudo-terminal must be one of
    // those lines.
    QVERIFY(RunCli({u"ports"_qs}).out.split(u'\n').contains(port));
}

// A panel that does not answer and a port that cannot be opened both end with status 1, not 2,
// because the usage itself was valid.
void CliTest::failedExchangePrintsErr()
{
    SimProcess sim;
    // Address 5 has no panel on this line; 9600 is not the panel's speed.
    for (const QStringList& options : {QStringList{u"--address"_qs, u"5"_qs}, QStringList{u"--baud"_qs, u"9600"_qs}}) {
        // The bad option comes after --port, so only the address or the speed differs from a
        // working exchange; the failure must leave standard output empty and print just "ERR".
        const CliResult result = RunCli(QStringList{u"eeprom-read"_qs, u"01"_qs, u"0000"_qs, u"--port"_qs,
                                                    sim.terminal()} + options);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, u"ERR\n"_qs);
    }
    // The missing port is reported by a message rather than "ERR".
    const CliResult missing = RunCli({u"restart"_qs, u"--port"_qs, u"/dev/nodra-no-such-port"_qs});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(missing.err.contains(u"СОМ-порт"_qs));
}

// Programs that try one missing port at the same moment all hear that it is
// missing: none is told that another holds it.
void CliTest::simultaneousOpensOfAMissingPort()
{
    // All 20 programs are started before any is waited for, so their attempts to open the port
    // overlap.
    constexpr int kPrograms = 20;
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < kPrograms; ++i) {
        programs.push_back(std::make_unique<QProcess>());
        programs.back()->start(BinaryDir() + u"/nodra-cli"_qs, {u"restart"_qs, u"--port"_qs, u"/dev/nodra-no-such-port"_qs});
    }
    for (const auto& program : programs) {
        // Each program gets up to 60 seconds; one still running by then fails the test instead of
        // hanging it.
        QVERIFY(program->waitForFinished(60000));
        QCOMPARE(program->exitCode(), 1);
        // Trimming drops the trailing line end, so the whole message must equal kMissing and
        // nothing may be added to it.
        QCOMPARE(QString::fromUtf8(program->readAllStandardError()).trimmed(), kMissing);
    }
}

// Every row must end with status 2 whatever its message; the messages themselves are checked in
// CommandLineTest::cli. The CLI refuses address 255, while nodra-panel-sim accepts up to 255.
void CliTest::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{u"dance"_qs};
    QTest::newRow("missing argument") << QStringList{u"eeprom-read"_qs, u"01"_qs};
    QTest::newRow("speed not in the list") << QStringList{u"ports"_qs, u"--baud"_qs, u"1200"_qs};
    QTest::newRow("address above 254") << QStringList{u"ports"_qs, u"--address"_qs, u"255"_qs};
    QTest::newRow("unknown option") << QStringList{u"ports"_qs, u"--fast"_qs};
    // --panel is a flag that read does not take, even though the rest of the line is valid.
    QTest::newRow("a flag the command does not take") << QStringList{u"read"_qs, u"--out"_qs, u"x.cn2"_qs, u"--panel"_qs};
    QTest::newRow("a flag given a value") << QStringList{u"write"_qs, u"x.cn2"_qs, u"--verify=yes"_qs};
    QTest::newRow("a site for a command that records nothing") << QStringList{u"clock-get"_qs, u"--site"_qs, u"A"_qs};
    QTest::newRow("a snapshot for a plain write") << QStringList{u"write"_qs, u"x.cn2"_qs, u"--snapshot"_qs, u"3"_qs};
    QTest::newRow("a snapshot that is no number") << QStringList{u"restore"_qs, u"--site"_qs, u"A"_qs, u"--snapshot"_qs, u"x"_qs};
    QTest::newRow("a journal kind there is not") << QStringList{u"journal-archive"_qs, u"A"_qs, u"--kind"_qs, u"fire"_qs};
}

void CliTest::badUsage()
{
    QFETCH(QStringList, arguments);
    // No port is given in any row, so the status must come from parsing the arguments before any
    // port is touched.
    QCOMPARE(RunCli(arguments).exitCode, 2);
}

// --help on standard output, every command in it; --man the same for man.
void CliTest::helpPage()
{
    // Help goes to standard output with standard error empty, and exits 0.
    const CliResult help = RunCli({u"--help"_qs});
    QCOMPARE(help.exitCode, 0);
    QCOMPARE(help.err, QString());
    for (const QString& section : {u"NAME"_qs, u"SYNOPSIS"_qs, u"COMMANDS"_qs, u"OPTIONS"_qs, u"EXIT STATUS"_qs})
        QVERIFY2(QString(u'\n' + help.out).contains(u'\n' + section + u'\n'), qPrintable(section));
    // Each synopsis must appear as a whole line indented by seven spaces, so a truncated or
    // rewrapped synopsis fails.
    for (const QString& command : {u"ports"_qs, u"diff A.cn2 B.cn2 | FILE.cn2 --panel | FILE.cn2 --defaults"_qs,
                                   u"write FILE.cn2 [--accept-warnings] [--full] [--verify]"_qs, u"restore BACKUP.cn2 | --last | --site NAME --snapshot ID"_qs, u"print-journal --pdf OUT.pdf"_qs,
                                   u"history NAME [--json | --csv FILE]"_qs})
        QVERIFY2(help.out.contains(u"\n       "_qs + command + u'\n'), qPrintable(command));
    // --man prints the page and exits 0 even though show is given no file, so --man is handled
    // before the command's own arguments are checked.
    const CliResult man = RunCli({u"show"_qs, u"--man"_qs});
    QCOMPARE(man.exitCode, 0);
    QVERIFY(man.out.startsWith(u".TH NODRA-CLI 1 "_qs));
}

// The commands on files start as fast as a program on Qt Core: neither the
// widgets nor QtGui, the printer classes or SVG are loaded for them (the
// printouts run in nodra-cli-print).
void CliTest::commandsOnFilesLoadQtCoreAlone()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"site.cn2"_qs);
    // defaults makes a valid file first, for the commands below to read.
    QCOMPARE(RunCli({u"defaults"_qs, u"--out"_qs, file}).exitCode, 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With LD_DEBUG=files the glibc dynamic loader reports on standard error each shared library
    // it loads.
    environment.insert(u"LD_DEBUG"_qs, u"files"_qs);
    const QList<QStringList> commands = {{u"show"_qs, file},
                                         {u"resave"_qs, file, u"--out"_qs, dir.filePath(u"again.cn2"_qs)},
                                         {u"defaults"_qs, u"--out"_qs, dir.filePath(u"d.cn2"_qs)},
                                         {u"diff"_qs, file, file}};
    for (const QStringList& command : commands) {
        const CliResult run = RunCli(command, environment);
        QCOMPARE(run.exitCode, 0);
        // Requiring libQt6Core in the trace shows the loader really reported; without it the
        // absence checks below would pass whether the trace was written or not.
        QVERIFY2(run.err.contains(u"libQt6Core.so"_qs), qPrintable(command.first()));  // the loader did report
        // The names carry no ".so" suffix, so a load of any version of these libraries fails the
        // test.
        for (const QString& library : {u"libQt6Widgets"_qs, u"libQt6Gui"_qs, u"libQt6PrintSupport"_qs, u"libQt6Svg"_qs})
            QVERIFY2(!run.err.contains(library), qPrintable(command.first() + u": "_qs + library));
    }
}

NODRA_TEST(CliTest)
#include "cli_test.moc"
