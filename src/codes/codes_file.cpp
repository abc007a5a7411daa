/*
 * Saves and loads the codes file of the "Коды" tab. SaveCodesFile writes the grid's codes text
 * through SaveWholeFile, and LoadCodesFile reads through ReadInputFile and checks the first line.
 * Both report through the view and return the codes text as the result's data on success.
 */
#include "codes/codes_file.h"

#include "base/hex.h"
#include "base/whole_file.h"
#include "codes/messages.h"

namespace nodra::codes {

namespace {

using link::MessageKind;

// Shows the error and gives a result carrying only the outcome, with no data.
base::Result<QString> Failed(link::OperationView& view, base::Outcome outcome, const QString& headline,
                             const QString& message)
{
    view.showMessage(MessageKind::Error, headline, message);
    return {outcome};
}

}  // namespace

base::Result<QString> SaveCodesFile(const QString& chosen, const CodesState& codes, link::OperationView& view)
{
    const QString text = CodesTextFromGrid(codes.cells, CodeCase::Upper);
    // The file holds the 320 characters as Latin-1 followed by CR LF; the returned data is the
    // text without the line end.
    if (const auto reason = base::SaveWholeFile(base::WithExtension(chosen, kCodesExtension),
                                                text.toLatin1() + QByteArrayLiteral("\r\n")))
        return Failed(view, base::Outcome::Failed, kNotSaved, *reason);
    view.showMessage(MessageKind::Confirmation, QString(), kSaved);
    return {base::Outcome::Succeeded, text};
}

base::Result<QString> LoadCodesFile(const QString& path, link::OperationView& view)
{
    const base::InputFile input = base::ReadInputFile(path);
    // Too large and not-a-file both count as a wrong format (Refused); any other read failure is
    // Failed, with the fixed open message and no system reason.
    if (input.status == base::InputFile::Status::TooLarge)
        return Failed(view, base::Outcome::Refused, base::kBadFileFormat, base::kFileTooLarge);
    if (input.status == base::InputFile::Status::NotAFile)
        return Failed(view, base::Outcome::Refused, base::kBadFileFormat, input.reason);
    if (input.status != base::InputFile::Status::Read)
        return Failed(view, base::Outcome::Failed, QString(), kCannotOpen);
    // Only the first line counts.
    QByteArray line = input.bytes;
    if (const qsizetype end = line.indexOf('\n'); end >= 0)
        line.truncate(end);
    // Chopping every trailing CR accepts both CR LF and bare LF line ends.
    while (line.endsWith('\r'))
        line.chop(1);
    const QString text = QString::fromLatin1(line);
    // Lower-case hex passes this check and is upper-cased on return: a line of "a" digits gives
    // "A" digits.
    if (text.size() != kCodesTextLength || !base::IsHexText(text))
        return Failed(view, base::Outcome::Refused, QString(), base::kBadFileFormat);
    view.showMessage(MessageKind::Confirmation, QString(), kLoaded);
    return {base::Outcome::Succeeded, text.toUpper()};
}

}  // namespace nodra::codes
