#pragma once
// Hex text as the panel and the image hold it: two upper-case digits per
// byte (the program writes upper case; what comes from the panel or a file
// may be either), four for an address.

#include <QString>
#include <QStringView>
#include <optional>

namespace nodra::base {

// Only hexadecimal digits, either case; the empty text is one too.
bool IsHexText(QStringView text);
// Hexadecimal digits, two per byte.
bool IsHexBytes(QStringView text);

// `value` as `width` upper-case hexadecimal digits, zeros in front.
QString HexDigits(quint32 value, int width);
// A value 0 to 255 as two upper-case hexadecimal digits.
QString HexByte(int value);

// The text read as a hexadecimal number; nothing when it is empty, holds
// anything but hex digits or does not fit 32 bits.
std::optional<quint32> HexNumber(QStringView text);
// Exactly two hex digits, either case, as a byte; nothing otherwise.
std::optional<int> HexByteValue(QStringView digits);

// A text quoted in a message, cut to a readable length.
QString Quoted(const QString& text);

}  // namespace nodra::base
