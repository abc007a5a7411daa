// The command lines of nodra-cli and nodra-panel-sim as programs: each
// option, "--", unknown options, Qt's own options, the exit statuses, and a
// result that cannot be written to standard output.

#include "sim_process.h"
#include "test_registry.h"

#include <QProcess>
#include <QTest>

using namespace nodra::test;

namespace {

// String literals placed side by side join at compile time into the path of an existing, valid
// settings file.
const QString kGolden = QStringLiteral(NODRA_CONFIG_DATA "/startup.cn2");

// exitCode stays -1 unless the program exited normally, so a crash matches no expected status.
struct Ran {
    int exitCode = -1;
    QString out;
    QString err;
};

// A program of the build to its end; standard output into `outFile` when given.
Ran RunProgram(const QString& program, const QStringList& arguments, const QString& outFile = QString())
{
    QProcess process;
    if (!outFile.isEmpty())
        process.setStandardOutputFile(outFile);
    process.start(BinaryDir() + u'/' + program, arguments);
    process.waitForFinished(60000);
    // A process that crashed reports -1 rather than the exit code Qt gives for a crash.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cli_data();
    void cli();
    void simulator_data();
    void simulator();
    void fullStandardOutputFails_data();
    void fullStandardOutputFails();
};

void CommandLineTest::cli_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // Matched as a substring, so a row pins only the part of the message it is about.
    QTest::addColumn<QString>("says");  // on standard output on success, else on standard error
    QTest::newRow("-h") << QStringList{u"-h"_qs} << 0 << u"\nJSON OUTPUT\n"_qs;
    QTest::newRow("--help names every option")
        << QStringList{u"--help"_qs} << 0 << u"       --quiet, -q\n"_qs;
    // The expected line is built from NODRA_PACKAGE_VERSION at compile time, so it must match the
    // built version exactly, line end included.
    QTest::newRow("--version") << QStringList{u"--version"_qs} << 0 << u"nodra-cli " NODRA_PACKAGE_VERSION "\n"_qs;
    QTest::newRow("options before the command") << QStringList{u"--json"_qs, u"show"_qs, kGolden} << 0
                                                << u"\"tab\": \"Шлейфы\""_qs;
    // The "=value" form is accepted, and 57600 is a supported speed, unlike 1200 in the last row.
    QTest::newRow("an option's value after =") << QStringList{u"--baud=57600"_qs, u"--version"_qs} << 0
                                               << u"nodra-cli"_qs;
    // Qt's own -platform option and its value are taken without being reported as unknown.
    QTest::newRow("Qt's own options are taken")
        << QStringList{u"-platform"_qs, u"offscreen"_qs, u"--version"_qs} << 0 << u"nodra-cli"_qs;
    QTest::newRow("-- ends the options: a file named like one")
        << QStringList{u"show"_qs, u"--"_qs, u"--help"_qs} << 2 << u"nodra-cli: --help: Файл не найден\n"_qs;
    QTest::newRow("a file that is not there is named")
        << QStringList{u"show"_qs, u"site.cn2"_qs} << 2 << u"nodra-cli: site.cn2: Файл не найден\n"_qs;
    QTest::newRow("unknown option") << QStringList{u"ports"_qs, u"--fast"_qs} << 2
                                    << u"nodra-cli: неизвестный параметр --fast\n"_qs;
    QTest::newRow("unknown short option") << QStringList{u"ports"_qs, u"-f"_qs} << 2
                                          << u"nodra-cli: неизвестный параметр -f\n"_qs;
    QTest::newRow("an option without its value")
        << QStringList{u"ports"_qs, u"--port"_qs} << 2 << u"nodra-cli: параметру --port нужно значение\n"_qs;
    QTest::newRow("a flag given a value") << QStringList{u"write"_qs, u"x.cn2"_qs, u"--verify=yes"_qs} << 2
                                          << u"nodra-cli: параметр --verify не принимает значения\n"_qs;
    // These rows use options the program knows but the command does not take, so the message names
    // both the command and the option.
    QTest::newRow("--json where there is no JSON") << QStringList{u"ports"_qs, u"--json"_qs} << 2
                                                   << u"nodra-cli: команда ports не принимает параметр --json\n"_qs;
    QTest::newRow("a file option where nothing is saved")
        << QStringList{u"show"_qs, kGolden, u"--out"_qs, u"copy.cn2"_qs} << 2
        << u"nodra-cli: команда show не принимает параметр --out\n"_qs;
    QTest::newRow("--csv of a listing that has none") << QStringList{u"sites"_qs, u"--csv"_qs, u"sites.csv"_qs} << 2
                                                      << u"nodra-cli: команда sites не принимает параметр --csv\n"_qs;
    QTest::newRow("--pdf of a command that prints nothing")
        << QStringList{u"journal"_qs, u"--pdf"_qs, u"journal.pdf"_qs} << 2
        << u"nodra-cli: команда journal не принимает параметр --pdf\n"_qs;
    QTest::newRow("speed not in the list") << QStringList{u"ports"_qs, u"--baud"_qs, u"1200"_qs} << 2
                                           << u"скорость 1200 не поддерживается"_qs;
}

