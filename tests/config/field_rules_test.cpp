// The edit fields' key filters, change rules and leaving rules as the
// installer meets them: typing key by key, pasting, leaving the field.

#include "config/field_rules.h"
#include "config/labels.h"
#include "gprs/field_rules.h"
#include "link/connection.h"
#include "test_registry.h"

#include <QTest>
#include <vector>

using namespace nodra::config;
using nodra::base::FieldKey;
using nodra::base::FieldRule;

namespace {

// Each value indexes the kinds array in rule(), so the enumerators and that array must keep the
// same order.
enum Field { Password, Telephone, HexField, Pause, PollPeriod, DeviceCode };

const FieldRule& rule(Field field)
{
    // Built once; FieldRuleOf returns a reference, which the tests keep and call repeatedly.
    static const SettingsField kinds[] = {SettingsField::Password,    SettingsField::Telephone,
                                          SettingsField::HexWord,     SettingsField::NumberPause,
                                          SettingsField::PollPeriod,  SettingsField::DeviceCodePart};
    return FieldRuleOf(kinds[field]);
}

// Every rule of both tables, the settings tabs' and the communicator's, by name.
const std::vector<std::pair<const char*, const FieldRule*>>& everyRule()
{
    // The names arrays are indexed by int(field), so each must follow its enum's value order. The
    // lambda runs once, and every later call returns the same vector.
    static const auto rules = [] {
        std::vector<std::pair<const char*, const FieldRule*>> all;
        const char* const settingsNames[] = {"address", "password", "telephone", "hex word", "pause",
                                             "poll period", "device code", "object text", "loop text",
                                             "report code"};
        for (SettingsField field : kSettingsFields)
            all.emplace_back(settingsNames[int(field)], &FieldRuleOf(field));
        const char* const gprsNames[] = {"gprs object", "gprs test number", "keep-alive message",
                                         "keep-alive suffix", "keep-alive period", "access point",
                                         "local port", "server entry", "alternative number"};
        for (nodra::gprs::GprsField field : nodra::gprs::kGprsFields)
            all.emplace_back(gprsNames[int(field)], &nodra::gprs::FieldRuleOf(field));
        return all;
    }();
    return rules;
}

}  // namespace

// Registers Field with the meta-type system so it can fill a QTest column.
Q_DECLARE_METATYPE(Field)

class FieldRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typing_data();
    void typing();
    void pasting_data();
    void pasting();
    void panelTexts_data();
    void panelTexts();
    void communicatorFields();
    void everyKind_data();
    void everyKind();
    void trackBarLabels();
};

void FieldRulesTest::typing_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("afterTyping");
    QTest::addColumn<QString>("afterLeaving");
    // keys is fed one character at a time, and "\b" in it stands for Backspace.
    QTest::newRow("password: a ninth digit is refused") << Password << "123456789" << "12345678" << "12345678";
    // When the field is full, Backspace first removes the 8, and then the 9 fits: 12345678 becomes
    // 1234567, then 12345679.
    QTest::newRow("password: Backspace still works when full") << Password << "12345678\b9" << "12345679" << "12345679";
    QTest::newRow("password: letters refused") << Password << "1a2-" << "12" << "12";
    // Typing keeps the case as typed; only leaving turns a and b into A and B.
    QTest::newRow("telephone: A-D taken, others dropped") << Telephone << "12ab*#eE 9" << "12ab9" << "12AB9";
    // Leaving pads hex to four digits and uppercases it: a1 becomes 00A1.
    QTest::newRow("hex field: a1 is padded") << HexField << "a1" << "a1" << "00A1";
    QTest::newRow("hex field: g and blanks refused") << HexField << "g f-e" << "fe" << "00FE";
    QTest::newRow("pause: 7 gets a zero") << Pause << "7" << "7" << "07";
    QTest::newRow("pause: two digits stay") << Pause << "42" << "42" << "42";
    QTest::newRow("pause: emptied") << Pause << "4\b" << "" << "00";
    // On leaving, 0 is raised to 1 and padded to three digits.
    QTest::newRow("poll period: 0 becomes 001") << PollPeriod << "0" << "0" << "001";
    // The 255 cap already applies while typing, not only on leaving.
    QTest::newRow("poll period: 300 stops at 255") << PollPeriod << "300" << "255" << "255";
    QTest::newRow("poll period: 5 is padded") << PollPeriod << "5" << "5" << "005";
    QTest::newRow("poll period: 12 is padded") << PollPeriod << "12" << "12" << "012";
    QTest::newRow("poll period: emptied") << PollPeriod << "1\b" << "" << "001";
    QTest::newRow("device code: first digit into an empty field") << DeviceCode << "7" << "7" << "7";
    // Typed 300 survives until the next key. Backspace then meets the clamped 255 and removes its
    // last digit, leaving 25.
    QTest::newRow("device code: 300 stops at 255 on the next key") << DeviceCode << "300\b" << "25" << "25";
    QTest::newRow("device code: 300 stops at 255 when left") << DeviceCode << "300" << "300" << "255";
    QTest::newRow("device code: emptied field is 0 when left") << DeviceCode << "7\b" << "" << "0";
}

