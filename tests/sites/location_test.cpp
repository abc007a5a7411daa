/*
 * Tests how the installer's archive location is parsed and opened. ParseArchiveLocation turns
 * typed text into an ArchiveLocation or a message; the location is either a file, resolved against
 * the data folder, or a server URL. OpenArchive turns a location into a SiteArchive or a message,
 * and can be given a function that names the network file system holding a folder. Each failure is
 * compared with a message template from messages.h filled with the location, so a refusal is text
 * for the caller to show.
 */
#include "sites/messages.h"
#include "sites/sql_archive.h"
#include "test_registry.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace nodra;
using namespace nodra::sites;

class ArchiveLocationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void networkFileSystems_data();
    void networkFileSystems();
    void sqliteFileIsTheInstallersAloneInWalMode();
    void fileOnANetworkShareIsRefused();
    void fileThatIsNotAnArchiveIsAMessage();
    void unreachableServerIsAMessage();
};

void ArchiveLocationTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("location");  // ArchiveLocation::text(), or the message
    // The base folder for relative files and for the default file.
    const QString data = QStringLiteral("/home/ivan/.local/share/nodra");
    // Empty text gives sites.sqlite in the data folder.
    QTest::newRow("nothing: the file in the data folder") << QString() << data + QStringLiteral("/sites.sqlite");
    QTest::newRow("a file of its own") << QStringLiteral("/srv/a.sqlite") << QStringLiteral("/srv/a.sqlite");
    QTest::newRow("a relative file is in the data folder")
        << QStringLiteral("other.sqlite") << data + QStringLiteral("/other.sqlite");
    // The default port 5432 is written into the canonical text.
    QTest::newRow("server on the default port") << QStringLiteral("postgresql://ivan@archive.local/objects")
                                                << QStringLiteral("postgresql://ivan@archive.local:5432/objects");
    QTest::newRow("server with a port, short scheme") << QStringLiteral(" postgres://ivan@10.0.0.5:6543/objects ")
                                                      << QStringLiteral("postgresql://ivan@10.0.0.5:6543/objects");
    // A URL with no user, no database or with query options gets the bad-location message, which
    // names the text as typed.
    QTest::newRow("no user") << QStringLiteral("postgresql://archive.local/objects")
                             << kBadLocation.arg(QStringLiteral("postgresql://archive.local/objects"));
    QTest::newRow("no database") << QStringLiteral("postgresql://ivan@archive.local/")
                                 << kBadLocation.arg(QStringLiteral("postgresql://ivan@archive.local/"));
    QTest::newRow("options are not taken") << QStringLiteral("postgresql://ivan@h/db?sslmode=disable")
                                           << kBadLocation.arg(QStringLiteral("postgresql://ivan@h/db?sslmode=disable"));
    // This message takes no argument, so the typed text, password included, is never repeated
    // back.
    QTest::newRow("a password is refused, never kept") << QStringLiteral("postgresql://ivan:secret@h/db")
                                                       << kPasswordInLocation;
}

// The location as the installer types it: a file, or a server's URL without a password.
void ArchiveLocationTest::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, location);
    const auto parsed = ParseArchiveLocation(text, QStringLiteral("/home/ivan/.local/share/nodra"));
    // A message string means the text was refused; otherwise the parsed location's text is
    // compared.
    if (const auto* error = std::get_if<QString>(&parsed))
        QCOMPARE(*error, location);
    else
        QCOMPARE(std::get<ArchiveLocation>(parsed).text(), location);
}

void ArchiveLocationTest::networkFileSystems_data()
{
    QTest::addColumn<long>("magic");
    QTest::addColumn<QString>("name");
    QTest::newRow("nfs") << 0x6969L << QStringLiteral("nfs");
    QTest::newRow("cifs") << long(0xFF534D42) << QStringLiteral("cifs");
    QTest::newRow("smb2") << long(0xFE534D42) << QStringLiteral("smb2");
    QTest::newRow("9p") << 0x01021997L << QStringLiteral("9p");
    // Local file systems give no name, read here as an empty string.
    QTest::newRow("ext4 is local") << 0xEF53L << QString();
    QTest::newRow("tmpfs is local") << 0x01021994L << QString();
    QTest::newRow("btrfs is local") << 0x9123683EL << QString();
}

// SQLite's locking is not safe over a network file system: those are named and refused.
void ArchiveLocationTest::networkFileSystems()
{
    QFETCH(long, magic);
    QFETCH(QString, name);
    QCOMPARE(NetworkFileSystemName(magic).value_or(QString()), name);
    QTemporaryDir local;
    // Assumes the temporary folder is on a local file system.
    QVERIFY(!NetworkFileSystemOf(local.path()));
}

