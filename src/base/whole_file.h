#pragma once
// Whole files as the configurator reads and writes them. An input file is
// read at once and refused when it is larger than any real one, or when it
// is no file at all (a pipe or a device, which would block or never end). A
// file is written through a temporary file in its folder that replaces it
// only once every byte is written, flushed and on the disk, so that a full
// disk or a file size limit leaves the old file as it was and no temporary
// file behind.
//
// The files hold the users' codes and the communicator's access data: a new
// file is the installer's alone (0600), a replaced one keeps its mode. A
// save never writes through a symbolic link that another user has put in a
// folder others can write, never splits a file from its other hard links,
// and never writes into a pipe or a device: each is refused with its reason.

#include <QByteArray>
#include <QString>
#include <optional>

namespace nodra::base {

// The settings, codes and communicator files hold a few kilobytes; a file
// larger than this is none of them, and reading it would only eat memory.
inline constexpr qint64 kMaxInputFileBytes = 1024 * 1024;
// Why such a file is refused.
inline const QString kFileTooLarge = QStringLiteral("Размер файла больше 1 МБ");
// Why a pipe or a device is neither read nor written as a file.
inline const QString kNotAFile = QStringLiteral("это не файл, а канал или устройство");
// Why a save does not replace a file.
inline const QString kForeignLink =
    QStringLiteral("символическая ссылка другого пользователя в папке, открытой для записи другим");
inline const QString kOtherHardLinks = QStringLiteral("у файла есть другие жёсткие ссылки, они остались бы со старыми данными");

struct InputFile {
    enum class Status {
        Read,
        CannotOpen,  // missing, a folder, no permission
        NotAFile,    // a pipe, a device or a socket: refused before it is read
        TooLarge,    // more than kMaxInputFileBytes
        ReadFailed,  // the system failed while reading
    };
    Status status = Status::CannotOpen;
    QByteArray bytes;  // Read: the whole file
    QString reason;    // otherwise: why, with the file's name ("site.cn2: ...")
};

// Reads at most kMaxInputFileBytes (and one more to tell a larger file).
InputFile ReadInputFile(const QString& path);

// Writes the bytes as the whole file at `path`. Nothing on success; else the
// system's reason, with the file's name.
std::optional<QString> SaveWholeFile(const QString& path, const QByteArray& bytes);

// Whether a save to `path` could be made, asked before a long operation
// whose result it is to keep: the same refusals as the save, and the folder
// tried with a temporary file that is removed again. Nothing when it can.
std::optional<QString> CannotSave(const QString& path);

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
