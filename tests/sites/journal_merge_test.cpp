/*
 * Tests MergeJournal, which lines up a new reading of the panel's journal (a ring of
 * journal::kRecordCount event bytes and a write pointer) with the previous reading. It returns the
 * events to append, with a gap row first when the two readings cannot be aligned. PanelJournal
 * mimics the panel's writes, so each case builds its previous and current readings from one
 * journal as it changes. The two long tests chain reads, each reading becoming the next one's
 * previous, and check that the rows put together equal every event written.
 */
#include "sim/panel_sim.h"
#include "sites/journal_merge.h"
#include "test_registry.h"

#include <QRandomGenerator>
#include <QTest>

using namespace nodra;
using namespace nodra::sites;

namespace {

const QDateTime kFirstRead = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
const QDateTime kSecondRead = QDateTime(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);

// The panel's journal as it writes: the record at the pointer, then the pointer on, round the 256.
struct PanelJournal {
    // Starts with no time, pointer 0 and every record zero; a zero record is not an event, as the
    // hex test shows, and Events never produces 0.
    JournalReading reading{{}, 0, QByteArray(journal::kRecordCount, 0)};

    PanelJournal& write(const QList<int>& events)
    {
        for (int event : events) {
            // The event overwrites whatever record is at the pointer, so after a full turn the
            // oldest record goes first.
            reading.records[reading.pointer] = char(event);
            reading.pointer = (reading.pointer + 1) % journal::kRecordCount;
        }
        return *this;
    }
    PanelJournal& clear()
    {
        reading.records.fill(0);
        reading.pointer = 0;
        return *this;
    }
    JournalReading at(const QDateTime& time) const
    {
        JournalReading read = reading;
        read.time = time;
        return read;
    }
};

// `count` events 4, 5, ... 83, 4, ... starting at `first`.
QList<int> Events(int count, int first = 4)
{
    QList<int> events;
    // Values run from 4 to 83 and wrap: Events(5, 50) is 50 to 54, Events(3) is 4, 5, 6, and the
    // value after 83 is 4.
    for (int i = 0; i < count; ++i)
        events << 4 + (first - 4 + i) % 80;
    return events;
}

QList<int> EventsOf(const QList<MergedRow>& rows)
{
    QList<int> events;
    for (const MergedRow& row : rows) {
        if (row.gap == GapReason::None)
            events << row.event;
    }
    return events;
}

struct Case {
    std::optional<JournalReading> previous;
    JournalReading current;
    GapReason gap = GapReason::None;  // the gap row that comes first, if any
    QList<int> events;                // the events appended, oldest first
    bool afterKnown = true;           // the events are stamped after the first read
};

}  // namespace

Q_DECLARE_METATYPE(Case)

class JournalMergeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void merge_data();
    void merge();
    void readingFromHex();
    void nothingCountedTwiceOverManyReads();
    void readsOfTheSimulatedPanel();
};

