/*
 * Defines the input rules of the settings fields. Each rule has a key filter, an optional change
 * rule that cleans the text after an edit or paste, and an optional leaving rule that normalises
 * the text when the field is left. Numeric rules cap values at a limit and replace non-numbers
 * with a fixed fallback; dial, hex and panel-text rules keep only their allowed characters.
 * FieldRuleOf bundles these into one static FieldRule per SettingsField, built on first use.
 */
#include "config/field_rules.h"

#include "base/conversion_error.h"
#include "base/hex.h"
#include "base/win1251.h"
#include "codes/code_table.h"
#include "config/form_state.h"
#include "link/connection.h"

namespace nodra::config {

namespace {

constexpr int kHexFieldLength = 4;
constexpr int kPauseLimit = 99;
constexpr int kPollPeriodLimit = 255;
constexpr int kDeviceCodeLimit = 255;

using base::FieldKey;

constexpr int kPauseLength = 2;
constexpr int kPollPeriodLength = 3;
constexpr int kDeviceCodeLength = 3;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isDialChar(QChar c)
{
    // Dial characters are the digits and the letters A to D in either case.
    return isDigit(c) || (c >= u'A' && c <= u'D') || (c >= u'a' && c <= u'd');
}

bool isHexDigit(QChar c)
{
    return base::IsHexText(QStringView(&c, 1));
}

QString padded(const QString& text, int width)
{
    // Pads on the left with zeros to the width; a longer text is left alone. Example: "7" at width
    // 3 gives "007".
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char('0')) + text;
}

// From two characters on: above the limit gives the limit, no number the fallback.
QString limitedChange(const QString& text, int limit, const QString& notNumber)
{
    // Fewer than two characters pass untouched, so a single digit can be typed freely. Example
    // with limit 255: "300" gives "255", while "2" stays "2".
    if (text.size() < 2)
        return text;
    const auto value = DecimalValue(text);
    if (!value)
        return notNumber;
    return *value > limit ? QString::number(limit) : text;
}

// A padded text whose value lies in low .. limit; above gives the limit,
// anything else the fallback.
QString limitedLeaving(const QString& text, int low, int limit, const QString& fallback)
{
    const auto value = DecimalValue(text);
    // A value below low gets the fallback; with low 1, "000" gives "001".
    if (!value || *value < low)
        return fallback;
    return *value > limit ? QString::number(limit) : text;
}

}  // namespace