void CommandLineTest::cli()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    const Ran ran = RunProgram(u"nodra-cli"_qs, arguments);
    QCOMPARE(ran.exitCode, exitCode);
    // A program that succeeds is checked on standard output, and one that fails on standard error.
    const QString& where = exitCode == 0 ? ran.out : ran.err;
    // On failure both streams are printed, so a message that went to the wrong stream can be seen.
    QVERIFY2(where.contains(says), qPrintable(ran.out + ran.err));
}

void CommandLineTest::simulator_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("-h") << QStringList{u"-h"_qs} << 0 << u"\nFAULTS\n       --no-answer\n"_qs;
    QTest::newRow("--help has every fault")
        << QStringList{u"--help"_qs} << 0 << u"       --fault-command CC\n              the faults hit only command CC\n"_qs;
    QTest::newRow("--version") << QStringList{u"--version"_qs} << 0 << u"nodra-panel-sim " NODRA_PACKAGE_VERSION "\n"_qs;
    QTest::newRow("unknown option") << QStringList{u"--bogus"_qs} << 2 << u"неизвестный параметр --bogus"_qs;
    QTest::newRow("a number that is none") << QStringList{u"--cut"_qs, u"x"_qs} << 2 << u"параметру --cut нужно число"_qs;
    // --split needs a value of the form N:MS, and "5" has no colon.
    QTest::newRow("a pair without its colon") << QStringList{u"--split"_qs, u"5"_qs} << 2 << u"параметру --split нужно значение вида N:MS"_qs;
    QTest::newRow("address above 255") << QStringList{u"--address"_qs, u"256"_qs} << 2
                                       << u"адрес прибора: нужно число 0-255"_qs;
    // --firmware needs four digits, so "203" is refused.
    QTest::newRow("firmware of three digits") << QStringList{u"--firmware"_qs, u"203"_qs} << 2
                                              << u"параметру --firmware нужны четыре"_qs;
    // The simulator takes no positional arguments, so any bare word is refused.
    QTest::newRow("a word that is no option") << QStringList{u"panel"_qs} << 2 << u"лишний аргумент panel"_qs;
}

void CommandLineTest::simulator()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    const Ran ran = RunProgram(u"nodra-panel-sim"_qs, arguments);
    QCOMPARE(ran.exitCode, exitCode);
    // Same check as in cli: standard output on status 0, standard error otherwise.
    QVERIFY2((exitCode == 0 ? ran.out : ran.err).contains(says), qPrintable(ran.out + ran.err));
}

void CommandLineTest::fullStandardOutputFails_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nodra-cli --help") << u"nodra-cli"_qs << QStringList{u"--help"_qs};
    QTest::newRow("nodra-cli show") << u"nodra-cli"_qs << QStringList{u"show"_qs, kGolden};
    QTest::newRow("nodra-cli show --json") << u"nodra-cli"_qs << QStringList{u"show"_qs, kGolden, u"--json"_qs};
    QTest::newRow("nodra-panel-sim --help") << u"nodra-panel-sim"_qs << QStringList{u"--help"_qs};
}

// >/dev/full: what was to be printed is lost, so the program does not end
// with success.
void CommandLineTest::fullStandardOutputFails()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    // On Linux every write to /dev/full fails, so the program's output cannot be written.
    const Ran ran = RunProgram(program, arguments, u"/dev/full"_qs);
    QCOMPARE(ran.exitCode, 1);
    // Only nodra-cli is required to explain the failure on standard error; for nodra-panel-sim
    // only the status of 1 is checked.
    if (program == u"nodra-cli"_qs)
        QVERIFY2(ran.err.contains(u"nodra-cli: стандартный вывод: "_qs), qPrintable(ran.err));
}

NODRA_TEST(CommandLineTest)
#include "command_line_test.moc"
