// The pieces of a write that loses nothing, without a panel: which blocks a
// write must send, what the panel holds after some of them, the findings
// told before writing, and the backups kept before it.

#include "config/backups.h"
#include "config/changed_blocks.h"
#include "config/defaults.h"
#include "config/settings_comparison.h"
#include "config/settings_file.h"
#include "config/write_checks.h"
#include "config_fixture.h"
#include "file_bytes.h"
#include "test_registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra::config;
using namespace nodra::test;

Q_DECLARE_METATYPE(nodra::config::FormState)

namespace {

// Maps each unit to its address text in the order given, so comparing with an expected list checks
// both which units go out and their sequence.
QStringList Addresses(const std::vector<WriteUnit>& units)
{
    QStringList addresses;
    for (const WriteUnit& unit : units)
        addresses << AddressText(unit.address);
    return addresses;
}

// Users 1-6 with six distinct six-digit codes, both numbers reporting with
// object numbers of their own: a site the checks have nothing to say about.
FormState SoundSite()
{
    // Starts from the start-up form and changes only what the checks look at, so each findings row
    // below can break exactly one thing.
    FormState form = Startup().form;
    const char* codes[] = {"418273", "905126", "337901", "680254", "512938", "774610"};
    // codes holds six entries and is indexed by u, so kUserCount must not exceed six.
    for (int u = 0; u < kUserCount; ++u)
        form.users.users[size_t(u)].password = QString::fromLatin1(codes[u]);
    // Both numbers are set with object number 1234, so neither the empty-number check nor the
    // object-number-0000 check fires.
    form.numbers.telephones[0].number = QStringLiteral("84951234567");
    form.numbers.telephones[0].objectNumber = QStringLiteral("1234");
    form.numbers.telephones[1].number = QStringLiteral("84957654321");
    form.numbers.telephones[1].objectNumber = QStringLiteral("1234");
    // One enabled loop is enough to keep the "every loop off" finding away.
    form.loops.loops[0].enabled = true;
    return form;
}

// Joins tab and caption with " | ", the same shape as the expected strings in findings_data.
QStringList FindingRows(const QList<WriteFinding>& findings)
{
    QStringList rows;
    for (const WriteFinding& f : findings)
        rows << f.tab + QStringLiteral(" | ") + f.caption;
    return rows;
}

// Only the time varies between backups built here; the name is its ISO text, so distinct times
// give distinct names, and the middle member stays empty.
Backup BackupAt(const QDateTime& time)
{
    return Backup{time.toString(Qt::ISODate), {}, time};
}

}  // namespace

class SafeWriteCoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changedUnits_data();
    void changedUnits();
    void unitsWrittenOverlayThePanel();
    void findings_data();
    void findings();
    void backupHoldsThePanelAndGetsANameOfItsOwn();
    void backupThatCannotBeKeptSaysWhy();
    void backupsPrunedByCountAndAge_data();
    void backupsPrunedByCountAndAge();
};

