// The write that loses nothing, against the in-process panel: the reading
// and the backup before the first write frame, only the changed units sent,
// the read-back, the findings asked about, and the ledger and the way back
// when the write breaks.

#include "config/defaults.h"
#include "config/panel_transfer.h"
#include "config/safe_write.h"
#include "config/settings_file.h"
#include "file_bytes.h"
#include "panel_bench.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace nodra;
using namespace nodra::config;
using link::MessageKind;

namespace {

// The panel's image as a read brings it in.
ConfigImage PanelNow(test::PanelBench& bench)
{
    test::RecordingView quiet;
    // A separate quiet view keeps this read's messages out of the bench view that the tests
    // inspect.
    config::PanelImage read = ReadPanelImage(bench.link, quiet, QStringLiteral("test"));
    bench.link.port().close();
    return read.data;
}

// Frames of one command the configurator sent, since frame `from`.
int FramesOf(const test::PanelBench& bench, const QString& command, int from = 0)
{
    int count = 0;
    const auto& written = bench.port.written();
    // Bytes 3 and 4 of a frame hold the command as two ASCII characters. Counting from `from`
    // leaves out frames sent before the step under test, such as the fixture's own read.
    for (qsizetype i = from; i < written.size(); ++i)
        count += QString::fromLatin1(written[i].mid(3, 2)) == command;
    return count;
}

QStringList WriteAddresses(const test::PanelBench& bench)
{
    QStringList addresses;
    for (const QByteArray& frame : bench.port.written()) {
        // Write frames carry command 02 and then the block address as four hex characters, so the
        // list shows which units went out and in what order.
        if (frame.mid(3, 2) == "02")
            addresses << QString::fromLatin1(frame.mid(5, 4));
    }
    return addresses;
}

// A form the checks have nothing to say about.
FormState SoundForm()
{
    FormState form = Startup().form;
    const char* codes[] = {"418273", "905126", "337901", "680254", "512938", "774610"};
    for (int u = 0; u < kUserCount; ++u)
        form.users.users[size_t(u)].password = QString::fromLatin1(codes[u]);
    // Every telephone gets object number 1234, which removes the object-number findings the
    // start-up form gives. The numbers are left as start-up has them.
    for (TelephoneSettings& phone : form.numbers.telephones)
        phone.objectNumber = QStringLiteral("1234");
    return form;
}

struct Fixture {
    test::PanelBench bench;
    QTemporaryDir data;
    ConfigImage panel;
    SafeWriteRequest request;

    Fixture()
    {
        // The panel is read once before any test step; the request then writes that same image
        // back, so each test changes only the blocks it needs.
        panel = PanelNow(bench);
        request.toWrite = panel;
        request.shown = SoundForm();
        request.dataFolder = data.path();
        // Every question is declined unless a test sets its own answer.
        bench.view.answerAsked = [](const link::Question&) { return false; };
    }

    // Each call goes through the same bench link and view, so frames, messages and questions add
    // up across calls on one fixture.
    SafeWriteResult write() { return SafeWrite(bench.link, bench.view, request); }
};

QString BlockOfPanel(test::PanelBench& bench, int address)
{
    // Reads the block straight from the simulated panel's EEPROM at its full length, without going
    // through the link.
    return bench.panel.memory().read(sim::Area::Eeprom, address, FindBlock(address)->length);
}

}  // namespace

class SafeWriteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unchangedPanelGetsNoWriteAndABackup();
    void oneChangedCodeSendsItsUnitsOnlyAndReadsThemBack();
    void speedAndAddressStillLastAndReadBackWhereThePanelListens();
    void findingsAskFirstAndNothingIsReadWhenDeclined();
    void brokenWriteNamesWhatItWroteAndOffersTheWayBack();
    void restoreWritesTheBackupBack();
    void panelThatKeepsAnotherValueIsNamed();
    void backupThatCannotBeKeptStopsTheWrite();
    void unreadPanelWritesNothingUnlessTheInstallerSaysSo();
};

void SafeWriteTest::unchangedPanelGetsNoWriteAndABackup()
{
    Fixture f;
    const int before = f.bench.frames();
    const SafeWriteResult result = f.write();
    QCOMPARE(result.outcome, base::Outcome::Succeeded);
    // Both frame counts are taken after the fixture's read, so they cover the write only.
    QCOMPARE(FramesOf(f.bench, "02", before), 0);
    QCOMPARE(FramesOf(f.bench, "08", before), 0);  // no restart
    QCOMPARE(f.bench.view.messages.last().message, kAlreadyEqual);
    QVERIFY(result.data.backup);
    // Even with nothing to send, a backup is kept, and it holds the panel's bytes.
    QCOMPARE(test::ReadFileBytes(result.data.backup->settingsPath), SettingsFileBytes(f.panel));
}