void FieldRulesTest::typing()
{
    QFETCH(Field, field);
    QFETCH(QString, keys);
    QFETCH(QString, afterTyping);
    QFETCH(QString, afterLeaving);
    // afterLeaving runs once on the typed result, as when focus leaves the field.
    const QString text = TextAfterTyping(rule(field), keys);
    QCOMPARE(text, afterTyping);
    QCOMPARE(rule(field).afterLeaving(text), afterLeaving);
}

// A paste arrives as one change: the change rules catch what the filter cannot.
void FieldRulesTest::pasting_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("afterChange");
    QTest::addColumn<QString>("afterLeaving");
    // A paste skips the per-key filter, so afterChange alone has to strip the dashes and blanks.
    QTest::newRow("telephone with dashes") << Telephone << "8-044-123 45 67" << "80441234567" << "80441234567";
    QTest::newRow("password of letters") << Password << "abcd" << "" << "";
    QTest::newRow("password with a blank") << Password << "12 34" << "1234" << "1234";
    QTest::newRow("object number with a dash") << HexField << "a-1" << "a1" << "00A1";
    QTest::newRow("object number in words") << HexField << "zz" << "" << "0000";
    // The pause is clamped to 99 as soon as it changes, not only on leaving.
    QTest::newRow("pause of 150") << Pause << "150" << "99" << "99";
    QTest::newRow("pause not a number") << Pause << "1x" << "00" << "00";
    // "-5" passes the change rule and only leaving makes it 00. Compare "1x", which becomes 00 at
    // once.
    QTest::newRow("pause negative") << Pause << "-5" << "-5" << "00";
    QTest::newRow("poll period not a number") << PollPeriod << "ab" << "001" << "001";
    QTest::newRow("poll period 999") << PollPeriod << "999" << "255" << "255";
    // The device code keeps a word until leaving, which then turns it into 0.
    QTest::newRow("device code word") << DeviceCode << "abc" << "abc" << "0";
}

void FieldRulesTest::pasting()
{
    QFETCH(Field, field);
    QFETCH(QString, pasted);
    QFETCH(QString, afterChange);
    QFETCH(QString, afterLeaving);
    // The whole pasted text reaches afterChange as one change.
    const QString text = rule(field).afterChange(pasted);
    QCOMPARE(text, afterChange);
    QCOMPARE(rule(field).afterLeaving(text), afterLeaving);
}

// Text identifiers take what the panel can show and nothing else.
void FieldRulesTest::panelTexts_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("afterTyping");
    QTest::newRow("Cyrillic and the number sign") << int(SettingsField::LoopText) << "Этаж №3" << "Этаж №3";
    // € has a panel byte and stays, while ā (U+0101) is dropped.
    QTest::newRow("a character without a panel byte") << int(SettingsField::LoopText) << "Zone\u20ac\u0101 1"
                                                        << "Zone\u20ac 1";
    QTest::newRow("a loop text stops at 16") << int(SettingsField::LoopText) << "0123456789ABCDEFG"
                                             << "0123456789ABCDEF";
    QTest::newRow("an object text stops at 32") << int(SettingsField::ObjectText) << QString(40, u'x')
                                                << QString(32, u'x');
}

void FieldRulesTest::panelTexts()
{
    QFETCH(int, field);
    QFETCH(QString, keys);
    QFETCH(QString, afterTyping);
    const FieldRule& textRule = FieldRuleOf(SettingsField(field));
    QCOMPARE(TextAfterTyping(textRule, keys), afterTyping);
    // Pasting into an empty field drops the tab and ā just as typing does, for both text rules.
    QCOMPARE(TextAfterKey(textRule, QString(), FieldKey::Paste(QStringLiteral("A\tB\u0101C"))), QStringLiteral("ABC"));
}

