#pragma once
// A throw-away PostgreSQL server for the archive's tests and benchmarks: a
// cluster made with initdb in a temporary folder, listening on loopback
// only, with a password for the connections over TCP (given to the client
// library through PGPASSWORD, as an installer would). As root it runs as the
// `postgres` user, since initdb refuses root.

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace nodra::test {

class PgCluster {
public:
    inline static const QString kUser = QStringLiteral("nodra");
    inline static const QString kPassword = QStringLiteral("archive-test");

    // Starts the server; false with the reason in why() when it cannot
    // (no server installed, no `postgres` user for root, ...).
    bool start();
    // Stops the server (also on destruction).
    void stop();
    ~PgCluster();

    QString why() const { return why_; }
    // The server cannot be run on this machine at all (the tests skip then;
    // a server that is there but does not start is a failure).
    bool notInstalled() const { return notInstalled_; }
    int port() const { return port_; }
    // A new, empty database, and its URL; empty with why() when it failed.
    QString createDatabase();
    QString url(const QString& database) const;
    // Runs a statement as the server's administrator; the error, if any.
    QString admin(const QString& sql);

private:
    bool run(const QString& program, const QStringList& arguments, int timeoutMs);

    std::unique_ptr<QTemporaryDir> dir_;
    QString bin_;
    QString why_;
    int port_ = 0;
    int databases_ = 0;
    bool running_ = false;
    bool notInstalled_ = false;
};

}  // namespace nodra::test
