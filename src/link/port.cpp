/*
 * Holds the timing rules both ports share and a few helpers the operations use. ReadRule keeps one
 * read's text and deadlines. ReadUnderRule drives it from a real port's arrived, wait and clock
 * steps, and leaves bytes it did not take in `pending` for the next read. BegunReply and
 * SettleLine serve the dropping of late input between tries and requests, while LineFailureText
 * and FailureToOpen turn port failures into the installer's text.
 */
#include "link/port.h"

#include "base/hex.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace nodra::link {

PortError::PortError(const QString& message, LineFault fault)
    : std::runtime_error(message.toStdString()), message_(message), fault_(fault)
{
}

double CharacterTimeUs(qint32 baud)
{
    // Ten bits a character under 8N1, so 9600 baud gives about 1041.7 µs; a zero or negative speed
    // gives 0 instead of dividing by it.
    return baud > 0 ? kBitsPerCharacter * 1e6 / baud : 0.0;
}

qint64 ReadTimeoutUs(int limit)
{
    // A negative limit counts as zero, leaving only the constant 1000 µs.
    return (qint64(std::max(limit, 0)) * kReadMsPerCharacter + kReadConstantMs) * 1000;
}

qint64 WriteTimeoutUs(int characters)
{
    return (qint64(characters) * kWriteMsPerCharacter + kWriteConstantMs) * 1000;
}

qint64 SettleTimeUs(int limit, [[maybe_unused]] qint32 baud)
{
    // Limit 20 gives 2 × 21000 = 42000 µs, raised to the 50000 µs floor; limit 100 gives 202000
    // µs.
    return std::max(kSettleMinimumUs, 2 * ReadTimeoutUs(limit));
}

ReadRule::ReadRule(int limit, qint32 baud, qint64 allowanceUs)
    : limit_(std::max(limit, 0)),
      totalUs_(ReadTimeoutUs(limit_) + std::max<qint64>(allowanceUs, 0)),
      begunSpanUs_(qint64(std::ceil(limit_ * CharacterTimeUs(baud))) + kBegunReplyAllowanceUs)
{
}

bool ReadRule::take(char c, qint64 atUs)
{
    if (finished() || atUs > deadlineUs())
        return false;
    text_.append(c);
    lastUs_ = atUs;
    if (c == ':' && !frameStarted_) {
        frameStarted_ = true;
        // Taking the later of the two means a reply that has begun never shortens the wait the
        // total time-out already granted.
        begunDeadlineUs_ = std::max(totalUs_, atUs + begunSpanUs_);
    }
    return true;
}

bool ReadRule::finished() const
{
    return text_.size() >= limit_ || text_.endsWith(';');
}

qint64 ReadRule::deadlineUs() const
{
    if (frameStarted_)
        return begunDeadlineUs_;
    if (lastUs_ >= 0)
        return std::min(totalUs_, lastUs_ + kReadIntervalMs * 1000);
    return totalUs_;
}

QByteArray ReadUnderRule(ReadRule& rule, QByteArray& pending, const ReadSteps& steps)
{
    qint64 waitEndUs = std::numeric_limits<qint64>::max();  // no wait yet
    for (;;) {
        pending.append(steps.arrived());
        const qint64 atUs = std::min(steps.nowUs(), waitEndUs);
        qsizetype taken = 0;
        while (taken < pending.size() && rule.take(pending[taken], atUs))
            ++taken;
        // Characters the rule refused stay in `pending`, for the next read or for clearing.
        pending.remove(0, taken);
        if (rule.finished())
            break;
        waitEndUs = rule.deadlineUs();
        const qint64 leftUs = waitEndUs - steps.nowUs();
        if (leftUs <= 0)
            break;
        steps.wait(leftUs);
    }
    return rule.text();
}

QByteArray BegunReply(const QByteArray& arrived)
{
    const qsizetype start = arrived.lastIndexOf(':');
    if (start < 0)
        return {};
    // A reply is hex digits after its ":", and ends with ";": a stray ":"
    // in noise is followed by anything else, and is dropped with it.
    const QByteArray rest = arrived.mid(start + 1);
    const QByteArray digits = rest.endsWith(';') ? rest.chopped(1) : rest;
    if (!base::IsHexText(QString::fromLatin1(digits)))
        return {};
    return arrived.mid(start);
}

void SettleLine(qint64 quietUs, const std::function<bool(qint64 us)>& inputWithin)
{
    QElapsedTimer total;
    QElapsedTimer quiet;
    total.start();
    quiet.start();
    const qint64 limitUs = kSettleLimitFactor * quietUs;
    for (;;) {
        // The next wait ends at whichever comes first, the rest of the quiet span or the overall
        // cap; input restarts only the quiet timer.
        const qint64 leftUs = std::min(quietUs - quiet.nsecsElapsed() / 1000, limitUs - total.nsecsElapsed() / 1000);
        if (leftUs <= 0)
            return;
        if (inputWithin(leftUs))
            quiet.restart();
    }
}

QStringList SortedPortNames(QStringList names)
{
    names.removeDuplicates();
    std::sort(names.begin(), names.end());
    return names;
}

QString LineFailureText(const Port& port, const QString& otherwise)
{
    const LineFailure failure = port.lastFailure();
    return failure.fault == LineFault::None ? otherwise : failure.text;
}

base::Failure FailureToOpen(Port& port)
{
    try {
        if (!port.isOpen())
            port.open();
    } catch (const PortError& error) {
        port.close();
        return error.message();
    }
    return std::nullopt;
}

}  // namespace nodra::link
