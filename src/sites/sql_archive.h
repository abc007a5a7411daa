#pragma once
// Opening the site archive: the SQLite file (created 0600, in WAL mode, with
// a busy time-out so that two windows on one computer wait for each other)
// or the PostgreSQL database; either is brought to this program's schema
// version (an SQLite file is copied aside first). Every failure is a message.

#include "sites/archive.h"
#include "sites/location.h"

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace nodra::sites {

// How long an SQLite writer waits for another one, and a PostgreSQL
// connection for its server, before the archive gives up (the panel's work
// goes on without it).
inline constexpr int kSqliteBusyTimeoutMs = 5000;
inline constexpr int kPostgresConnectTimeoutS = 5;
// A server that goes away under an open connection (a cable pulled, a VPN
// dropped) is given up once what was sent stays unanswered this long, and
// its silence is found by TCP keepalives about as soon, not after the
// system's quarter of an hour: the window waits on the archive in sight, but
// cannot be stopped meanwhile.
inline constexpr int kPostgresSilenceLimitS = 10;

using OpenedArchive = std::variant<std::unique_ptr<SiteArchive>, QString>;

// What file system a folder is on: NetworkFileSystemOf, or a stand-in in tests.
using FileSystemProbe = std::function<std::optional<QString>(const QString& folder)>;

OpenedArchive OpenArchive(const ArchiveLocation& location, const FileSystemProbe& probe = NetworkFileSystemOf);

// The copy an SQLite archive of schema `version` is kept as before it is
// migrated (with ".2", ".3", ... after it when an earlier copy has the name).
QString MigrationBackupFile(const QString& file, int version);

}  // namespace nodra::sites
