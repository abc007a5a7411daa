#pragma once
// What the codes' operations tell the installer, in one place.

#include <QString>

namespace nodra::codes {

inline const QString kWriteFailed = QStringLiteral("Не удалось записать коды");
inline const QString kWritten = QStringLiteral("Коды успешно записаны");
inline const QString kNotSaved = QStringLiteral("Не удалось сохранить коды");
inline const QString kSaved = QStringLiteral("Коды успешно сохранены");
inline const QString kCannotOpen = QStringLiteral("Не удалось открыть файл");
inline const QString kLoaded = QStringLiteral("Коды успешно загружены");

}  // namespace nodra::codes
