#pragma once
// Whole files as the configurator reads and writes them. An input file is
// read at once and refused when it is larger than any real one. A file is
// written through a temporary file in its folder that replaces it only once
// every byte is written, flushed and on the disk, so that a full disk or a
// file size limit leaves the old file as it was and no temporary file behind.

#include <QByteArray>
#include <QString>
#include <optional>

namespace nodra::base {

// The settings, codes and communicator files hold a few kilobytes; a file
// larger than this is none of them, and reading it would only eat memory.
inline constexpr qint64 kMaxInputFileBytes = 1024 * 1024;
// Why such a file is refused.
inline const QString kFileTooLarge = QStringLiteral("Размер файла больше 1 МБ");

struct InputFile {
    enum class Status {
        Read,
        CannotOpen,  // missing, a folder, no permission
        TooLarge,    // more than kMaxInputFileBytes
        ReadFailed,  // the system failed while reading
    };
    Status status = Status::CannotOpen;
    QByteArray bytes;  // Read: the whole file
};

// Reads at most kMaxInputFileBytes (and one more to tell a larger file).
InputFile ReadInputFile(const QString& path);

// Writes the bytes as the whole file at `path`. Nothing on success; else the
// system's reason, with the file's name.
std::optional<QString> SaveWholeFile(const QString& path, const QByteArray& bytes);

// The name a save writes: the extension appended unless the chosen name
// already ends with it, in any letter case.
QString WithExtension(const QString& chosen, const QString& extension);

// The message of a settings or codes file that is refused.
inline const QString kBadFileFormat = QStringLiteral("Файл имеет неверный формат или поврежден");

// Why a file could not be read or written, as the message window shows it:
// a headline (often empty) above the message; refused when the file was
// read but its content cannot be taken.
struct FileProblem {
    QString headline;
    QString message;
    bool refused = false;
};

}  // namespace nodra::base
