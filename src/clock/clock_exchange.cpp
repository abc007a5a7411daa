/*
 * Reads and writes the panel's clock over the link. ClockPayload and TimeFromPayload turn a time
 * into six hex digits and back. ReadClock and WriteClock each run one exchange inside a
 * RunningOperation, open the port only around the transfer, drive the group's indicator and
 * picker, and end with a single message to the view.
 */
#include "clock/clock_exchange.h"

#include "base/hex.h"
#include "clock/messages.h"
#include "link/busy_handle.h"
#include "link/frame.h"
#include "link/transactions.h"

namespace nodra::clock {

using link::MessageKind;

namespace {

// The count given to ReadRam: the clock's three bytes.
const QString kClockCount = QStringLiteral("03");
// Two hex digits for each of the three bytes.
inline constexpr int kPayloadDigits = 6;

// One attempt: working memory first, the copy only when that was acknowledged.
bool WriteStep(link::PanelLink& link, const QString& payload)
{
    // A PortError thrown here or below skips the close; WriteClock's handler closes the port
    // instead.
    link.port().open();
    // The && makes the copy in parameter memory wait until working memory was acknowledged, so a
    // failed first write leaves the copy as it was.
    const bool written = link::WriteRam(link, kClockAddress, payload)
        && link::WriteEeprom(link, kClockCopyAddress, payload);
    link.port().close();
    return written;
}

}  // namespace

QString ClockPayload(const QTime& time)
{
    return base::HexByte(time.hour()) + base::HexByte(time.minute()) + base::HexByte(time.second());
}

std::optional<QTime> TimeFromPayload(const QString& payload)
{
    // Characters after the sixth are ignored, so a payload carrying more data still gives its
    // time.
    if (payload.size() < kPayloadDigits)
        return std::nullopt;
    const QStringView digits(payload);
    const auto hours = base::HexByteValue(digits.mid(0, 2));
    const auto minutes = base::HexByteValue(digits.mid(2, 2));
    const auto seconds = base::HexByteValue(digits.mid(4, 2));
    // Each byte is a plain number, not BCD: "180000" gives hours 0x18 = 24 and is refused, and
    // "0D0509" gives 13:05:09.
    if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 59)
        return std::nullopt;
    return QTime(*hours, *minutes, *seconds);
}

ClockReadResult ReadClock(link::PanelLink& link, link::OperationView& view, ClockGroup& group)
{
    // A link already busy gives NotStarted, with no indicator shown and the port untouched.
    const link::RunningOperation running(link, view);
    if (!running)
        return {base::Outcome::NotStarted};
    ClockReadResult result;
    group.showBusy(true);
    link.pump();
    // Stays kFailed when the port throws, and then goes through the same payload check as a real
    // reply.
    QString reply = link::kFailed;
    QString portError;
    try {
        link.port().open();
        reply = link::ReadRam(link, kClockCount, kClockAddress, link::kRamPointerLimit);
    } catch (const link::PortError& error) {
        portError = error.message();
    }
    // Closed on both paths, after a throw too.
    link.port().close();

    const auto time = TimeFromPayload(link::ReplyPayload(reply));
    // The picker keeps its time on failure, because showTime is called only for a valid reply.
    if (!time) {
        group.showBusy(false);
        const QString& failed = kReadFailed;
        // Without a port reason the failure text is the message under an empty headline; with one,
        // it becomes the headline above the port's reason.
        if (portError.isEmpty())
            view.showMessage(MessageKind::Error, QString(), failed);
        else
            view.showMessage(MessageKind::Error, failed, portError);
        return result;
    }
    group.showTime(*time);
    group.showBusy(false);
    view.showMessage(MessageKind::Information, QString(), kTimeRead);
    result.outcome = base::Outcome::Succeeded;
    result.data = *time;
    return result;
}

base::Done WriteClock(link::PanelLink& link, link::OperationView& view, ClockGroup& group, const QTime& time)
{
    const link::RunningOperation running(link, view);
    if (!running)
        return {base::Outcome::NotStarted};
    group.showBusy(true);
    link.pump();
    // The picker stays locked until the message is shown, so the time being written cannot change
    // during the attempts.
    group.lockPicker(true);
    const QString payload = ClockPayload(time);
    bool written = false;
    QString portError;
    // Ends at the first acknowledged attempt, at the first port error, or after kWriteAttempts; a
    // step that returns false is simply tried again.
    for (int attempt = 0; attempt < kWriteAttempts && !written && portError.isEmpty(); ++attempt) {
        try {
            written = WriteStep(link, payload);
        } catch (const link::PortError& error) {
            // A port that is missing or failed does not come back between
            // two attempts: one message says why, and the attempts end.
            link.port().close();
            portError = error.message();
        }
    }
    group.showBusy(false);
    if (written)
        view.showMessage(MessageKind::Confirmation, QString(), kTimeSet);
    else if (!portError.isEmpty())
        view.showMessage(MessageKind::Error, kWriteErrorHeadline, portError);
    else
        view.showMessage(MessageKind::Error, QString(), kSetFailed);
    group.lockPicker(false);
    // NotStarted comes only from a busy link; every write that started ends Succeeded or Failed.
    return {written ? base::Outcome::Succeeded : base::Outcome::Failed};
}

}  // namespace nodra::clock
