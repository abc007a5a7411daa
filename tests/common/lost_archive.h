/*
 * Stands in for a site archive whose calls fail: each override shown returns a failed Stored
 * carrying kLost, except location. Tests can pass it wherever a SiteArchive is needed, to exercise
 * how callers handle a failed store.
 */
#pragma once
// A site archive for tests whose database has gone away: every call fails
// with the same reason.

#include "sites/archive.h"

namespace nodra::test {

// A database that has gone away: every call says so.
class LostArchive : public sites::SiteArchive {
public:
    // The reason carried by each failure, for tests to compare with.
    static inline const QString kLost = QStringLiteral("сервер не отвечает");
    // One helper serves every return type. T defaults to std::monostate, so lost() with no
    // argument serves the Stored<> calls that return no value.
    template <class T = std::monostate>
    static sites::Stored<T> lost()
    {
        return sites::Stored<T>::failed(kLost);
    }

    // The only call that does not fail: it returns a fixed connection string.
    QString location() const override { return QStringLiteral("postgresql://nodra@archive/sites"); }
    sites::Stored<qint64> createSite(const sites::SiteCard&) override { return lost<qint64>(); }
    sites::Stored<std::optional<sites::Site>> site(qint64) override { return lost<std::optional<sites::Site>>(); }
    sites::Stored<std::optional<sites::Site>> findSite(const QString&) override
    {
        return lost<std::optional<sites::Site>>();
    }
    sites::Stored<QList<sites::Site>> searchSites(const QString&) override { return lost<QList<sites::Site>>(); }
    sites::Stored<> updateSite(qint64, const sites::SiteCard&) override { return lost(); }
    sites::Stored<> deleteSiteWithEverything(qint64) override { return lost(); }
    sites::Stored<qint64> addSnapshot(qint64, sites::SnapshotSource, const sites::SnapshotData&,
                                      const QDateTime&) override
    {
        return lost<qint64>();
    }
    sites::Stored<QList<sites::SnapshotInfo>> snapshots(qint64) override { return lost<QList<sites::SnapshotInfo>>(); }
    sites::Stored<sites::SnapshotData> snapshotData(qint64) override { return lost<sites::SnapshotData>(); }
    sites::Stored<qint64> appendOperation(qint64, const sites::Operation&) override { return lost<qint64>(); }
    sites::Stored<QList<sites::Operation>> operations(qint64) override { return lost<QList<sites::Operation>>(); }
    sites::Stored<sites::JournalAppend> appendJournalRead(qint64, const sites::JournalReading&) override
    {
        return lost<sites::JournalAppend>();
    }
    sites::Stored<> recordJournalClear(qint64, const QDateTime&) override { return lost(); }
    sites::Stored<QList<sites::ArchivedEvent>> journal(qint64, const sites::JournalFilter&) override
    {
        return lost<QList<sites::ArchivedEvent>>();
    }
};

}  // namespace nodra::test
