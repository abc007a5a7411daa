#pragma once
// What the site archive tells the installer when it cannot do its part. The
// panel's operation goes on whatever these say: the caller adds that the
// operation was not archived.

#include <QString>

namespace nodra::sites {

inline const QString kArchiveName = QStringLiteral("архив объектов");

// %1 the file, %2 the reason.
inline const QString kCannotOpenFile = QStringLiteral("Не удалось открыть архив объектов %1: %2");
// %1 the file, %2 the file system.
inline const QString kNetworkFileSystem =
    QStringLiteral("Архив объектов %1 лежит на сетевом диске (%2), где блокировка файла ненадёжна "
                   "и архив может быть испорчен. Для общего архива укажите сервер PostgreSQL: "
                   "--database postgresql://пользователь@сервер/база");
// %1 the address as given, without a password.
inline const QString kCannotConnect = QStringLiteral("Не удалось подключиться к базе архива %1: %2");
inline const QString kBadLocation =
    QStringLiteral("Адрес базы архива не понят: %1. Пример: postgresql://пользователь@сервер:5432/база");
inline const QString kPasswordInLocation =
    QStringLiteral("Пароль в адресе базы архива не принимается, чтобы он нигде не сохранился: "
                   "укажите его в файле ~/.pgpass или в переменной PGPASSWORD");
// %1 the driver, %2 the Debian package that brings it.
inline const QString kNoDriver = QStringLiteral("Нет драйвера базы данных %1: установите пакет %2");
// %1 the archive's schema version, %2 the newest this program knows.
inline const QString kNewerSchema =
    QStringLiteral("Архив объектов создан более новой версией программы (версия схемы %1, "
                   "эта программа знает версии до %2): обновите программу");
// %1 the version, %2 the reason.
inline const QString kMigrationFailed = QStringLiteral("Не удалось обновить архив объектов до версии %1: %2");
// %1 the backup file, %2 the reason.
inline const QString kMigrationBackupFailed =
    QStringLiteral("Не удалось сохранить копию архива объектов перед обновлением (%1): %2");
// %1 the archive (its file, or its server's address), %2 the reason.
inline const QString kDatabaseError = QStringLiteral("Ошибка базы архива объектов %1: %2");
// %1 the site's name.
inline const QString kSiteExists = QStringLiteral("Объект «%1» уже есть в архиве");
inline const QString kSiteNameEmpty = QStringLiteral("У объекта должно быть название");
inline const QString kNoSuchSite = QStringLiteral("Такого объекта нет в архиве");
inline const QString kIncompleteJournal =
    QStringLiteral("Журнал прибора прочитан не полностью, в архив объектов он не записан");
inline const QString kNoSuchSnapshot = QStringLiteral("Такого снимка установок нет в архиве");

// The journal archive's gap rows.
inline const QString kGapCleared = QStringLiteral("Журнал прибора очищен: события до очистки могли быть пропущены");
inline const QString kGapUnmatched =
    QStringLiteral("Журнал прибора не совпадает с прочитанным ранее: часть событий могла быть пропущена");

}  // namespace nodra::sites
