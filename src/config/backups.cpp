/*
 * Keeps time-stamped copies of the panel's settings, and optionally its codes, in a "backups"
 * subfolder of the data folder, reads them back by parsing file names, and deletes old ones.
 * SaveBackup writes the codes file first and the settings file last. ListBackups finds backups
 * only through settings files, so a backup whose settings file was never written is not listed.
 * Each name carries the UTC second plus an optional "-n" suffix, which ListBackups turns into a
 * sequence number. PruneBackups and NewestBackup both depend on ListBackups returning the newest
 * first.
 */
#include "config/backups.h"

#include "base/whole_file.h"
#include "config/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace nodra::config {

namespace {

// Fixed-width UTC stamp, so names sort by time as text; ListBackups parses names back with this
// same format.
const QString kTimeFormat = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
const QString kCodesSuffix = QStringLiteral(".cd2");

// "20261213T054506Z-before-write.cn2", or "...-before-write-2.cn2" when two
// backups fall in one second.
const QRegularExpression& BackupName()
{
    // Capture 1 is the time stamp and capture 2 the optional "-n" suffix with its dash, so
    // "...-before-write-2.cn2" gives "-2" and a plain name gives nothing.
    static const QRegularExpression name(QStringLiteral(R"(^(\d{8}T\d{6}Z)-[a-z-]+?(-\d+)?\.cn2$)"));
    return name;
}

// A backup holds the installer's user codes: readable by the installer alone.
std::optional<QString> Saved(const QString& path, const QByteArray& bytes)
{
    // On a failed save the reason is returned at once; permissions are narrowed only once the file
    // exists.
    if (const std::optional<QString> problem = base::SaveWholeFile(path, bytes))
        return *problem;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return std::nullopt;
}

}  // namespace

QString BackupsFolder(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(kBackupsFolderName);
}

QString BackupBaseName(const QDateTime& utc, const QString& label)
{
    // toUTC converts a local time first, so the stamp is UTC whatever the caller passes; the label
    // follows a dash.
    return utc.toUTC().toString(kTimeFormat) + QLatin1Char('-') + label;
}

std::variant<Backup, QString> SaveBackup(const QString& dataFolder, const ConfigImage& panel, const QDateTime& utc,
                                         bool withCodes, const QString& label)
{
    const QString folder = BackupsFolder(dataFolder);
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // stops the backup.
    if (!QDir().mkpath(folder))
        return QStringLiteral("%1: не удалось создать папку").arg(QDir::toNativeSeparators(folder));
    // The folder holds the installer's user codes: only the installer reads it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QDir dir(folder);
    QString base = BackupBaseName(utc, label);
    // The plain name is tried first, then "-2", "-3" and so on, until no settings file of that
    // name exists; only the settings file is checked for a clash.
    for (int n = 2; QFileInfo::exists(dir.filePath(base + kSettingsExtension)); ++n)
        base = BackupBaseName(utc, label) + QStringLiteral("-%1").arg(n);

    Backup backup;
    backup.time = utc.toUTC();
    backup.settingsPath = dir.filePath(base + kSettingsExtension);
    if (withCodes) {
        backup.codesPath = dir.filePath(base + kCodesSuffix);
        // The codes file holds block 0208 upper-cased as Latin-1 bytes with a CRLF line end.
        const QByteArray codes = panel.block(block::kCodes).toUpper().toLatin1() + QByteArrayLiteral("\r\n");
        if (const std::optional<QString> problem = Saved(backup.codesPath, codes))
            return *problem;
    }
    // The settings file last: a backup is listed by it, so a half-kept one is never offered.
    if (const std::optional<QString> problem = Saved(backup.settingsPath, SettingsFileBytes(panel))) {
        // The codes file is already on disk, so it is removed to leave no codes file without its
        // settings file.
        if (withCodes)
            QFile::remove(backup.codesPath);
        return *problem;
    }
    return backup;
}

QList<Backup> ListBackups(const QString& dataFolder)
{
    const QDir dir(BackupsFolder(dataFolder));
    QList<Backup> backups;
    // Only files with the settings extension are listed; the sort below decides the final order.
    const QStringList names = dir.entryList({QStringLiteral("*") + kSettingsExtension}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = BackupName().match(name);
        if (!match.hasMatch())
            continue;  // not ours: the installer may keep files of his own there
        QDateTime time = QDateTime::fromString(match.captured(1), kTimeFormat);
        // The parsed time carries no zone; marking it UTC lets it compare correctly with
        // now.toUTC() in BackupsToRemove.
        time.setTimeSpec(Qt::UTC);
        // No suffix gives sequence 1; "-3" becomes "3" after dropping the dash, giving 3.
        Backup backup{dir.filePath(name), {}, time, match.captured(2).isEmpty() ? 1 : match.captured(2).mid(1).toInt()};
        // The codes file is found by swapping the settings extension for ".cd2" on the same base
        // name.
        const QString codes = dir.filePath(name.chopped(kSettingsExtension.size()) + kCodesSuffix);
        if (QFileInfo::exists(codes))
            backup.codesPath = codes;
        backups.push_back(backup);
    }
    // Within one second the numbered ones are newer than the plain one, a higher number newer still.
    std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) {
        return a.time != b.time ? a.time > b.time : a.sequence > b.sequence;
    });
    return backups;
}

QList<Backup> BackupsToRemove(const QList<Backup>& backups, const QDateTime& now)
{
    QList<Backup> remove;
    // The age cutoff is now minus kBackupsKeptDays, taken in UTC like the backup times.
    const QDateTime oldestKept = now.toUTC().addDays(-kBackupsKeptDays);
    // Starting at index kBackupsKeptByCount keeps the newest 200 whatever their age; with 250
    // backups, only those at indices 200 to 249 that are older than the cutoff are removed.
    for (qsizetype i = kBackupsKeptByCount; i < backups.size(); ++i) {
        if (backups[i].time < oldestKept)
            remove.push_back(backups[i]);
    }
    return remove;
}

void PruneBackups(const QString& dataFolder, const QDateTime& now)
{
    for (const Backup& backup : BackupsToRemove(ListBackups(dataFolder), now)) {
        // Failures to remove are ignored, so a locked file simply stays for the next prune.
        QFile::remove(backup.settingsPath);
        if (!backup.codesPath.isEmpty())
            QFile::remove(backup.codesPath);
    }
}

std::optional<Backup> NewestBackup(const QString& dataFolder)
{
    const QList<Backup> backups = ListBackups(dataFolder);
    if (backups.isEmpty())
        return std::nullopt;
    // The list is sorted newest first, so its first entry is the newest backup.
    return backups.first();
}

}  // namespace nodra::config
