// Conversion errors: the codec stops at the failing setting, names it, and
// leaves what earlier steps set and what later steps would have set.

#include "config/codec.h"
#include "config_fixture.h"
#include "test_registry.h"

#include <QTest>

using namespace nodra::config;
using namespace nodra::test;

// Each slot starts from a fresh Startup() form or FactoryImage(), runs the codec once, and checks
// the error it reports together with what it left written. No slot depends on another having run
// first.
class CodecErrorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodingStopsAtTheFailingBlock_data();
    void decodingStopsAtTheFailingBlock();
    void decodingKeepsEarlierStepsAndLaterControls();
    void encodingStopsAtTheFailingField_data();
    void encodingStopsAtTheFailingField();
    void encodingKeepsLaterBlocks();
    void longValueIsCutInTheMessage();
};

// Each row lists address=hex blocks for ImageWith and the block address the error must name. The
// password rows first give a valid length block, so that the digits block after it is the one that
// fails. For example, length 03 with only the two digit bytes 0102 fails at 03D1.
void CodecErrorsTest::decodingStopsAtTheFailingBlock_data()
{
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<QString>("failing");
    // G is not a hex digit, so this block cannot be read as bytes at all.
    QTest::newRow("a loop's delays G1") << QStringList{"0362=G1"} << "0362";
    QTest::newRow("an empty switch") << QStringList{"0000="} << "0000";
    QTest::newRow("a switch that is no number") << QStringList{"000A=0x"} << "000A";
    // 18 hex is 24 here and 3C hex is 60 in the next row. Both are well-formed hex that lies out
    // of range, so the decode checks values as well as syntax.
    QTest::newRow("test hour 24") << QStringList{"00A0=181800"} << "00A0";
    QTest::newRow("test minute 60") << QStringList{"00A4=180A3C"} << "00A4";
    QTest::newRow("test schedule cut short") << QStringList{"00A0=180E"} << "00A0";
    QTest::newRow("password length with a letter") << QStringList{"03B0=0A"} << "03B0";
    QTest::newRow("password digit with a letter") << QStringList{"03C0=02", "03C1=010B"} << "03C1";
    QTest::newRow("fewer digits than the length asks") << QStringList{"03D0=03", "03D1=0102"} << "03D1";
    QTest::newRow("telephone number with an odd digit") << QStringList{"0086=01020"} << "0086";
    QTest::newRow("text block not hex") << QStringList{"0140=C0ZZ"} << "0140";
    QTest::newRow("operating time not hex") << QStringList{"0102=12345G"} << "0102";
    // FFFF is valid hex, so this row fails on length alone.
    QTest::newRow("device code short") << QStringList{"00A8=FFFF"} << "00A8";
    QTest::newRow("object number not hex") << QStringList{"0202=00G0"} << "0202";
    QTest::newRow("correction byte empty") << QStringList{"03FE="} << "03FE";
}

void CodecErrorsTest::decodingStopsAtTheFailingBlock()
{
    QFETCH(QStringList, blocks);
    QFETCH(QString, failing);
    // Each row gets a fresh start-up form, so what a failing row half-wrote cannot reach the next
    // row.
    FormState form = Startup().form;
    const DecodeResult decoded = DecodeImage(ImageWith(blocks), form);
    QVERIFY(!decoded.ok());
    QCOMPARE(decoded.error->block, failing);
    // QVERIFY2 prints the whole message when it does not quote the failing block's address.
    QVERIFY2(decoded.error->message().contains(failing), qPrintable(decoded.error->message()));
}

