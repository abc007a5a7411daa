#pragma once
// The installer's manual "ZuvavIrudaz2.pdf", looked up in the current
// directory and opened in the desktop's program for it.

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace nodra::ui {

inline const QString kHelpFileName = QStringLiteral("ZuvavIrudaz2.pdf");
inline const QString kHelpFileMissing = QStringLiteral("Файл справки не найден");
inline const QString kHelpFileNotOpened = QStringLiteral("Файл не найден");

// How a document is opened: the desktop's default program (QDesktopServices)
// unless a test passes its own.
using DocumentOpener = std::function<bool(const QUrl&)>;

// Opens the manual; the error message (kind 2) when it is missing or could
// not be opened, nothing when it opened.
std::optional<QString> OpenHelpFile(const DocumentOpener& open);

}  // namespace nodra::ui
