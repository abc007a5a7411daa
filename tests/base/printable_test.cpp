// Texts of a panel or a file printed on a terminal: every control
// character shown as an escape, nothing else touched.

#include "base/printable.h"
#include "test_registry.h"

#include <QTest>

using nodra::base::EscapeControls;
using nodra::base::LineBreaks;

class PrintableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escapes_data();
    void escapes();
    void messagesKeepTheirLines();
};

void PrintableTest::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ESC of a window title sequence") << u"\x1B]0;pwned\a"_qs << u"\\x1B]0;pwned\\a"_qs;
    QTest::newRow("ESC clearing the screen") << u"\x1B[2J"_qs << u"\\x1B[2J"_qs;
    QTest::newRow("OSC 52 setting the clipboard") << u"\x1B]52;c;ZWNobw==\x1B\\"_qs << u"\\x1B]52;c;ZWNobw==\\x1B\\"_qs;
    QTest::newRow("CR printing over the line") << u"Склад\rОфис"_qs << u"Склад\\rОфис"_qs;
    QTest::newRow("BS rubbing out a letter") << u"12\b3"_qs << u"12\\b3"_qs;
    QTest::newRow("NUL") << QString(u"a\0b"_qs) << u"a\\x00b"_qs;
    QTest::newRow("BEL") << u"\a"_qs << u"\\a"_qs;
    QTest::newRow("DEL") << u"\x7F"_qs << u"\\x7F"_qs;
    QTest::newRow("a C1 control, CSI in one character") << u"\u009B2J"_qs << u"\\x9B2J"_qs;
    QTest::newRow("LF and TAB in a value") << u"a\nb\tc"_qs << u"a\\nb\\tc"_qs;
    QTest::newRow("Cyrillic, digits and signs stay") << u"ШС 1: 2,6 мА — «Пож.Р» №5 \\x"_qs
                                                     << u"ШС 1: 2,6 мА — «Пож.Р» №5 \\x"_qs;
}

void PrintableTest::escapes()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(EscapeControls(text), shown);
}

// A message of our own keeps its line breaks; what it quotes does not
// bring a CR or an ESC along.
void PrintableTest::messagesKeepTheirLines()
{
    QCOMPARE(EscapeControls(u"Не удалось прочитать\nНеверное значение \"\x1B[2J\r\""_qs, LineBreaks::Kept),
             u"Не удалось прочитать\nНеверное значение \"\\x1B[2J\\r\""_qs);
}

NODRA_TEST(PrintableTest)
#include "printable_test.moc"
