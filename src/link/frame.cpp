/*
 * Builds and checks the panel's framed text. BuildFrame adds to a request the FrameChecksum of
 * everything from ":" on. The reply checks compute the same checksum over the reply minus its last
 * three characters. ReplyPayload and ReplyDataFits both take the data as starting right after ":"
 * and the six-character header.
 */
#include "link/frame.h"

#include "base/hex.h"

namespace nodra::link {

QString FrameChecksum(QStringView text)
{
    if (text.isEmpty())
        return {};
    quint32 sum = 0;
    for (QChar c : text) {
        if (c == kFrameStart || c == kFrameEnd)
            continue;
        // Only the low byte of each character's code is added, and the sum is cut to one byte at
        // the end: for ":01" the sum is 0x30 + 0x31 = 0x61, giving "61".
        sum += c.unicode() & 0xFFu;
    }
    return base::HexByte(int(sum & 0xFF));
}

QString BuildFrame(QStringView deviceAddress, QStringView command, QStringView payload)
{
    const QString body = kFrameStart + deviceAddress.toString() + command.toString() + payload.toString();
    return body + FrameChecksum(body) + kFrameEnd;
}

bool CheckReplyFrame(QStringView reply, ChecksumCheck checksum)
{
    if (reply.isEmpty() || reply.front() != kFrameStart || reply.back() != kFrameEnd)
        return false;
    if (checksum == ChecksumCheck::Skip)
        return true;
    // ":" + checksum + ";" is the least that can hold a checksum.
    if (reply.size() < 1 + kChecksumLength + 1)
        return false;
    // The last three characters are the checksum and ";", so the covered text ends just before
    // them and the stated checksum is the two characters that follow.
    const QStringView covered = reply.first(reply.size() - 3);
    const QStringView stated = reply.sliced(reply.size() - 3, kChecksumLength);
    return FrameChecksum(covered) == stated;
}

bool CheckReply(QStringView reply, QStringView request, ChecksumCheck checksum)
{
    return CheckReplyFrame(reply, checksum) && reply != request;
}

QString ReplyPayload(QStringView reply)
{
    if (reply.size() <= kReplyOverhead)
        return {};
    return reply.sliced(1 + kReplyHeaderLength, reply.size() - kReplyOverhead).toString();
}

bool ReplyDataFits(QStringView reply, int bytes)
{
    if (bytes < 0 || reply.size() != kReplyOverhead + 2 * bytes)
        return false;
    const QStringView data = reply.sliced(1 + kReplyHeaderLength, 2 * bytes);
    for (qsizetype at = 0; at < data.size(); at += 2)
        if (!base::HexByteValue(data.sliced(at, 2)))
            return false;
    return true;
}

}  // namespace nodra::link
