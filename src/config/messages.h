/*
 * Keeps every text the settings operations show the installer as an inline constant, so each text
 * has one definition however many sources include it. The captions name the busy window of a
 * running read, write, check or restore; the other texts serve as message titles or as the detail
 * beneath them. In write-all, kWriteFailed titles each failure, and kMaybePartial is either the
 * whole detail or follows a line failure text once a write has moved the progress bar.
 */
#pragma once
// What the settings' operations tell the installer, in one place.

#include <QString>

namespace nodra::config {

// Reading and writing the panel.
inline const QString kReadCaption = QStringLiteral("Чтение установок...");
inline const QString kWriteCaption = QStringLiteral("Запись установок...");
// Title of a failed read; the port error or the line failure text goes beneath it, and the failure
// is told only when the caller asks for it.
inline const QString kReadFailed = QStringLiteral("Не удалось прочитать установки");
inline const QString kWriteFailed = QStringLiteral("Не удалось записать установки");
// Title of the write-all confirmation; its detail says whether the panel answered the restart.
inline const QString kWritten = QStringLiteral("Установки успешно записаны");
// Detail of the confirmation ReadAll shows under an empty title; a read into an image alone shows
// nothing on success.
inline const QString kReadDone = QStringLiteral("Установки успешно прочитаны");
// Every unit came in, but the tabs cannot show what the panel holds; the
// conversion error below it names the setting.
inline const QString kReadUndecodable = QStringLiteral("Установки прочитаны, но не могут быть показаны");
inline const QString kMaybePartial = QStringLiteral("Возможно установки записаны частично");

// The safe write, its questions and the way back.
inline const QString kReadBeforeWriteCaption = QStringLiteral("Чтение установок прибора перед записью...");
inline const QString kReadBackCaption = QStringLiteral("Проверка записанных установок...");
inline const QString kRestoreCaption = QStringLiteral("Возврат прежних установок...");
inline const QString kAlreadyEqual = QStringLiteral("Установки прибора уже совпадают с записываемыми");
inline const QString kVerified = QStringLiteral("Установки в приборе проверены");
inline const QString kReadBackDiffers = QStringLiteral("Установки в приборе отличаются от записанных");
inline const QString kReadBackFailed =
    QStringLiteral("Установки записаны, но прочитать их из прибора для проверки не удалось");
inline const QString kCheckFindings = QStringLiteral("Проверьте установки перед записью");
inline const QString kWriteAnyway = QStringLiteral("Записать все равно");
inline const QString kBackToSettings = QStringLiteral("Вернуться к установкам");
inline const QString kWriteWithoutComparing = QStringLiteral("Записать все установки без сравнения?");
inline const QString kRestorePrevious = QStringLiteral("Вернуть прежние установки");
inline const QString kRestored = QStringLiteral("Прежние установки возвращены");
inline const QString kNoBackup = QStringLiteral("Нет сохранённой копии установок прибора");
inline const QString kClose = QStringLiteral("Закрыть");
inline const QString kYes = QStringLiteral("Да");
inline const QString kNo = QStringLiteral("Нет");
inline const QString kNothingWritten = QStringLiteral("Ни один блок не записан: установки прибора не изменены");
inline const QString kBackupSaveFailed = QStringLiteral("Не удалось сохранить копию установок прибора");

// The settings file.
inline const QString kSettingsLoaded = QStringLiteral("Установки успешно загружены");
inline const QString kNotFound = QStringLiteral("Файл не найден");
inline const QString kSaved = QStringLiteral("Установки успешно сохранены");
inline const QString kNotSaved = QStringLiteral("Не удалось сохранить установки");

}  // namespace nodra::config
