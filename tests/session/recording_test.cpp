// The session's operations recorded in the site archive: each with its line
// in the site's history, failed and cancelled ones too, with what the
// panel held; and an archive that fails says so once, after the
// operation's own message, changing nothing of its outcome.

#include "config/defaults.h"
#include "config/safe_write.h"
#include "lost_archive.h"
#include "session/operations.h"
#include "session/recording.h"
#include "session_bench.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace nodra;
using base::Outcome;

namespace {

// Takes the journal rows an operation shows and drops them, so the journal read and clear can run
// without a table to fill.
struct NoList : journal::JournalList {
    void showRows(const QList<journal::JournalRow>&) override { }
};

using test::SoundForm;

using Operation = std::function<Outcome(test::PanelBench&)>;
using Setup = std::function<void(test::PanelBench&)>;

// Reads into a throwaway copy of the start-up form and returns only the outcome; the tests judge a
// read by what the session, the view and the archive keep, not by the form.
Outcome ReadAllOf(test::PanelBench& b)
{
    config::FormState form = config::Startup().form;
    return session::ReadAll(b.session, b.view, form).outcome;
}

// Builds on a SessionBench, whose bench already holds the start-up image and a temporary data
// folder; a test calls chooseSite before running an operation, because nothing is recorded without
// a current site.
struct Fixture : test::SessionBench {
    // An SQLite archive in the data folder, and the site "Школа 5" chosen.
    Fixture()
    {
        // A failed open is only logged, so the constructor always completes and the test goes on
        // to chooseSite.
        if (const QString problem = session::OpenSessionArchive(bench.session, QString(), false); !problem.isEmpty())
            qWarning("%s", qPrintable(problem));
    }
    bool chooseSite()
    {
        sites::SiteArchive* archive = bench.session.archive();
        sites::SiteCard card;
        card.name = QStringLiteral("Школа 5");
        // With no archive, a failed Stored takes the place of createSite's answer, so a missing
        // archive and a refused card both end in the same false.
        const auto id = archive ? archive->createSite(card) : sites::Stored<qint64>::failed(QStringLiteral("нет"));
        if (!id.ok())
            return false;
        // The site is read back from the archive, so the session's current site carries the id the
        // archive gave it.
        bench.session.setCurrentSite(archive->site(id.value).value);
        return true;
    }
    // Every line the archive holds for the current site; call it only after chooseSite has
    // returned true, since it needs both the archive and a current site.
    QList<sites::Operation> history()
    {
        return bench.session.archive()->operations(bench.session.currentSite()->id).value;
    }
};

}  // namespace

// These declarations let std::function values travel in QTest data columns and come back through
// QFETCH.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Setup)

class RecordingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyOperationLeavesItsLine_data();
    void everyOperationLeavesItsLine();
    void nothingIsRecordedWithoutASiteOrForARefusal();
    void cardFollowsThePanel();
    void lostArchiveIsToldOnceAndChangesNothing_data();
    void lostArchiveIsToldOnceAndChangesNothing();
};