// The communicator's fields take only what the communicator can store.
void FieldRulesTest::communicatorFields()
{
    using nodra::gprs::GprsField;
    const auto typedInto = [](GprsField field, const QString& keys) {
        const FieldRule& fieldRule = nodra::gprs::FieldRuleOf(field);
        return fieldRule.afterLeaving(TextAfterTyping(fieldRule, keys));
    };
    // F is refused in either case while the other hex digits pass: a380F5f becomes A3805.
    QCOMPARE(typedInto(GprsField::AlternativeNumber, QStringLiteral("a380F5f")), QStringLiteral("A3805"));
    QCOMPARE(typedInto(GprsField::ObjectNumber, QStringLiteral("a1g23")), QStringLiteral("A123"));
    QCOMPARE(typedInto(GprsField::TestNumber, QStringLiteral("1x45")), QStringLiteral("14"));
    QCOMPARE(typedInto(GprsField::KeepAliveMessage, QStringLiteral("5000 182222 9")), QStringLiteral("5000 182222"));
}

// Whatever the installer types or pastes, every kind of field keeps its
// length, takes Backspace, and its change and leaving rules are settled after
// one run: running them again changes nothing.
void FieldRulesTest::everyKind_data()
{
    QTest::addColumn<int>("index");
    // everyRule() is built once, so index i picks the same rule here and in everyKind.
    for (int i = 0; i < int(everyRule().size()); ++i)
        QTest::newRow(everyRule()[size_t(i)].first) << i;
}

void FieldRulesTest::everyKind()
{
    QFETCH(int, index);
    const FieldRule& fieldRule = *everyRule()[size_t(index)].second;
    // The inputs cover digits, hex letters in both cases, long runs, blanks and signs, Cyrillic
    // with №, and Backspace and return characters mixed in.
    const QStringList inputs = {QStringLiteral("0123456789"), QStringLiteral("fFfF77"), QStringLiteral("999999"),
                                QStringLiteral("abcdefgh"),   QStringLiteral("-5 x;:"), QStringLiteral("Объект №1"),
                                QString(50, u'9'),            QStringLiteral("1\b\b2\r3")};
    for (const QString& keys : inputs) {
        // Each input is tried both typed key by key and pasted whole into an empty field.
        for (const QString& text : {TextAfterTyping(fieldRule, keys),
                                    TextAfterKey(fieldRule, QString(), FieldKey::Paste(keys))}) {
            // A maxLength of 0 or below means no length limit is checked.
            if (fieldRule.maxLength > 0)
                QVERIFY2(text.size() <= fieldRule.maxLength, qPrintable(keys));
            // Running afterChange on its own output, and afterLeaving on its own output, must
            // change nothing.
            QCOMPARE(fieldRule.afterChange(text), text);
            const QString left = fieldRule.afterLeaving(text);
            QCOMPARE(fieldRule.afterLeaving(left), left);
            // Backspace must be accepted for any text the rule produced, so every field can still
            // be cleared.
            QVERIFY(fieldRule.takes(text, FieldKey::Backspace()));
        }
    }
}

// The value labels, with the units and blanks the tabs show.
void FieldRulesTest::trackBarLabels()
{
    // The same value of 3 shows as 30; the first label ends in a blank and the second does not.
    QCOMPARE(ReadyWaitLabel1(3), QStringLiteral("30 c "));
    QCOMPARE(ReadyWaitLabel2(3), QStringLiteral("30 c"));
    QCOMPARE(AttemptsLabel(20), QStringLiteral("20 р."));
    QCOMPARE(HoursLabel(5), QStringLiteral("5 ч."));
    QCOMPARE(MinutesLabel(10), QStringLiteral("10 мин."));
    QCOMPARE(DelayEntries().size(), 16);
    QCOMPARE(DelayEntries()[3], QStringLiteral("1 мин."));
    QCOMPARE(DelayEntries()[10], QStringLiteral("3 мин. 20 сек."));
    // Six reporting formats; the last is shown in quotes.
    QCOMPARE(ReportingFormatEntries().size(), 6);
    QCOMPARE(ReportingFormatEntries()[5], QStringLiteral("\"Сирена+Ответ\""));
}

// The class runs only when NODRA_TEST_CLASS is empty or names it.
NODRA_TEST(FieldRulesTest)
#include "field_rules_test.moc"
