/*
 * Holds the busy-window captions, message headlines and texts used by the journal's read, clear
 * and CSV-save sequences. kCheckPort is taken over from the link's messages rather than defined
 * here.
 */
#pragma once
// What the journal's operations tell the installer, in one place.

#include "link/messages.h"

#include <QString>

namespace nodra::journal {

using link::kCheckPort;

inline const QString kReadCaption = QStringLiteral("Чтение журнала...");
inline const QString kReadFailed = QStringLiteral("Не удалось прочитать журнал");
inline const QString kJournalEmpty = QStringLiteral("Журнал пуст");
// Headline and text shown when the write pointer is still moving after the last round of
// rereading.
inline const QString kTooManyEventsHeadline = QStringLiteral("Невозможно корректно отобразить журнал");
inline const QString kTooManyEvents = QStringLiteral("Слишком часто происходят события");
inline const QString kJournalRead = QStringLiteral("Журнал успешно прочитан");
inline const QString kClearCaption = QStringLiteral("Очистка...");
inline const QString kClearFailed = QStringLiteral("Не удалось очистить журнал");
inline const QString kJournalCleared = QStringLiteral("Журнал успешно очищен");
inline const QString kCsvNotSaved = QStringLiteral("Не удалось сохранить журнал");
inline const QString kCsvSaved = QStringLiteral("Журнал сохранен");

}  // namespace nodra::journal