void SafeWriteTest::oneChangedCodeSendsItsUnitsOnlyAndReadsThemBack()
{
    Fixture f;
    f.request.toWrite.setBlock(block::PasswordLength(2), QStringLiteral("06"));
    // Six digits match the length 06 set on the line before.
    f.request.toWrite.setBlock(block::PasswordDigits(2), QStringLiteral("090506010206"));
    const SafeWriteResult result = f.write();
    QCOMPARE(result.outcome, base::Outcome::Succeeded);
    QCOMPARE(WriteAddresses(f.bench), (QStringList{"03B0", "03B1"}));
    // After the write, exactly one restart command (08) is sent.
    QCOMPARE(FramesOf(f.bench, "08"), 1);
    // The digits block is longer than the six bytes written, so only its first 12 hex characters
    // are compared.
    QCOMPARE(BlockOfPanel(f.bench, block::PasswordDigits(2)).left(12), u"090506010206"_qs);
    QCOMPARE(f.bench.view.messages.last().kind, MessageKind::Confirmation);
    QCOMPARE(f.bench.view.messages.last().message, kVerified);
    QVERIFY(f.bench.view.captions.contains(kReadBeforeWriteCaption));
    QVERIFY(f.bench.view.captions.contains(kReadBackCaption));
}

void SafeWriteTest::speedAndAddressStillLastAndReadBackWhereThePanelListens()
{
    Fixture f;
    f.request.toWrite.setBlock(block::kPanelAddress, QStringLiteral("05"));
    f.request.toWrite.setBlock(block::kPanelBaud, QStringLiteral("04"));  // 57600
    // The fire relay change gives the write a unit that goes before speed and address.
    f.request.toWrite.setBlock(block::kFireRelay, QStringLiteral("00"));
    const SafeWriteResult result = f.write();
    QCOMPARE(result.outcome, base::Outcome::Succeeded);
    const QStringList written = WriteAddresses(f.bench);
    // 0081 (speed) then 0084 (address) are the last two frames, whatever else was written.
    QCOMPARE(written.mid(written.size() - 2), (QStringList{"0081", "0084"}));
    // The link now talks at the panel's new address, so the read-back reaches it.
    QVERIFY(result.data.linkMoved);
    QCOMPARE(f.bench.link.deviceAddress(), u"05"_qs);
    QCOMPARE(f.bench.panel.address(), 5);
}

void SafeWriteTest::findingsAskFirstAndNothingIsReadWhenDeclined()
{
    Fixture f;
    f.request.shown = Startup().form;  // factory user codes
    const int before = f.bench.frames();
    const SafeWriteResult result = f.write();
    QCOMPARE(result.outcome, base::Outcome::Refused);
    // Declining leaves the frame count untouched: not even the read before the write is sent.
    QCOMPARE(f.bench.frames(), before);
    QCOMPARE(f.bench.view.asked.size(), 1);
    QCOMPARE(f.bench.view.asked[0].accept, kWriteAnyway);
    QCOMPARE(f.bench.view.asked[0].decline, kBackToSettings);
    QVERIFY(!f.bench.view.asked[0].acceptByDefault);
    QVERIFY(f.bench.view.asked[0].details.contains(u"Пользователь 1, Пароль"_qs));

    // The same fixture now accepts "write anyway", and a changed block gives the write something
    // to send.
    f.bench.view.answerAsked = [](const link::Question& q) { return q.accept == kWriteAnyway; };
    f.request.toWrite.setBlock(block::kFireRelay, QStringLiteral("00"));
    QCOMPARE(f.write().outcome, base::Outcome::Succeeded);
}

