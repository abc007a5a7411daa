// The printouts need QtGui, the printer classes and SVG, which every other
// command would otherwise load at its start for nothing. nodra-cli hands the
// print commands over to nodra-cli-print, the same program with the
// printouts: next to it in the build, in the package's library folder once
// installed.

#include "app/cli/cli.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>
#include <vector>

namespace nodra::cli {

namespace {

const QString kPrintingProgram = QStringLiteral("nodra-cli-print");

QString PrintingProgram()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& path : {here.filePath(kPrintingProgram),
                                here.filePath(QStringLiteral(NODRA_PRINTING_DIR "/") + kPrintingProgram)}) {
        const QFileInfo info(path);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QString();
}

// Runs the printing program in this process's place, with this command line.
int HandOver(Context& context)
{
    const QString program = PrintingProgram();
    if (!program.isEmpty()) {
        std::vector<QByteArray> arguments;
        for (const QString& argument : QCoreApplication::arguments())
            arguments.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const QByteArray path = program.toLocal8Bit();
        context.out().flush();
        context.err().flush();
        ::execv(path.constData(), argv.data());
    }
    context.err() << QStringLiteral("nodra-cli: не найдена программа печати %1").arg(kPrintingProgram) << Qt::endl;
    return kFailed;
}

}  // namespace

int RunPrintSettings(Context& context)
{
    return HandOver(context);
}

int RunPrintCodes(Context& context)
{
    return HandOver(context);
}

int RunPrintJournal(Context& context)
{
    return HandOver(context);
}

}  // namespace nodra::cli
