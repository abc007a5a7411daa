// The variables of the settings printout: each family computed from the
// tabs after "Открыть" of a file, including the odd cases of the loops.

#include "reports/settings_variables.h"
#include "reports_fixture.h"
#include "test_registry.h"

#include <QSet>
#include <QTest>

using namespace nodra;
using namespace nodra::test;

// Each test builds the tabs with Opened or Startup and asks SettingsVariables for the printout's
// values. Names are looked up in any letter case, and a failed loop load gives an error instead of
// values.
class SettingsVariablesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void familiesFromTheTabs_data();
    void familiesFromTheTabs();
    void namesAnyCaseAllOf148();
    void currentNormRule_data();
    void currentNormRule();
    void loopThatCannotBeLoadedGivesNoVariables();
};

void SettingsVariablesTest::familiesFromTheTabs_data()
{
    // The blocks are laid over the factory image, and the locale name is passed to QLocale. Only
    // the names listed in expected are checked, and each listed value must match exactly, blanks
    // included.
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("expected");  // "name=value"

    QTest::newRow("loop 2 intrusion, silent, its delays")
        << QStringList{u"0370=07"_qs, u"0372=A3"_qs} << u"ru"_qs
        << QStringList{u"sost2=Вкл."_qs, u"type2=Охранный"_qs, u"enter2=1 мин."_qs, u"exit2=3 мин. 20 сек."_qs,
                       u"halarm2=Да"_qs};
    // The blanks are part of the values: loop 1's silent-alarm value is a bare "-", while the
    // other fire-loop fields are " - ".
    QTest::newRow("fire loops: blank hyphen blank, loop 1 a bare hyphen")
        << QStringList{} << u"ru"_qs
        << QStringList{u"type1=Пожарный"_qs, u"enter1= - "_qs, u"exit1= - "_qs, u"halarm1=-"_qs, u"halarm3= - "_qs,
                       u"exit4= - "_qs};
    QTest::newRow("loop 4 off, intrusion, not silent")
        << QStringList{u"0390=02"_qs} << u"ru"_qs << QStringList{u"sost4=Выкл."_qs, u"halarm4=Нет"_qs};
    // An empty block list leaves the factory image as it is.
    QTest::newRow("alternating loop with the factory settings")
        << QStringList{} << u"ru"_qs
        << QStringList{u"extype1=Знакопеременный (0,4 c)"_qs, u"count_obr1=1 р."_qs, u"cKZ1=1 р."_qs,
                       u"cPoj1=1 р."_qs, u"KZ1=26,6 мА"_qs, u"wKZ1=19,4 мА"_qs, u"poj1_1=7,2 мА"_qs,
                       u"poj2_1=2,6 мА"_qs, u"normnorm1=неизвестно"_qs};
    // Loop 2 resistive: break counter 7, fire counter 3, break current 1E (position 18).
    QTest::newRow("resistive loop with its own counters")
        << QStringList{u"0190=FB" "01010101" "01070101" "01010101" "01030101" "DEDEDEDE" "141E1414" "A1A1A1A1"_qs} << u"ru"_qs
        << QStringList{u"extype2=Резестивный (3,6 мА)"_qs, u"count_obr2=7 р."_qs, u"cPoj2=3 р."_qs,
                       u"extype1=Знакопеременный (0,4 c)"_qs};
    // Norms read from the panel keep the blank that follows "Текущая норма", and a loop without a
    // read norm prints "неизвестно".
    QTest::newRow("current norms read from the panel")
        << QStringList{u"0361=55"_qs, u"0371=32"_qs} << u"ru"_qs
        << QStringList{u"normnorm1= 10,2 мА"_qs, u"normnorm2= 6 мА"_qs, u"normnorm3=неизвестно"_qs};
    // The "C" locale prints a decimal point and adds seconds to the test time: 14:17:00, where
    // "ru" gives 14:17.
    QTest::newRow("decimal point and time of another locale")
        << QStringList{u"0361=55"_qs} << u"C"_qs
        << QStringList{u"KZ1=26.6 мА"_qs, u"normnorm1= 10.2 мА"_qs, u"begtest1=14:17:00"_qs};
    QTest::newRow("outputs")
        << QStringList{u"0000=00"_qs, u"0301=E3"_qs, u"0304=1B"_qs, u"030B=0A"_qs, u"0083=08"_qs} << u"ru"_qs
        << QStringList{u"sostPoj=Откл."_qs, u"sostNeispr=Подкл."_qs, u"sostSZO=Подкл."_qs, u"sostKom=Откл."_qs,
                       u"utrev1=И"_qs, u"tsh1=Да"_qs, u"tsh2=Нет"_qs, u"upoj1=ИЛИ"_qs, u"psh4=Да"_qs,
                       u"upoj2=И"_qs, u"npsh1=Да"_qs, u"npsh2=Нет"_qs, u"npsh4=Да"_qs, u"uneisp2=ИЛИ"_qs,
                       u"nnsh3=Да"_qs, u"ntsh1=Нет"_qs, u"nsh2=Нет"_qs, u"ogran_sost=Да"_qs, u"vr_sost=10 мин."_qs};
    QTest::newRow("users")
        << QStringList{u"03C0=02"_qs, u"03C1=0407"_qs, u"03B9=05"_qs, u"03F0=00"_qs} << u"ru"_qs
        << QStringList{u"pass3=47"_qs, u"pass6="_qs, u"pass1=1"_qs, u"u2sh1=Нет"_qs, u"u2sh2=Да"_qs,
                       u"u1sh4=Да"_qs, u"u4sh4=Да"_qs, u"u4sh1=Нет"_qs};
    // Trailing blanks are expected exactly as written, as in "50 c ".
    QTest::newRow("telephone numbers")
        << QStringList{u"0064=35"_qs, u"0065=84"_qs, u"0066=0E01020A0F"_qs, u"0083=04"_qs, u"0105=0A"_qs,
                       u"00A4=060905"_qs, u"0202=12AB"_qs, u"0206=0000"_qs}
        << u"ru"_qs
        << QStringList{u"waitsign1=50 c "_qs, u"waitsign2=30 c"_qs,
                       u"protocol1=Franklin, Sescoa (4/2, 20pps/1800 Hz, 2300/2300 Hz)"_qs,
                       u"protocol2=Radionics (4/2, 40 pps/1800 Hz, 2300/2300 Hz)"_qs, u"nomer1=12A"_qs,
                       u"svob1=Нет"_qs, u"svob2=Да"_qs, u"zan1=Да"_qs, u"zan2=Нет"_qs, u"nobj2=12AB"_qs,
                       u"txtcode1=1602"_qs, u"txtcode2=0000"_qs, u"begtest1=14:17"_qs, u"begtest2=09:05"_qs,
                       u"txtperiod2=6 ч."_qs, u"pause=10 c"_qs, u"poputki=20 р."_qs, u"sbrosvnorm=5 ч."_qs};
    // "speed=9600  " expects two trailing blanks.
    QTest::newRow("parameters")
        << QStringList{u"00A8=01020304"_qs, u"0081=EF"_qs, u"0084=0C"_qs, u"03FE=6F"_qs, u"0085=05"_qs,
                       u"0080=3C"_qs, u"0110=410042"_qs}
        << u"ru"_qs
        << QStringList{u"nodracode=1.2.3.4"_qs, u"speed=9600  "_qs, u"adres=012"_qs, u"korekc=-2 мин."_qs,
                       u"net=Да"_qs, u"vunosn=Нет"_qs, u"prover_opros=Да"_qs, u"period_opros=060"_qs,
                       u"id_obj=AB"_qs, u"id_sh1=Этаж №3"_qs, u"id_sh4=Коридор"_qs};
}

