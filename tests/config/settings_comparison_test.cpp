// Settings in words and two sets of them compared: the same words as the
// tabs, only the settings that differ, the loop window's settings included,
// and the panel's readings never counted as a difference.

#include "codes/code_table.h"
#include "config/settings_comparison.h"
#include "config_fixture.h"
#include "test_registry.h"

#include <QSet>
#include <QTest>

using namespace nodra::config;
using namespace nodra::test;

namespace {

// One line per difference, so that a failure shows which.
QStringList Rows(const QList<SettingDifference>& differences)
{
    QStringList rows;
    for (const SettingDifference& d : differences)
        rows << QStringList{d.tab, d.caption, d.first, d.second}.join(u" | "_qs);
    return rows;
}

// The factory codes with the code of one row (1 to 80) replaced.
QString CodesWith(int row, const QString& code)
{
    QString codes = nodra::codes::DefaultCodesText();
    codes.replace(4 * (row - 1), 4, code);
    return QStringLiteral("0208=") + codes;
}

QStringList Compare(const QStringList& first, const QStringList& second)
{
    const FormState shown = Startup().form;
    const SettingsWords a = DescribeImage(ImageWith(first), shown);
    const SettingsWords b = DescribeImage(ImageWith(second), shown);
    return Rows(CompareWords(a.lines, b.lines));
}

}  // namespace

class SettingsComparisonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void differencesInWords_data();
    void differencesInWords();
    void aLoopOfTheOtherKindListsWhatEachSideHas();
    void wordsOfTheTabs();
    void anImageTheTabsCannotShowIsNamed();
    void textGroupsByTabUnderTheSidesNames();
};

void SettingsComparisonTest::differencesInWords_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("the same settings") << QStringList() << QStringList() << QStringList();
    QTest::newRow("a loop type, a delay, a telephone number and a report code")
        << QStringList()
        << QStringList{u"0360=03"_qs, u"0362=34"_qs, u"0066=0506070F"_qs, CodesWith(29, u"1111"_qs)}
        << Rows({
               {u"Шлейфы"_qs, u"ШС 1, Тип"_qs, u"Пожарный тип"_qs, u"Охранный тип"_qs},
               {u"Шлейфы"_qs, u"ШС 1, Вход в помещение"_qs, u"1 мин."_qs, u"1 мин. 20 сек."_qs},
               {u"Номера"_qs, u"Первый номер телефона, Номер телефона"_qs, u"124"_qs, u"567"_qs},
               {u"Коды"_qs, u"Пожар в ШС 1"_qs, u"1110"_qs, u"1111"_qs},
           });
    QTest::newRow("bytes no setting owns make no difference")
        << QStringList{u"0360=F9"_qs, u"0063=03"_qs, u"03FB=0A1B00"_qs}
        << QStringList{u"0360=01"_qs, u"0063=77"_qs, u"03FB=010203"_qs} << QStringList();
    QTest::newRow("the panel's readings are no settings")
        << QStringList{u"0101=13"_qs, u"0102=0004D2"_qs, u"0361=55"_qs}
        << QStringList{u"0101=14"_qs, u"0102=FFFFFF"_qs, u"0361=56"_qs} << QStringList();
    QTest::newRow("an extended setting of loop 3 and a password")
        << QStringList{u"0188=DE3D3C16"_qs, u"03B0=01"_qs, u"03B1=02"_qs}
        << QStringList{u"0188=DE3D5016"_qs, u"03B0=03"_qs, u"03B1=070809"_qs}
        << Rows({
               {u"Шлейфы"_qs, u"ШС 3, Дополнительно, Уровни состояний, Пож.Р"_qs, u"7,2 мА"_qs, u"9,6 мА"_qs},
               {u"Пользователи"_qs, u"Пользователь 2, Пароль"_qs, u"2"_qs, u"789"_qs},
           });
    QTest::newRow("an emptied object text")
        << QStringList() << QStringList{u"0110="_qs + QString(64, u'0')}
        << Rows({{u"Параметры"_qs, u"Текстовые идентификаторы, Объект"_qs, u"Нодра-1/2"_qs, QString()}});
}

// Two images that differ in a few settings list exactly those, in the
// words the tabs show them, in the order of the tabs.
void SettingsComparisonTest::differencesInWords()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, expected);
    QCOMPARE(Compare(first, second), expected);
}

