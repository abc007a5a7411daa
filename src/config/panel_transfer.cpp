#include "config/panel_transfer.h"

#include "base/conversion_error.h"
#include "base/hex.h"
#include "config/messages.h"
#include "link/busy_handle.h"
#include "link/connection.h"
#include "link/frame.h"
#include "link/messages.h"
#include "link/transactions.h"

#include <QtMath>

namespace nodra::config {

using link::MessageKind;

namespace {

using link::kCheckPort;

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

}  // namespace

link::ConnectionShown MoveLink(link::PanelLink& link, const ConfigImage& image)
{
    link::ConnectionShown shown;
    shown.linkAddressText = link::FieldFromDeviceAddress(image.block(block::kPanelAddress));
    if (const auto address = link::DeviceAddressFromField(shown.linkAddressText))
        link.setDeviceAddress(*address);
    const int panelBaudIndex = link::BaudIndexOfCode(image.block(block::kPanelBaud).toUpper());
    if (panelBaudIndex >= 0) {
        // A port already at that speed stays open for what follows.
        if (link.port().isOpen() && link.port().baudRate() != link::kBauds[panelBaudIndex])
            link.port().close();
        link.port().setBaudRate(link::kBauds[panelBaudIndex]);
        shown.linkBaudIndex = panelBaudIndex;
    }
    return shown;
}

base::Outcome ReadPanelUnits(link::PanelLink& link, link::OperationView& view, ConfigImage& image,
                             const QString& caption, const std::vector<ReadUnit>& units, bool tellFailure)
{
    using base::Outcome;
    link::Port& port = link.port();
    link::BusyHandle busy(link, view);
    // A port the caller opened stays open for its next step.
    const bool opensPort = !port.isOpen();
    if (const auto portError = link::FailureToOpen(port)) {
        if (tellFailure)
            view.showMessage(MessageKind::Error, kReadFailed, *portError);
        return Outcome::Failed;
    }

    busy.show(caption);
    if (link::CheckCancel(busy))
        return Outcome::Cancelled;
    const bool everyUnit = units.size() == ReadUnits().size();
    int number = 0;
    for (const ReadUnit& unit : units) {
        ++number;
        const auto data = ReplyData(link::ReadEeprom(link, base::HexByte(unit.count), AddressText(unit.address)));
        if (!data) {
            busy.close();
            port.close();
            if (tellFailure)
                view.showMessage(MessageKind::Error, kReadFailed, link::LineFailureText(port, kCheckPort));
            return Outcome::Failed;
        }
        StoreReadUnit(image, unit, *data);
        if (link::CheckCancel(busy))
            return Outcome::Cancelled;
        busy.setProgress(everyUnit ? ReadProgress(unit, number) : qRound(100.0 * number / double(units.size())));
    }
    if (opensPort)
        port.close();
    busy.setProgress(100);
    busy.close();
    return Outcome::Succeeded;
}

namespace {

// The read units into a fresh image under the busy window; a failure is
// told, a success is not.
PanelImage ReadEveryUnit(link::PanelLink& link, link::OperationView& view, const QString& caption)
{
    ConfigImage image;
    const base::Outcome outcome = ReadPanelUnits(link, view, image, caption);
    if (outcome != base::Outcome::Succeeded)
        return {outcome};
    return {outcome, std::move(image)};
}

}  // namespace

PanelImage ReadPanelImage(link::PanelLink& link, link::OperationView& view, const QString& caption)
{
    const link::RunningOperation running(link, view);
    if (!running)
        return {base::Outcome::NotStarted};
    return ReadEveryUnit(link, view, caption);
}

base::Done ReadAll(link::PanelLink& link, link::OperationView& view, ConfigImage& image)
{
    const link::RunningOperation running(link, view);
    if (!running)
        return {base::Outcome::NotStarted};
    PanelImage read = ReadEveryUnit(link, view, kReadCaption);
    if (!read.succeeded())
        return {read.outcome};
    image = std::move(read.data);
    view.showMessage(MessageKind::Confirmation, QString(), kReadDone);
    return {base::Outcome::Succeeded};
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
    int steps = 0;
    const auto failed = [&](Outcome outcome) {
        link::PartialWrite& partial = link.partialWrite();
        QString message = partial.isMarked() ? kMaybePartial : QString();
        // A connection lost halfway is told as such, and so is what it may have left.
        const link::LineFailure failure = port.lastFailure();
        if (outcome == Outcome::Failed && failure.fault != link::LineFault::None)
            message = steps > 0 ? failure.text + QStringLiteral(". ") + kMaybePartial : failure.text;
        view.showMessage(MessageKind::Error, kWriteFailed, message);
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