// A read is aligned with the last one by the pointer and the overlapping
// records; whatever cannot be aligned is set behind a gap row.
void JournalMergeTest::merge_data()
{
    QTest::addColumn<Case>("c");
    auto row = [](const char* name, Case c) { QTest::newRow(name) << c; };

    PanelJournal fresh;
    fresh.write(Events(3));
    // With no previous read every event is taken, but none has a known lower time bound, so
    // afterKnown is false.
    row("the site's first read: every event, age unknown",
        {std::nullopt, fresh.at(kSecondRead), GapReason::None, Events(3), false});

    PanelJournal same;
    same.write(Events(40));
    row("unchanged journal adds nothing", {same.at(kFirstRead), same.at(kSecondRead), GapReason::None, {}});

    PanelJournal grown;
    grown.write(Events(10));
    const JournalReading tenRead = grown.at(kFirstRead);
    grown.write(Events(5, 50));
    // The pointer goes from 10 to 15, so the five records from 10 to 14 are the new ones.
    row("five new events after ten", {tenRead, grown.at(kSecondRead), GapReason::None, Events(5, 50)});

    PanelJournal filling;
    filling.write(Events(250));
    const JournalReading almostFull = filling.at(kFirstRead);
    filling.write(Events(20, 30));
    // The pointer goes from 250 to 14 (270 mod 256), so the new records run across the end of the
    // ring.
    row("the journal fills and wraps past 256",
        {almostFull, filling.at(kSecondRead), GapReason::None, Events(20, 30)});

    PanelJournal full;
    full.write(Events(300));
    const JournalReading fullRead = full.at(kFirstRead);
    full.write(Events(100, 7));
    // Every record is filled in both reads, so only the pointer's move from 44 to 144 shows which
    // 100 records are new.
    row("a full journal moves on by 100", {fullRead, full.at(kSecondRead), GapReason::None, Events(100, 7)});

    PanelJournal exact;
    exact.write(Events(256));  // the pointer is back at 00 with every record written
    const JournalReading exactRead = exact.at(kFirstRead);
    exact.write({72});
    row("a full journal whose pointer came round to 00", {exactRead, exact.at(kSecondRead), GapReason::None, {72}});

    PanelJournal sameEvent;
    sameEvent.write(QList<int>(300, 72));
    const JournalReading repeated = sameEvent.at(kFirstRead);
    sameEvent.write({72, 72, 72});
    // Every record holds 72, so the content cannot show what is new; only the pointer's move by
    // three can.
    row("a journal of one event repeated: the pointer counts the new ones",
        {repeated, sameEvent.at(kSecondRead), GapReason::None, {72, 72, 72}});

    PanelJournal lapped;
    lapped.write(Events(10));
    const JournalReading beforeLap = lapped.at(kFirstRead);
    lapped.write(Events(300, 20));
    // Three hundred events are more than one turn, so no overlap is left. The result is a gap row,
    // then all 256 records from the pointer on. The oldest of these is the 45th of the 300, value
    // 4 + (16 + 44) mod 80 = 64, which is where Events(256, 20 + 44) starts.
    row("more than a turn of events: gap, then the journal as read",
        {beforeLap, lapped.at(kSecondRead), GapReason::Unmatched, Events(256, 20 + 44), false});

    PanelJournal emptied;
    emptied.write(Events(300));
    const JournalReading beforeClear = emptied.at(kFirstRead);
    emptied.clear();
    // A full journal that turns all zero is read as a clear, not as lost events.
    row("an empty journal after a full one: a clear, nothing appended",
        {beforeClear, emptied.at(kSecondRead), GapReason::Cleared, {}});

    PanelJournal clearedFromMenu;
    clearedFromMenu.write(Events(50));
    const JournalReading beforeMenuClear = clearedFromMenu.at(kFirstRead);
    clearedFromMenu.clear().write({77, 4, 5});
    // The panel's own clear writes event 77 before the new events, so all three follow the Cleared
    // row.
    row("cleared on the panel, which wrote its clear event first",
        {beforeMenuClear, clearedFromMenu.at(kSecondRead), GapReason::Cleared, {77, 4, 5}});

    PanelJournal otherPanel;
    otherPanel.write(Events(20));
    PanelJournal swapped;
    swapped.write(Events(25, 60));
    row("another panel's journal: gap, its events of unknown age",
        {otherPanel.at(kFirstRead), swapped.at(kSecondRead), GapReason::Unmatched, Events(25, 60), false});

    PanelJournal rewritten;
    rewritten.write(Events(30));
    const JournalReading original = rewritten.at(kFirstRead);
    PanelJournal changed = rewritten;
    // Changing record 3 breaks the overlap even though the pointer moved normally, so the whole
    // current reading goes behind an Unmatched gap.
    changed.reading.records[3] = char(70);
    changed.write(Events(2));
    row("an old record that changed: no silent merge",
        {original, changed.at(kSecondRead), GapReason::Unmatched, ReadingEvents(changed.reading), false});

    PanelJournal fromEmpty;
    const JournalReading emptyRead = fromEmpty.at(kFirstRead);
    fromEmpty.write(Events(4));
    row("events after an empty journal", {emptyRead, fromEmpty.at(kSecondRead), GapReason::None, Events(4)});
    row("empty after empty", {emptyRead, emptyRead, GapReason::None, {}});
}

void JournalMergeTest::merge()
{
    QFETCH(Case, c);
    const JournalMerge merge = MergeJournal(c.previous, c.current);
    QList<MergedRow> rows = merge.rows;
    // A gap row spans the unknown interval: after the previous read's time and before the current
    // one's.
    if (c.gap != GapReason::None) {
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.first().gap, c.gap);
        QCOMPARE(rows.first().after, std::optional(kFirstRead));
        QCOMPARE(rows.first().before, kSecondRead);
        rows.removeFirst();
    }
    QCOMPARE(EventsOf(rows), c.events);
    QCOMPARE(merge.newEvents, c.events.size());
    QCOMPARE(rows.size(), c.events.size());  // one gap row at most, and first
    for (const MergedRow& row : rows) {
        QCOMPARE(row.before, kSecondRead);
        // Every event is stamped before the current read. It is stamped after the previous read
        // only when there was one and the rows were aligned.
        QCOMPARE(row.after, c.afterKnown && c.previous ? std::optional(kFirstRead) : std::nullopt);
    }
}