// A new archive: the folder made, the file 0600, the journal in WAL mode.
void ArchiveLocationTest::sqliteFileIsTheInstallersAloneInWalMode()
{
    QTemporaryDir dir;
    ArchiveLocation location;
    // The data/nodra folders do not exist yet, so opening the archive must create them.
    location.file = dir.filePath(QStringLiteral("data/nodra/sites.sqlite"));
    auto opened = OpenArchive(location);
    QVERIFY2(std::holds_alternative<std::unique_ptr<SiteArchive>>(opened),
             std::holds_alternative<QString>(opened) ? qPrintable(std::get<QString>(opened)) : "");
    auto& archive = *std::get<std::unique_ptr<SiteArchive>>(opened);
    SiteCard card;
    card.name = QStringLiteral("Склад");
    // A first write goes through the archive before the file's mode is checked.
    const auto created = archive.createSite(card);
    QVERIFY2(created.ok(), qPrintable(created.error));
    struct stat info {};
    QCOMPARE(stat(QFile::encodeName(location.file).constData(), &info), 0);
    // Only the permission bits are compared: read and write for the owner alone.
    QCOMPARE(info.st_mode & 0777, 0600u);
    {
        // A separate connection named look, kept in its own block so db and query are gone before
        // removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        db.setDatabaseName(location.file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // journal_mode reports the mode stored in the file, so a fresh connection sees wal.
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
}

// SQLite's locks do not hold over NFS or SMB: the installer is sent to a
// server instead, and no file is made there.
void ArchiveLocationTest::fileOnANetworkShareIsRefused()
{
    QTemporaryDir dir;
    ArchiveLocation location;
    location.file = dir.filePath(QStringLiteral("share/sites.sqlite"));
    QString asked;
    // The probe receives the folder that would hold the file and reports cifs for it.
    const auto opened = OpenArchive(location, [&](const QString& folder) {
        asked = folder;
        return std::optional(QStringLiteral("cifs"));
    });
    QCOMPARE(asked, dir.filePath(QStringLiteral("share")));
    QVERIFY(std::holds_alternative<QString>(opened));
    QCOMPARE(std::get<QString>(opened), kNetworkFileSystem.arg(location.file, QStringLiteral("cifs")));
    QVERIFY(std::get<QString>(opened).contains(QStringLiteral("postgresql://")));
    // The refusal comes before anything is written.
    QVERIFY(!QFile::exists(location.file));
}

void ArchiveLocationTest::fileThatIsNotAnArchiveIsAMessage()
{
    QTemporaryDir dir;
    ArchiveLocation location;
    location.file = dir.filePath(QStringLiteral("journal.csv"));
    QFile file(location.file);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Semicolon-separated text, repeated, is not an SQLite database.
    file.write(QByteArray("№;Событие\n").repeated(100));
    file.close();
    const auto opened = OpenArchive(location);
    QVERIFY(std::holds_alternative<QString>(opened));
    // Filled with an empty second argument, the template gives the prefix the message must start
    // with, whatever reason follows it.
    QVERIFY2(std::get<QString>(opened).startsWith(kCannotOpenFile.arg(location.file, QString())),
             qPrintable(std::get<QString>(opened)));
}

// A server that does not answer: a message the caller reports, and the panel's work goes on.
void ArchiveLocationTest::unreachableServerIsAMessage()
{
    int port = 0;
    {
        QTcpServer server;
        // Port 0 lets the system pick a free port.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        port = server.serverPort();
    }
    // The server is destroyed at the end of the block, so nothing listens on the port any more;
    // the base folder is empty because a URL needs none.
    const auto location = ParseArchiveLocation(QStringLiteral("postgresql://nodra@127.0.0.1:%1/sites").arg(port), {});
    const auto opened = OpenArchive(std::get<ArchiveLocation>(location));
    QVERIFY(std::holds_alternative<QString>(opened));
    // The same prefix check as for the file: the location, then an empty reason.
    const QString expected =
        kCannotConnect.arg(QStringLiteral("postgresql://nodra@127.0.0.1:%1/sites").arg(port), QString());
    QVERIFY2(std::get<QString>(opened).startsWith(expected), qPrintable(std::get<QString>(opened)));
}

NODRA_TEST(ArchiveLocationTest)
#include "location_test.moc"
