/*
 * Turns a configuration image into the settings file's text and back. SettingsFileBytes lays out
 * the marker, the file's blocks in FileBlocks order and the marker again, each line ended by CR
 * LF. WriteSettingsFile and SaveSettings put those bytes on disk and report the outcome through
 * the operation view. ReadSettingsFile checks the markers and each block line while filling a copy
 * of the image, and copies it back only once every check has passed, so a rejected file leaves the
 * caller's image unchanged.
 */
#include "config/settings_file.h"

#include "base/hex.h"
#include "base/whole_file.h"
#include "config/messages.h"

namespace nodra::config {

namespace {

constexpr int kLineCount = 2 + kFileBlockCount;  // marker, blocks, marker
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// A problem whose flag is false; used here where the file could not be opened or could not be
// read.
base::FileProblem failure(const QString& message, const QString& headline = QString())
{
    return {headline, message, false};
}

// A problem whose flag is true; used here where the file was read but its size, its kind or its
// contents are rejected.
base::FileProblem refusal(const QString& message, const QString& headline = QString())
{
    return {headline, message, true};
}

// The lines of a text file; CR LF, LF and a lone CR each end a line.
QList<QByteArray> splitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        // Each line end closes the text since the previous one, so two ends in a row give an empty
        // line: "A\n\nB" gives "A", "", "B".
        lines << bytes.mid(start, i - start);
        // Steps over the LF of a CR LF pair, so the pair ends only one line.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line with no line end after it is still kept; a line end at the very end adds no
    // empty line.
    if (start < bytes.size())
        lines << bytes.mid(start);
    return lines;
}

}  // namespace

QByteArray SettingsFileBytes(const ConfigImage& image)
{
    QByteArray bytes = kSettingsMarker.toLatin1() + kLineEnd;
    for (int address : FileBlocks())
        bytes += image.block(address).toLatin1() + kLineEnd;
    bytes += kSettingsMarker.toLatin1() + kLineEnd;
    return bytes;
}

base::Done WriteSettingsFile(const QString& path, const ConfigImage& image, link::OperationView& view)
{
    // SaveWholeFile answers with a reason only when it fails; no reason means the file was
    // written.
    if (const auto reason = base::SaveWholeFile(path, SettingsFileBytes(image))) {
        view.showMessage(link::MessageKind::Error, kNotSaved, *reason);
        return {base::Outcome::Failed};
    }
    view.showMessage(link::MessageKind::Confirmation, QString(), kSaved);
    return {base::Outcome::Succeeded};
}

std::optional<base::FileProblem> ReadSettingsFile(const QString& path, ConfigImage& image)
{
    const base::InputFile input = base::ReadInputFile(path);
    switch (input.status) {
    case base::InputFile::Status::Read: break;
    case base::InputFile::Status::CannotOpen: return failure(kNotFound);
    case base::InputFile::Status::TooLarge: return refusal(base::kFileTooLarge, base::kBadFileFormat);
    case base::InputFile::Status::NotAFile: return refusal(input.reason, base::kBadFileFormat);
    case base::InputFile::Status::ReadFailed: return failure(input.reason, QStringLiteral("Не удалось прочитать файл"));
    }
    const QList<QByteArray> lines = splitLines(input.bytes);
    const QByteArray marker = kSettingsMarker.toLatin1();
    // Lines past the second marker are never looked at.
    if (lines.size() < kLineCount || lines.first() != marker || lines[kLineCount - 1] != marker)
        return refusal(base::kBadFileFormat);
    // The copy starts from the caller's image, which is how blocks outside FileBlocks keep their
    // texts; block line i + 1 goes to the i-th address of FileBlocks.
    ConfigImage read = image;
    for (int i = 0; i < kFileBlockCount; ++i) {
        const QString text = QString::fromLatin1(lines[i + 1]);
        // Lower-case digits are taken as they stand; anything else would
        // later be written into a panel.
        if (!base::IsHexBytes(text))
            return refusal(base::kBadFileFormat);
        read.setBlock(FileBlocks()[size_t(i)], text);
    }
    // A block of the wrong length would shift the panel's memory on writing.
    if (const auto problem = CheckBlockLengths(read, LengthCheck::FileBlocks))
        return refusal(problem->message(), base::kBadFileFormat);
    // The caller's image changes only here, after every line and every length has passed.
    image = read;
    return std::nullopt;
}

base::Done SaveSettings(const QString& chosen, const FormState& form, ConfigImage& image,
                        link::OperationView& view)
{
    const EncodeResult encoded = EncodeForm(form, image);
    if (!encoded.ok()) {
        view.showMessage(link::MessageKind::Error, kNotSaved, encoded.error->message());
        return {base::Outcome::Refused};
    }
    // The path written is the chosen name passed through WithExtension with ".cn2", and the image
    // written is the one EncodeForm has just filled.
    return WriteSettingsFile(base::WithExtension(chosen, kSettingsExtension), image, view);
}

}  // namespace nodra::config
