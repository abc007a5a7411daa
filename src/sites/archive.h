#pragma once
// The site archive: every panel the installer looks after, as a site with its
// card, the settings it held (snapshots, each kept once), what was done to it
// (an operation log that is only ever appended to) and the journal events
// read from it over the years. One interface over the database; the session
// holds one or none, and a database that fails never fails the panel's work:
// every call returns the installer's message instead of throwing.

#include "sites/journal_merge.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace nodra::sites {

// A call's result: the value, or the message that says why there is none.
template <class T = std::monostate>
struct Stored {
    T value{};
    QString error;  // empty when the call did its work

    bool ok() const { return error.isEmpty(); }
    static Stored failed(const QString& message) { return Stored{T{}, message}; }
};

// What the installer keeps on a site's card, and where its panel was met last.
struct SiteCard {
    QString name;  // unique in the archive
    QString address;
    QString customer;
    QString contacts;
    QString notes;
    QString objectNumber;  // the panel's object number, as the last read gave it
    QString deviceCode;    // the panel's device code, as the last read gave it
    QString panelAddress;  // two hex digits, the bus address it answered at
    int panelSpeed = 0;    // the line speed it answered at; 0 unknown
    QString port;          // the port it was on

    friend bool operator==(const SiteCard&, const SiteCard&) = default;
};

struct Site {
    qint64 id = 0;
    SiteCard card;
    QDateTime created;
    QDateTime changed;
};

// What made a snapshot.
enum class SnapshotSource { Read, BeforeWrite, Written, File, Restore };
QString SourceKey(SnapshotSource source);  // "read", "before-write", "written", "file", "restore"
std::optional<SnapshotSource> SourceFromKey(const QString& key);

// The bytes as the program's files hold them.
struct SnapshotData {
    QByteArray settingsFile;     // the .cn2 file's bytes
    QByteArray codesFile;        // the .cd2 file's bytes; empty when the codes were not read
    QByteArray communicatorIni;  // the communicator's INI; empty when it was not read

    friend bool operator==(const SnapshotData&, const SnapshotData&) = default;
};

// The hex SHA-256 that names the snapshot's bytes (all three parts).
QString SnapshotSha256(const SnapshotData& data);

struct SnapshotInfo {
    qint64 id = 0;
    qint64 site = 0;
    QDateTime time;  // when these bytes were first kept for the site
    SnapshotSource source = SnapshotSource::Read;
    QString sha256;
};

enum class OperationKind { Read, Write, BeforeWrite, CodesWrite, Journal, JournalClear, GprsRead, GprsWrite, Restore };
QString OperationKey(OperationKind kind);  // "read", "write", "before-write", "codes-write", "journal", ...
std::optional<OperationKind> OperationFromKey(const QString& key);

enum class OperationResult { Succeeded, Failed, Cancelled };
QString ResultKey(OperationResult result);  // "succeeded", "failed", "cancelled"
std::optional<OperationResult> ResultFromKey(const QString& key);

// One line of a site's history.
struct Operation {
    qint64 id = 0;  // given by the archive
    QDateTime time;
    QString user;  // the operating system's user; the archive fills it in when empty
    QString host;  // the computer's name; the archive fills it in when empty
    OperationKind kind = OperationKind::Read;
    OperationResult result = OperationResult::Succeeded;
    QStringList changes;  // the settings that changed, in words, one a line
    QString message;      // what the installer was told
    std::optional<qint64> snapshot;        // what the panel held after it (or what was read)
    std::optional<qint64> beforeSnapshot;  // what it held before a write
};

// The journal view's colour groups, as the journal list colours the events.
enum class EventKind { User, Control, Attention, Alarm, Fault, Power, Other };
QString EventKindKey(EventKind kind);  // "user", "control", "attention", "alarm", "fault", "power", "other"
std::optional<EventKind> EventKindFromKey(const QString& key);
EventKind KindOfEvent(int event);

// One row of a site's journal archive, oldest first.
struct ArchivedEvent {
    qint64 id = 0;
    int event = 0;  // 0 on a gap row
    QString name;   // the event's name, or the gap's reason in words
    GapReason gap = GapReason::None;
    std::optional<QDateTime> after;  // happened after this read (none: unknown)
    QDateTime before;                // ... and before this one
};

struct JournalFilter {
    std::optional<EventKind> kind;
    int loop = 0;   // 1 to 4: only the events of that loop; 0 any
    QString text;   // in the event's name, either case
    QDateTime from;  // only events that may have happened at or after this (invalid: any)
    QDateTime to;    // ... and at or before this (invalid: any)
    bool gaps = true;  // keep the gap rows among the events
};

// What a journal read added to the archive.
struct JournalAppend {
    int newEvents = 0;
    int gaps = 0;
};

class SiteArchive {
public:
    virtual ~SiteArchive() = default;

    // The file or the database, as messages name it (never with a password).
    virtual QString location() const = 0;

    virtual Stored<qint64> createSite(const SiteCard& card) = 0;
    virtual Stored<std::optional<Site>> site(qint64 id) = 0;
    virtual Stored<std::optional<Site>> findSite(const QString& name) = 0;
    // Sites whose name, address, object number or device code holds the text
    // (either case), by name; every site for an empty text.
    virtual Stored<QList<Site>> searchSites(const QString& text) = 0;
    virtual Stored<> updateSite(qint64 id, const SiteCard& card) = 0;
    // The site with its snapshots, operations and journal: only when the
    // installer asked for it by name ("Удалить объект").
    virtual Stored<> deleteSiteWithEverything(qint64 id) = 0;

    // The snapshot's id; bytes the site has already are kept once, under their first id.
    virtual Stored<qint64> addSnapshot(qint64 site, SnapshotSource source, const SnapshotData& data,
                                       const QDateTime& time) = 0;
    virtual Stored<QList<SnapshotInfo>> snapshots(qint64 site) = 0;  // newest first
    virtual Stored<SnapshotData> snapshotData(qint64 snapshot) = 0;

    virtual Stored<qint64> appendOperation(qint64 site, const Operation& operation) = 0;
    virtual Stored<QList<Operation>> operations(qint64 site) = 0;  // oldest first

    // Merges a read into the site's journal archive (see MergeJournal).
    virtual Stored<JournalAppend> appendJournalRead(qint64 site, const JournalReading& reading) = 0;
    // The program cleared the panel's journal: the next read starts a new stretch.
    virtual Stored<> recordJournalClear(qint64 site, const QDateTime& time) = 0;
    virtual Stored<QList<ArchivedEvent>> journal(qint64 site, const JournalFilter& filter) = 0;
};

}  // namespace nodra::sites