// A file whose 0362 is G1: steps 1 to 13 and loop 1's mode show the file,
// loop 1's delays, loops 2-4, the users and the correction keep their values.
void CodecErrorsTest::decodingKeepsEarlierStepsAndLaterControls()
{
    // before stays untouched, to compare every setting the decode must not reach. form is the copy
    // that DecodeImage writes into.
    const FormState before = Startup().form;
    FormState form = before;
    // 0208 repeats 9999 eighty times; only its first cell is checked below.
    const DecodeResult decoded = DecodeImage(
        ImageWith({"0000=00", "0084=05", "0208=" + QString("9999").repeated(80), "0300=03", "0360=07", "0362=G1",
                   "0370=00", "03A0=02", "03A1=0707", "03FE=61"}),
        form);
    QVERIFY(!decoded.ok());
    QCOMPARE(decoded.error->block, QStringLiteral("0362"));
    QCOMPARE(decoded.error->text, QStringLiteral("G1"));
    // When a block address is present, the message names the block and puts the setting's label in
    // parentheses.
    QCOMPARE(decoded.error->message(),
             QStringLiteral("Неверное значение \"G1\" в блоке 0362 (Шлейфы, ШС 1: вход и выход из помещения)"));
    // deviceAddress is filled even though the overall result is a failure.
    QCOMPARE(decoded.deviceAddress, std::optional<QString>(u"05"_qs));  // the address step ran
    QCOMPARE(form.outputs.fireRelay, false);
    QCOMPARE(form.codes.cells.first(), QStringLiteral("9999"));
    QCOMPARE(form.outputs.fireRelayRules[0].all, true);
    QCOMPARE(form.loops.loops[0].intrusion, true);
    QCOMPARE(form.loops.loops[0].silentAlarm, true);
    QCOMPARE(form.loops.loops[0].entryDelay, before.loops.loops[0].entryDelay);
    QCOMPARE(form.loops.loops[1], before.loops.loops[1]);
    // 03A1 and 03FE hold well-formed values. Users and clock equal to before therefore show that
    // decoding stopped at 0362, rather than skipping the bad block and going on.
    QCOMPARE(form.users, before.users);
    QCOMPARE(form.clock, before.clock);
}

void CodecErrorsTest::encodingStopsAtTheFailingField_data()
{
    // field indexes the fields array in encodingStopsAtTheFailingField, so each row's number must
    // match that array's order.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("setting");
    QTest::newRow("empty pause") << 0 << "" << "Номера, Пауза между номерами";
    QTest::newRow("pause not a number") << 0 << "1x" << "Номера, Пауза между номерами";
    QTest::newRow("address not a number") << 1 << "abc" << "Параметры, Адрес прибора";
    // 300 parses as a number but is past 255, so it cannot fit the one byte.
    QTest::newRow("address past a byte") << 1 << "300" << "Параметры, Адрес прибора";
    QTest::newRow("poll period negative") << 2 << "-5" << "Параметры, Максимальный период опроса";
    QTest::newRow("device code empty") << 3 << "" << "Параметры, Код прибора";
    QTest::newRow("password with a letter") << 4 << "12a" << "Пользователи, Пользователь 2: пароль";
    // The typing rules cap passwords at eight digits; the encoder refuses a ninth on its own as
    // well.
    QTest::newRow("password of nine digits") << 4 << "123456789" << "Пользователи, Пользователь 2: пароль";
    QTest::newRow("telephone of 25 characters") << 5 << QString(25, u'1') << "Номера, Первый номер телефона: номер телефона";
    QTest::newRow("telephone with a sign") << 5 << "12#" << "Номера, Первый номер телефона: номер телефона";
    QTest::newRow("telephone with the end digit") << 5 << "12f3" << "Номера, Первый номер телефона: номер телефона";
    // 中 has no byte in the panel's code page, while the Cyrillic before it does.
    QTest::newRow("object text outside the code page") << 6 << "Объект 中" << "Параметры, Объект";
    // A loop text is 16 characters at most in the field rules, so 17 must fail.
    QTest::newRow("loop text of 17 characters") << 7 << QString(17, u'Ш') << "Параметры, ШС 2";
    QTest::newRow("object number not hex") << 8 << "12G4" << "Номера, Второй номер телефона: Номер объекта";
    QTest::newRow("code cell not hex") << 9 << "12G4" << "Коды, Пожар в ШС 1";
}

