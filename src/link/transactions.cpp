#include "link/transactions.h"

#include "base/hex.h"
#include "link/frame.h"

namespace nodra::link {

namespace {

// Replies whose data is not looked at (writes, resets, the restart).
constexpr int kAnyData = -1;
// A count that is not two hex digits asks the panel for no definite number
// of bytes; no reply can be shown to fit it.
constexpr int kNoReplyFits = -2;

// Whether a try is the first of its request.
enum class Try { First, Later };

// One try: RTS off, the request out, RTS on (it stays on), the reply in. The
// input is emptied first, so that a reply that came late for an earlier
// request is not read as the reply to this one. A later try of the same
// request keeps a reply that has begun (from its ":"): it is that request's
// reply, late for the try before, and came while the computer was held up
// between the two.
QString Exchange(Port& port, const QString& request, int limit, Try which = Try::First)
{
    if (which == Try::First)
        port.clearInput();
    else
        port.clearInputBeforeReply();
    port.setRts(false);
    port.write(request.toLatin1());
    port.setRts(true);
    return QString::fromLatin1(port.read(limit));
}

// Bytes a read asks for.
int DataBytes(const QString& count)
{
    const auto bytes = base::HexByteValue(count);
    return bytes ? *bytes : kNoReplyFits;
}

// A read's reply must carry exactly the bytes asked for: a reply one byte
// longer or shorter, or with anything but hex digits, is not its data.
bool Fits(const QString& reply, int dataBytes)
{
    return dataBytes == kAnyData || ReplyDataFits(reply, dataBytes);
}

// The quiet time a transaction owes the line when its tries may have left a
// reply on its way: the settle time of its read, plus the span of its tries
// (the reply to the last try may follow the one that was taken).
void OweQuiet(PanelLink& link, const Tries& tries, int limit)
{
    link.oweQuiet(SettleTimeUs(limit, link.port().baudRate()) + tries.spanUs());
}

// ReadEeprom, WriteEeprom, ReadRam: the reply frame, or empty on failure.
// The tries follow one another at once: a reply that comes late for one try
// is a reply to the same request, and the next try takes it. Only once the
// transaction is over does the line owe a quiet time, when a try went
// without its reply. Port errors end the transaction as a failure.
QString ThreeTries(PanelLink& link, const QString& request, int limit, int dataBytes)
{
    Tries tries(link.port());
    try {
        while (tries.count() < kTries) {
            link.pump();
            if (link.cancelToken().isRequested()) {
                link.cancelToken().clear();
                break;
            }
            if (!link.port().isOpen())
                break;
            if (tries.count() == 0)
                link.payQuiet();
            const Try which = tries.count() == 0 ? Try::First : Try::Later;
            tries.sending();
            const QString reply = Exchange(link.port(), request, limit, which);
            if (CheckReplyFrame(reply, ChecksumCheck::Verify)) {
                if (reply == request)  // an echo is no reply, and no further try is made
                    break;
                if (Fits(reply, dataBytes)) {
                    if (tries.count() > 1)
                        OweQuiet(link, tries, limit);
                    return reply;
                }
            }
        }
    } catch (const PortError&) {
    }
    if (tries.count() > 0)
        OweQuiet(link, tries, limit);
    return {};
}

// WriteRam, ResetSound, ResetDevice: one try, shape only; port errors reach the caller.
bool SingleTry(PanelLink& link, const QString& request)
{
    link.pump();
    link.payQuiet();
    Tries tries(link.port());
    tries.sending();
    const QString reply = Exchange(link.port(), request, kWriteLimit);
    if (CheckReply(reply, request, ChecksumCheck::Skip))
        return true;
    OweQuiet(link, tries, kWriteLimit);
    return false;
}

QString OrFailed(const QString& reply)
{
    return reply.isEmpty() ? kFailed : reply;
}

}  // namespace

QString ReadEeprom(PanelLink& link, const QString& count, const QString& address)
{
    return OrFailed(ThreeTries(link, link.buildFrame(command::kReadEeprom, count + address), kReadEepromLimit,
                               DataBytes(count)));
}

bool WriteEeprom(PanelLink& link, const QString& address, const QString& data)
{
    return !ThreeTries(link, link.buildFrame(command::kWriteEeprom, address + data), kWriteLimit, kAnyData).isEmpty();
}

QString ReadRam(PanelLink& link, const QString& count, const QString& address, int limit)
{
    return OrFailed(ThreeTries(link, link.buildFrame(command::kReadRam, count + address), limit, DataBytes(count)));
}

QString ProbeRam(PanelLink& link, const QString& count, const QString& address, int limit, AfterMiss afterMiss)
{
    const QString request = link.buildFrame(command::kReadRam, count + address);
    link.pump();
    try {
        if (!link.port().isOpen())
            return kFailed;
        link.payQuiet();
        Tries tries(link.port());
        tries.sending();
        const QString reply = Exchange(link.port(), request, limit);
        if (CheckReply(reply, request, ChecksumCheck::Verify) && Fits(reply, DataBytes(count)))
            return reply;
        if (afterMiss == AfterMiss::Settle)
            OweQuiet(link, tries, limit);
    } catch (const PortError&) {
    }
    return kFailed;
}

bool WriteRam(PanelLink& link, const QString& address, const QString& data)
{
    return SingleTry(link, link.buildFrame(command::kWriteRam, address + data));
}

bool ResetSound(PanelLink& link)
{
    return SingleTry(link, link.buildFrame(command::kResetSound, kResetSoundPayload));
}

bool ResetDevice(PanelLink& link)
{
    return SingleTry(link, link.buildFrame(command::kResetDevice, QString()));
}

bool RestartPanel(PanelLink& link)
{
    const QString request = link.buildFrame(command::kRestart, QString());
    Tries tries(link.port());
    try {
        while (tries.count() < kRestartTries) {
            if (!link.port().isOpen())
                break;
            if (tries.count() == 0)
                link.payQuiet();
            tries.sending();
            const QString reply = Exchange(link.port(), request, kWriteLimit);
            if (CheckReplyFrame(reply, ChecksumCheck::Verify)) {
                if (reply == request)
                    break;  // an echo: no further try
                if (tries.count() > 1)
                    OweQuiet(link, tries, kWriteLimit);
                return true;
            }
        }
    } catch (const PortError&) {
    }
    if (tries.count() > 0)
        OweQuiet(link, tries, kWriteLimit);
    return false;
}

}  // namespace nodra::link
