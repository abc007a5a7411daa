#pragma once
// The panel's settings kept before a write: every write first reads the
// panel and keeps what it held as a settings file (and the codes as a codes
// file for a codes write) in the installer's data folder, so that a write
// that goes wrong can be undone. The folder never grows without bound.

#include "config/image.h"
#include "config/messages.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace nodra::config {

inline const QString kBackupsFolderName = QStringLiteral("backups");
inline const QString kBeforeWriteLabel = QStringLiteral("before-write");

// Kept whatever their age: the newest this many.
inline constexpr int kBackupsKeptByCount = 200;
// Kept whatever their number: every one made within this many days.
inline constexpr int kBackupsKeptDays = 30;

// "<data folder>/backups".
QString BackupsFolder(const QString& dataFolder);

// "20261213T054506Z-before-write": sorts by time as text, and carries no
// character that a FAT stick or another system refuses in a name.
QString BackupBaseName(const QDateTime& utc, const QString& label = kBeforeWriteLabel);

struct Backup {
    QString settingsPath;  // the .cn2
    QString codesPath;     // the .cd2 beside it; empty when none was kept
    QDateTime time;        // UTC, from the name
    int sequence = 1;      // the n of "-n" when several fell in one second
};

// The panel's image as a settings file (and, with `withCodes`, block 0208 as
// a codes file), under a name of its own that no earlier backup has. The
// reason, with the file's name, when it cannot be kept.
std::variant<Backup, QString> SaveBackup(const QString& dataFolder, const ConfigImage& panel, const QDateTime& utc,
                                         bool withCodes, const QString& label = kBeforeWriteLabel);

// Every backup in the folder, newest first.
QList<Backup> ListBackups(const QString& dataFolder);

// Of `backups` (newest first), those to delete at `now`: beyond the newest
// kBackupsKeptByCount and older than kBackupsKeptDays.
QList<Backup> BackupsToRemove(const QList<Backup>& backups, const QDateTime& now);

// Deletes what BackupsToRemove names; a file that will not go is left.
void PruneBackups(const QString& dataFolder, const QDateTime& now);

// The newest backup, if any.
std::optional<Backup> NewestBackup(const QString& dataFolder);

}  // namespace nodra::config
