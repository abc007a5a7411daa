#pragma once
// What the clock's operations tell the installer, in one place.

#include <QString>

namespace nodra::clock {

inline const QString kReadFailed = QStringLiteral("Не удалось прочитать время");
inline const QString kTimeRead = QStringLiteral("Время успешно прочитано");
inline const QString kTimeSet = QStringLiteral("Время успешно установлено");
inline const QString kWriteErrorHeadline = QStringLiteral("Ошибка записи времени");
inline const QString kSetFailed = QStringLiteral("Не удалось установить время");

}  // namespace nodra::clock
