/*
 * Holds the baud-rate lists and the rules of the device-address field. The link entries, panel
 * entries and panel codes each hold seven items in the same rate order. BaudIndexOfCode gives a
 * code's position in that order, or -1 when the code is absent. The address field takes three
 * characters, caps its decimal value at 254 and pads it with zeros on leaving.
 */
#include "base/hex.h"
#include "link/connection.h"

namespace nodra::link {

inline constexpr int kHighestAddress = 254;  // FF is never a panel's address

const QStringList& LinkBaudEntries()
{
    static const QStringList entries = {
        QStringLiteral("9600   "), QStringLiteral("19200  "), QStringLiteral("38400  "),
        QStringLiteral("56000  "), QStringLiteral("57600  "), QStringLiteral("115200 "),
        QStringLiteral("256000 "),
    };
    return entries;
}

const QStringList& PanelBaudEntries()
{
    static const QStringList entries = {
        QStringLiteral("9600  "), QStringLiteral("19200 "), QStringLiteral("38400 "),
        QStringLiteral("56000 "), QStringLiteral("57600 "), QStringLiteral("115200"),
        QStringLiteral("256000"),
    };
    return entries;
}

const QStringList& PanelBaudCodes()
{
    static const QStringList codes = {
        QStringLiteral("EF"), QStringLiteral("77"), QStringLiteral("3B"), QStringLiteral("29"),
        QStringLiteral("27"), QStringLiteral("13"), QStringLiteral("08"),
    };
    return codes;
}

int BaudIndex(qint32 baud)
{
    for (int i = 0; i < kBaudCount; ++i)
        if (kBauds[i] == baud)
            return i;
    return -1;
}

int BaudIndexOfCode(const QString& code)
{
    return int(PanelBaudCodes().indexOf(code));
}

bool AddressKeyAccepted(const QString& text, const base::FieldKey& key)
{
    // Editing keys and Enter always pass. Otherwise only a hex digit is taken, and an F is refused
    // when the text already begins with f or F.
    if (key.isEditing() || key.is(base::FieldKey::Kind::Enter))
        return true;
    const char16_t c = key.character().unicode();
    const bool digit = c >= u'0' && c <= u'9';
    const bool hexLetter = (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    if (!digit && !hexLetter)
        return false;
    const bool isF = c == u'f' || c == u'F';
    return !(isF && text.startsWith(QLatin1Char('f'), Qt::CaseInsensitive));
}

// A decimal integer as the installer may type it, optional sign included.
static std::optional<int> decimalValue(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString AddressChangeRule(const QString& text)
{
    // A single character is left as typed. From two characters on, text that is not a decimal
    // number, such as 3A, becomes 000, and 300 becomes 254.
    if (text.size() < 2)
        return text;
    const auto value = decimalValue(text);
    if (!value)
        return QStringLiteral("000");
    if (*value > kHighestAddress)
        return QString::number(kHighestAddress);
    return text;
}

QString AddressLeavingRule(const QString& text)
{
    if (text.size() >= 3)
        return text;
    // Pads on the left with zeros: 7 becomes 007, and empty text becomes 000.
    return QString(3 - text.size(), QLatin1Char('0')) + text;
}

const base::FieldRule& AddressFieldRule()
{
    static const base::FieldRule rule{3, AddressKeyAccepted, nullptr, AddressChangeRule, AddressLeavingRule};
    return rule;
}

std::optional<QString> DeviceAddressFromField(const QString& text)
{
    const auto value = decimalValue(text);
    // The accepted range is 0 to 254. The value goes out through HexByte, so 17 is sent as a hex
    // byte, while 255 and negative values give nullopt.
    if (!value || *value < 0 || *value > kHighestAddress)
        return std::nullopt;
    return base::HexByte(*value);
}

QString FieldFromDeviceAddress(const QString& address)
{
    const auto value = base::HexNumber(address);
    // An address that HexNumber cannot read shows as 000, because the empty text is padded.
    return AddressLeavingRule(value ? QString::number(*value) : QString());
}

}  // namespace nodra::link
