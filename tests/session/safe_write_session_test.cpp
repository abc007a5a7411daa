// "Записать все", the codes write and "Вернуть прежние установки" as the
// window and nodra-cli run them: a write that is refused touches neither the
// session's image nor the line, and the way back leaves what the installer
// typed alone.

#include "base/whole_file.h"
#include "config/backups.h"
#include "config/defaults.h"
#include "config/safe_write.h"
#include "session/operations.h"
#include "session_bench.h"
#include "test_registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra;
using base::Outcome;

namespace {

using test::SoundForm;
using Fixture = test::SessionBench;

using Attempt = std::function<Outcome(Fixture&)>;

}  // namespace

// Lets each row carry its attempt as a std::function that QFETCH can return.
Q_DECLARE_METATYPE(Attempt)

class SafeWriteSessionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedWriteChangesNothing_data();
    void refusedWriteChangesNothing();
    void writeThenRestoreLeavesTheTabsAlone();
    void restoreWithoutBackupSendsNothing();
    void restoreChosenInTheFailureMessageRunsAtOnce();
};

// Every row's attempt must end as refused; told is the headline or the start of the single message
// expected, and an empty told leaves the messages unchecked.
void SafeWriteSessionTest::refusedWriteChangesNothing_data()
{
    QTest::addColumn<Attempt>("attempt");
    QTest::addColumn<QString>("told");
    QTest::newRow("a field that cannot be encoded") << Attempt([](Fixture& f) {
        config::FormState form = SoundForm();
        // "1x" cannot be encoded as a poll period, so the form fails before any frame goes out.
        form.parameters.pollPeriod = QStringLiteral("1x");
        return session::WriteAll(f.bench.session, f.bench.view, form).outcome;
    }) << config::kWriteFailed;
    QTest::newRow("the same, written in full") << Attempt([](Fixture& f) {
        config::FormState form = SoundForm();
        form.parameters.pollPeriod = QStringLiteral("1x");
        // The full mode is refused on the same field, so the check holds whatever the mode.
        return session::WriteAll(f.bench.session, f.bench.view, form, session::WriteMode::Full).outcome;
    }) << config::kWriteFailed;
    QTest::newRow("findings: back to the settings") << Attempt([](Fixture& f) {
        // The start-up form's factory user codes are findings, and the row expects the installer
        // to be sent back to the settings, so nothing is written.
        return session::WriteAll(f.bench.session, f.bench.view, config::Startup().form).outcome;
    }) << QString();
    QTest::newRow("findings before a full write") << Attempt([](Fixture& f) {
        return session::WriteAll(f.bench.session, f.bench.view, config::Startup().form, session::WriteMode::Full)
            .outcome;
    }) << QString();
    QTest::newRow("a code that is not hex") << Attempt([](Fixture& f) {
        config::FormState form = SoundForm();
        // "G100" holds a letter that is not a hex digit.
        form.codes.cells[3] = QStringLiteral("G100");
        return session::WriteCodes(f.bench.session, f.bench.view, form.codes, form).outcome;
    }) << QStringLiteral("Не удалось записать коды");
    QTest::newRow("a backup file that is refused") << Attempt([](Fixture& f) {
        // A file in the data folder whose text is not a settings file; the restore must refuse it
        // before touching the line.
        const QString path = f.data.filePath(QStringLiteral("broken.cn2"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("not a settings file\r\n");
        file.close();
        return session::RestoreBackup(f.bench.session, f.bench.view, SoundForm(), path).outcome;
    }) << base::kBadFileFormat;
}

// Not even the reading before the write goes out, and no backup is made.
void SafeWriteSessionTest::refusedWriteChangesNothing()
{
    QFETCH(Attempt, attempt);
    QFETCH(QString, told);
    Fixture f;
    // Panel memory and the session's image are taken first, so any change the refused attempt made
    // would show.
    const QByteArray memory = f.panelMemory();
    const config::ConfigImage image = f.bench.session.image();
    QCOMPARE(attempt(f), Outcome::Refused);
    QCOMPARE(f.bench.frames(), 0);
    QVERIFY(f.bench.session.image() == image);
    QVERIFY(f.panelMemory() == memory);
    QVERIFY(config::ListBackups(f.data.path()).isEmpty());
    if (!told.isEmpty()) {
        QCOMPARE(f.bench.view.messages.size(), 1);
        const auto& shown = f.bench.view.messages[0];
        // Either the headline or the message's start may match, since the rows give one or the
        // other.
        QVERIFY2(shown.headline == told || shown.message.startsWith(told), qPrintable(shown.message));
    }
}

// A write makes a backup; the restore writes it back to the panel while the session's image stays
// the one just written.
void SafeWriteSessionTest::writeThenRestoreLeavesTheTabsAlone()
{
    Fixture f;
    const QByteArray before = f.panelMemory();
    config::FormState form = SoundForm();
    // A user code of the test's own makes the panel's memory differ from before, so the restore
    // has something to undo.
    form.users.users[2].password = QStringLiteral("246813");
    QCOMPARE(session::WriteAll(f.bench.session, f.bench.view, form).outcome, Outcome::Succeeded);
    QVERIFY(f.panelMemory() != before);
    const config::ConfigImage written = f.bench.session.image();

    const config::SafeWriteResult restored = session::RestoreBackup(f.bench.session, f.bench.view, form);
    QCOMPARE(restored.outcome, Outcome::Succeeded);
    QVERIFY(f.panelMemory() == before);
    QCOMPARE(f.bench.view.messages.last().headline, config::kRestored);
    // What the tabs encode stays the session's: a restore is the panel's business.
    QVERIFY(f.bench.session.image() == written);
    QCOMPARE(config::ListBackups(f.data.path()).size(), 2);
}

void SafeWriteSessionTest::restoreWithoutBackupSendsNothing()
{
    Fixture f;
    // With nothing in the data folder to restore, it fails before sending a frame and says there
    // is no backup.
    QCOMPARE(session::RestoreBackup(f.bench.session, f.bench.view, SoundForm()).outcome, Outcome::Failed);
    QCOMPARE(f.bench.frames(), 0);
    QCOMPARE(f.bench.view.messages.last().message, config::kNoBackup);
}

// The panel keeps another value than the one written: "Вернуть прежние
// установки" in the failure message writes the backup back then and there.
void SafeWriteSessionTest::restoreChosenInTheFailureMessageRunsAtOnce()
{
    Fixture f;
    const QByteArray before = f.panelMemory();
    config::FormState form = SoundForm();
    form.users.users[0].password = QStringLiteral("135790");
    form.users.users[1].password = QStringLiteral("864200");
    // Only the restore question is accepted, and accepting it lets the panel take writes again, so
    // the restore's own writes are not ignored.
    f.bench.view.answerAsked = [&f](const link::Question& q) {
        if (q.accept != config::kRestorePrevious)
            return false;
        f.bench.panel.faults().ignoreWriteAt = -1;  // the panel takes writes again
        return true;
    };
    // The panel acknowledges the first user's code and keeps its old one.
    f.bench.panel.faults().ignoreWriteAt = config::FindBlock(config::block::PasswordLength(1))->writeUnit;
    const config::SafeWriteResult result = session::WriteAll(f.bench.session, f.bench.view, form);
    QCOMPARE(result.outcome, Outcome::Failed);
    // The write still ends as failed, but the restore it asked for has run, so the panel's memory
    // is back as it was.
    QVERIFY(result.data.restoreRequested);
    QVERIFY(f.panelMemory() == before);
    QCOMPARE(f.bench.view.messages.last().headline, config::kRestored);
}

NODRA_TEST(SafeWriteSessionTest)
#include "safe_write_session_test.moc"
