#pragma once
// What the line's operations tell the installer, in one place: the texts of
// the message window and of the port's failures. Folders above the line
// (config, journal, codes, clock) use the shared ones from here.

#include <QString>

namespace nodra::link {

// The second line of every panel operation that got no answer.
inline const QString kCheckPort = QStringLiteral("Проверте порт подключения");

// Device search.
inline const QString kSearchFailed = QStringLiteral("Не удалось определить прибор");

// The service buttons.
inline const QString kSoundReset = QStringLiteral("Звук сброшен (если он был)");
inline const QString kSoundResetFailed = QStringLiteral("Не удалось сбросить звук");
inline const QString kDeviceReset = QStringLiteral("Прибор сброшен");
inline const QString kDeviceResetFailed = QStringLiteral("Не удалось сбросить прибор");

// A port the user may not open: its name, then the group to join when the
// device has one.
inline const QString kNoPortAccess = QStringLiteral("Нет доступа к порту %1");
inline const QString kJoinPortGroup =
    QStringLiteral(": пользователь должен входить в группу %1, которой принадлежит устройство");

}  // namespace nodra::link
