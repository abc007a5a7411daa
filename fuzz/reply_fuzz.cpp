// Any text read from the line, as a reply: the checks, the payload and the
// data that must fit the read.

#include "base/hex.h"
#include "fuzz_support.h"
#include "link/frame.h"

#include <algorithm>

using namespace nodra;

namespace {

// True only when every character is an ASCII hex digit. Characters from U+0080 up are passed to
// isxdigit as 0, which keeps the argument in the range isxdigit accepts, and 0 is no hex digit.
bool AllHex(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return std::isxdigit(c.unicode() < 128 ? c.unicode() : 0); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString reply = QString::fromLatin1(fuzz::Bytes(data, size));
    // A fixed request frame, so every input is judged as a reply to the same request.
    const QString request = link::BuildFrame(u"00", u"01", u"010000");
    // Both checksum modes: a reply that CheckReply accepts must have CheckReplyFrame's shape
    // whether the checksum is verified or skipped.
    for (const auto check : {link::ChecksumCheck::Verify, link::ChecksumCheck::Skip}) {
        const bool frame = link::CheckReplyFrame(reply, check);
        fuzz::Require(!link::CheckReply(reply, request, check) || frame, "a reply that passes has a frame's shape");
        fuzz::Require(!frame || (reply.startsWith(link::kFrameStart) && reply.endsWith(link::kFrameEnd)),
                      "a frame starts with \":\" and ends with \";\"");
    }
    const QString payload = link::ReplyPayload(reply);
    // A reply shorter than the header and end gives an empty payload, never a negative size.
    fuzz::Require(payload.size() == std::max<qsizetype>(0, reply.size() - link::kReplyOverhead),
                  "the payload is the reply less its header and end");
    // The sizes include 0, 1 and the payload's own half-length, so ReplyDataFits is tried both
    // where a fit is possible and where it cannot be.
    for (const int bytes : {0, 1, 3, 32, int(payload.size() / 2)})
        if (link::ReplyDataFits(reply, bytes))
            fuzz::Require(payload.size() == 2 * bytes && AllHex(payload), "data that fits is the bytes asked for");
    const QString checksum = link::FrameChecksum(reply);
    // An empty reply gives an empty checksum; any other reply gives exactly two hex digits.
    fuzz::Require(checksum.size() == (reply.isEmpty() ? 0 : 2) && AllHex(checksum), "a checksum is two hex digits");
    if (const auto value = base::HexByteValue(QStringView(reply).left(2)))
        fuzz::Require(*value >= 0 && *value <= 255 && reply.size() >= 2, "a byte is 0 to 255");
    return 0;
}