// A write sends only the units whose bytes differ from the panel's, in the
// order of the full write, the panel's speed and address still last.
void SafeWriteCoreTest::changedUnits_data()
{
    // Both image columns are lists of "address=hex" lines for ImageWith; expected holds the
    // addresses of the units that ChangedWriteUnits returns, in the order it returns them.
    QTest::addColumn<QStringList>("panel");
    QTest::addColumn<QStringList>("toWrite");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("identical: nothing") << QStringList{} << QStringList{} << QStringList{};
    // The panel keeps its start-up blocks, so user 2's length at 03B0 and digits at 03B1 both
    // differ and both are sent.
    QTest::newRow("one user's code") << QStringList{} << QStringList{"03B0=04", "03B1=01020304"}
                                     << QStringList{"03B0", "03B1"};
    // The digits 0102 match the panel's first two bytes of 0102030400000000, so only the length
    // block 03A0 (04 to 02) differs.
    QTest::newRow("a shorter code whose digits the panel already holds: only its length")
        << QStringList{"03A0=04", "03A1=0102030400000000"} << QStringList{"03A0=02", "03A1=0102"}
        << QStringList{"03A0"};
    // Five bytes up to the 0F end byte plus 42 F digits make 26 bytes, the telephone block's full
    // length. The panel's leading bytes equal the shorter write, so nothing is sent.
    QTest::newRow("telephone read whole, written up to its end byte: unchanged")
        << QStringList{"0066=0E0102030F" + QString(42, QLatin1Char('F'))} << QStringList{"0066=0E0102030F"}
        << QStringList{};
    // The units are given in the order 0084, 0081, 0000 but come back in full-write order. Speed
    // at 0081 and address at 0084 come last, so the panel changes how it listens only after every
    // other unit.
    QTest::newRow("address and speed last, after the rest")
        << QStringList{} << QStringList{"0084=05", "0081=04", "0000=00"} << QStringList{"0000", "0081", "0084"};
    // Hex character 200 is byte 100 of the codes block. 0268 is 0x60, or 96 bytes, past 0208, so
    // the unit holding byte 100 starts there and is the only one sent.
    QTest::newRow("one code of the table: its piece only")
        << QStringList{}
        << QStringList{"0208=" + FactoryImage().block(block::kCodes).replace(200, 4, QStringLiteral("ABCD"))}
        << QStringList{"0268"};
}

void SafeWriteCoreTest::changedUnits()
{
    QFETCH(QStringList, panel);
    QFETCH(QStringList, toWrite);
    QFETCH(QStringList, expected);
    // The image to write is built on top of the panel image, so only the blocks listed in toWrite
    // differ from it.
    const ConfigImage panelImage = ImageWith(panel);
    QCOMPARE(Addresses(ChangedWriteUnits(panelImage, ImageWith(toWrite, panelImage))), expected);
}

// What a write that broke has changed is the panel with the units written so
// far; a shorter block keeps the panel's bytes after it.
void SafeWriteCoreTest::unitsWrittenOverlayThePanel()
{
    const ConfigImage panel = ImageWith({"03A0=04", "03A1=0102030400000000", "0000=00"});
    const ConfigImage toWrite = ImageWith({"03A0=02", "03A1=0909", "0000=01", "0084=07"}, panel);
    const std::vector<WriteUnit> changed = ChangedWriteUnits(panel, toWrite);
    // In full-write order the changed units start with 0000 and 03A0, so the first two stand for a
    // write that broke after two frames.
    const std::vector<WriteUnit> written(changed.begin(), changed.begin() + 2);  // 0000 and 03A0
    const ConfigImage after = WithUnitsWritten(panel, toWrite, written);
    // Written units take toWrite's bytes, so 0000 reads 01.
    QCOMPARE(after.block(0x0000), u"01"_qs);
    QCOMPARE(after.block(0x03A0), u"02"_qs);
    QCOMPARE(after.block(0x03A1), u"0102030400000000"_qs);  // not yet written
    // 0084 is new only in toWrite and was not among the units written, so the panel's block stays.
    QCOMPARE(after.block(0x0084), panel.block(0x0084));

    const ConfigImage whole = WithUnitsWritten(panel, toWrite, changed);
    // The shorter 0909 overwrites only the first two bytes, and the panel's 030400000000 after it
    // stays.
    QCOMPARE(whole.block(0x03A1), u"0909030400000000"_qs);
    // Once every changed unit is overlaid, the result and toWrite differ nowhere that
    // ChangedWriteUnits sees.
    QVERIFY(ChangedWriteUnits(whole, toWrite).empty());

    // In words, the settings those units carry.
    const FormState shown = Startup().form;
    // Both sides are described against the same shown form, so any difference in words comes from
    // the bytes alone.
    const auto differences =
        CompareWords(DescribeImage(panel, shown).lines, DescribeImage(after, shown).lines);
    QStringList captions;
    for (const SettingDifference& d : differences)
        captions << d.tab + QStringLiteral(" — ") + d.caption;
    // Printing every caption on failure shows what was reported instead.
    QVERIFY2(captions.contains(u"Пользователи — Пользователь 1, Пароль"_qs), qPrintable(captions.join(u'\n')));
}

