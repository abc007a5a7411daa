#include "base/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>
#else
#include <QSaveFile>
#include <io.h>
#endif

namespace nodra::base {

namespace {

QString Reason(const QString& path, const QString& reason)
{
    return QStringLiteral("%1: %2").arg(path, reason);
}

}  // namespace

#ifdef Q_OS_UNIX

namespace {

// A new file is the installer's alone: it may hold the users' codes.
constexpr mode_t kNewFileMode = S_IRUSR | S_IWUSR;
// Symbolic links followed before a path counts as a loop, as the system counts.
constexpr int kMaxLinks = 40;

QString SystemReason(const QString& path, int error)
{
    return Reason(path, qt_error_string(error));
}

bool WritableByOthers(const QString& folder)
{
    struct stat info {};
    if (stat(QFile::encodeName(folder).constData(), &info) != 0)
        return true;  // a folder that cannot be looked at is not trusted
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// The file a save replaces or creates, its links followed.
struct Target {
    QString path;
    std::optional<mode_t> mode;  // the permission bits of the file replaced; none for a new file
};

// Follows the links of `path` as far as they are safe to follow; the
// reason, with the name the installer gave, when the save must not go on.
std::variant<Target, QString> ResolveTarget(const QString& path)
{
    QString current = path;
    for (int links = 0;; ++links) {
        const QByteArray native = QFile::encodeName(current);
        struct stat info {};
        if (lstat(native.constData(), &info) != 0) {
            if (errno == ENOENT)
                return Target{current, std::nullopt};
            return SystemReason(path, errno);
        }
        if (S_ISLNK(info.st_mode)) {
            if (links == kMaxLinks)
                return SystemReason(path, ELOOP);
            const QString folder = QFileInfo(current).absolutePath();
            // Someone else's link in a shared folder may point at any file
            // the installer can write.
            if (info.st_uid != geteuid() && WritableByOthers(folder))
                return Reason(path, kForeignLink);
            char buffer[PATH_MAX];
            const ssize_t length = readlink(native.constData(), buffer, sizeof buffer);
            if (length < 0)
                return SystemReason(path, errno);
            if (size_t(length) == sizeof buffer)
                return SystemReason(path, ENAMETOOLONG);
            const QString target = QFile::decodeName(QByteArray(buffer, qsizetype(length)));
            current = QDir::isAbsolutePath(target) ? target : QDir(folder).filePath(target);
            continue;
        }
        if (S_ISDIR(info.st_mode))
            return SystemReason(path, EISDIR);
        if (!S_ISREG(info.st_mode))
            return Reason(path, kNotAFile);
        // Renaming a new file over it would leave its other names with the old data.
        if (info.st_nlink > 1)
            return Reason(path, kOtherHardLinks);
        return Target{current, info.st_mode & 07777};
    }
}

// A new file beside the target, created exclusively (never through a link)
// and readable by the installer alone; -1 and errno when it cannot be.
int CreateTemporary(const QString& target, QByteArray& name)
{
    name = QFile::encodeName(target) + QByteArrayLiteral(".XXXXXX");
    return mkostemp(name.data(), O_CLOEXEC);
}

bool WriteEvery(int handle, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(handle, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The folder's entry of the renamed file onto the disk too; a folder that
// cannot be synced (some file systems) does not fail the save.
void SyncFolder(const QString& file)
{
    const int folder = open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (folder < 0)
        return;
    fsync(folder);
    close(folder);
}

}  // namespace

InputFile ReadInputFile(const QString& path)
{
    InputFile input;
    const QByteArray native = QFile::encodeName(path);
    const auto fail = [&](InputFile::Status status, const QString& reason) {
        input.status = status;
        input.reason = reason;
        return input;
    };
    // A pipe would block on opening, a device never end: both are refused
    // before they are opened.
    struct stat info {};
    if (stat(native.constData(), &info) != 0)
        return fail(InputFile::Status::CannotOpen, SystemReason(path, errno));
    if (S_ISDIR(info.st_mode))
        return fail(InputFile::Status::CannotOpen, SystemReason(path, EISDIR));
    if (!S_ISREG(info.st_mode))
        return fail(InputFile::Status::NotAFile, Reason(path, kNotAFile));
    const int handle = open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return fail(InputFile::Status::CannotOpen, SystemReason(path, errno));
    // Replaced by a pipe between the look and the opening.
    if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(handle);
        return fail(InputFile::Status::NotAFile, Reason(path, kNotAFile));
    }
    QFile file;
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(handle);
        return fail(InputFile::Status::CannotOpen, Reason(path, file.errorString()));
    }
    if (file.size() > kMaxInputFileBytes)
        return fail(InputFile::Status::TooLarge, Reason(path, kFileTooLarge));
    input.bytes = file.read(kMaxInputFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        input.bytes.clear();
        return fail(InputFile::Status::ReadFailed, Reason(path, file.errorString()));
    }
    // It grew while it was read.
    if (input.bytes.size() > kMaxInputFileBytes) {
        input.bytes.clear();
        return fail(InputFile::Status::TooLarge, Reason(path, kFileTooLarge));
    }
    input.status = InputFile::Status::Read;
    return input;
}

std::optional<QString> SaveWholeFile(const QString& path, const QByteArray& bytes)
{
    const auto resolved = ResolveTarget(path);
    if (const QString* refused = std::get_if<QString>(&resolved))
        return *refused;
    const Target& target = std::get<Target>(resolved);

    QByteArray temporary;
    const int handle = CreateTemporary(target.path, temporary);
    if (handle < 0)
        return SystemReason(path, errno);
    // Every step is checked: a full disk may show only at the flush to it.
    const bool done = WriteEvery(handle, bytes) && fchmod(handle, target.mode.value_or(kNewFileMode)) == 0
                      && fsync(handle) == 0;
    const int error = errno;
    if (close(handle) != 0 && done) {
        const int closeError = errno;
        unlink(temporary.constData());
        return SystemReason(path, closeError);
    }
    if (!done) {
        unlink(temporary.constData());
        return SystemReason(path, error);
    }
    // The rename replaces the entry itself: it never writes through a link.
    if (rename(temporary.constData(), QFile::encodeName(target.path).constData()) != 0) {
        const int renameError = errno;
        unlink(temporary.constData());
        return SystemReason(path, renameError);
    }
    SyncFolder(target.path);
    return std::nullopt;
}

std::optional<QString> CannotSave(const QString& path)
{
    const auto resolved = ResolveTarget(path);
    if (const QString* refused = std::get_if<QString>(&resolved))
        return *refused;
    QByteArray temporary;
    const int handle = CreateTemporary(std::get<Target>(resolved).path, temporary);
    if (handle < 0)
        return SystemReason(path, errno);
    close(handle);
    unlink(temporary.constData());
    return std::nullopt;
}

#else  // no links, modes, pipes or devices of the kind to guard against

InputFile ReadInputFile(const QString& path)
{
    InputFile input;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        input.reason = Reason(path, file.errorString());
        return input;
    }
    if (file.size() > kMaxInputFileBytes) {
        input.status = InputFile::Status::TooLarge;
        input.reason = Reason(path, kFileTooLarge);
        return input;
    }
    input.bytes = file.read(kMaxInputFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        input.status = InputFile::Status::ReadFailed;
        input.reason = Reason(path, file.errorString());
    } else if (input.bytes.size() > kMaxInputFileBytes) {
        input.status = InputFile::Status::TooLarge;
        input.reason = Reason(path, kFileTooLarge);
    } else {
        input.status = InputFile::Status::Read;
    }
    if (input.status != InputFile::Status::Read)
        input.bytes.clear();
    return input;
}

std::optional<QString> SaveWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Reason(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Reason(path, reason);
    }
    if (_commit(file.handle()) != 0) {
        const QString reason = qt_error_string(errno);
        file.cancelWriting();
        return Reason(path, reason);
    }
    if (!file.commit())
        return Reason(path, file.errorString());
    return std::nullopt;
}

std::optional<QString> CannotSave(const QString& path)
{
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        return Reason(path, probe.errorString());
    probe.cancelWriting();
    return std::nullopt;
}

#endif

QString WithExtension(const QString& chosen, const QString& extension)
{
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

}  // namespace nodra::base
