/*
 * Runs ReadJournal, ClearJournal and BuildJournalRows against a PanelBench whose simulated panel
 * RAM holds a journal of one-byte records and a write pointer. After each call it checks the
 * frames sent, the rows handed to the list, the captions and messages on the view, and that the
 * port is closed and the busy window is gone. setJournal and everyRecordKnown fill the panel's
 * memory before the call. RecordingList captures each showRows call, so a test can tell a list
 * left alone from one emptied. Data-driven cases pass Setup lambdas that inject faults before the
 * call: no answer, silence after some frames, late replies, events logged mid-read, cancellation,
 * and a missing or unplugged port.
 */
#include "journal/journal_transfer.h"
#include "panel_bench.h"
#include "test_registry.h"

#include <QTest>
#include <functional>

using namespace nodra;
using namespace nodra::journal;
using link::MessageKind;

namespace {

// The journal list on the tab: every time a sequence filled it.
struct RecordingList : JournalList {
    // Appends one entry per call, so shown.size() counts calls: an empty list means the tab was
    // never touched, and a single empty entry means it was emptied.
    void showRows(const QList<JournalRow>& rows) override { shown << rows; }
    QList<QList<JournalRow>> shown;
};

// Puts a journal into the panel: the write pointer, then the records from
// record 1, the rest filled with `fill`.
void setJournal(sim::PanelSim& panel, int pointer, const QString& records, int fill = 0)
{
    // Each record is two hex digits, so the fill count is kRecordCount minus half the string's
    // length. For example, "0405" is followed by kRecordCount - 2 copies of the fill byte.
    const QString all = records + QStringLiteral("%1").arg(fill, 2, 16, QLatin1Char('0')).toUpper().repeated(
                                      kRecordCount - int(records.size()) / 2);
    panel.memory().writeHex(sim::Area::Ram, sim::address::kJournal, all);
    // The pointer goes in as two hex digits; pointer 0 is written as "00", which the read cases
    // treat as an empty journal.
    panel.memory().writeHex(sim::Area::Ram, sim::address::kJournalPointer,
                            QStringLiteral("%1").arg(pointer, 2, 16, QLatin1Char('0')));
}

// Record k holds event 4 + (k - 1) % 80: every record known, none 00.
QString everyRecordKnown()
{
    QString records;
    // Record 1 holds 04, record 80 holds 83, and record 81 wraps back to 04, so no record is 00
    // and each row's event follows from its record's position.
    for (int k = 1; k <= kRecordCount; ++k)
        records += QStringLiteral("%1").arg(kFirstEvent + (k - 1) % kEventCount, 2, 16, QLatin1Char('0')).toUpper();
    return records;
}

QString ramRecords(const sim::PanelSim& panel)
{
    // Returns hex text, which the clearing cases compare against strings of "00".
    return panel.memory().read(sim::Area::Ram, sim::address::kJournal, kRecordCount);
}

JournalRow known(int number, int event)
{
    // The row a known event must produce: name and colour from the event tables, and the last
    // field true, where unknown() leaves it false.
    return {number, event, EventName(event), EventColour(event), true};
}

JournalRow unknown(int number, int event)
{
    // An unknown event keeps its number in the text and has no colour.
    return {number, event, QStringLiteral("Неизвестное событие (%1)").arg(event), std::nullopt, false};
}

}  // namespace

using Setup = std::function<void(test::PanelBench&)>;
// Lets QTest data columns carry a per-case fault setup as a lambda.
Q_DECLARE_METATYPE(Setup)

class JournalTransferTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data();
    void read();
    void rowsOfKnownAndUnknownEvents();
    void eventsDuringTheRead_data();
    void eventsDuringTheRead();
    void readFailures_data();
    void readFailures();
    void recordsThatAreNotHex();
    void lateRepliesNeverShowOtherEvents_data();
    void lateRepliesNeverShowOtherEvents();
    void clearEmptiesPanelAndList();
    void clearFailures_data();
    void clearFailures();
};