// Each check as the setting it concerns; a sound site gives none.
void SafeWriteCoreTest::findings_data()
{
    // FormState can be a data column only because of the metatype declaration at the top of the
    // file.
    QTest::addColumn<FormState>("form");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("six distinct six-digit codes, numbers and objects set") << SoundSite() << QStringList{};

    FormState factory = SoundSite();
    // Index 2 is user 3, because the captions count users from 1.
    factory.users.users[2].password = DefaultPassword(3);
    QTest::newRow("a code left at its factory value") << factory
                                                      << QStringList{"Пользователи | Пользователь 3, Пароль"};

    FormState shared = SoundSite();
    // User 5 takes user 2's code, and only the later user is named.
    shared.users.users[4].password = shared.users.users[1].password;
    QTest::newRow("two users sharing a code") << shared << QStringList{"Пользователи | Пользователь 5, Пароль"};

    FormState shortCode = SoundSite();
    shortCode.users.users[0].password = QStringLiteral("739");
    QTest::newRow("a code of three digits") << shortCode << QStringList{"Пользователи | Пользователь 1, Пароль"};

    FormState noCode = SoundSite();
    // An empty code is not reported: only a code that is set is checked.
    noCode.users.users[5].password.clear();
    QTest::newRow("a user without a code: none") << noCode << QStringList{};

    FormState emptyNumber = SoundSite();
    emptyNumber.numbers.telephones[0].number.clear();
    QTest::newRow("reporting with the first number empty")
        << emptyNumber << QStringList{"Номера | Первый номер телефона, Номер телефона"};

    FormState noStation = SoundSite();
    noStation.numbers.telephones[0].number.clear();
    noStation.numbers.telephones[1].number.clear();
    // With both numbers empty there is nothing to report to, so even the empty-number check stays
    // quiet.
    QTest::newRow("no number at all: no station, nothing reported") << noStation << QStringList{};

    FormState objectZero = SoundSite();
    objectZero.numbers.telephones[1].objectNumber = QStringLiteral("0000");
    QTest::newRow("object number 0000 while reporting")
        << objectZero << QStringList{"Номера | Второй номер телефона, Номер объекта"};

    FormState noLoop = SoundSite();
    for (LoopSettings& loop : noLoop.loops.loops)
        loop.enabled = false;
    // All loops being off gives one finding that spans the loops' range, not one per loop.
    QTest::newRow("every loop off") << noLoop << QStringList{"Шлейфы | ШС 1 — ШС 4"};

    // The rows come in the checks' order: users 1 to 6, then the object numbers of both
    // telephones.
    QTest::newRow("a window just started")
        << Startup().form
        << QStringList{"Пользователи | Пользователь 1, Пароль", "Пользователи | Пользователь 2, Пароль",
                       "Пользователи | Пользователь 3, Пароль", "Пользователи | Пользователь 4, Пароль",
                       "Пользователи | Пользователь 5, Пароль", "Пользователи | Пользователь 6, Пароль",
                       "Номера | Первый номер телефона, Номер объекта", "Номера | Второй номер телефона, Номер объекта"};
}

void SafeWriteCoreTest::findings()
{
    QFETCH(FormState, form);
    QFETCH(QStringList, expected);
    const QList<WriteFinding> found = CheckBeforeWrite(form);
    // Besides the rows, FindingsText must contain every finding's own text, and the whole text is
    // printed when the rows differ.
    QVERIFY2(FindingRows(found) == expected, qPrintable(FindingsText(found)));
    for (const WriteFinding& f : found)
        QVERIFY(FindingsText(found).contains(f.text));
}

