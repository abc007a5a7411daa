/*
 * Builds the text rules of the communicator fields: each rule pairs a maximum length with a key
 * filter and a function that keeps only allowed characters from a text, and some add upper-casing.
 * One character predicate, passed as a template argument, drives both the key filter and the
 * keeper, so what can be typed and what a text keeps always agree. FieldRuleOf hands out
 * references to rules built once, on its first call.
 */
#include "gprs/field_rules.h"

#include "base/win1251.h"
#include "gprs/parameter_map.h"

namespace nodra::gprs {

namespace {

using base::FieldKey;

constexpr int kTestNumberLength = 2;    // hours 01-24, hour 00-23, minute 00-59
constexpr int kSuffixLength = 2;        // one byte
constexpr int kKeepAlivePeriodLength = 3;  // one byte: up to 255 units

bool isDecimal(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isHex(QChar c)
{
    return isDecimal(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The dialler's digits: 0-9, and A-E for "+" and the other signs; F ends the number.
bool isDialDigit(QChar c)
{
    return isDecimal(c) || (c >= u'A' && c <= u'E') || (c >= u'a' && c <= u'e');
}

// A character the communicator stores as one byte.
bool isTextCharacter(QChar c)
{
    // A character counts only when it is printable (space or above, not DEL) and
    // base::Win1251FromChar maps it, so control characters and anything outside that mapping are
    // refused.
    return c.unicode() >= u' ' && c.unicode() != 0x7F && base::Win1251FromChar(c).has_value();
}

// Editing keys and Enter always pass so the field can still be edited and confirmed; any other key
// must carry an allowed character. The current text is not looked at.
template <bool (*Allowed)(QChar)>
bool accepts(const QString&, const FieldKey& key)
{
    return key.isEditing() || key.is(FieldKey::Kind::Enter) || Allowed(key.character());
}

template <bool (*Allowed)(QChar)>
QString kept(const QString& text)
{
    return base::KeepOnly(text, Allowed);
}

QString upper(const QString& text)
{
    return text.toUpper();
}

constexpr base::FieldRule digits(int length)
{
    return {length, accepts<isDecimal>, nullptr, kept<isDecimal>};
}

constexpr base::FieldRule text(int length)
{
    return {length, accepts<isTextCharacter>, nullptr, kept<isTextCharacter>};
}

}  // namespace

const base::FieldRule& FieldRuleOf(GprsField field)
{
    // The object number, the suffix and the alternative number take lower-case letters and then
    // upper-case them, so a typed "1a2b" ends up as "1A2B".
    static const base::FieldRule object{kObjectMaxDigits, accepts<isHex>, nullptr, kept<isHex>, upper};
    static const base::FieldRule testNumber = digits(kTestNumberLength);
    static const base::FieldRule keepAlive = text(kKeepAliveMaxLength);
    static const base::FieldRule suffix{kSuffixLength, accepts<isHex>, nullptr, kept<isHex>, upper};
    static const base::FieldRule period = digits(kKeepAlivePeriodLength);
    static const base::FieldRule accessPoint = text(kAccessPointMaxLength);
    static const base::FieldRule localPort = text(kLocalPortMaxLength);
    static const base::FieldRule server = text(kServerEntryMaxLength);
    static const base::FieldRule alternative{kAlternativeNumberMaxLength, accepts<isDialDigit>, nullptr,
                                             kept<isDialDigit>, upper};
    switch (field) {
    case GprsField::ObjectNumber: return object;
    case GprsField::TestNumber: return testNumber;
    case GprsField::KeepAliveMessage: return keepAlive;
    case GprsField::KeepAliveSuffix: return suffix;
    case GprsField::KeepAlivePeriod: return period;
    case GprsField::AccessPoint: return accessPoint;
    case GprsField::LocalPort: return localPort;
    case GprsField::ServerEntry: return server;
    case GprsField::AlternativeNumber: return alternative;
    }
    // Reached only for a value outside the enumerators, since each of the nine returns above.
    return server;
}

}  // namespace nodra::gprs
