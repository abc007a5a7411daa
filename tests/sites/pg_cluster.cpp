/*
 * Sets up a throw-away PostgreSQL cluster for tests. start() finds the server programs and checks
 * for Qt's QPSQL driver, then makes a temporary folder with a password file. It runs initdb,
 * starts the server with pg_ctl on a free loopback port and confirms it with pg_isready. Each
 * program goes through run(), which as root wraps it in runuser for the postgres user and stores
 * any failure's output in why_. Once running_ is set, stop() (also called by the destructor) shuts
 * the server down. admin() runs one statement over a short-lived QPSQL connection, and
 * createDatabase() uses it for numbered databases whose URLs url() builds.
 */
#include "pg_cluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <pwd.h>
#include <unistd.h>

namespace nodra::test {

namespace {

// The server's own folder of programs: Debian keeps them out of PATH.
QString ServerPrograms()
{
    // Version folders are listed in reverse name order, so 16 is tried before 15. The first folder
    // holding both initdb and pg_ctl wins.
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    const QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& version : found) {
        const QString bin = versions.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    // The fallback is an initdb on PATH, returning its folder. An empty string means no server,
    // which start() reports as not installed.
    const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    return initdb.isEmpty() ? QString() : QFileInfo(initdb).absolutePath();
}

// Listening on port 0 makes the system pick a free loopback port. The listener closes when server
// leaves scope, so the port is only likely to stay free. Returns 0 when listening fails.
int FreeLoopbackPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

}  // namespace

bool PgCluster::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    // The full path is built and split off again so the root branch can put it back behind
    // runuser's options.
    QStringList command = arguments;
    command.prepend(bin_ + QLatin1Char('/') + program);
    QString executable = command.takeFirst();
    // initdb refuses root, so as root the command becomes runuser -u postgres -- <bin>/<program>
    // <arguments>.
    if (geteuid() == 0) {
        command.prepend(executable);
        command = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + command;
        executable = QStringLiteral("runuser");
    }
    QProcess process;
    // Merged channels make readAll() return the message whichever stream the program wrote it to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(dir_->path());
    process.start(executable, command);
    // Success needs a finish within timeoutMs, a normal exit and exit code 0. Otherwise why_ names
    // the program and its output, and a process still running after the timeout is killed.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        why_ = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()).trimmed());
        if (process.state() != QProcess::NotRunning)
            process.kill();
        return false;
    }
    return true;
}