void JournalTransferTest::read_data()
{
    // Each spot is a 1-based row with the journal number and event that row must hold.
    QTest::addColumn<int>("pointer");
    QTest::addColumn<QString>("records");
    QTest::addColumn<int>("fill");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rows");
    // Rows to look at: "row:number:event", rows counted from 1.
    QTest::addColumn<QStringList>("spots");

    // Pointer 00 wins over the records: even a full set of known events gives no rows and the
    // empty-journal message.
    QTest::newRow("pointer 00: empty whatever the records hold")
        << 0 << everyRecordKnown() << 0 << "Журнал пуст" << 0 << QStringList();
    // Rows run back from the pointer: row 1 is record 2 (number 2, event 5), and row 2 is record 1
    // (number 1, event 4).
    QTest::newRow("records 04 05 00: two rows, newest first")
        << 2 << "0405" << 0 << "Журнал успешно прочитан" << 2 << QStringList{"1:2:5", "2:1:4"};
    // A full journal is numbered down from 256 starting at the pointer. Row 1 is record 5 (event
    // 8), row 5 is record 1 (event 4), and row 6 wraps to record 256 (event 4 + 255 % 80 = 19).
    QTest::newRow("full with pointer 05: counted down from 256")
        << 5 << everyRecordKnown() << 0 << "Журнал успешно прочитан" << 256
        << QStringList{"1:256:8", "5:252:4", "6:251:19", "256:1:9"};
    // Events outside the known range still become rows; record 54 is event 84.
    QTest::newRow("unknown 03 and 54") << 2 << "0354" << 0 << "Журнал успешно прочитан" << 2
                                       << QStringList{"1:2:84", "2:1:3"};
    QTest::newRow("record FF is event 255") << 1 << "FF" << 0 << "Журнал успешно прочитан" << 1
                                            << QStringList{"1:1:255"};
    // Pointer 3 over records 00 45 45 gives no rows, yet the read still reports success.
    QTest::newRow("pointer set but record 1 is 00: no rows")
        << 3 << "00" << 0x45 << "Журнал успешно прочитан" << 0 << QStringList();
}

// Pointer, eight blocks, pointer again; the list is built newest first.
void JournalTransferTest::read()
{
    QFETCH(int, pointer);
    QFETCH(QString, records);
    QFETCH(int, fill);
    QFETCH(QString, message);
    QFETCH(int, rows);
    QFETCH(QStringList, spots);
    test::PanelBench bench;
    setJournal(bench.panel, pointer, records, fill);
    RecordingList list;

    // One call does the whole exchange. The ten frames are the pointer, eight blocks of 32 records
    // each, and the pointer again.
    const JournalReadResult result = ReadJournal(bench.link, bench.view, list);
    QCOMPARE(result.outcome, nodra::base::Outcome::Succeeded);
    QCOMPARE(bench.frames(), 10);
    QVERIFY(!bench.port.isOpen());
    QVERIFY(!bench.view.busyShown);
    QCOMPARE(bench.view.captions, QStringList{QStringLiteral("Чтение журнала...")});
    QCOMPARE(bench.view.messages.size(), 1);
    QCOMPARE(bench.view.messages[0].kind, MessageKind::Information);
    QCOMPARE(bench.view.messages[0].message, message);
    QCOMPARE(list.shown.size(), 1);
    QCOMPARE(list.shown[0].size(), rows);
    // The returned rows are exactly what the tab got in its single showRows call.
    QCOMPARE(result.data.rows, list.shown[0]);
    // The panel's journal as it held it, for the site archive.
    QCOMPARE(result.data.pointer, pointer);
    // The raw records and pointer come back as the panel held them, even when there are no rows.
    QCOMPARE(result.data.records.size(), 256);
    QCOMPARE(result.data.records,
             bench.panel.memory().area(sim::Area::Ram).mid(sim::address::kJournal, sim::address::kJournalSize));
    for (const QString& spot : spots) {
        const QStringList parts = spot.split(u':');
        // Spot rows are 1-based, hence the minus one.
        const JournalRow& row = result.data.rows[parts[0].toInt() - 1];
        QCOMPARE(row.number, parts[1].toInt());
        QCOMPARE(row.event, parts[2].toInt());
    }
}

