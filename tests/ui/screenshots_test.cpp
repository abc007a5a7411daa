/*
 * Runs the built configurator as a separate process, found in the folder named by the
 * NODRA_BIN_DIR environment variable. With --screenshots DIR it must exit normally with code 0 and
 * leave exactly the listed PNG files, each 2 pixels wider than its window's client size and taller
 * than the client height. --help, an unknown option and --screenshots without its folder are
 * checked by exit code and by text found in the combined standard output and error.
 */
#include "test_registry.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class ScreenshotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyWindowRendered();
    void commandLine_data();
    void commandLine();
};

namespace {

QString Configurator()
{
    return QDir(qEnvironmentVariable("NODRA_BIN_DIR")).filePath(QStringLiteral("nodra-configurator"));
}

}  // namespace

// --screenshots DIR renders every window offscreen, each file a picture of
// the window's size under its caption, and exits 0.
void ScreenshotsTest::everyWindowRendered()
{
    QTemporaryDir dir;
    // The shots subfolder does not exist yet inside the new temporary folder, so the program must
    // create it.
    const QString out = QDir(dir.path()).filePath(QStringLiteral("shots"));
    QProcess program;
    program.start(Configurator(), {QStringLiteral("--screenshots"), out});
    // waitForFinished returns false after 60 seconds, which fails the test instead of hanging.
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    const struct {
        const char* file;
        QSize client;
    } expected[] = {
        {"main-loops.png", {906, 503}},  {"main-outputs.png", {906, 503}},    {"main-users.png", {906, 503}},
        {"main-numbers.png", {906, 503}}, {"main-codes.png", {906, 503}},     {"main-parameters.png", {906, 503}},
        {"main-journal.png", {906, 503}}, {"main-gprs.png", {906, 503}},      {"message.png", {329, 97}},
        {"busy.png", {351, 40}},         {"about.png", {294, 222}},           {"test.png", {528, 342}},
        {"loop.png", {719, 484}},        {"compare.png", {860, 500}},         {"network-port.png", {330, 140}},
        {"question-findings.png", {640, 280}}, {"question-ledger.png", {640, 280}},
        {"sites.png", {900, 560}},       {"sites-history.png", {900, 560}},   {"sites-snapshots.png", {900, 560}},
        {"sites-journal.png", {900, 560}}, {"archive-settings.png", {444, 160}},
        {"question-site.png", {640, 100}},
    };
    for (const auto& shot : expected) {
        const QImage image(QDir(out).filePath(QLatin1String(shot.file)));
        QVERIFY2(!image.isNull(), shot.file);
        // Width is the client width plus 2, for example 906 gives 908; the height need only exceed
        // the client height because a caption sits above it.
        QCOMPARE(image.width(), shot.client.width() + 2);
        QVERIFY(image.height() > shot.client.height());
    }
    // No extra files are allowed: the count must equal the 23 expected entries.
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), int(std::size(expected)));
}

void ScreenshotsTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("says");
    QTest::newRow("--help lists the options") << QStringList{QStringLiteral("--help")} << 0
                                              << QStringLiteral("--screenshots DIR");
    // Bad arguments must exit with code 2, while --help exits with 0.
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--colour")} << 2
                                    << QStringLiteral("неизвестный параметр --colour");
    QTest::newRow("--screenshots without its folder") << QStringList{QStringLiteral("--screenshots")} << 2
                                                      << QStringLiteral("параметру --screenshots нужно значение");
}

void ScreenshotsTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exit);
    QFETCH(QString, says);
    QProcess program;
    program.start(Configurator(), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), exit);
    // Standard output and error are joined, so the expected text may come from either.
    const QString output = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
    QVERIFY2(output.contains(says), qPrintable(output));
}

NODRA_TEST(ScreenshotsTest)
#include "screenshots_test.moc"
