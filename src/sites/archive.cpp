/*
 * Turns the archive's enums into the text keys it stores and back, through one small table per
 * enum scanned in order, names a snapshot's bytes by a SHA-256 and sorts journal events into the
 * journal view's colour groups. The lookups keep no state of their own.
 */
#include "sites/archive.h"

#include "journal/event_table.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <array>
#include <utility>

namespace nodra::sites {

namespace {

template <class Enum, size_t N>
QString KeyOf(const std::array<std::pair<Enum, const char*>, N>& keys, Enum value)
{
    // Linear scan of the table; a value the table lacks gives an empty key.
    for (const auto& [item, key] : keys) {
        if (item == value)
            return QString::fromLatin1(key);
    }
    return {};
}

template <class Enum, size_t N>
std::optional<Enum> ValueOf(const std::array<std::pair<Enum, const char*>, N>& keys, const QString& text)
{
    // Matches exactly, case included; text that equals no key gives nothing, leaving the caller to
    // decide what an unknown stored key means.
    for (const auto& [item, key] : keys) {
        if (text == QLatin1String(key))
            return item;
    }
    return std::nullopt;
}

// The keys are what the archive stores and scripts read: never change one.
constexpr std::array<std::pair<SnapshotSource, const char*>, 5> kSources = {{
    {SnapshotSource::Read, "read"},
    {SnapshotSource::BeforeWrite, "before-write"},
    {SnapshotSource::Written, "written"},
    {SnapshotSource::File, "file"},
    {SnapshotSource::Restore, "restore"},
}};

// BeforeWrite and Restore share their keys with the snapshot sources; each table is read only by
// its own pair of functions, so the keys never mix.
constexpr std::array<std::pair<OperationKind, const char*>, 9> kOperations = {{
    {OperationKind::Read, "read"},
    {OperationKind::Write, "write"},
    {OperationKind::BeforeWrite, "before-write"},
    {OperationKind::CodesWrite, "codes-write"},
    {OperationKind::Journal, "journal"},
    {OperationKind::JournalClear, "journal-clear"},
    {OperationKind::GprsRead, "gprs-read"},
    {OperationKind::GprsWrite, "gprs-write"},
    {OperationKind::Restore, "restore"},
}};

constexpr std::array<std::pair<OperationResult, const char*>, 3> kResults = {{
    {OperationResult::Succeeded, "succeeded"},
    {OperationResult::Failed, "failed"},
    {OperationResult::Cancelled, "cancelled"},
}};

constexpr std::array<std::pair<EventKind, const char*>, 7> kKinds = {{
    {EventKind::User, "user"},
    {EventKind::Control, "control"},
    {EventKind::Attention, "attention"},
    {EventKind::Alarm, "alarm"},
    {EventKind::Fault, "fault"},
    {EventKind::Power, "power"},
    {EventKind::Other, "other"},
}};

}  // namespace

// Keys within each table are distinct, so a listed value turned into its key reads back to the
// same value.
QString SourceKey(SnapshotSource source) { return KeyOf(kSources, source); }
std::optional<SnapshotSource> SourceFromKey(const QString& key) { return ValueOf(kSources, key); }
QString OperationKey(OperationKind kind) { return KeyOf(kOperations, kind); }
std::optional<OperationKind> OperationFromKey(const QString& key) { return ValueOf(kOperations, key); }
QString ResultKey(OperationResult result) { return KeyOf(kResults, result); }
std::optional<OperationResult> ResultFromKey(const QString& key) { return ValueOf(kResults, key); }
QString EventKindKey(EventKind kind) { return KeyOf(kKinds, kind); }
std::optional<EventKind> EventKindFromKey(const QString& key) { return ValueOf(kKinds, key); }

QString SnapshotSha256(const SnapshotData& data)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each part's length first, so that bytes moved from one part to the next never hash alike.
    for (const QByteArray* part : {&data.settingsFile, &data.codesFile, &data.communicatorIni}) {
        // Each part's size goes in as eight big-endian bytes before the part, so the name does not
        // depend on the machine's byte order; settings "ab" with empty codes feeds 2,"ab",0, while
        // settings "a" with codes "b" feeds 1,"a",1,"b".
        const quint64 length = qToBigEndian(quint64(part->size()));
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&length), sizeof length));
        hash.addData(*part);
    }
    // toHex gives lower-case hex, 64 characters for the 32-byte digest.
    return QString::fromLatin1(hash.result().toHex());
}

EventKind KindOfEvent(int event)
{
    // The journal list's colours, one group each.
    const journal::Rgb colour = journal::EventColour(event);
    // Colours are compared exactly, so 0,128,0 and 0,136,0 land in different groups; a colour none
    // of the checks names falls to Other.
    if (colour == journal::Rgb{0, 128, 0})
        return EventKind::User;
    if (colour == journal::Rgb{0, 136, 0})
        return EventKind::Power;
    if (colour == journal::Rgb{192, 0, 51})
        return EventKind::Control;
    if (colour == journal::Rgb{255, 0, 255})
        return EventKind::Attention;
    if (colour == journal::Rgb{255, 0, 0})
        return EventKind::Alarm;
    if (colour == journal::Rgb{0, 0, 255})
        return EventKind::Fault;
    return EventKind::Other;
}

}  // namespace nodra::sites