void JournalTransferTest::eventsDuringTheRead_data()
{
    QTest::addColumn<int>("pointer");
    QTest::addColumn<bool>("full");  // else records 1 to `pointer` written, the rest 00
    QTest::addColumn<int>("events");  // logged one after each block read, the first ones read again included
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("rows");
    // Eight events in the eight blocks' time move the pointer by eight.
    QTest::newRow("8 events at records 9-16: block 1 again") << 8 << false << 8 << 1 + 8 + 1 + 1 + 1 << 16;
    // Pointer 28 plus eight events gives 36. Records 29 to 36 straddle block 1 (records 1 to 32)
    // and block 2, so both are read again, followed by a third pointer read: 1 + 8 + 1 + 2 + 1
    // frames.
    QTest::newRow("8 events across blocks 1 and 2") << 28 << false << 8 << 1 + 8 + 1 + 2 + 1 << 36;
    // 252 + 8 wraps to pointer 4, so records 253 to 256 sit in block 8 and records 1 to 4 in block
    // 1.
    QTest::newRow("full, 8 events wrapping past record 256: blocks 8 and 1")
        << 252 << true << 8 << 1 + 8 + 1 + 2 + 1 << 256;
    // From an empty journal the three new events become rows 1 to 3, all inside block 1.
    QTest::newRow("empty (pointer 00), 3 events: they are shown") << 0 << false << 3 << 1 + 8 + 1 + 1 + 1 << 3;
    // The ninth event is logged while block 1 is read again, so the pointer moves once more and
    // the block-plus-pointer round is repeated: 1 + 8 + 1 + 2 * 2 frames, 17 rows.
    QTest::newRow("still moving while block 1 is read again: twice")
        << 8 << false << 9 << 1 + 8 + 1 + (1 + 1) * 2 << 17;
    // Ten events keep the pointer moving through the first two rounds of reading again, and the
    // third round finds it at rest. With events that never stop, readFailures sees the same
    // sixteen frames end in failure, so no fourth round is made.
    QTest::newRow("moving through the third reading again: still read") << 8 << false << 10 << 1 + 8 + 1 + (1 + 1) * 3
                                                                         << 18;
}

// Events logged while the journal is read: the records the pointer passed
// over are read again, and what is shown is one picture of the panel's
// journal, the one it holds once it has come to rest.
void JournalTransferTest::eventsDuringTheRead()
{
    QFETCH(int, pointer);
    QFETCH(bool, full);
    QFETCH(int, events);
    QFETCH(int, frames);
    QFETCH(int, rows);
    test::PanelBench bench;
    const QString records = everyRecordKnown();
    // When the journal is not full, only records 1 up to the pointer hold events; the rest are 00.
    setJournal(bench.panel, pointer, full ? records : records.left(pointer * 2));
    bench.panel.faults().eventDuringJournalRead = 0x4D;
    bench.panel.faults().journalEventLimit = events;
    RecordingList list;

    const JournalReadResult result = ReadJournal(bench.link, bench.view, list);
    QCOMPARE(result.outcome, nodra::base::Outcome::Succeeded);
    QCOMPARE(bench.frames(), frames);
    QCOMPARE(result.data.rows.size(), rows);
    // The newest row is an event logged during the read, so the rows show the journal after its
    // last movement.
    QCOMPARE(result.data.rows.first().event, 0x4D);
    QCOMPARE(result.data.pointer, int(bench.panel.memory().byte(sim::Area::Ram, sim::address::kJournalPointer)));
    QCOMPARE(result.data.records,
             bench.panel.memory().area(sim::Area::Ram).mid(sim::address::kJournal, sim::address::kJournalSize));
    QCOMPARE(bench.view.messages.last().message, QStringLiteral("Журнал успешно прочитан"));
    QVERIFY(!bench.port.isOpen());
    QVERIFY(!bench.view.busyShown);

    // The panel at rest reads the same.
    RecordingList again;
    // The event limit is reached, so the panel no longer moves; a second read must give identical
    // rows and the same single showRows call.
    QCOMPARE(ReadJournal(bench.link, bench.view, again).data.rows, result.data.rows);
    QCOMPARE(list.shown, again.shown);
}

// A known event has its name, its colour and centred cells; an unknown one
// only the text with its number.
void JournalTransferTest::rowsOfKnownAndUnknownEvents()
{
    test::PanelBench bench;
    setJournal(bench.panel, 4, QStringLiteral("04035440"));
    RecordingList list;
    const JournalReadResult result = ReadJournal(bench.link, bench.view, list);
    // Pointer 4 over 04 03 54 40 gives rows newest first: 40 (event 64) and 04 are known, while 54
    // (event 84) and 03 are not.
    const QList<JournalRow> expected = {known(4, 64), unknown(3, 84), unknown(2, 3), known(1, 4)};
    QCOMPARE(result.data.rows, expected);
    QCOMPARE(result.data.rows[3].name, QStringLiteral("Вход в меню пользователя 1"));
    QCOMPARE(result.data.rows[3].colour, std::optional<Rgb>(Rgb{0, 128, 0}));
    QCOMPARE(result.data.rows[2].name, QStringLiteral("Неизвестное событие (3)"));
    QCOMPARE(result.data.rows[1].name, QStringLiteral("Неизвестное событие (84)"));
    // Ten values: 0 at the start, then 100 / 8 = 12.5 per block, rounded (12.5 shows as 13, 37.5
    // as 38), then 100 once more at the end.
    QCOMPARE(bench.view.progress, QList<double>({0, 13, 25, 38, 50, 63, 75, 88, 100, 100}));
}

