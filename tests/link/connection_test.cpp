/*
 * Checks the connection settings logic: the link and panel baud lists and their codes, the rules
 * for the device address field (key filter, change rule on each edit, padding on leaving),
 * conversion between the three-digit decimal field and the two-digit hex device address, and the
 * order of port names. Most checks are QTest data-driven, so each `_data` method supplies rows
 * that the method of the same name fetches and compares against.
 */
#include "link/connection.h"
#include "link/port.h"
#include "test_registry.h"

#include <QTest>

using namespace nodra::link;

namespace {

// What the field shows after the installer types `keys` one by one: each key
// passes the filter, then the change rule runs on the new text.
QString typed(const QString& keys)
{
    return nodra::base::TextAfterTyping(AddressFieldRule(), keys);
}

// The rows name the editing keys by their control characters.
nodra::base::FieldKey keyOf(QChar c)
{
    using nodra::base::FieldKey;
    // Ctrl+V becomes a paste of an empty string, so the ctrl+v row checks only that the key is
    // accepted, not what a paste would insert.
    switch (c.unicode()) {
    case 0x08: return FieldKey::Backspace();
    case 0x0D: return FieldKey::Enter();
    case 0x16: return FieldKey::Paste(QString());
    case 0x1A: return FieldKey::Undo();
    default: return FieldKey::Typed(c);
    }
}

}  // namespace

class ConnectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void baudLists();
    void addressField_data();
    void addressField();
    void keyFilter_data();
    void keyFilter();
    void deviceAddressFromField_data();
    void deviceAddressFromField();
    void portsSortAsText();
};

void ConnectionTest::baudLists()
{
    QCOMPARE(LinkBaudEntries().size(), kBaudCount);
    QCOMPARE(PanelBaudEntries().size(), kBaudCount);
    for (int i = 0; i < kBaudCount; ++i) {
        // Link entries are padded to 7 characters and panel entries to 6, e.g. "56000  " is five
        // digits and two spaces; trimming and toInt must still give kBauds[i] for both lists.
        QCOMPARE(LinkBaudEntries()[i].size(), 7);
        QCOMPARE(PanelBaudEntries()[i].size(), 6);
        QCOMPARE(LinkBaudEntries()[i].trimmed().toInt(), kBauds[i]);
        QCOMPARE(PanelBaudEntries()[i].trimmed().toInt(), kBauds[i]);
        // BaudIndexOfCode must undo PanelBaudCodes at every index, and an unknown code such as
        // "28" gives -1.
        QCOMPARE(BaudIndexOfCode(PanelBaudCodes()[i]), i);
    }
    QCOMPARE(LinkBaudEntries()[3], QStringLiteral("56000  "));
    QCOMPARE(PanelBaudEntries()[5], QStringLiteral("115200"));
    QCOMPARE(kBauds[kDefaultBaudIndex], 115200);
    QCOMPARE(BaudIndexOfCode(QStringLiteral("28")), -1);
}

// Typing, leaving and "ОК" as the installer does them.
void ConnectionTest::addressField_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("afterTyping");
    QTest::addColumn<QString>("afterLeaving");
    // afterTyping is the text once every key has passed the filter and the change rule;
    // afterLeaving adds the leaving rule, which pads to three digits ("7" becomes "007") or gives
    // "000" when the text is no decimal number.
    QTest::newRow("300 is clamped at the third digit") << "300" << "254" << "254";
    QTest::newRow("one digit is padded when left") << "7" << "7" << "007";
    QTest::newRow("two digits") << "12" << "12" << "012";
    QTest::newRow("1A is not a decimal number") << "1A" << "000" << "000";
    QTest::newRow("letters beyond the filter are dropped") << "4x2" << "42" << "042";
    QTest::newRow("f takes no second f, and left it is no number") << "ff" << "f" << "000";
    QTest::newRow("empty field") << "" << "" << "000";
}

void ConnectionTest::addressField()
{
    QFETCH(QString, keys);
    QFETCH(QString, afterTyping);
    QFETCH(QString, afterLeaving);
    // typed() runs the filter and change rule key by key, so "4x2" reaches the rules as "42".
    const QString text = typed(keys);
    QCOMPARE(text, afterTyping);
    // Leaving sets the text, and setting the text runs the change rule again.
    QCOMPARE(AddressChangeRule(AddressLeavingRule(text)), afterLeaving);
}

void ConnectionTest::keyFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digit") << "" << QChar(u'5') << true;
    QTest::newRow("hex letter") << "1" << QChar(u'b') << true;
    QTest::newRow("letter beyond F") << "" << QChar(u'G') << false;
    QTest::newRow("minus") << "" << QChar(u'-') << false;
    QTest::newRow("space") << "" << QChar(u' ') << false;
    QTest::newRow("backspace") << "12" << QChar(0x08) << true;
    QTest::newRow("enter") << "12" << QChar(0x0D) << true;
    QTest::newRow("ctrl+v") << "" << QChar(0x16) << true;
    QTest::newRow("ctrl+z") << "" << QChar(0x1A) << true;
    QTest::newRow("F after f") << "f" << QChar(u'F') << false;
    QTest::newRow("digit after f") << "f" << QChar(u'1') << true;
}

void ConnectionTest::keyFilter()
{
    QFETCH(QString, text);
    QFETCH(QChar, key);
    QFETCH(bool, accepted);
    QCOMPARE(AddressKeyAccepted(text, keyOf(key)), accepted);
}

void ConnectionTest::deviceAddressFromField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("address");  // empty: the address is not changed
    // The decimal field becomes two uppercase hex digits: 254 gives "FE" and 12 gives "0C".
    QTest::newRow("254") << "254" << "FE";
    QTest::newRow("007") << "007" << "07";
    QTest::newRow("012") << "012" << "0C";
    QTest::newRow("000") << "000" << "00";
    // An empty expected address means DeviceAddressFromField returns no value, so the current
    // device address stays as it is.
    QTest::newRow("empty field") << "" << "";
    QTest::newRow("not a number") << "00f" << "";
    QTest::newRow("negative (pasted)") << "-5" << "";
    QTest::newRow("255 is never a panel's") << "255" << "";
}

void ConnectionTest::deviceAddressFromField()
{
    QFETCH(QString, field);
    QFETCH(QString, address);
    const auto result = DeviceAddressFromField(field);
    // value_or(QString()) lets rejected fields match the empty expectation with the same
    // comparison.
    QCOMPARE(result.value_or(QString()), address);
    // Round trip: FieldFromDeviceAddress("0C") must equal the leaving rule applied to "12", which
    // is "012"; toInt drops leading zeros first, so "007" is compared as "7".
    if (result)
        QCOMPARE(FieldFromDeviceAddress(*result), AddressLeavingRule(QString::number(field.toInt())));
}

void ConnectionTest::portsSortAsText()
{
    // Plain text order puts "COM10" before "COM2" because '1' sorts before '2'.
    QCOMPARE(SortedPortNames({QStringLiteral("COM2"), QStringLiteral("COM10"), QStringLiteral("COM1")}),
             QStringList({QStringLiteral("COM1"), QStringLiteral("COM10"), QStringLiteral("COM2")}));
}

NODRA_TEST(ConnectionTest)
#include "connection_test.moc"
