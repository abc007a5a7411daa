/*
 * Parses the archive location text into either an SQLite file path or a PostgreSQL URL without a
 * password, and renders it back as text. It also tells whether a folder is on a network file
 * system from the statfs type number. ParseArchiveLocation resolves relative paths against the
 * data folder, and NetworkFileSystemOf passes statfs's type to NetworkFileSystemName.
 */
#include "sites/location.h"

#include "sites/messages.h"

#include <QDir>
#include <QUrl>
#include <sys/vfs.h>

namespace nodra::sites {

namespace {

struct NetworkFileSystem {
    unsigned long magic;
    const char* name;
};

// The kinds whose locking SQLite cannot trust (magic numbers of linux/magic.h).
constexpr NetworkFileSystem kNetworkFileSystems[] = {
    {0x6969, "nfs"},           {0xFF534D42, "cifs"},      {0xFE534D42, "smb2"}, {0x517B, "smb"},
    {0x564C, "ncp"},           {0x73757245, "coda"},      {0x5346414F, "afs"},  {0x01021997, "9p"},
    {0x00C36400, "ceph"},      {0x47504653, "gpfs"},      {0x013111A8, "ibrix"}, {0x0BD00BD0, "lustre"},
};

}  // namespace

QString ArchiveLocation::text() const
{
    if (kind == Kind::SqliteFile)
        return file;
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

QString DefaultArchiveFile(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(kDefaultArchiveFileName);
}

std::variant<ArchiveLocation, QString> ParseArchiveLocation(const QString& text, const QString& dataFolder)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
    {
        ArchiveLocation location;
        location.file = DefaultArchiveFile(dataFolder);
        return location;
    }
    if (!trimmed.startsWith(QLatin1String("postgresql://")) && !trimmed.startsWith(QLatin1String("postgres://"))) {
        ArchiveLocation location;
        // absoluteFilePath keeps an absolute path as given and resolves a relative one against the
        // data folder.
        location.file = QDir(dataFolder).absoluteFilePath(trimmed);
        return location;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    // This is checked before validity, so a URL with a password is refused for that reason even
    // when it is otherwise malformed.
    if (!url.password().isEmpty())
        return kPasswordInLocation;
    // The path without its leading slash: "/db" gives "db", and a nested path is rejected below.
    const QString database = url.path().mid(1);
    if (!url.isValid() || url.host().isEmpty() || url.userName().isEmpty() || database.isEmpty()
        || database.contains(QLatin1Char('/')) || url.hasQuery() || url.hasFragment())
        return kBadLocation.arg(trimmed);
    ArchiveLocation location;
    location.kind = ArchiveLocation::Kind::Postgres;
    location.user = url.userName();
    location.host = url.host();
    // 5432 when the URL names no port.
    location.port = url.port(5432);
    location.database = database;
    return location;
}

std::optional<QString> NetworkFileSystemName(long magic)
{
    for (const auto& system : kNetworkFileSystems) {
        if (static_cast<unsigned long>(magic) == system.magic)
            return QString::fromLatin1(system.name);
    }
    return std::nullopt;
}

std::optional<QString> NetworkFileSystemOf(const QString& folder)
{
    struct statfs info {};
    // A folder that statfs cannot examine gives no name, the same as a local one.
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return std::nullopt;
    // f_type is signed on some architectures: compare its 32 bits.
    return NetworkFileSystemName(long(static_cast<unsigned int>(info.f_type)));
}

}  // namespace nodra::sites
