/*
 * Builds the text bodies of read and write requests for the communicator's settings and decodes
 * the hex data of its replies. A request is the communicator address, then a command chosen by the
 * memory (01 or 11 to read, 02 or 12 to write), then count and address, or address and data, as
 * hex digits. The reply helpers take the payload from link::ReplyPayload and read it two
 * characters per byte. They throw ReplyDataError on anything that is not hex, which carries the
 * text the installer sees.
 */
#include "gprs/parameter_map.h"

#include "base/hex.h"
#include "gprs/gprs_state.h"
#include "gprs/messages.h"
#include "link/frame.h"

#include <limits>

#include <optional>

namespace nodra::gprs {

namespace {

// Indexed by int(Memory): Panel (0) picks "01" and "02", Communicator (1) picks "11" and "12".
const QString kReadCommand[] = {QStringLiteral("01"), QStringLiteral("11")};
const QString kWriteCommand[] = {QStringLiteral("02"), QStringLiteral("12")};


}  // namespace

int ServerRecordAddress(int sim, int server)
{
    // Records lie back to back, SIM by SIM: sim 0, server 1 gives 0xA0 + 1 * 0x30 = 0xD0.
    return address::kFirstServer + (sim * kServersPerSim + server) * address::kServerRecord;
}

QString ReadBody(Memory memory, int count, int address)
{
    return kCommunicatorAddress + kReadCommand[int(memory)] + base::HexDigits(quint32(count), 2) + base::HexDigits(quint32(address), 4);
}

QString WriteBody(Memory memory, int address, const QString& dataHex)
{
    return kCommunicatorAddress + kWriteCommand[int(memory)] + base::HexDigits(quint32(address), 4) + dataHex;
}

QString HexWord(int value)
{
    // Masked to 16 bits, so a negative value still gives four digits: -1 gives FFFF.
    return base::HexDigits(quint32(value & 0xFFFF), 4);
}

QString HexBytes(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString DigitsData(const QString& digits)
{
    QString data;
    // Each digit becomes a whole byte with a zero high nibble: "7a" gives "07" then "0A", and "0F"
    // follows.
    for (QChar c : digits)
        data += QLatin1Char('0') + c.toUpper();
    return data + HexBytes(kTextEnd);
}

// The text is built twice: once as a std::string for what(), and once kept as a QString so that
// message() needs no conversion back.
ReplyDataError::ReplyDataError(const QString& data)
    : std::runtime_error(kReplyDataMessage.arg(base::Quoted(data)).toStdString()),
      message_(kReplyDataMessage.arg(base::Quoted(data)))
{
}

int ReplyNumber(const QString& digits)
{
    const auto value = base::HexNumber(digits);
    // Values above INT_MAX are refused, so the cast to int below cannot turn negative.
    if (!value || *value > quint32(std::numeric_limits<int>::max()))
        throw ReplyDataError(digits);
    return int(*value);
}

QString ReplyByteText(const QString& reply, int index)
{
    // Byte 3 is characters 6 and 7 of the payload; past the end mid gives an empty string.
    return link::ReplyPayload(reply).mid(2 * index, 2);
}

int ReplyByte(const QString& reply, int index)
{
    const QString pair = ReplyByteText(reply, index);
    const auto value = base::HexByteValue(pair);
    if (!value)
        throw ReplyDataError(pair);
    return *value;
}

QByteArray ReplyText(const QString& reply, const QByteArray& terminator, int maxBytes)
{
    const QString data = link::ReplyPayload(reply);
    QByteArray bytes;
    // A trailing odd character is never read, because each step needs two.
    for (qsizetype at = 0; at + 2 <= data.size(); at += 2) {
        // Checked before each byte, so at most maxBytes bytes are taken, and a terminator lying
        // beyond them is not seen.
        if (maxBytes >= 0 && bytes.size() >= maxBytes)
            break;
        const auto value = base::HexByteValue(QStringView(data).sliced(at, 2));
        if (!value)
            throw ReplyDataError(data.mid(at, 2));
        bytes.append(char(*value));
        // The test runs on the gathered bytes, so a two-byte terminator such as 01 01 is found
        // across steps and cut from the result.
        if (bytes.endsWith(terminator)) {
            bytes.chop(terminator.size());
            break;
        }
    }
    return bytes;
}

QString ReplyDigits(const QString& reply)
{
    QString digits;
    // Only the low nibble of each byte counts: bytes 01 02 0A 0F give "12A".
    for (char b : ReplyText(reply, kTextEnd))
        digits += QString::number(quint8(b) & 0x0F, 16).toUpper();
    return digits;
}

}  // namespace nodra::gprs
