#pragma once
// The installer's manual "ZuvavIrudaz2.pdf", looked up in the current
// directory, then in the program's folder, then in the documentation folder
// an installation puts it in, and opened in the desktop's program for it.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace nodra::ui {

inline const QString kHelpFileName = QStringLiteral("ZuvavIrudaz2.pdf");
inline const QString kHelpFileMissing = QStringLiteral("Файл справки не найден");
// The manual is there, but the desktop has no program that shows a PDF.
inline const QString kHelpFileNoViewer = QStringLiteral("Не найдена программа для просмотра файла справки %1");
// The documentation folder beside the program's: <prefix>/bin and
// <prefix>/share/doc/nodra-configurator, wherever the prefix is.
inline const QString kInstalledDocFolder = QStringLiteral("../share/doc/nodra-configurator");

// How a document is opened: the desktop's default program (QDesktopServices)
// unless a test passes its own.
using DocumentOpener = std::function<bool(const QUrl&)>;

// Where the manual is looked for, in this order.
QStringList HelpFileCandidates(const QString& programFolder);

// Opens the first manual found; the error message (kind 2) when there is
// none, or when no program could open it (with the file's path, so that the
// installer can open it by hand), nothing when it opened.
std::optional<QString> OpenHelpFile(const DocumentOpener& open, const QString& programFolder);

}  // namespace nodra::ui