void SafeWriteTest::brokenWriteNamesWhatItWroteAndOffersTheWayBack()
{
    Fixture f;
    f.request.toWrite.setBlock(block::kFireRelay, QStringLiteral("00"));
    f.request.toWrite.setBlock(block::PasswordLength(3), QStringLiteral("05"));
    f.request.toWrite.setBlock(block::PasswordDigits(3), QStringLiteral("0101010101"));
    // The panel goes silent after the reading before the write and one write.
    f.bench.panel.faults().silentAfter = f.bench.panel.answered() + int(ReadUnits().size()) + 1;
    // Accepting only the restore question shows that the way back is offered, without writing it.
    f.bench.view.answerAsked = [](const link::Question& q) { return q.accept == kRestorePrevious; };
    const SafeWriteResult result = f.write();
    QCOMPARE(result.outcome, base::Outcome::Failed);
    QVERIFY(result.data.ledger);
    QCOMPARE(result.data.ledger->written, 1);
    // The fire relay plus user 3's length and digits make three units, and the relay, on the
    // Выходы tab, went first.
    QCOMPARE(result.data.ledger->total, 3);
    QVERIFY2(result.data.ledger->summary().startsWith(u"Записано 1 из 3 блоков: Выходы"_qs),
             qPrintable(result.data.ledger->summary()));
    // The restore is only recorded as asked for; this test does not write it.
    QVERIFY(result.data.restoreRequested);
    QCOMPARE(f.bench.view.asked.last().accept, kRestorePrevious);
}

void SafeWriteTest::restoreWritesTheBackupBack()
{
    Fixture f;
    f.request.toWrite.setBlock(block::kFireRelay, QStringLiteral("00"));
    QVERIFY(f.write().succeeded());
    QCOMPARE(BlockOfPanel(f.bench, block::kFireRelay), u"00"_qs);

    const std::optional<Backup> backup = NewestBackup(f.data.path());
    QVERIFY(backup);
    ConfigImage kept;
    // ReadSettingsFile returns no error when it succeeds, hence the negation.
    QVERIFY(!ReadSettingsFile(backup->settingsPath, kept));
    SafeWriteRequest restore = f.request;
    restore.toWrite = kept;
    // The restoring flag makes the final message say kRestored.
    restore.restoring = true;
    const SafeWriteResult restored = SafeWrite(f.bench.link, f.bench.view, restore);
    QCOMPARE(restored.outcome, base::Outcome::Succeeded);
    QCOMPARE(BlockOfPanel(f.bench, block::kFireRelay), f.panel.block(block::kFireRelay));
    QCOMPARE(f.bench.view.messages.last().headline, kRestored);
    // The restore keeps its own backup of the panel before it writes, so two are listed.
    QCOMPARE(ListBackups(f.data.path()).size(), 2);  // the state before the restore kept too
}

void SafeWriteTest::panelThatKeepsAnotherValueIsNamed()
{
    Fixture f;
    f.request.toWrite.setBlock(block::kFireRelay, QStringLiteral("00"));
    // The simulated panel drops the write to the fire relay, so the read-back still holds the old
    // value.
    f.bench.panel.faults().ignoreWriteAt = block::kFireRelay;
    const SafeWriteResult result = f.write();
    QCOMPARE(result.outcome, base::Outcome::Failed);
    QVERIFY(!result.data.readBackDifferences.isEmpty());
    QCOMPARE(result.data.readBackDifferences[0].tab, u"Выходы"_qs);
    QCOMPARE(f.bench.view.asked.last().message, kReadBackDiffers);
}

void SafeWriteTest::backupThatCannotBeKeptStopsTheWrite()
{
    Fixture f;
    // A file takes the backups folder's name, so the backup fails before any write frame.
    test::WriteFileBytes(BackupsFolder(f.data.path()), "not a folder");
    f.request.toWrite.setBlock(block::kFireRelay, QStringLiteral("00"));
    const SafeWriteResult result = f.write();
    QCOMPARE(result.outcome, base::Outcome::Failed);
    QCOMPARE(FramesOf(f.bench, "02"), 0);
    QCOMPARE(f.bench.view.messages.last().headline, kBackupSaveFailed);
}

void SafeWriteTest::unreadPanelWritesNothingUnlessTheInstallerSaysSo()
{
    Fixture f;
    // The panel never answers, so there is no reading to compare with, and the fixture's default
    // answer declines writing without one.
    f.bench.panel.faults().noAnswer = true;
    f.request.toWrite.setBlock(block::kFireRelay, QStringLiteral("00"));
    QCOMPARE(f.write().outcome, base::Outcome::Failed);
    QCOMPARE(FramesOf(f.bench, "02"), 0);
    QCOMPARE(f.bench.view.asked.last().message, kWriteWithoutComparing);
    QVERIFY(!f.bench.view.asked.last().acceptByDefault);
}

NODRA_TEST(SafeWriteTest)
#include "safe_write_test.moc"
