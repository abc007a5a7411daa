#pragma once
// The journal archive's merge: the panel keeps only its last 256 events and
// no times, so each read is aligned with the one before it to find what is
// new. The write pointer says how many records were written in between (up
// to a whole turn of 256); the records where the two reads overlap must then
// agree. What cannot be aligned - a cleared journal, another panel, more than
// a turn of events - starts a new stretch behind a gap row, never a guess.

#include "journal/journal_list.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace nodra::sites {

// One read of the panel's journal as the panel held it.
struct JournalReading {
    QDateTime time;      // when the read ended (UTC)
    int pointer = 0;     // the write pointer, 0 to 255
    QByteArray records;  // the 256 records, record 1 first, one event number a byte (0 never written)

    friend bool operator==(const JournalReading&, const JournalReading&) = default;
};

// The reading from the pointer's two hex digits and the records' 512, as the
// panel's working memory gives them; nothing when either is not hexadecimal
// or not of its length.
std::optional<JournalReading> ReadingFromHex(const QDateTime& time, const QString& pointer, const QString& records);

// The events the reading holds, oldest first. A journal with a record 00 holds
// the records before it; a full one starts after the pointer's record and
// wraps around to it (a full journal whose pointer is back at 00 ends at
// record 256).
QList<int> ReadingEvents(const JournalReading& reading);

// Where the panel writes next, counted in records modulo 256.
int ReadingPosition(const JournalReading& reading);

enum class GapReason {
    None,       // an event
    Cleared,    // the journal was emptied (or begins with "Очистка журнала событий") since the last read
    Unmatched,  // the read does not continue the last one: events may be missing
};

// A row the merge appends to the site's journal archive.
struct MergedRow {
    int event = 0;  // the event number; 0 on a gap row
    GapReason gap = GapReason::None;
    std::optional<QDateTime> after;  // the event happened after this read (none: unknown)
    QDateTime before;                // ... and before this one

    friend bool operator==(const MergedRow&, const MergedRow&) = default;
};

struct JournalMerge {
    QList<MergedRow> rows;  // oldest first, to append
    int newEvents = 0;      // the rows that are events
};

// What `current` adds to the archive after `previous` (none: the site's first
// read, whose events are all new and of unknown age).
JournalMerge MergeJournal(const std::optional<JournalReading>& previous, const JournalReading& current);

}  // namespace nodra::sites