void JournalTransferTest::readFailures_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("kind");  // 0: no message
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("listEmptied");

    // Read failures come as kind 2 with an empty headline; only a missing port puts text in the
    // headline and empties the list.
    const QString readFailed = QStringLiteral("Не удалось прочитать журнал");
    QTest::newRow("no panel: the pointer read fails after three tries, no block read")
        << Setup([](test::PanelBench& b) { b.panel.faults().noAnswer = true; }) << 3 << 2 << "" << readFailed << false;
    // The pointer and two blocks are answered, then block 3 is tried three times: 3 + 3 = 6
    // frames.
    QTest::newRow("a block read fails")
        << Setup([](test::PanelBench& b) { b.panel.faults().silentAfter = 3; }) << 6 << 2 << "" << readFailed << false;
    // Each block read again logs one more: after three readings again the journal still moves.
    QTest::newRow("events logged all through the read")
        << Setup([](test::PanelBench& b) { b.panel.faults().eventDuringJournalRead = 0x45; }) << 1 + 8 + 1 + 2 * 3 << 1
        << "Невозможно корректно отобразить журнал" << "Слишком часто происходят события" << false;
    // Cancellation seen after three frames (the pointer and two blocks) ends the read as
    // Cancelled, with no message.
    QTest::newRow("cancel noticed after the second block: no message")
        << Setup([](test::PanelBench& b) { b.cancelAfterFrames(3); }) << 3 << 0 << "" << "" << false;
    // A cancel requested after the first frame is caught inside the block read, which reports it
    // as a read failure rather than Cancelled.
    QTest::newRow("cancel taken by the block read's own test")
        << Setup([](test::PanelBench& b) { b.cancelAfterFrames(1); }) << 1 << 2 << "" << readFailed << false;
    // A reply one byte longer than asked is treated like no answer: the pointer read is tried
    // three times, and no block is asked for.
    QTest::newRow("replies one byte longer: the pointer read fails, no block read")
        << Setup([](test::PanelBench& b) { b.panel.faults().readDataDelta = 1; }) << 3 << 2 << "" << readFailed << false;
    // With no port nothing is sent; the list is emptied with one empty showRows call.
    QTest::newRow("port missing: the list is emptied")
        << Setup([](test::PanelBench& b) { b.port.setPresent(false); }) << 0 << 2 << readFailed
        << "Проверте порт подключения" << true;
}

void JournalTransferTest::readFailures()
{
    QFETCH(Setup, setup);
    QFETCH(int, frames);
    QFETCH(int, kind);
    QFETCH(QString, headline);
    QFETCH(QString, message);
    QFETCH(bool, listEmptied);
    test::PanelBench bench;
    setup(bench);
    RecordingList list;
    const JournalReadResult result = ReadJournal(bench.link, bench.view, list);
    // Every failure, cancellation included, returns no rows.
    QVERIFY(result.data.rows.isEmpty());
    QCOMPARE(bench.frames(), frames);
    QVERIFY(!bench.port.isOpen());
    QVERIFY(!bench.view.busyShown);
    // The cancel request is not left set once the call returns, so the next operation starts
    // clean.
    QVERIFY(!bench.link.cancelToken().isRequested());
    QCOMPARE(list.shown, listEmptied ? QList<QList<JournalRow>>{{}} : QList<QList<JournalRow>>{});
    // Kind 0 marks the cancelled case, which must stay silent.
    if (kind == 0) {
        QCOMPARE(result.outcome, nodra::base::Outcome::Cancelled);
        QVERIFY(bench.view.messages.isEmpty());
        return;
    }
    QCOMPARE(bench.view.messages.size(), 1);
    QCOMPARE(int(bench.view.messages[0].kind), kind);
    QCOMPARE(bench.view.messages[0].headline, headline);
    QCOMPARE(bench.view.messages[0].message, message);
}

