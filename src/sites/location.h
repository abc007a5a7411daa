#pragma once
// Where the site archive lives: an SQLite file on this computer (by default
// in the installer's data folder), or a PostgreSQL database that a team
// shares, named by a URL. The password never passes through the program:
// the database's client library takes it from ~/.pgpass or PGPASSWORD.

#include <QString>
#include <optional>
#include <variant>

namespace nodra::sites {

inline const QString kDefaultArchiveFileName = QStringLiteral("sites.sqlite");

struct ArchiveLocation {
    enum class Kind { SqliteFile, Postgres };
    Kind kind = Kind::SqliteFile;
    QString file;  // SQLite: the file
    // PostgreSQL: postgresql://user@host[:port]/database
    QString user;
    QString host;
    int port = 5432;
    QString database;

    // The location as messages and settings name it.
    QString text() const;
};

// "<data folder>/sites.sqlite".
QString DefaultArchiveFile(const QString& dataFolder);

// An empty text is the default file in the data folder; "postgresql://" (or
// "postgres://") names a server; anything else is a file path. The message
// when a URL cannot be used.
std::variant<ArchiveLocation, QString> ParseArchiveLocation(const QString& text, const QString& dataFolder);

// The network file system a folder is on ("nfs", "cifs", ...), by the kind
// the kernel reports for it; nothing for a local one or one that cannot be told.
std::optional<QString> NetworkFileSystemOf(const QString& folder);
// The same for a file system's magic number as statfs gives it.
std::optional<QString> NetworkFileSystemName(long magic);

}  // namespace nodra::sites
