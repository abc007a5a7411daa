#pragma once
// An INI file as the Windows profile functions see it, kept line by line so
// that a save changes only the keys it writes: section and key names match
// without regard to case, the first section and key of a name count, a key
// is replaced where it stands, a new key goes to the end of its section and
// a new section to the end of the file. Values are trimmed of blanks and of
// one pair of enclosing quotes when read; a value that would lose something
// that way is written inside double quotes. A line a save does not change
// goes back into the file byte for byte, whatever it holds; the lines it
// writes are in the file's own encoding: Windows-1251, or UTF-8 for a file
// a text editor saved so.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace nodra::gprs {

class IniDocument {
public:
    static IniDocument fromBytes(const QByteArray& bytes);
    // Nothing when a character of a changed line has no byte in the file's
    // encoding (Windows-1251).
    std::optional<QByteArray> toBytes() const;
    // The names of the sections, in file order.
    QStringList sections() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);

    const QStringList& lines() const { return lines_; }

private:
    struct KeyLine {
        QString key;
        QString value;
    };
    static std::optional<QString> sectionName(const QString& line);
    static std::optional<KeyLine> keyLine(const QString& line);
    // Lines [first, end) of the first section of this name; nothing when absent.
    std::optional<std::pair<qsizetype, qsizetype>> sectionRange(const QString& section) const;

    QStringList lines_;
    // Per line, the bytes it came from with its line end; empty for a line
    // set or added since, which is encoded on writing.
    QList<std::optional<QByteArray>> raw_;
    QByteArray mark_;    // a byte-order mark before the first line, kept
    bool utf8_ = false;  // the file was UTF-8: new lines are written so too
    QString lineEnd_ = QStringLiteral("\r\n");  // as Windows writes them; kept for a file that has LF only
};

// The text of a file: UTF-8 when it is valid UTF-8 and not plain ASCII (a
// byte-order mark at its start is dropped), Windows-1251 otherwise.
QString DecodeIniText(const QByteArray& bytes);

// Blanks and one pair of enclosing quotes off, as the profile functions read.
QString ProfileValue(const QString& raw);
// How a value is written so that it reads back unchanged.
QString ProfileWritten(const QString& value);

}  // namespace nodra::gprs