// Every value is the text the tab's control (or the loop window's label) shows.
void SettingsVariablesTest::familiesFromTheTabs()
{
    QFETCH(QStringList, blocks);
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);
    const config::StartupState state = Opened(blocks);
    const reports::SettingsVariablesResult result = reports::SettingsVariables(state.form, state.image, QLocale(locale));
    // A loop that cannot be loaded would give an error and no values, so the error must be absent
    // before any value is checked.
    QVERIFY(!result.error);
    for (const QString& pair : expected) {
        // The pair is split at its first '='. An empty right side, as in "pass6=", gives an empty
        // string wrapped in optional, which differs from nullopt: the name must exist with empty
        // text.
        const qsizetype eq = pair.indexOf(u'=');
        const QString name = pair.left(eq);
        QCOMPARE(result.variables.value(name), std::optional<QString>(pair.mid(eq + 1)));
    }
}

// The report asks by name in any letter case; a name it does not know has no value.
void SettingsVariablesTest::namesAnyCaseAllOf148()
{
    // This call uses the default-locale overload on the factory tabs.
    const config::StartupState state = config::Startup();
    const reports::ReportVariables variables = reports::SettingsVariables(state.form, state.image).variables;
    // Both counts must be 148. If two names differed only in letter case, lowercasing would shrink
    // the set below the list's size.
    QSet<QString> lower;
    for (const QString& name : variables.names())
        lower.insert(name.toLower());
    QCOMPARE(lower.size(), 148);
    QCOMPARE(variables.names().size(), 148);
    QCOMPARE(variables.value(u"SOST1"_qs), variables.value(u"sost1"_qs));
    QCOMPARE(variables.value(u"ckz1"_qs), std::optional<QString>(u"1 р."_qs));
    QCOMPARE(variables.value(u"NoDrAcOdE"_qs), std::optional<QString>(u"255.255.255.255"_qs));
    // sost5 is outside the names, since the printout has loops 1 to 4, and an empty name is
    // unknown too. Both give nullopt.
    QCOMPARE(variables.value(u"sost5"_qs), std::nullopt);
    QCOMPARE(variables.value(QString()), std::nullopt);
    // text() returns a plain QString, here empty for pass7.
    QCOMPARE(variables.text(u"pass7"_qs), QString());
}

