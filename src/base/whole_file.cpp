#include "base/whole_file.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace nodra::base {

namespace {

QString Reason(const QString& path, const QString& reason)
{
    return QStringLiteral("%1: %2").arg(path, reason);
}

// The temporary file's bytes onto the disk, before it replaces the old file.
bool SyncToDisk(QSaveFile& file)
{
    const int handle = file.handle();
    if (handle < 0)
        return false;
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#else
    return fsync(handle) == 0;
#endif
}

}  // namespace

InputFile ReadInputFile(const QString& path)
{
    InputFile input;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return input;
    // A device or a pipe tells no size: what it gives is counted instead.
    if (file.size() > kMaxInputFileBytes) {
        input.status = InputFile::Status::TooLarge;
        return input;
    }
    input.bytes = file.read(kMaxInputFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        input.status = InputFile::Status::ReadFailed;
    else if (input.bytes.size() > kMaxInputFileBytes)
        input.status = InputFile::Status::TooLarge;
    else
        input.status = InputFile::Status::Read;
    if (input.status != InputFile::Status::Read)
        input.bytes.clear();
    return input;
}

std::optional<QString> SaveWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Reason(path, file.errorString());
    // The save file's commit does not look at the last flush, nor at the
    // sync: each step is checked here, and any failure drops the temporary file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Reason(path, reason);
    }
    if (!SyncToDisk(file)) {
        const QString reason = qt_error_string(errno);
        file.cancelWriting();
        return Reason(path, reason);
    }
    if (!file.commit())
        return Reason(path, file.errorString());
    return std::nullopt;
}

QString WithExtension(const QString& chosen, const QString& extension)
{
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

}  // namespace nodra::base