// The panel's hex text: either case is read, a short or non-hex text is refused.
void JournalMergeTest::readingFromHex()
{
    // Three records and 253 zero records make 256 records, each written as two hex digits.
    const QString records = QStringLiteral("04050a") + QStringLiteral("00").repeated(253);
    const auto reading = ReadingFromHex(kFirstRead, QStringLiteral("03"), records);
    QVERIFY(reading);
    QCOMPARE(reading->pointer, 3);
    QCOMPARE(ReadingEvents(*reading), (QList<int>{4, 5, 10}));
    QVERIFY(!ReadingFromHex(kFirstRead, QStringLiteral("3"), records));
    // Dropping two hex digits leaves 255 records, which is refused.
    QVERIFY(!ReadingFromHex(kFirstRead, QStringLiteral("03"), records.chopped(2)));
    QVERIFY(!ReadingFromHex(kFirstRead, QStringLiteral("03"), QStringLiteral("0G") + records.mid(2)));
}

// Reads at random moments (fewer than 256 events apart) of a panel that
// writes events from a small set: the archive holds every event once, in order.
void JournalMergeTest::nothingCountedTwiceOverManyReads()
{
    QRandomGenerator random(26);
    PanelJournal panel;
    QList<int> written;
    QList<int> archived;
    std::optional<JournalReading> last;
    QDateTime time = kFirstRead;
    for (int read = 0; read < 200; ++read) {
        // At most 255 events come between reads, always under one turn, so every read must align
        // without a gap.
        const int count = random.bounded(256);
        QList<int> events;
        for (int i = 0; i < count; ++i)
            events << 70 + random.bounded(3);
        panel.write(events);
        written << events;
        time = time.addSecs(3600);
        const JournalReading now = panel.at(time);
        const JournalMerge merge = MergeJournal(last, now);
        for (const MergedRow& row : merge.rows)
            QCOMPARE(row.gap, GapReason::None);
        archived << EventsOf(merge.rows);
        last = now;
    }
    QCOMPARE(archived, written);
}

// The simulator's journal, read as the panel's working memory gives it: the
// pointer and the records as hex text, round the end of the records.
void JournalMergeTest::readsOfTheSimulatedPanel()
{
    sim::PanelSim panel;
    auto read = [&](const QDateTime& time) {
        // The pointer and the journal area are read from the simulator's RAM as text and parsed
        // into a reading.
        const auto reading = ReadingFromHex(time, panel.memory().read(sim::Area::Ram, sim::address::kJournalPointer, 1),
                                            panel.memory().read(sim::Area::Ram, sim::address::kJournal,
                                                                journal::kRecordCount));
        if (!reading)
            qFatal("the simulator's journal is not hex");
        return *reading;
    };
    // The first merge has no previous read, so the events already in the simulator are archived
    // too and count as written.
    QList<int> written = ReadingEvents(read(kFirstRead));  // what the panel starts with
    QVERIFY(!written.isEmpty());
    QList<int> archived;
    std::optional<JournalReading> last;
    QDateTime time = kFirstRead;
    // The batches include 0 (nothing new), 255 (the most below a full turn) and 1, and together
    // they wrap the ring.
    for (int batch : {0, 10, 200, 100, 255, 1}) {
        for (int i = 0; i < batch; ++i) {
            // Derived from the count so far, so it always lies between 4 and 83 and is never 0.
            const int event = 4 + (written.size() * 7) % 80;
            panel.addJournalEvent(event);
            written << event;
        }
        time = time.addDays(1);
        const JournalReading now = read(time);
        const JournalMerge merge = MergeJournal(last, now);
        QCOMPARE(merge.rows.size(), merge.newEvents);  // no gap
        archived << EventsOf(merge.rows);
        last = now;
    }
    QCOMPARE(archived, written);
}

NODRA_TEST(JournalMergeTest)
#include "journal_merge_test.moc"