std::optional<qint64> DecimalValue(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // An empty or non-numeric text gives nothing, which every caller treats as a failure or a
    // fallback.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool PasswordKeyAccepted(const QString& text, const FieldKey& key)
{
    // Backspace is always accepted, even at full length; a digit is accepted only while the text
    // is shorter than kPasswordMaxDigits.
    if (key.is(FieldKey::Kind::Backspace))
        return true;
    return isDigit(key.character()) && text.size() < kPasswordMaxDigits;
}

QString PasswordChangeRule(const QString& text)
{
    return base::KeepOnly(text, isDigit);
}

bool TelephoneKeyAccepted(const QString&, const FieldKey& key)
{
    // The current text is ignored: editing keys and dial characters pass at any length, and the
    // field's maximum length limits the text.
    return key.isEditing() || isDialChar(key.character());
}

QString TelephoneChangeRule(const QString& text)
{
    return base::KeepOnly(text, isDialChar);
}

QString TelephoneLeavingRule(const QString& text)
{
    // Dial letters are upper-cased on leaving: "12ab" becomes "12AB".
    return text.toUpper();
}

bool HexFieldKeyAccepted(const QString&, const FieldKey& key)
{
    return key.isEditing() || (key.is(FieldKey::Kind::Character) && base::IsHexText(key.text));
}

QString HexFieldChangeRule(const QString& text)
{
    return base::KeepOnly(text, isHexDigit);
}

QString HexFieldLeavingRule(const QString& text)
{
    // Example: "a1" becomes "00A1".
    return padded(text.toUpper(), kHexFieldLength);
}

bool NumericKeyAccepted(const QString&, const FieldKey& key)
{
    return key.isEditing() || key.is(FieldKey::Kind::Enter) || isDigit(key.character());
}

QString PauseChangeRule(const QString& text)
{
    // The field holds at most two digits, so the cap at 99 is reached only by a non-number, which
    // gives "00".
    return limitedChange(text, kPauseLimit, QStringLiteral("00"));
}

QString PauseLeavingRule(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("00");
    // A single digit gets a leading zero: "5" becomes "05".
    return limitedLeaving(text.size() == 1 ? QLatin1Char('0') + text : text, 0, kPauseLimit, QStringLiteral("00"));
}

QString PollPeriodChangeRule(const QString& text)
{
    return limitedChange(text, kPollPeriodLimit, QStringLiteral("001"));
}

QString PollPeriodLeavingRule(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("001");
    // Example: "5" becomes "005"; "0" becomes "000", which is below 1 and gives "001"; "300" gives
    // "255".
    return limitedLeaving(padded(text, 3), 1, kPollPeriodLimit, QStringLiteral("001"));
}

QString DeviceCodeKeyCheck(const QString& text)
{
    // An empty field stays empty while typing; anything else is capped like on leaving, so "300"
    // becomes "255" at once.
    return text.isEmpty() ? text : DeviceCodeLeavingRule(text);
}

QString DeviceCodeLeavingRule(const QString& text)
{
    const auto value = DecimalValue(text);
    // A non-number, including an empty field on leaving, gives "0".
    if (!value)
        return QStringLiteral("0");
    return *value > kDeviceCodeLimit ? QString::number(kDeviceCodeLimit) : text;
}

namespace {

bool isPanelCharacter(QChar c)
{
    // Accepted characters are printable (code at or above space) and have a Windows-1251 byte.
    return c.unicode() >= u' ' && base::Win1251FromChar(c).has_value();
}

}  // namespace

bool PanelTextKeyAccepted(const QString&, const FieldKey& key)
{
    return key.isEditing() || key.is(FieldKey::Kind::Enter) || isPanelCharacter(key.character());
}

QString PanelTextChangeRule(const QString& text)
{
    return base::KeepOnly(text, isPanelCharacter);
}

namespace {

// A paste into a code cell keeps its hex digits only; typed keys are
// filtered before they arrive.
QString reportCodeChanged(const QString& text)
{
    // Example: a paste "1g2z3" keeps "123", then is cut to kCodeLength.
    return base::KeepOnly(text, isHexDigit).left(codes::kCodeLength);
}

}  // namespace

const base::FieldRule& FieldRuleOf(SettingsField field)
{
    // The statics are built once, on the first call, and returned by reference.
    static const base::FieldRule address = link::AddressFieldRule();
    static const base::FieldRule password{kPasswordMaxDigits, PasswordKeyAccepted, nullptr, PasswordChangeRule};
    static const base::FieldRule telephone{kTelephoneMaxLength, TelephoneKeyAccepted, nullptr, TelephoneChangeRule,
                                           TelephoneLeavingRule};
    static const base::FieldRule hexWord{kHexFieldLength, HexFieldKeyAccepted, nullptr, HexFieldChangeRule,
                                         HexFieldLeavingRule};
    static const base::FieldRule pause{kPauseLength, NumericKeyAccepted, nullptr, PauseChangeRule, PauseLeavingRule};
    static const base::FieldRule pollPeriod{kPollPeriodLength, NumericKeyAccepted, nullptr, PollPeriodChangeRule,
                                            PollPeriodLeavingRule};
    // Device code uses the third slot (DeviceCodeKeyCheck) instead of a change rule; the other
    // rules leave that slot empty.
    static const base::FieldRule deviceCode{kDeviceCodeLength, NumericKeyAccepted, DeviceCodeKeyCheck, nullptr,
                                            DeviceCodeLeavingRule};
    static const base::FieldRule objectText{kObjectTextLength, PanelTextKeyAccepted, nullptr, PanelTextChangeRule};
    static const base::FieldRule loopText{kLoopTextLength, PanelTextKeyAccepted, nullptr, PanelTextChangeRule};
    static const base::FieldRule reportCode{codes::kCodeLength, codes::CodeKeyAccepted, nullptr, reportCodeChanged,
                                            codes::ValidateCodeCell};
    switch (field) {
    case SettingsField::Address: return address;
    case SettingsField::Password: return password;
    case SettingsField::Telephone: return telephone;
    case SettingsField::HexWord: return hexWord;
    case SettingsField::NumberPause: return pause;
    case SettingsField::PollPeriod: return pollPeriod;
    case SettingsField::DeviceCodePart: return deviceCode;
    case SettingsField::ObjectText: return objectText;
    case SettingsField::LoopText: return loopText;
    case SettingsField::ReportCode: return reportCode;
    }
    // A value outside the listed enumerators falls back to the password rule.
    return password;
}

}  // namespace nodra::config
