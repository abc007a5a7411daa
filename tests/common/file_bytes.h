#pragma once
// Whole files as bytes, for the tests of the file formats.

#include <QByteArray>
#include <QString>

namespace nodra::test {

// Empty when the file cannot be read.
QByteArray ReadFileBytes(const QString& path);
// False when the file cannot be written.
bool WriteFileBytes(const QString& path, const QByteArray& bytes);

// A full disk for the files this process writes, while it lives: no file
// grows past `bytes`, and a write beyond fails ("File too large") instead of
// ending the process. The limit of the process is put back afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The same in a child process about to start a program (QProcess's child
    // process modifier): nothing but calls that are safe there.
    static void applyInChild(qint64 bytes);

private:
    quint64 before_ = 0;
    void (*signalBefore_)(int) = nullptr;
};

}  // namespace nodra::test
