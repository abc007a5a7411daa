// The event code table: factory codes, grid <-> codes text, the cell rules
// and the two buttons.

#include "codes/code_table.h"
#include "config/code_buttons.h"
#include "config/codec.h"
#include "config/defaults.h"
#include "config/field_rules.h"
#include "link/connection.h"
#include "test_registry.h"

#include <QTest>

using namespace nodra::codes;

namespace {

// A cell edited key by key ("\b" Backspace, "\r" Enter), then validated as editing ends.
QString edited(const QString& cell, const QString& keys)
{
    // The keys go through the report-code field rule as typing would, then afterLeaving applies
    // the end-of-edit step. The cases below show that step pads on the left with zeros to four
    // characters and upper-cases.
    const nodra::base::FieldRule& rule = nodra::config::FieldRuleOf(nodra::config::SettingsField::ReportCode);
    return rule.afterLeaving(nodra::base::TextAfterTyping(rule, keys, cell));
}

}  // namespace

class CodeTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultCodes();
    void gridToText_data();
    void gridToText();
    void textToGrid();
    void editingACell_data();
    void editingACell();
    void zeroThenStandard();
    void zeroReachesTheImageOnlyWithTheNextEncoding();
};

void CodeTableTest::defaultCodes()
{
    const QString text = DefaultCodesText();
    // Each of the 80 rows takes four characters, so row r begins at character 4 * (r - 1).
    QCOMPARE(text.size(), kCodesTextLength);
    // The first piece written at 0208: rows 1-16.
    QCOMPARE(text.left(64), QString("1627").repeated(6) + QString("1628").repeated(6) + QString("3571").repeated(4));
    // Row 29 begins at character 4 * 28 = 112.
    QCOMPARE(text.mid(4 * 28, 4), QStringLiteral("1110"));  // row 29, "Пожар в ШС 1"
    QCOMPARE(text.mid(4 * 52, 4), QStringLiteral("1532"));  // row 53
    QCOMPARE(text.mid(4 * 73, 4), QStringLiteral("1621"));  // row 74
    // The last 24 characters are rows 75 to 80, all 0000. The next check, on the first 296 = 74 *
    // 4 characters, puts the start of the zero tail exactly at row 75.
    QVERIFY(text.endsWith(QString(24, u'0')));
    QVERIFY(!text.left(296).endsWith(QStringLiteral("0")));
}

void CodeTableTest::gridToText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("asTyped");
    QTest::newRow("four digits") << "1627" << "1627" << "1627";
    QTest::newRow("lower case") << "1a2b" << "1A2B" << "1a2b";
    QTest::newRow("three characters") << "162" << "0000" << "0000";
    QTest::newRow("five characters") << "16270" << "0000" << "0000";
    QTest::newRow("empty") << "" << "0000" << "0000";
}

void CodeTableTest::gridToText()
{
    QFETCH(QString, cell);
    QFETCH(QString, upper);
    QFETCH(QString, asTyped);
    // Every other row holds 1110, so only row 41 (index 40, characters 160 to 163) changes between
    // cases.
    QStringList cells(kRowCount, QStringLiteral("1110"));
    cells[40] = cell;
    const QString text = CodesTextFromGrid(cells);
    QCOMPARE(text.size(), kCodesTextLength);
    // Upper case is the default. A cell of any length other than four becomes 0000 in either case.
    QCOMPARE(text.mid(160, 4), upper);
    QCOMPARE(CodesTextFromGrid(cells, CodeCase::AsTyped).mid(160, 4), asTyped);
    QCOMPARE(CodesTextFromGrid(QStringList()), QString(kCodesTextLength, u'0'));
}

void CodeTableTest::textToGrid()
{
    const QStringList cells = GridFromCodesText(DefaultCodesText());
    QCOMPARE(cells.size(), kRowCount);
    QCOMPARE(cells[0], QStringLiteral("1627"));
    QCOMPARE(cells[79], QStringLiteral("0000"));
    QCOMPARE(CodesTextFromGrid(cells), DefaultCodesText());
    // Splitting pads nothing: five characters give 1234, then 5, then empty rows. Zero filling
    // happens only when joining.
    const QStringList shortText = GridFromCodesText(QStringLiteral("12345"));
    QCOMPARE(shortText[0], QStringLiteral("1234"));
    QCOMPARE(shortText[1], QStringLiteral("5"));
    QCOMPARE(shortText[2], QString());
}

void CodeTableTest::editingACell_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");
    // 1b is upper-cased and padded on the left to 001B.
    QTest::newRow("1b into an empty cell") << "" << "1b" << "001B";
    // A cell holds at most four characters, so the fifth key is dropped.
    QTest::newRow("a full code takes no further digit") << "1627" << "5" << "1627";
    // Backspace removes the 7, 8 takes its place, and Enter changes nothing.
    QTest::newRow("Backspace and Enter still pass") << "1627" << "\b8\r" << "1628";
    // Only hex digits are taken: G, the blank and the minus are dropped, which leaves 7, padded to
    // 0007.
    QTest::newRow("G, blank and minus have no effect") << "" << "G -7" << "0007";
    QTest::newRow("an emptied cell") << "1627" << "\b\b\b\b" << "0000";
    // Text put in the cell without typing is still cut to four characters and upper-cased when
    // editing ends.
    QTest::newRow("a long text from outside is cut") << "abcdef" << "" << "ABCD";
}

void CodeTableTest::editingACell()
{
    QFETCH(QString, cell);
    QFETCH(QString, keys);
    QFETCH(QString, result);
    QCOMPARE(edited(cell, keys), result);
}

// "Обнулить", then "Стандартные": the factory codes and test codes are back.
void CodeTableTest::zeroThenStandard()
{
    nodra::config::StartupState startup = nodra::config::Startup();
    // ZeroCodes sets the grid and both telephone test codes to kZeroCode, in the form only; row 29
    // stands for the grid here.
    ZeroCodes(startup.form);
    QCOMPARE(startup.form.codes.cells[28], kZeroCode);
    QCOMPARE(startup.form.numbers.telephones[0].testCode, kZeroCode);
    QCOMPARE(startup.form.numbers.telephones[1].testCode, kZeroCode);
    // The image's codes block is filled with 9s, so the last check proves ApplyStandardCodes
    // rewrites the image too, not just the form.
    startup.image.setBlock(nodra::config::block::kCodes, QString(kCodesTextLength, u'9'));
    ApplyStandardCodes(startup.form, startup.image);
    QCOMPARE(startup.form.codes.cells[28], QStringLiteral("1110"));
    QCOMPARE(startup.form.numbers.telephones[0].testCode, QStringLiteral("1602"));
    QCOMPARE(startup.form.numbers.telephones[1].testCode, QStringLiteral("1602"));
    QCOMPARE(startup.image.block(nodra::config::block::kCodes), DefaultCodesText());
}

void CodeTableTest::zeroReachesTheImageOnlyWithTheNextEncoding()
{
    nodra::config::StartupState startup = nodra::config::Startup();
    ZeroCodes(startup.form);
    // Zeroing left the image alone: its codes block still holds the factory text.
    QCOMPARE(startup.image.block(nodra::config::block::kCodes), DefaultCodesText());
    // Only encoding the form carries the zeros into the image, test code block 1 included.
    QVERIFY(nodra::config::EncodeForm(startup.form, startup.image).ok());
    QCOMPARE(startup.image.block(nodra::config::block::kCodes), QString(kCodesTextLength, u'0'));
    QCOMPARE(startup.image.block(nodra::config::block::kTestCode1), kZeroCode);
}

NODRA_TEST(CodeTableTest)
#include "code_table_test.moc"
