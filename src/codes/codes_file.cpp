#include "codes/codes_file.h"

#include "base/conversion_error.h"
#include "base/hex.h"
#include "base/whole_file.h"

namespace nodra::codes {

namespace {

const QString kNotSaved = QStringLiteral("Не удалось сохранить коды");

config::FileOutcome error(const QString& message, const QString& headline = QString())
{
    return {false, link::MessageKind::Error, message, headline};
}

config::FileOutcome confirmation(const QString& message)
{
    return {true, link::MessageKind::Confirmation, message, QString()};
}

}  // namespace

config::FileOutcome SaveCodesFile(const QString& chosen, const CodesState& codes, config::ConfigImage& image)
{
    const QString text = CodesTextFromGrid(codes.cells, CodeCase::Upper);
    if (const auto reason = base::SaveWholeFile(config::WithExtension(chosen, kCodesExtension),
                                                  text.toLatin1() + QByteArrayLiteral("\r\n")))
        return error(*reason, kNotSaved);
    image.setBlock(config::block::kCodes, text);
    return confirmation(QStringLiteral("Коды успешно сохранены"));
}

config::FileOutcome LoadCodesFile(const QString& path, CodesState& codes, config::ConfigImage& image)
{
    const base::InputFile input = base::ReadInputFile(path);
    if (input.status == base::InputFile::Status::TooLarge)
        return error(base::kFileTooLarge, config::kBadFormat);
    if (input.status != base::InputFile::Status::Read)
        return error(QStringLiteral("Не удалось открыть файл"));
    // Only the first line counts.
    QByteArray line = input.bytes;
    if (const qsizetype end = line.indexOf('\n'); end >= 0)
        line.truncate(end);
    while (line.endsWith('\r'))
        line.chop(1);
    const QString text = QString::fromLatin1(line);
    if (text.size() != kCodesTextLength || !base::IsHexText(text))
        return error(config::kBadFormat);
    const QString codesText = text.toUpper();
    image.setBlock(config::block::kCodes, codesText);
    codes.cells = GridFromCodesText(codesText);
    return confirmation(QStringLiteral("Коды успешно загружены"));
}

}  // namespace nodra::codes
