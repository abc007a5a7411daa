/*
 * Decodes a journal read from hex, lists its events oldest first, and aligns each read with the
 * one before it so that only new events, or a gap row, are emitted. MergeJournal calls
 * ReadingEvents and ReadingPosition on both readings, and IsFull decides whether a reading's
 * records wrap around its pointer.
 */
#include "sites/journal_merge.h"

#include "base/hex.h"

namespace nodra::sites {

namespace {

using journal::kRecordCount;

// The event the panel writes first after its journal is cleared from its own menu.
constexpr int kJournalClearedEvent = 77;

bool IsFull(const JournalReading& reading)
{
    // A full journal has no 00 record; a single zero anywhere makes the reading partial.
    return !reading.records.contains(char(0));
}

}  // namespace

std::optional<JournalReading> ReadingFromHex(const QDateTime& time, const QString& pointer, const QString& records)
{
    const auto position = base::HexByteValue(pointer);
    // The pointer must be one hex byte, and the records text must give exactly two hex digits for
    // each of the kRecordCount records.
    if (!position || records.size() != 2 * kRecordCount)
        return std::nullopt;
    JournalReading reading{time, *position, QByteArray(kRecordCount, 0)};
    for (int i = 0; i < kRecordCount; ++i) {
        const auto event = base::HexByteValue(QStringView(records).mid(2 * i, 2));
        if (!event)
            return std::nullopt;
        reading.records[i] = char(*event);
    }
    return reading;
}

QList<int> ReadingEvents(const JournalReading& reading)
{
    QList<int> events;
    const QByteArray& records = reading.records;
    if (!IsFull(reading)) {
        for (char record : records) {
            if (record == 0)
                break;
            events << quint8(record);
        }
        return events;
    }
    // In a full journal the oldest record is the one at the pointer: with pointer 5, events run
    // from index 5 to the end, then from index 0 to 4.
    const int start = reading.pointer % kRecordCount;
    for (int i = 0; i < records.size(); ++i)
        events << quint8(records[(start + i) % records.size()]);
    return events;
}

int ReadingPosition(const JournalReading& reading)
{
    // A partial journal writes next after its last event: 10 events give position 10.
    return IsFull(reading) ? reading.pointer % kRecordCount : int(ReadingEvents(reading).size()) % kRecordCount;
}

JournalMerge MergeJournal(const std::optional<JournalReading>& previous, const JournalReading& current)
{
    JournalMerge merge;
    const QList<int> now = ReadingEvents(current);
    // Every appended event is dated between `after` and the current read's time.
    auto append = [&](const QList<int>& events, std::optional<QDateTime> after) {
        for (int event : events)
            merge.rows << MergedRow{event, GapReason::None, after, current.time};
        merge.newEvents += int(events.size());
    };
    if (!previous) {
        append(now, std::nullopt);
        return merge;
    }
    const QList<int> before = ReadingEvents(*previous);
    const qsizetype had = before.size();
    const qsizetype has = now.size();
    if (has == 0) {
        // An empty journal after events: cleared, and whatever came between is lost.
        if (had > 0)
            merge.rows << MergedRow{0, GapReason::Cleared, previous->time, current.time};
        return merge;
    }
    // Records written between the reads, as the pointer counts them (less than a turn).
    const int written = (ReadingPosition(current) - ReadingPosition(*previous) + kRecordCount) % kRecordCount;
    const qsizetype expected = std::min<qsizetype>(kRecordCount, had + written);
    const qsizetype overlap = has - written;
    // This is a continuation only if the count matches what the pointer predicts and the last
    // `overlap` old events equal the first `overlap` new ones. For example, had 256, written 10
    // and has 256 give an overlap of 246.
    if (has == expected && overlap >= 0 && before.mid(had - overlap) == now.mid(0, overlap)) {
        append(now.mid(overlap), previous->time);
        return merge;
    }
    // A read that begins with the clear event counts as a clear, not as a mismatch.
    const bool cleared = now.first() == kJournalClearedEvent;
    merge.rows << MergedRow{0, cleared ? GapReason::Cleared : GapReason::Unmatched, previous->time, current.time};
    // After a clear every event is newer than the last read; otherwise their age is unknown.
    append(now, cleared ? std::optional<QDateTime>(previous->time) : std::nullopt);
    return merge;
}

}  // namespace nodra::sites
