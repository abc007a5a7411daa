#include "journal/journal_transfer.h"

#include "base/hex.h"
#include "journal/messages.h"
#include "link/busy_handle.h"
#include "link/frame.h"
#include "link/transactions.h"

#include <QtMath>

#include <optional>

namespace nodra::journal {

using link::MessageKind;

namespace {

const QString kPointerCount = QStringLiteral("01");
const QString kBlockReadCount = QStringLiteral("20");  // 32 bytes


// After clearing the records: one byte at 0026 and the word at 0032, whose
// second byte is the pointer.
struct ClearWrite {
    const char* address;
    const char* data;
};
constexpr ClearWrite kClearTail[] = {{"0026", "00"}, {"0032", "0000"}};

constexpr int kBlockDigits = kBlockBytes * 2;
// A pointer reply that is not a byte in hex.
constexpr int kNoPointer = -1;
// How often the records the moving pointer passed over are read again
// before the journal counts as moving too fast to be read.
constexpr int kRereadRounds = 3;

// The blocks holding the records from position `from` up to `to`, wrapping
// past the last record: where the events logged meanwhile were written.
QList<int> BlocksPassedOver(int from, int to)
{
    QList<int> blocks;
    for (int position = from; position != to; position = (position + 1) % kRecordCount) {
        const int block = position / kBlockBytes;
        if (!blocks.contains(block))
            blocks << block;
    }
    return blocks;
}

double BlockProgress(int block)
{
    return qRound((block + 1) * 100.0 / kBlockCount);
}

}  // namespace

JournalReadResult ReadJournal(link::PanelLink& link, link::OperationView& view, JournalList& list)
{
    using base::Outcome;
    const link::RunningOperation running(link, view);
    if (!running)
        return {Outcome::NotStarted};
    JournalReadResult result;
    link::Port& port = link.port();
    link::BusyHandle busy(link, view);
    const auto end = [&](Outcome outcome) {
        result.outcome = outcome;
        return result;
    };
    const auto failedRead = [&] {
        port.close();
        busy.close();
        // Over the network, why: the connection lost, or no answer within its allowance.
        if (const QString why = link::LineFailureText(port, QString()); !why.isEmpty())
            view.showMessage(MessageKind::Error, kReadFailed, why);
        else
            view.showMessage(MessageKind::Error, QString(), kReadFailed);
        return end(Outcome::Failed);
    };
    // The records as hex text, record 1 first; blocks read again replace their part.
    QString records = QStringLiteral("00").repeated(kRecordCount);
    const auto error = [&] {
        port.close();
        busy.close();
        list.showRows({});
        view.showMessage(MessageKind::Error, kReadFailed, link::LineFailureText(link.port(), kCheckPort));
        return end(Outcome::Failed);
    };

    try {
        busy.show(kReadCaption);
        if (!port.isOpen())
            port.open();
        const auto readPointer = [&]() -> std::optional<int> {
            const QString reply = link::ReadRam(link, kPointerCount, kPointerAddress, link::kRamPointerLimit);
            if (reply == link::kFailed)
                return std::nullopt;
            return base::HexByteValue(link::ReplyPayload(reply)).value_or(kNoPointer);
        };
        const auto readBlock = [&](int block) {
            const QString reply = link::ReadRam(link, kBlockReadCount, BlockAddress(block), link::kRamBlockLimit);
            if (reply == link::kFailed)
                return false;
            records.replace(block * kBlockDigits, kBlockDigits, link::ReplyPayload(reply));
            return true;
        };

        std::optional<int> pointer = readPointer();
        if (!pointer)
            return failedRead();
        for (int block = 0; block < kBlockCount; ++block) {
            if (!readBlock(block))
                return failedRead();
            busy.setProgress(BlockProgress(block));
            if (link::CancelRequested(busy))
                return end(Outcome::Cancelled);
        }
        // Events logged while the blocks were read moved the pointer: only
        // the records it passed over can have changed since their block was
        // read. Those blocks are read again, then the pointer, until it
        // stands still; a journal that keeps moving is refused.
        for (int round = 0;; ++round) {
            const std::optional<int> after = readPointer();
            if (!after)
                return failedRead();
            if (*pointer == kNoPointer || *after == kNoPointer)
                return error();
            if (*after == *pointer)
                break;
            if (round == kRereadRounds) {
                port.close();
                busy.close();
                view.showMessage(MessageKind::Information, kTooManyEventsHeadline, kTooManyEvents);
                return end(Outcome::Failed);
            }
            for (int block : BlocksPassedOver(*pointer, *after)) {
                if (!readBlock(block))
                    return failedRead();
                if (link::CancelRequested(busy))
                    return end(Outcome::Cancelled);
            }
            pointer = after;
        }
        port.close();

        const QString pointerText = base::HexByte(*pointer);
        result.data.pointer = *pointer;
        result.data.records = QByteArray::fromHex(records.toLatin1());
        if (*pointer == 0) {
            busy.close();
            list.showRows({});
            view.showMessage(MessageKind::Information, QString(), kJournalEmpty);
            return end(Outcome::Succeeded);
        }
        busy.setProgress(100);
        const auto rows = BuildJournalRows(pointerText, records);
        if (!rows)
            return error();
        list.showRows(*rows);
        busy.close();
        view.showMessage(MessageKind::Information, QString(), kJournalRead);
        result.data.rows = *rows;
        return end(Outcome::Succeeded);
    } catch (const link::PortError&) {
        return error();
    }
}

JournalClearResult ClearJournal(link::PanelLink& link, link::OperationView& view, JournalList& list)
{
    using base::Outcome;
    const link::RunningOperation running(link, view);
    if (!running)
        return {Outcome::NotStarted};
    JournalClearResult result;
    link::Port& port = link.port();
    const auto failed = [&](Outcome outcome, const QString& headline, const QString& message) {
        port.close();
        view.showMessage(MessageKind::Error, headline, message);
        result.outcome = outcome;
        return result;
    };
    const QString zeros = QStringLiteral("00").repeated(kBlockBytes);
    try {
        port.open();
    } catch (const link::PortError& error) {
        return failed(Outcome::Failed, kClearFailed, error.message());
    }

    link::BusyHandle busy(link, view);
    try {
        busy.show(kClearCaption);
        for (int block = 0; block < kBlockCount; ++block) {
            if (!link::WriteRam(link, BlockAddress(block), zeros)) {
                busy.close();
                return failed(Outcome::Failed, QString(), kClearFailed);
            }
            busy.setProgress(BlockProgress(block));
            if (link::CancelRequested(busy))
                return failed(Outcome::Cancelled, QString(), kClearFailed);
        }
        for (const ClearWrite& write : kClearTail) {
            if (!link::WriteRam(link, QLatin1String(write.address), QLatin1String(write.data))) {
                busy.close();
                return failed(Outcome::Failed, QString(), kClearFailed);
            }
        }
        list.showRows({});
        port.close();
        busy.close();
        view.showMessage(MessageKind::Confirmation, QString(), kJournalCleared);
        result.outcome = Outcome::Succeeded;
        return result;
    } catch (const link::PortError& error) {
        // The line failed under a write: the port and the busy window close
        // too, and the installer sees what the port reported.
        busy.close();
        return failed(Outcome::Failed, kClearFailed, error.message());
    }
}

}  // namespace nodra::journal