void JournalTransferTest::lateRepliesNeverShowOtherEvents_data()
{
    QTest::addColumn<int>("from");  // the first request answered late
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<bool>("read");
    // Requests count from 1: request 1 is the pointer, 2 to 9 are the blocks, and 10 is the second
    // pointer read, so 4 is the third block.
    QTest::newRow("100 ms late from the third block on: within the read time-out") << 4 << 100 << true;
    // Replies this late make the read fail rather than let a later request take them.
    QTest::newRow("250 ms late from the third block on") << 4 << 250 << false;
    QTest::newRow("600 ms late from the first block on") << 2 << 600 << false;
    QTest::newRow("250 ms late, the second pointer read") << 10 << 250 << false;
}

// The eight blocks are reads of one length: a late reply taken by the next
// one would show the events of another block. The read fails instead, or
// shows what the panel holds.
void JournalTransferTest::lateRepliesNeverShowOtherEvents()
{
    QFETCH(int, from);
    QFETCH(int, lateMs);
    QFETCH(bool, read);
    test::PanelBench clean;
    setJournal(clean.panel, 0, everyRecordKnown());
    // This second call overwrites the first, so the reference rows are for pointer 7 on an
    // undisturbed panel.
    setJournal(clean.panel, 7, everyRecordKnown());
    RecordingList cleanList;
    const QList<JournalRow> expected = ReadJournal(clean.link, clean.view, cleanList).data.rows;

    test::PanelBench bench;
    setJournal(bench.panel, 7, everyRecordKnown());
    bench.panel.faults().delayFrom = from;
    bench.panel.faults().delayMs = lateMs;
    RecordingList list;
    const JournalReadResult result = ReadJournal(bench.link, bench.view, list);
    // Replies 100 ms late still give the same rows; later ones fail with no rows, never with rows
    // from another block.
    QCOMPARE(result.outcome, read ? nodra::base::Outcome::Succeeded : nodra::base::Outcome::Failed);
    QCOMPARE(result.data.rows, read ? expected : QList<JournalRow>());
}

// Records the panel got wrong never reach the list as numbers.
void JournalTransferTest::recordsThatAreNotHex()
{
    const QString good = QStringLiteral("04").repeated(kRecordCount);
    // A full journal of 04 with pointer 05 builds rows.
    QVERIFY(BuildJournalRows(QStringLiteral("05"), good));
    // A single non-hex digit in record 1 rejects the whole journal.
    QVERIFY(!BuildJournalRows(QStringLiteral("05"), QStringLiteral("0G") + good.mid(2)));
    QVERIFY(!BuildJournalRows(QStringLiteral("05"), QStringLiteral(" 4") + good.mid(2)));
    // 510 characters is only 255 records, which is rejected.
    QVERIFY(!BuildJournalRows(QStringLiteral("05"), good.left(510)));
    // A pointer with a single digit is rejected.
    QVERIFY(!BuildJournalRows(QStringLiteral("5"), good));  // a full journal needs its pointer
}

// All records and the pointer are zero afterwards: the next read finds an
// empty journal.
void JournalTransferTest::clearEmptiesPanelAndList()
{
    test::PanelBench bench;
    setJournal(bench.panel, 5, everyRecordKnown());
    // Two other RAM spots are set non-zero so the test can see the clearing zero them too: one
    // byte at 0x0026 and two bytes at 0x0032.
    bench.panel.memory().writeHex(sim::Area::Ram, 0x0026, QStringLiteral("07"));
    bench.panel.memory().writeHex(sim::Area::Ram, 0x0032, QStringLiteral("09"));
    RecordingList list;
    QCOMPARE(ClearJournal(bench.link, bench.view, list).outcome, nodra::base::Outcome::Succeeded);
    // Clearing also takes ten frames, and the list gets one empty showRows call.
    QCOMPARE(bench.frames(), 10);
    QCOMPARE(ramRecords(bench.panel), QStringLiteral("00").repeated(kRecordCount));
    QCOMPARE(bench.panel.memory().read(sim::Area::Ram, 0x0026, 1), QStringLiteral("00"));
    QCOMPARE(bench.panel.memory().read(sim::Area::Ram, 0x0032, 2), QStringLiteral("0000"));
    QCOMPARE(list.shown, QList<QList<JournalRow>>{{}});
    QVERIFY(!bench.port.isOpen());
    QVERIFY(!bench.view.busyShown);
    QCOMPARE(bench.view.captions, QStringList{QStringLiteral("Очистка...")});
    QCOMPARE(bench.view.messages.size(), 1);
    // A successful clearing is reported as a Confirmation, not as Information.
    QCOMPARE(bench.view.messages[0].kind, MessageKind::Confirmation);
    QCOMPARE(bench.view.messages[0].message, QStringLiteral("Журнал успешно очищен"));

    // A read after the clearing finds pointer 00 and reports the empty journal.
    QCOMPARE(ReadJournal(bench.link, bench.view, list).outcome, nodra::base::Outcome::Succeeded);
    QCOMPARE(bench.view.messages.last().message, QStringLiteral("Журнал пуст"));
}

