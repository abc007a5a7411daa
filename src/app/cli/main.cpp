#include "app/cli/cli.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

using namespace nodra::cli;

namespace {

constexpr Command kCommands[] = {
    {"ports", "", 0, 0, RunPorts},
    {"eeprom-read", "COUNT ADDR", 2, 2, RunEepromRead},
    {"eeprom-write", "ADDR DATA", 2, 2, RunEepromWrite},
    {"ram-read", "COUNT ADDR", 2, 2, RunRamRead},
    {"ram-write", "ADDR DATA", 2, 2, RunRamWrite},
    {"restart", "", 0, 0, RunRestart},
    {"search", "", 0, 0, RunSearch},
    {"journal", "[--csv FILE]", 0, 0, RunJournal},
    {"clear-journal", "", 0, 0, RunClearJournal},
    {"clock-get", "", 0, 0, RunClockGet},
    {"clock-set", "HH:MM:SS|now", 1, 1, RunClockSet},
    {"reset-sound", "", 0, 0, RunResetSound},
    {"reset-device", "", 0, 0, RunResetDevice},
    {"gprs-read", "--out FILE.ini", 0, 0, RunGprsRead},
    {"gprs-write", "FILE.ini", 1, 1, RunGprsWrite},
    {"defaults", "--out FILE.cn2", 0, 0, RunDefaults},
    {"resave", "IN.cn2 --out OUT.cn2", 1, 1, RunResave},
    {"show", "FILE.cn2", 1, 1, RunShow},
    {"diff", "A.cn2 B.cn2 | FILE.cn2 --panel | FILE.cn2 --defaults", 1, 2, RunDiff, false, "--panel --defaults"},
    {"read", "--out FILE.cn2", 0, 0, RunRead},
    {"write", "FILE.cn2 [--verify]", 1, 1, RunWrite, false, "--verify"},
    {"codes-write", "FILE.cd2", 1, 1, RunCodesWrite},
    {"print-settings", "FILE.cn2 --pdf OUT.pdf", 1, 1, RunPrintSettings, true},
    {"print-codes", "FILE.cd2 --pdf OUT.pdf", 1, 1, RunPrintCodes, true},
    {"print-journal", "--pdf OUT.pdf", 0, 0, RunPrintJournal, true},
};

int Usage(const QString& problem)
{
    QTextStream err(stderr);
    if (!problem.isEmpty())
        err << "nodra-cli: " << problem << Qt::endl;
    err << "usage: nodra-cli COMMAND [ARGS] [--port NAME] [--baud N] [--address DDD]" << Qt::endl;
    err << "commands:" << Qt::endl;
    for (const Command& command : kCommands)
        err << "  " << command.name << (*command.arguments ? " " : "") << command.arguments << Qt::endl;
    return kUsage;
}

// A flag the command does not take is a usage problem, not something to ignore.
QString FlagProblem(const Command& command, const Options& options)
{
    const QStringList taken = QString::fromLatin1(command.flags).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const std::pair<const char*, bool> given[] = {
        {"--panel", options.panel}, {"--defaults", options.defaults}, {"--verify", options.verify}};
    for (const auto& [flag, on] : given)
        if (on && !taken.contains(QLatin1String(flag)))
            return QStringLiteral("команда %1 не принимает параметр %2").arg(QLatin1String(command.name), QLatin1String(flag));
    return QString();
}

const Command* FindCommand(const QString& name)
{
    for (const Command& command : kCommands)
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

// The printouts need the fonts of a GUI application; with no display (a
// server, a script over ssh) the offscreen platform serves, unless the
// caller chose a platform. The other commands need no GUI at all.
std::unique_ptr<QCoreApplication> MakeApplication(const Command& command, int& argc, char** argv)
{
    if (!command.paints)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = ParseCommandLine(arguments);
    if (!line.problem.isEmpty())
        return Usage(line.problem);
    if (line.positional.isEmpty())
        return Usage(QString());
    const QString name = line.positional.first();
    const QStringList args = line.positional.mid(1);
    const Command* command = FindCommand(name);
    if (!command)
        return Usage(QStringLiteral("неизвестная команда %1").arg(name));
    if (args.size() < command->minArgs || args.size() > command->maxArgs)
        return Usage(QStringLiteral("%1 %2").arg(name, QLatin1String(command->arguments)));
    if (const QString problem = FlagProblem(*command, line.options); !problem.isEmpty())
        return Usage(problem);
    const auto app = MakeApplication(*command, argc, argv);
    Context context(line.options, args);
    return command->run(context);
}
