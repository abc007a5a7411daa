#pragma once
// The text rules of the edit fields on the settings tabs and the command
// column, as a table: one rule per kind of field (base/field_rule.h), made of
// pure functions, so that the window binds a field with one call and the
// tests drive every kind through one loop. The communicator's fields have
// their own table in gprs/field_rules.h.

#include "base/field_rule.h"

#include <QString>
#include <optional>

namespace nodra::config {

enum class SettingsField {
    Address,         // Edit17 (command column), Edit25 ("Параметры"): 000-254
    Password,        // Edit11-Edit16: up to eight digits
    Telephone,       // LabeledEdit1, LabeledEdit3: 0-9, A-D, up to 24
    HexWord,         // LabeledEdit2, LabeledEdit4 (object numbers), Edit18, Edit19 (test codes)
    NumberPause,     // AdvEdit6: 00-99 s
    PollPeriod,      // AdvEdit5: 001-255 s
    DeviceCodePart,  // AdvEdit1-AdvEdit4: 0-255
    ObjectText,      // Edit20: up to 32 characters the panel can show
    LoopText,        // Edit21-Edit24: up to 16
    ReportCode,      // CodeGrid, column "Код": four hex digits
};

// Every kind, for the tests' loop over the table.
inline constexpr SettingsField kSettingsFields[] = {
    SettingsField::Address,    SettingsField::Password,       SettingsField::Telephone,
    SettingsField::HexWord,    SettingsField::NumberPause,    SettingsField::PollPeriod,
    SettingsField::DeviceCodePart, SettingsField::ObjectText, SettingsField::LoopText,
    SettingsField::ReportCode,
};

const base::FieldRule& FieldRuleOf(SettingsField field);

// A field's text read as a decimal integer; nothing when it is not one.
std::optional<qint64> DecimalValue(const QString& text);

// The rules one by one, as the table holds them.

// Password fields: Backspace, and digits while the field holds fewer than eight characters.
bool PasswordKeyAccepted(const QString& text, const base::FieldKey& key);
// Change: every character other than a digit is removed (a paste from the
// field's menu), so that a password of letters never reaches the panel.
QString PasswordChangeRule(const QString& text);

// Telephone numbers. Keys: Backspace, Ctrl+V, Ctrl+Z, 0-9, A-D, a-d.
bool TelephoneKeyAccepted(const QString& text, const base::FieldKey& key);
// Change: every character other than 0-9, A-D, a-d is removed (a paste).
QString TelephoneChangeRule(const QString& text);
// Leaving: upper case.
QString TelephoneLeavingRule(const QString& text);

// Object numbers and test message codes. Keys: Backspace, Ctrl+V, Ctrl+Z, 0-9, A-F, a-f.
bool HexFieldKeyAccepted(const QString& text, const base::FieldKey& key);
// Change: every character other than a hex digit is removed (a paste).
QString HexFieldChangeRule(const QString& text);
// Leaving: upper case, then "0" in front up to four characters.
QString HexFieldLeavingRule(const QString& text);

// Numeric fields AdvEdit1-AdvEdit6: Backspace, Enter, Ctrl+V, Ctrl+Z, digits.
bool NumericKeyAccepted(const QString& text, const base::FieldKey& key);

// AdvEdit6, pause between the numbers.
// Change: from two characters on, 100 or more gives "99", no number "00".
QString PauseChangeRule(const QString& text);
// Leaving: empty "00", one character gets "0" in front, 100 or more "99",
// negative or no number "00".
QString PauseLeavingRule(const QString& text);

// AdvEdit5, maximum polling period.
// Change: from two characters on, 256 or more gives "255", no number "001".
QString PollPeriodChangeRule(const QString& text);
// Leaving: empty "001"; padded with "0" to three characters; then 256 or
// more "255", 0 or less "001", no number "001".
QString PollPeriodLeavingRule(const QString& text);

// AdvEdit1-AdvEdit4, the parts of the device code.
// Check run on the text before every key: 256 or more gives "255", a text
// that is no number "0"; an empty field stays empty, so that the first digit
// typed is not put behind a zero.
QString DeviceCodeKeyCheck(const QString& text);
// Leaving: the same check, and an emptied field becomes "0".
QString DeviceCodeLeavingRule(const QString& text);

// Text identifiers: any character the panel can show (it has a Windows-1251
// byte); a paste loses the others.
bool PanelTextKeyAccepted(const QString& text, const base::FieldKey& key);
QString PanelTextChangeRule(const QString& text);

}  // namespace nodra::config