// The backup is the panel's settings file byte for byte, next to its codes,
// and a second backup in the same second does not replace the first.
void SafeWriteCoreTest::backupHoldsThePanelAndGetsANameOfItsOwn()
{
    QTemporaryDir data;
    const ConfigImage panel = ImageWith({"0110=41424300", "03A0=06"});
    // The time is fixed and in UTC, so the file name below is known to the second.
    const QDateTime at(QDate(2026, 12, 13), QTime(5, 45, 6), Qt::UTC);

    // With the last argument true a codes file is kept next to the settings. The second call
    // passes false and gets an empty codesPath.
    const auto first = SaveBackup(data.path(), panel, at, true);
    QVERIFY(std::holds_alternative<Backup>(first));
    const Backup kept = std::get<Backup>(first);
    QCOMPARE(QFileInfo(kept.settingsPath).fileName(), u"20261213T054506Z-before-write.cn2"_qs);
    QCOMPARE(ReadFileBytes(kept.settingsPath), SettingsFileBytes(panel));
    // The codes file holds the codes block's hex text, in Latin-1, ended by CR LF.
    QCOMPARE(ReadFileBytes(kept.codesPath), panel.block(block::kCodes).toLatin1() + "\r\n");
    // The backup must not be readable by group or others.
    QCOMPARE(QFileInfo(kept.settingsPath).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions{});

    // The same second as the first backup: the name gets "-2" and the first file stays.
    const auto second = SaveBackup(data.path(), ImageWith({"03A0=04"}), at, false);
    QVERIFY(std::holds_alternative<Backup>(second));
    QCOMPARE(QFileInfo(std::get<Backup>(second).settingsPath).fileName(), u"20261213T054506Z-before-write-2.cn2"_qs);
    QCOMPARE(ListBackups(data.path()).size(), 2);
    // Both backups carry the same time, yet the later one is the newest.
    QCOMPARE(NewestBackup(data.path())->settingsPath, std::get<Backup>(second).settingsPath);
    QCOMPARE(NewestBackup(data.path())->codesPath, QString());
}

void SafeWriteCoreTest::backupThatCannotBeKeptSaysWhy()
{
    QTemporaryDir data;
    // The backups folder's place is taken by a file.
    WriteFileBytes(BackupsFolder(data.path()), "x");
    const auto result = SaveBackup(data.path(), FactoryImage(), QDateTime::currentDateTimeUtc(), false);
    QVERIFY(std::holds_alternative<QString>(result));
    // The error text names the backups folder, so the installer sees where it failed.
    QVERIFY(std::get<QString>(result).contains(kBackupsFolderName));
}

// The newest 200 and every one of the last 30 days are kept; only a backup
// that is both beyond the 200 and older goes.
void SafeWriteCoreTest::backupsPrunedByCountAndAge_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("daysApart");
    QTest::addColumn<int>("removed");

    // 199 is under the 200 kept by count, so age removes none.
    QTest::newRow("199 over years: all kept") << 199 << 10 << 0;
    // All 300 fall within the kept days, so count removes none.
    QTest::newRow("300 in one day: all kept") << 300 << 0 << 0;
    // Backups 200 to 259 are beyond the count and 200 to 259 days old, older than 30, so 60 go.
    QTest::newRow("260, one a day: the oldest 60 go") << 260 << 1 << 60;
    // Backups 200 to 239 are 2000 days old or more, so all 40 beyond the count go.
    QTest::newRow("240, every 10 days: beyond 200 all old") << 240 << 10 << 40;
}

void SafeWriteCoreTest::backupsPrunedByCountAndAge()
{
    QFETCH(int, count);
    QFETCH(int, daysApart);
    QFETCH(int, removed);
    const QDateTime now(QDate(2026, 12, 13), QTime(12, 0), Qt::UTC);
    QList<Backup> backups;
    for (int i = 0; i < count; ++i)
        backups << BackupAt(now.addDays(-qint64(i) * daysApart).addSecs(-i));
    const QList<Backup> gone = BackupsToRemove(backups, now);
    QCOMPARE(gone.size(), removed);
    for (const Backup& b : gone)
        QVERIFY(b.time < now.addDays(-kBackupsKeptDays));
}

NODRA_TEST(SafeWriteCoreTest)
#include "safe_write_core_test.moc"