void CodecErrorsTest::encodingStopsAtTheFailingField()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, setting);
    FormState form = Startup().form;
    // Only the member picked by field is made invalid, so the reported setting must be that
    // member's label.
    QString* fields[] = {
        &form.numbers.numberPause,       &form.parameters.panelAddress,  &form.parameters.pollPeriod,
        &form.parameters.deviceCode[2],  &form.users.users[1].password,  &form.numbers.telephones[0].number,
        &form.parameters.objectText,     &form.parameters.loopTexts[1],  &form.numbers.telephones[1].objectNumber,
        &form.codes.cells[28],
    };
    *fields[field] = text;
    ConfigImage image = FactoryImage();
    const EncodeResult encoded = EncodeForm(form, image);
    QVERIFY(!encoded.ok());
    QCOMPARE(encoded.error->setting, setting);
    // text is the raw input unchanged, the empty string included.
    QCOMPARE(encoded.error->text, text);
    // With no block address, message() uses the field form: the setting in quotes and no block.
    QCOMPARE(encoded.error->message(), QStringLiteral("Неверное значение \"%1\" в поле \"%2\"").arg(text, setting));
}

// The pause (step 8) fails: blocks of steps 1-7 carry the new values, the
// text identifiers and everything after keep the image's.
void CodecErrorsTest::encodingKeepsLaterBlocks()
{
    // startup.image is the image the encode writes into. Each block compared below shows whether
    // the failed encode reached it.
    StartupState startup = Startup();
    startup.form.outputs.fireRelay = false;
    startup.form.parameters.deviceCode[0] = "7";
    startup.form.numbers.numberPause = "";
    // The changes on both sides of step 8 give the blocks before and after it something to show.
    startup.form.users.users[0].password = "4321";
    QVERIFY(!EncodeForm(startup.form, startup.image).ok());
    QCOMPARE(startup.image.block(block::kFireRelay), QStringLiteral("00"));
    // The "7" of deviceCode[0] becomes the leading byte 07; the other three bytes are left at FF.
    QCOMPARE(startup.image.block(block::kDeviceCode), QStringLiteral("07FFFFFF"));
    // The failing pause block keeps the image's 00.
    QCOMPARE(startup.image.block(block::kNumberPause), QStringLiteral("00"));
    QCOMPARE(startup.image.block(block::LoopText(1)), FactoryImage().block(block::LoopText(1)));  // still "№"
    // The password set for users[0] never reaches its digits block.
    QCOMPARE(startup.image.block(block::PasswordDigits(1)), QStringLiteral("01"));
    // After a successful encode, start-up writes 71 here (see defaults_test). Seeing A0 therefore
    // shows the clock step was skipped.
    QCOMPARE(startup.image.block(block::kClockCorrection), QStringLiteral("A0"));
}

// A damaged file can hold a line of any length; the message quotes its start.
void CodecErrorsTest::longValueIsCutInTheMessage()
{
    // With a 100000-character value, message() keeps the first 40 characters and adds "…", so a
    // damaged line cannot flood the message.
    const nodra::base::ConversionError error{QStringLiteral("Номера, номер телефона"), QStringLiteral("0086"), QString(100000, u'Z')};
    QCOMPARE(error.message(), QStringLiteral("Неверное значение \"") + QString(40, u'Z')
                                  + QStringLiteral("…\" в блоке 0086 (Номера, номер телефона)"));
    // An empty block address selects the field form, which quotes the setting instead of naming a
    // block.
    const nodra::base::ConversionError shortOne{QStringLiteral("Параметры, Адрес"), QString(), QStringLiteral("1x")};
    QCOMPARE(shortOne.message(), QStringLiteral("Неверное значение \"1x\" в поле \"Параметры, Адрес\""));
}

// This registers a factory in Registry() at static initialisation. main runs the class, or skips
// it when NODRA_TEST_CLASS names another.
NODRA_TEST(CodecErrorsTest)
#include "base/conversion_error.h"
#include "codec_errors_test.moc"