void JournalTransferTest::clearFailures_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("zeroedRecords");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("busyShown");

    const QString failed = QStringLiteral("Не удалось очистить журнал");
    // One frame only, so a block write that goes unanswered is not retried.
    QTest::newRow("no panel: fails after the first block")
        << Setup([](test::PanelBench& b) { b.panel.faults().noAnswer = true; }) << 1 << 0 << "" << failed << true;
    // Three 32-record blocks are written before the cancellation is noticed. Here a cancellation
    // is reported as an error, unlike a cancelled read.
    QTest::newRow("cancelled after the third block: records 1-96 zero")
        << Setup([](test::PanelBench& b) { b.cancelAfterFrames(3); }) << 3 << 96 << "" << failed << true;
    // Nine frames are answered and the tenth, the pointer write, is not: all 256 records are zero,
    // yet the pointer stays 05.
    QTest::newRow("the pointer write unanswered")
        << Setup([](test::PanelBench& b) { b.panel.faults().silentAfter = 9; }) << 10 << 256 << "" << failed << true;
    // No frames and no caption; the failure text is the headline and the port's text is the
    // message.
    QTest::newRow("port missing: nothing written, no busy window, the port's text")
        << Setup([](test::PanelBench& b) { b.port.setPresent(false); }) << 0 << 0 << failed << nodra::link::kPortMissing
        << false;
    QTest::newRow("adapter pulled after two blocks: the port's own text")
        << Setup([](test::PanelBench& b) {
               // The pump callback checks the frame count and unplugs the port once two frames
               // have gone, so two blocks (64 records) are zeroed.
               b.link.setPump([&b] {
                   if (b.frames() == 2)
                       b.port.unplug();
               });
           })
        << 2 << 64 << failed << "Пристрій відключено" << true;
}

// A failed or cancelled clearing keeps the blocks already zeroed and the old
// pointer, closes the port and the busy window, and leaves the list alone.
void JournalTransferTest::clearFailures()
{
    QFETCH(Setup, setup);
    QFETCH(int, frames);
    QFETCH(int, zeroedRecords);
    QFETCH(QString, headline);
    QFETCH(QString, message);
    QFETCH(bool, busyShown);
    test::PanelBench bench;
    const QString before = everyRecordKnown();
    setJournal(bench.panel, 5, before);
    setup(bench);
    RecordingList list;
    // Cancelled and Failed are both accepted here; only Succeeded is ruled out.
    QVERIFY(ClearJournal(bench.link, bench.view, list).outcome != nodra::base::Outcome::Succeeded);
    QCOMPARE(bench.frames(), frames);
    // The records are the zeroed prefix followed by the untouched original records from that point
    // on.
    QCOMPARE(ramRecords(bench.panel), QStringLiteral("00").repeated(zeroedRecords) + before.mid(zeroedRecords * 2));
    // The pointer keeps its old value whichever block the clearing stopped at.
    QCOMPARE(bench.panel.memory().read(sim::Area::Ram, sim::address::kJournalPointer, 1), QStringLiteral("05"));
    // A failed clearing never calls showRows.
    QVERIFY(list.shown.isEmpty());
    QVERIFY(!bench.port.isOpen());
    QVERIFY(!bench.view.busyShown);
    QVERIFY(!bench.link.cancelToken().isRequested());
    // A caption appears only when the busy window was shown, which the missing-port case skips.
    QCOMPARE(bench.view.captions.size(), busyShown ? 1 : 0);
    QCOMPARE(bench.view.messages.size(), 1);
    QCOMPARE(bench.view.messages[0].kind, MessageKind::Error);
    QCOMPARE(bench.view.messages[0].headline, headline);
    QCOMPARE(bench.view.messages[0].message, message);
}

NODRA_TEST(JournalTransferTest)
#include "journal_transfer_test.moc"
