#pragma once
// The archive's tables, the same SQL on SQLite and PostgreSQL with the few
// differences between them in one place, and the steps that bring an older
// archive to the version this program writes.

#include <QSqlDatabase>
#include <QString>

namespace nodra::sites {

// The version this program creates and reads; older archives are migrated.
inline constexpr int kSchemaVersion = 2;

// What differs between the two databases.
struct Dialect {
    bool postgres = false;
    QString identity;     // an id column the database numbers, never reusing a number
    QString blob;         // a column of bytes
    QString beginWrite;   // starts a transaction that holds the write lock from its first statement
    QString exclusive;    // run first in a migration, so that two programs never migrate at once
    QString hasVersionTable;  // counts the schema_version table
    QString lockSite;     // locks one site's row (? = its id) until the transaction ends

    static Dialect Sqlite();
    static Dialect Postgres();
    static Dialect Of(const QSqlDatabase& db);
};

// The archive's version: 0 for a database without the archive's tables;
// the message when it cannot be read.
struct SchemaVersion {
    int version = 0;
    QString error;
};
SchemaVersion ReadSchemaVersion(QSqlDatabase& db);

// Creates or migrates the tables up to `version` in one transaction; the
// message when it could not (nothing is changed then).
QString MigrateSchema(QSqlDatabase& db, int version = kSchemaVersion);

// The text a site is found by: its name, address, object number and device
// code in lower case (SQL's own lower case knows only Latin letters).
QString SiteSearchKey(const QString& name, const QString& address, const QString& objectNumber,
                      const QString& deviceCode);

}  // namespace nodra::sites