// A loop switched to "Резестивный" shows the break current the other side
// does not have, and loses the check period, each in its place.
void SettingsComparisonTest::aLoopOfTheOtherKindListsWhatEachSideHas()
{
    const QString resistiveLoop2 = u"0190=FB01010101010101010101010101010101DEDEDEDE14141414A1A1A1A1"_qs;
    const QList<SettingDifference> expected = {
        {u"Шлейфы"_qs, u"ШС 2, Дополнительно"_qs, u"Знакопеременный"_qs, u"Резестивный"_qs},
        {u"Шлейфы"_qs, u"ШС 2, Дополнительно, Период импульса проверки"_qs, u"0,4 c"_qs, QString()},
        {u"Шлейфы"_qs, u"ШС 2, Дополнительно, Ток обрыва"_qs, QString(), u"2,4 мА"_qs},
    };
    QCOMPARE(Compare({}, {resistiveLoop2}), Rows(expected));
    QList<SettingDifference> reversed;
    for (const SettingDifference& d : expected)
        reversed << SettingDifference{d.tab, d.caption, d.second, d.first};
    std::swap(reversed[1], reversed[2]);
    QCOMPARE(Compare({resistiveLoop2}, {}), Rows(reversed));
}

// The words are those of the tabs: a heading over a user's lines, a code
// under its event's name, the readings marked as such.
void SettingsComparisonTest::wordsOfTheTabs()
{
    const SettingsWords words = DescribeSettings(Startup().form, FactoryImage());
    QVERIFY(!words.error);
    const auto find = [&](const QString& tab, const QStringList& captions) -> const SettingLine* {
        for (const SettingLine& line : words.lines)
            if (line.tab == tab && line.captions == captions)
                return &line;
        return nullptr;
    };
    const SettingLine* user = find(u"Пользователи"_qs, {u"Пользователь 1"_qs});
    QVERIFY(user && user->kind == WordsKind::Heading);
    const SettingLine* code = find(u"Коды"_qs, {u"Обрыв или КЗ выхода \"СЗО\""_qs});
    QVERIFY(code && code->value == u"1330"_qs);
    const SettingLine* firmware = find(u"Параметры"_qs, {u"Версия программы прибора (необходимо прочитать)"_qs});
    QVERIFY(firmware && firmware->kind == WordsKind::Reading);
    const SettingLine* delay = find(u"Шлейфы"_qs, {u"ШС 4"_qs, u"Выход из помещения"_qs});
    QVERIFY(delay && delay->value == u"1 мин."_qs && delay->caption() == u"ШС 4, Выход из помещения"_qs);
    // The comparisons pair settings by tab and captions: no two may share them.
    QSet<QString> keys;
    for (const SettingLine& line : words.lines) {
        const QString key = line.tab + u'|' + line.caption();
        QVERIFY2(line.kind != WordsKind::Setting || !keys.contains(key), qPrintable(key));
        keys.insert(key);
    }
}

void SettingsComparisonTest::anImageTheTabsCannotShowIsNamed()
{
    const SettingsWords undecodable = DescribeImage(ImageWith({u"00A0=181800"_qs}), Startup().form);
    QVERIFY(undecodable.error);
    QVERIFY(undecodable.lines.isEmpty());
    QCOMPARE(undecodable.error->block, u"00A0"_qs);
    // The loop window cannot load a short common block: its line says so.
    const SettingsWords shortBlock = DescribeImage(ImageWith({u"0190=FB0101"_qs}), Startup().form);
    QVERIFY(shortBlock.error);
    QCOMPARE(shortBlock.error->block, u"0190"_qs);
    QCOMPARE(shortBlock.lines[5].caption(), u"ШС 1, Дополнительно"_qs);
    QCOMPARE(shortBlock.lines[5].value, shortBlock.error->message());
}

void SettingsComparisonTest::textGroupsByTabUnderTheSidesNames()
{
    const QList<SettingDifference> differences = {
        {u"Шлейфы"_qs, u"ШС 1, Тип"_qs, u"Охранный тип"_qs, u"Пожарный тип"_qs},
        {u"Шлейфы"_qs, u"ШС 2, Дополнительно, Ток обрыва"_qs, QString(), u"2,4 мА"_qs},
        {u"Коды"_qs, u"Пожар в ШС 1"_qs, u"1111"_qs, u"1110"_qs},
    };
    QCOMPARE(ComparisonText(differences, u"Прибор"_qs, u"Окно"_qs),
             u"Шлейфы\n"
             "  ШС 1, Тип\n"
             "    Прибор: Охранный тип\n"
             "    Окно:   Пожарный тип\n"
             "  ШС 2, Дополнительно, Ток обрыва\n"
             "    Прибор: —\n"
             "    Окно:   2,4 мА\n"
             "Коды\n"
             "  Пожар в ШС 1\n"
             "    Прибор: 1111\n"
             "    Окно:   1110\n"_qs);
    QCOMPARE(ComparisonText({}, u"a"_qs, u"b"_qs), QString());
}

NODRA_TEST(SettingsComparisonTest)
#include "settings_comparison_test.moc"
