// An edit field bound to its rule, driven by real key presses.

#include "config/field_rules.h"
#include "test_registry.h"
#include "ui/field_binding.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using nodra::config::FieldRuleOf;
using nodra::config::SettingsField;

// Each test binds a QLineEdit to the rule FieldRuleOf gives for one settings field, then checks
// the text after real keys, a paste or a backspace.
class FieldBindingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typingAndLeaving_data();
    void typingAndLeaving();
    void pasteMeetsTheChangeRule();
    void checkBeforeEveryKey();
};

// The field is stored as an int and turned back with SettingsField(field) when fetched. For
// example, the Address row types "300" and is already "254" before focus moves, while "7" stays
// "7" until the edit is left and only then becomes "007".
void FieldBindingTest::typingAndLeaving_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("afterTyping");
    QTest::addColumn<QString>("afterLeaving");
    QTest::newRow("password refuses letters and a ninth digit")
        << int(SettingsField::Password) << "12ab3456789" << "12345678" << "12345678";
    QTest::newRow("telephone upper-cased when left") << int(SettingsField::Telephone) << "12ab*" << "12ab" << "12AB";
    QTest::newRow("object number padded when left") << int(SettingsField::HexWord) << "a1" << "a1" << "00A1";
    QTest::newRow("address clamped at the third digit") << int(SettingsField::Address) << "300" << "254" << "254";
    QTest::newRow("address padded when left") << int(SettingsField::Address) << "7" << "7" << "007";
}

void FieldBindingTest::typingAndLeaving()
{
    QFETCH(int, field);
    QFETCH(QString, keys);
    QFETCH(QString, afterTyping);
    QFETCH(QString, afterLeaving);
    // A second edit in the same window takes focus, so the first gets a real focus-out. The window
    // is shown and made active first because focus events only reach widgets of the active window,
    // and without them the leaving step would never run.
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* next = new QLineEdit(&window);
    nodra::ui::BindField(edit, FieldRuleOf(SettingsField(field)));
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), afterTyping);
    next->setFocus();
    QCOMPARE(edit->text(), afterLeaving);
}

// A paste passes through the change rule, not the key filter: the clipboard's "8-044-123 45 67"
// arrives as "80441234567", with its dashes and spaces dropped.
void FieldBindingTest::pasteMeetsTheChangeRule()
{
    QLineEdit edit;
    nodra::ui::BindField(&edit, FieldRuleOf(SettingsField::Telephone));
    QGuiApplication::clipboard()->setText(QStringLiteral("8-044-123 45 67"));
    edit.paste();
    QCOMPARE(edit.text(), QStringLiteral("80441234567"));
}

// The parts of the device code check the text before each key.
void FieldBindingTest::checkBeforeEveryKey()
{
    QLineEdit edit;
    nodra::ui::BindField(&edit, FieldRuleOf(SettingsField::DeviceCodePart));
    QTest::keyClicks(&edit, QStringLiteral("300"));
    QCOMPARE(edit.text(), QStringLiteral("300"));
    // Typing leaves "300" because each check ran before the key that completed it. Before
    // Backspace the check sees "300" and makes it "254", and the key then removes the last digit,
    // giving "25".
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("25"));
}

NODRA_TEST(FieldBindingTest)
#include "field_binding_test.moc"
