/*
 * Looks for the manual at three paths in a fixed order and opens the first existing file through
 * the opener it is given, returning a message when it fails.
 */
#include "ui/help_file.h"

#include <QDir>
#include <QFileInfo>

namespace nodra::ui {

QStringList HelpFileCandidates(const QString& programFolder)
{
    const QDir program(programFolder);
    return {QDir::current().absoluteFilePath(kHelpFileName), program.absoluteFilePath(kHelpFileName),
            QDir::cleanPath(program.absoluteFilePath(kInstalledDocFolder + QLatin1Char('/') + kHelpFileName))};
}

std::optional<QString> OpenHelpFile(const DocumentOpener& open, const QString& programFolder)
{
    for (const QString& candidate : HelpFileCandidates(programFolder)) {
        const QFileInfo file(candidate);
        if (!file.isFile())
            continue;
        // A found file the opener cannot open ends the search with the no-viewer message and its
        // native path; a directory bearing the name is skipped.
        if (!open(QUrl::fromLocalFile(file.absoluteFilePath())))
            return kHelpFileNoViewer.arg(QDir::toNativeSeparators(file.absoluteFilePath()));
        return std::nullopt;
    }
    return kHelpFileMissing;
}

}  // namespace nodra::ui