void SettingsVariablesTest::currentNormRule_data()
{
    // The rule works on the whole label text: up to 24 characters, the text after "Текущая норма"
    // is printed with its leading blank. For example, "Текущая норма 1234567 мА" is 7 + 1 + 5 + 1
    // + 7 + 1 + 2 = 24 characters and prints " 1234567 мА". One more digit makes 25, which prints
    // "неизвестно".
    QTest::addColumn<QString>("norm");
    QTest::addColumn<QString>("printed");
    // The label of a norm not yet read prints "неизвестно".
    QTest::newRow("not read") << u"Текущая норма  (необходимо прочитать)"_qs << u"неизвестно"_qs;
    QTest::newRow("5 mA keeps its blank") << u"Текущая норма 5 мА"_qs << u" 5 мА"_qs;
    QTest::newRow("24 characters") << u"Текущая норма 1234567 мА"_qs << u" 1234567 мА"_qs;
    QTest::newRow("25 characters") << u"Текущая норма 12345678 мА"_qs << u"неизвестно"_qs;
}

void SettingsVariablesTest::currentNormRule()
{
    QFETCH(QString, norm);
    QFETCH(QString, printed);
    QCOMPARE(reports::CurrentNormVariable(norm), printed);
}

// The loop window cannot load a loop from a common block cut short: no printout.
void SettingsVariablesTest::loopThatCannotBeLoadedGivesNoVariables()
{
    // A common loop block cut short cannot be loaded, so the result carries an error instead of
    // variables.
    const config::StartupState state = Opened({u"0190=FF0101"_qs});
    const reports::SettingsVariablesResult result = reports::SettingsVariables(state.form, state.image);
    QVERIFY(result.error);
    // The error names the block that could not be loaded.
    QCOMPARE(result.error->block, u"0190"_qs);
}

NODRA_TEST(SettingsVariablesTest)
#include "settings_variables_test.moc"
