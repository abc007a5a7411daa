/*
 * Checks, formats and reads hexadecimal text. Reading accepts either case and at most eight
 * significant digits, with any number of leading zeros; writing is upper case and padded with
 * zeros.
 */
#include "base/hex.h"

namespace nodra::base {

namespace {

constexpr int kMaxNumberDigits = 8;  // 32 bits
constexpr int kQuotedLength = 40;    // a line of the message window

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

}  // namespace

bool IsHexText(QStringView text)
{
    for (QChar c : text)
        if (!isHexDigit(c))
            return false;
    return true;
}

bool IsHexBytes(QStringView text)
{
    return text.size() % 2 == 0 && IsHexText(text);
}

QString HexDigits(quint32 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

QString HexByte(int value)
{
    return HexDigits(quint32(value) & 0xFF, 2);
}

std::optional<quint32> HexNumber(QStringView text)
{
    if (text.isEmpty() || !IsHexText(text))
        return std::nullopt;
    qsizetype start = 0;
    // The loop keeps the last digit, so "0000" leaves "0". In "000000001", start stops at index 8
    // and leaves "1", so the value is accepted although the text is nine digits long.
    while (start < text.size() - 1 && text[start] == u'0')
        ++start;  // leading zeros do not count against the width
    if (text.size() - start > kMaxNumberDigits)
        return std::nullopt;
    bool ok = false;
    const quint32 value = text.mid(start).toUInt(&ok, 16);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

std::optional<int> HexByteValue(QStringView digits)
{
    if (digits.size() != 2 || !IsHexText(digits))
        return std::nullopt;
    // The optional always holds a value here, since two hex digits fit 32 bits.
    return int(*HexNumber(digits));
}

QString Quoted(const QString& text)
{
    if (text.size() <= kQuotedLength)
        return text;
    // Longer text is cut to 40 characters and an ellipsis is appended.
    return text.left(kQuotedLength) + QStringLiteral("…");
}

}  // namespace nodra::base