// Each row pairs an operation with a setup that makes it succeed, fail or be cancelled, and names
// the kind and result keys its single history line must carry.
void RecordingTest::everyOperationLeavesItsLine_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("kept");  // "after", "both" or "" : the snapshots the line names
    const Setup none = [](test::PanelBench&) {};
    // A panel that never answers makes the operation end as failed.
    const Setup silent = [](test::PanelBench& b) { b.panel.faults().noAnswer = true; };
    // Cancellation is asked for after three frames, so the operation has already spoken with the
    // panel when it stops.
    const Setup cancelled = [](test::PanelBench& b) { b.cancelAfterFrames(3); };
    // SoundForm leaves the checks before a write nothing to say, so no question stops the write
    // before it reaches the panel.
    const Operation writeAll = [](test::PanelBench& b) {
        return session::WriteAll(b.session, b.view, SoundForm()).outcome;
    };
    const Operation codesWrite = [](test::PanelBench& b) {
        const config::FormState form = SoundForm();
        return session::WriteCodes(b.session, b.view, form.codes, form).outcome;
    };
    const Operation journalRead = [](test::PanelBench& b) {
        NoList list;
        return session::ReadJournal(b.session, b.view, list).outcome;
    };
    const Operation journalClear = [](test::PanelBench& b) {
        NoList list;
        return session::ClearJournal(b.session, b.view, list).outcome;
    };
    const Operation gprsRead = [](test::PanelBench& b) {
        gprs::GprsState state;
        return session::ReadCommunicator(b.session, b.view, state).outcome;
    };
    const Operation gprsWrite = [](test::PanelBench& b) {
        return session::WriteCommunicator(b.session, b.view, gprs::GprsState()).outcome;
    };
    // A successful read keeps one snapshot, of what it found; the failed and cancelled rows keep
    // none.
    QTest::newRow("read-all") << Operation(ReadAllOf) << none << "read"
                              << "succeeded"
                              << "after";
    QTest::newRow("read-all, no answer") << Operation(ReadAllOf) << silent << "read"
                                         << "failed"
                                         << "";
    QTest::newRow("read-all, cancelled") << Operation(ReadAllOf) << cancelled << "read"
                                         << "cancelled"
                                         << "";
    // A write keeps the panel's contents from before and after it, hence "both".
    QTest::newRow("write-all") << writeAll << none << "write"
                               << "succeeded"
                               << "both";
    QTest::newRow("write-all, no answer") << writeAll << silent << "write"
                                          << "failed"
                                          << "";
    QTest::newRow("codes write") << codesWrite << none << "codes-write"
                                 << "succeeded"
                                 << "both";
    QTest::newRow("journal read") << journalRead << none << "journal"
                                  << "succeeded"
                                  << "";
    QTest::newRow("journal read, cancelled") << journalRead << cancelled << "journal"
                                             << "cancelled"
                                             << "";
    QTest::newRow("journal clear") << journalClear << none << "journal-clear"
                                   << "succeeded"
                                   << "";
    QTest::newRow("communicator read") << gprsRead << none << "gprs-read"
                                       << "succeeded"
                                       << "after";
    QTest::newRow("communicator write") << gprsWrite << none << "gprs-write"
                                        << "succeeded"
                                        << "after";
    QTest::newRow("communicator write, no answer") << gprsWrite << silent << "gprs-write"
                                                   << "failed"
                                                   << "";
}

void RecordingTest::everyOperationLeavesItsLine()
{
    QFETCH(Operation, operation);
    QFETCH(Setup, setup);
    QFETCH(QString, kind);
    QFETCH(QString, result);
    QFETCH(QString, kept);
    // A fresh archive and site for each row, so the history holds only this row's line.
    Fixture f;
    QVERIFY(f.chooseSite());
    setup(f.bench);
    const Outcome outcome = operation(f.bench);
    // Only success against non-success is compared here; which non-success it was is checked
    // through the recorded result key.
    QCOMPARE(outcome != Outcome::Succeeded, result != u"succeeded"_qs);
    const QList<sites::Operation> history = f.history();
    // Exactly one line whatever the outcome: failed and cancelled operations are recorded too.
    QCOMPARE(history.size(), 1);
    const sites::Operation& line = history[0];
    QCOMPARE(sites::OperationKey(line.kind), kind);
    QCOMPARE(sites::ResultKey(line.result), result);
    // What the installer was told (a cancelled operation tells nothing).
    QCOMPARE(line.message.isEmpty(), result == u"cancelled"_qs);
    // The kept column decides which snapshots exist: "after" gives only the after snapshot, "both"
    // both of them, an empty value neither.
    QCOMPARE(line.snapshot.has_value(), !kept.isEmpty());
    QCOMPARE(line.beforeSnapshot.has_value(), kept == u"both"_qs);
    if (kept == u"both"_qs) {
        // SoundForm's user codes differ from the panel's factory contents, so a successful write
        // must leave two different snapshots and a non-empty list of changes.
        QVERIFY(*line.snapshot != *line.beforeSnapshot);
        QVERIFY2(!line.changes.isEmpty(), "the settings the write changed");
    }
    // Nothing was said of the archive: it kept everything.
    for (const test::RecordedMessage& message : f.bench.view.messages)
        QVERIFY2(!message.message.startsWith(u"Не записано"_qs), qPrintable(message.message));
    // A successful journal read also stores the events it read in the site's journal archive.
    if (kind == u"journal"_qs && result == u"succeeded"_qs) {
        const auto events = f.bench.session.archive()->journal(f.bench.session.currentSite()->id, {});
        QVERIFY(!events.value.isEmpty());
    }
    if (kind.startsWith(u"gprs"_qs) && line.snapshot) {
        // A communicator snapshot carries the communicator INI and no settings file.
        const auto data = f.bench.session.archive()->snapshotData(*line.snapshot);
        QVERIFY(data.value.settingsFile.isEmpty() && !data.value.communicatorIni.isEmpty());
    }
}

