#include "config/panel_transfer.h"

#include "base/conversion_error.h"
#include "base/hex.h"
#include "link/busy_handle.h"
#include "link/connection.h"
#include "link/frame.h"
#include "link/messages.h"
#include "link/transactions.h"

#include <QtMath>

namespace nodra::config {

using link::MessageKind;

namespace {

const QString kReadFailed = QStringLiteral("Не удалось прочитать установки");
using link::kCheckPort;
const QString kRead = QStringLiteral("Установки успешно прочитаны");
const QString kWriteFailed = QStringLiteral("Не удалось записать установки");
const QString kMaybePartial = QStringLiteral("Возможно установки записаны частично");
const QString kWritten = QStringLiteral("Установки успешно записаны");

// The bar of read-all counts 35 steps: the 34 settings reads, the pause read
// after them staying at the 34th, and the codes pieces from the 33rd on, so
// that the last pieces run past the end of the bar.
constexpr int kReadSteps = 35;
constexpr int kSettingsReads = 34;
constexpr int kCodesFirstStep = 33;
// Write-all: two percent for each write but the one of 0082, which moves nothing.
constexpr double kWriteStepPercent = 2.0;
constexpr int kUnmovedWrite = block::kAutoReset;

double ReadProgress(const ReadUnit& unit, int number)
{
    const int step = unit.codePiece != kNone ? kCodesFirstStep + unit.codePiece : std::min(number, kSettingsReads);
    return qRound(100.0 * step / kReadSteps);
}

// The data of a reply as the image may take it: hex digits, two per byte.
// Anything else (a reply frame whose data is empty, odd or not hex) counts as
// no reply, so that no such text reaches a block, a file or a later write.
std::optional<QString> ReplyData(const QString& reply)
{
    if (reply == link::kFailed || reply.isEmpty())
        return std::nullopt;
    const QString data = link::ReplyPayload(reply);
    if (data.isEmpty() || !base::IsHexBytes(data))
        return std::nullopt;
    return data;
}

// "ОК" with the panel's new address in Edit17, then the link baud list set to
// the panel's new speed (closing the port), both as just written; what the
// controls show now.
link::ConnectionShown MoveLink(link::PanelLink& link, const ConfigImage& image)
{
    link::ConnectionShown shown;
    shown.linkAddressText = link::FieldFromDeviceAddress(image.block(block::kPanelAddress));
    if (const auto address = link::DeviceAddressFromField(shown.linkAddressText))
        link.setDeviceAddress(*address);
    const int panelBaudIndex = link::BaudIndexOfCode(image.block(block::kPanelBaud).toUpper());
    if (panelBaudIndex >= 0) {
        if (link.port().isOpen())
            link.port().close();
        link.port().setBaudRate(link::kBauds[panelBaudIndex]);
        shown.linkBaudIndex = panelBaudIndex;
    }
    return shown;
}

}  // namespace

namespace {

// The read units into the image under the busy window; a failure is told,
// a success is not (the caller says what it read for).
base::Outcome ReadUnitsInto(link::PanelLink& link, link::OperationView& view, ConfigImage& image,
                            const QString& caption)
{
    using base::Outcome;
    link::Port& port = link.port();
    link::BusyHandle busy(link, view);
    if (const auto portError = link::FailureToOpen(port)) {
        view.showMessage(MessageKind::Error, kReadFailed, *portError);
        return Outcome::Failed;
    }

    busy.show(caption);
    if (link::CheckCancel(busy))
        return Outcome::Cancelled;
    int number = 0;
    for (const ReadUnit& unit : ReadUnits()) {
        ++number;
        const auto data = ReplyData(link::ReadEeprom(link, base::HexByte(unit.count), AddressText(unit.address)));
        if (!data) {
            busy.close();
            port.close();
            view.showMessage(MessageKind::Error, kReadFailed, kCheckPort);
            return Outcome::Failed;
        }
        // Stored before the cancel check, so that a cancellation keeps what
        // this unit brought, whichever way it is cut.
        StoreReadUnit(image, unit, *data);
        if (link::CheckCancel(busy))
            return Outcome::Cancelled;
        busy.setProgress(ReadProgress(unit, number));
    }
    port.close();
    busy.setProgress(100);
    busy.close();
    return Outcome::Succeeded;
}

}  // namespace

base::Done ReadAll(link::PanelLink& link, link::OperationView& view, ConfigImage& image)
{
    const link::RunningOperation running(link, view);
    if (!running)
        return {base::Outcome::NotStarted};
    const base::Outcome outcome = ReadUnitsInto(link, view, image, kReadCaption);
    if (outcome == base::Outcome::Succeeded)
        view.showMessage(MessageKind::Confirmation, QString(), kRead);
    return {outcome};
}

base::Done ReadPanel(link::PanelLink& link, link::OperationView& view, ConfigImage& image, const QString& caption)
{
    const link::RunningOperation running(link, view);
    if (!running)
        return {base::Outcome::NotStarted};
    return {ReadUnitsInto(link, view, image, caption)};
}

WriteAllResult WriteAll(link::PanelLink& link, link::OperationView& view, const FormState& form,
                        ConfigImage& image)
{
    using base::Outcome;
    const link::RunningOperation running(link, view);
    if (!running)
        return {Outcome::NotStarted};
    WriteAllResult result;

    // A field that cannot be encoded would send the blocks after it with
    // their old contents: nothing goes out, and the installer is told which.
    const EncodeResult encoded = EncodeForm(form, image);
    if (!encoded.ok()) {
        view.showMessage(MessageKind::Error, kWriteFailed, encoded.error->message());
        result.outcome = Outcome::Refused;
        return result;
    }
    // A unit carries its blocks one after the other: a block of the wrong
    // length would put the ones after it at the wrong addresses.
    if (const auto problem = CheckBlockLengths(image, LengthCheck::WrittenBlocks)) {
        view.showMessage(MessageKind::Error, kWriteFailed, problem->message());
        result.outcome = Outcome::Refused;
        return result;
    }

    link::Port& port = link.port();
    link::WrittenBlocks written(link);
    link::BusyHandle busy(link, view);
    const auto failed = [&](Outcome outcome) {
        link::PartialWrite& partial = link.partialWrite();
        view.showMessage(MessageKind::Error, kWriteFailed, partial.isMarked() ? kMaybePartial : QString());
        partial.clearMarker();
        result.outcome = outcome;
        return result;
    };

    if (const auto portError = link::FailureToOpen(port)) {
        view.showMessage(MessageKind::Error, kWriteFailed, *portError);
        result.outcome = Outcome::Failed;
        return result;
    }

    busy.show(kWriteCaption);
    if (link::CheckCancel(busy))
        return failed(Outcome::Cancelled);
    int steps = 0;
    for (const WriteUnit& unit : WriteUnits()) {
        if (!link::WriteEeprom(link, AddressText(unit.address), WriteUnitData(image, unit))) {
            // The panel holds the writes done so far; the line is given up.
            busy.close();
            port.close();
            return failed(Outcome::Failed);
        }
        if (link::CheckCancel(busy))
            return failed(Outcome::Cancelled);
        if (unit.address != kUnmovedWrite)
            busy.setProgress(kWriteStepPercent * ++steps);
        // From here on a cancellation may leave the panel half written.
        if (&unit == &WriteUnits().front())
            written.firstBlockWritten();
    }
    // Still at the old address: the panel takes its new settings on restart.
    // It may restart without answering, so the link moves either way.
    const bool restarted = link::RestartPanel(link);
    view.showConnection(MoveLink(link, image));
    result.data = true;
    busy.setProgress(100);
    busy.close();
    port.close();
    // Every unit was written and acknowledged: a panel that restarts without
    // answering has its settings all the same, and the installer is told so
    // honestly rather than led to write again.
    view.showMessage(MessageKind::Confirmation, kWritten,
                     restarted ? link::kRestartedText : link::kRestartUnansweredText);
    result.outcome = Outcome::Succeeded;
    return result;
}

}  // namespace nodra::config