bool PgCluster::start()
{
    bin_ = ServerPrograms();
    if (bin_.isEmpty()) {
        why_ = QStringLiteral("no PostgreSQL server installed (initdb not found; scripts/setup installs postgresql)");
        notInstalled_ = true;
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        why_ = QStringLiteral("no Qt PostgreSQL driver (scripts/setup installs libqt6sql6-psql)");
        notInstalled_ = true;
        return false;
    }
    // QTemporaryDir replaces XXXXXX with unique characters and removes the folder, and with it the
    // cluster, when dir_ is destroyed.
    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/nodra-pg-XXXXXX"));
    if (!dir_->isValid()) {
        why_ = QStringLiteral("no temporary folder: %1").arg(dir_->errorString());
        return false;
    }
    // As root, the postgres user must own the folder to create the data folder and its socket (-k
    // below) inside it.
    if (geteuid() == 0) {
        const passwd* postgres = getpwnam("postgres");
        if (!postgres || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty()) {
            why_ = QStringLiteral("running as root without a `postgres` user or runuser: initdb cannot run");
            notInstalled_ = true;
            return false;
        }
        if (chown(QFile::encodeName(dir_->path()).constData(), postgres->pw_uid, postgres->pw_gid) != 0) {
            why_ = QStringLiteral("cannot give the temporary folder to postgres");
            return false;
        }
    }
    // initdb reads the superuser's password from this file through --pwfile.
    const QString passwordFile = dir_->filePath(QStringLiteral("password"));
    {
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(kPassword.toUtf8() + '\n') < 0) {
            why_ = QStringLiteral("cannot write %1").arg(passwordFile);
            return false;
        }
    }
    // The password file is handed to postgres as well, so initdb running as that user can read it.
    if (geteuid() == 0) {
        const passwd* postgres = getpwnam("postgres");
        if (chown(QFile::encodeName(passwordFile).constData(), postgres->pw_uid, postgres->pw_gid) != 0) {
            why_ = QStringLiteral("cannot give the password file to postgres");
            return false;
        }
    }
    const QString data = dir_->filePath(QStringLiteral("data"));
    // kUser becomes the superuser with kPassword. Unix-socket connections are trusted while TCP
    // ones need the SCRAM password. --no-sync skips flushing to disk, and initdb gets two minutes.
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), kUser, QStringLiteral("--pwfile=") + passwordFile,
              QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync")},
             120000))
        return false;
    // A free port can be taken by another program before the server binds
    // it: then another one.
    bool started = false;
    // There are up to three attempts, each on a new port. port_ keeps the last port tried.
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        port_ = FreeLoopbackPort();
        // pg_ctl -w returns once the server says it accepts connections.
        const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off")
                                    .arg(port_)
                                    .arg(dir_->path());
        started = run(QStringLiteral("pg_ctl"),
                      {QStringLiteral("-D"), data, QStringLiteral("-l"), dir_->filePath(QStringLiteral("server.log")),
                       QStringLiteral("-o"), options, QStringLiteral("-w"), QStringLiteral("-t"),
                       QStringLiteral("120"), QStringLiteral("start")},
                      130000);
    }
    // why_ already holds pg_ctl's output. The last 2000 characters of server.log are appended
    // because the server writes its own reason there.
    if (!started) {
        QFile log(dir_->filePath(QStringLiteral("server.log")));
        if (log.open(QIODevice::ReadOnly))
            why_ += QLatin1Char('\n') + QString::fromLocal8Bit(log.readAll()).right(2000);
        return false;
    }
    // running_ is set before pg_isready, so a failed check still lets stop() shut down the server
    // pg_ctl started.
    running_ = true;
    if (!run(QStringLiteral("pg_isready"),
             {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port_)},
             30000))
        return false;
    // The client library takes the password from here, as from an installer's environment.
    qputenv("PGPASSWORD", kPassword.toUtf8());
    return true;
}

// Does nothing unless the server was started. Clearing running_ first means a second call, such as
// the destructor's, does not run pg_ctl again. Fast mode ends open connections instead of waiting
// for them, and pg_ctl's result is not checked.
void PgCluster::stop()
{
    if (!running_)
        return;
    running_ = false;
    run(QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), dir_->filePath(QStringLiteral("data")), QStringLiteral("-m"), QStringLiteral("fast"),
         QStringLiteral("-w"), QStringLiteral("stop")},
        60000);
}

// The server stops in the destructor's body, before dir_ and the data folder are removed.
PgCluster::~PgCluster() { stop(); }

QString PgCluster::url(const QString& database) const
{
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(kUser).arg(port_).arg(database);
}

// Connects over TCP as kUser to the postgres database under a fixed connection name and runs sql.
// The password comes from PGPASSWORD set by start(). Returns the error text, or an empty string on
// success.
QString PgCluster::admin(const QString& sql)
{
    const QString connection = QStringLiteral("pg-cluster-admin");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port_);
        db.setUserName(kUser);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open())
            error = db.lastError().text();
        else if (QSqlQuery query(db); !query.exec(sql))
            error = query.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return error;
}

QString PgCluster::createDatabase()
{
    // A counter gives archive_1, archive_2 and so on, so databases of one cluster never share a
    // name. The counter advances even when creation fails.
    const QString name = QStringLiteral("archive_%1").arg(++databases_);
    if (const QString error = admin(QStringLiteral("CREATE DATABASE ") + name); !error.isEmpty()) {
        why_ = QStringLiteral("cannot create a database: %1").arg(error);
        return {};
    }
    return url(name);
}

}  // namespace nodra::test