// A read before any site is chosen, then a write refused over a poll period that cannot be
// encoded: neither may leave a line or a snapshot, so one empty history covers both.
void RecordingTest::nothingIsRecordedWithoutASiteOrForARefusal()
{
    Fixture f;
    QCOMPARE(ReadAllOf(f.bench), Outcome::Succeeded);
    QVERIFY(f.chooseSite());
    config::FormState form = SoundForm();
    form.parameters.pollPeriod = QStringLiteral("1x");
    QCOMPARE(session::WriteAll(f.bench.session, f.bench.view, form).outcome, Outcome::Refused);
    QVERIFY(f.history().isEmpty());
    QCOMPARE(f.bench.session.archive()->snapshots(f.bench.session.currentSite()->id).value.size(), 0);
}

// A read-all tells the card where the panel was met and what it is; a
// write that moves the panel to another address and speed moves the card.
void RecordingTest::cardFollowsThePanel()
{
    // The first read puts the bench panel's address 00 and speed 115200 on the card.
    Fixture f;
    QVERIFY(f.chooseSite());
    QCOMPARE(ReadAllOf(f.bench), Outcome::Succeeded);
    const auto card = [&f] { return f.bench.session.archive()->site(f.bench.session.currentSite()->id).value->card; };
    QCOMPARE(card().panelAddress, u"00"_qs);
    QCOMPARE(card().panelSpeed, 115200);
    QCOMPARE(card().deviceCode, session::DeviceCodeOf(config::Startup().form));
    config::FormState moved = SoundForm();
    // The form's address 017 reaches the card as 11, which is 17 written in hexadecimal.
    moved.parameters.panelAddress = QStringLiteral("017");
    moved.parameters.panelBaud = 4;  // 57600
    QCOMPARE(session::WriteAll(f.bench.session, f.bench.view, moved).outcome, Outcome::Succeeded);
    QCOMPARE(card().panelAddress, u"11"_qs);
    QCOMPARE(card().panelSpeed, 57600);
    // The session's copy of the current site is updated along with the archive's, so the two cards
    // agree.
    QCOMPARE(card(), f.bench.session.currentSite()->card);
}

void RecordingTest::lostArchiveIsToldOnceAndChangesNothing_data()
{
    QTest::addColumn<Setup>("setup");
    // One read that succeeds and one against a silent panel, showing that the archive's message is
    // added the same way whatever the outcome.
    QTest::newRow("read that succeeds") << Setup([](test::PanelBench&) {});
    QTest::newRow("read that fails") << Setup([](test::PanelBench& b) { b.panel.faults().noAnswer = true; });
}

// The same messages as without an archive, then one line that says why
// nothing was kept.
void RecordingTest::lostArchiveIsToldOnceAndChangesNothing()
{
    QFETCH(Setup, setup);
    // The same read on a bench with no archive gives the outcome and the messages to compare
    // against.
    test::PanelBench plain;
    setup(plain);
    const Outcome unrecorded = ReadAllOf(plain);

    test::PanelBench bench;
    setup(bench);
    // The site is built by hand with id 1 and set directly, without asking the archive to create
    // it.
    bench.session.setArchive(std::make_unique<test::LostArchive>());
    sites::Site site;
    site.id = 1;
    site.card.name = QStringLiteral("Школа 5");
    bench.session.setCurrentSite(site);
    QCOMPARE(ReadAllOf(bench), unrecorded);
    // One message more than the plain read; the loop shows the earlier ones are unchanged and in
    // order, so the archive's message is the last.
    QCOMPARE(bench.view.messages.size(), plain.view.messages.size() + 1);
    for (qsizetype i = 0; i < plain.view.messages.size(); ++i)
        QCOMPARE(bench.view.messages[i].message, plain.view.messages[i].message);
    const test::RecordedMessage& told = bench.view.messages.last();
    QCOMPARE(told.kind, link::MessageKind::Information);
    QCOMPARE(told.message, session::kNotArchived.arg(test::LostArchive::kLost));
    // The session's image matches the plain run's too, so the failed recording changes nothing of
    // what was read.
    QVERIFY(bench.session.image() == plain.session.image());
}

NODRA_TEST(RecordingTest)
#include "recording_test.moc"
