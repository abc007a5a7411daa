#include "ui/help_file.h"

#include <QDir>
#include <QFileInfo>

namespace nodra::ui {

std::optional<QString> OpenHelpFile(const DocumentOpener& open)
{
    const QFileInfo file(QDir::current().filePath(kHelpFileName));
    if (!file.isFile())
        return kHelpFileMissing;
    if (!open(QUrl::fromLocalFile(file.absoluteFilePath())))
        return kHelpFileNotOpened;
    return std::nullopt;
}

}  // namespace nodra::ui
