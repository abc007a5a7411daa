// The Debian package: what it depends on, what it unpacks (dpkg -x) into a
// scratch root, what lintian, desktop-file-validate and appstreamcli say of
// it where scripts/setup installed them, and the unpacked program started
// offscreen, rendering every window as on an installer's machine.

#include "file_bytes.h"
#include "test_registry.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra::test;

namespace {

// Outcome of one child process: exitCode stays -1 when the process timed out or did not end
// normally, so a test comparing it with 0 fails in either case.
struct Ran {
    int exitCode = -1;
    QString out;
};

// Runs a program to completion and returns its exit code with standard output followed by standard
// error, so any failure message can print both.
Ran Run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Waits at most 180 seconds, long enough for cpack and lintian; on a timeout or a failed start
    // it returns a default Ran with exitCode -1 and no output.
    if (!process.waitForFinished(180000))
        return {};
    // A crash counts as -1 rather than as whatever exitCode() reports. The two streams are joined
    // one after the other, not interleaved in the order they were written.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

}  // namespace

class PackageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void dependsOnTheDistributionsQt();
    void unpacksTheProgramsTheManualAndTheMenuEntry();
    void menuEntryOpensTheProgramsFiles();
    void checkersFindNoError_data();
    void checkersFindNoError();
    void unpackedProgramStartsAndDrawsEveryWindow();

private:
    // Holds the built package, the unpacked root and the screenshots. All three are removed with
    // the directory when the test object is destroyed.
    QTemporaryDir dir_;
    QString deb_;
    QString root_;
};

// scripts/package's cpack, into a folder of the test's own.
void PackageTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Builds into the test's own folder, so a package left in the build tree from an earlier run
    // cannot be picked up.
    const Ran cpack = Run(u"cpack"_qs, {u"--config"_qs, QStringLiteral(NODRA_CPACK_CONFIG), u"-B"_qs,
                                        dir_.filePath(u"package"_qs)});
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out));
    const QStringList debs = QDir(dir_.filePath(u"package"_qs)).entryList({u"*.deb"_qs});
    // Exactly one .deb is expected; a second one would leave it unclear which package the other
    // slots check.
    QCOMPARE(debs.size(), 1);
    // The file name must begin with the package name, the configured version and an underscore, as
    // Debian names its packages.
    QVERIFY(debs[0].startsWith(u"nodra-configurator_"_qs + QStringLiteral(NODRA_PACKAGE_VERSION) + u'_'));
    deb_ = dir_.filePath(u"package/"_qs + debs[0]);
    root_ = dir_.filePath(u"root"_qs);
    // dpkg -x extracts the files without installing them or running maintainer scripts, so no root
    // rights are needed. A failure in initTestCase makes QtTest skip every later slot, which all
    // rely on deb_ and root_.
    const Ran unpacked = Run(u"dpkg"_qs, {u"-x"_qs, deb_, root_});
    QVERIFY2(unpacked.exitCode == 0, qPrintable(unpacked.out));
}

void PackageTest::dependsOnTheDistributionsQt()
{
    const Ran depends = Run(u"dpkg-deb"_qs, {u"--field"_qs, deb_, u"Depends"_qs});
    QCOMPARE(depends.exitCode, 0);
    // Each name is checked as a substring of the whole Depends field, so a version constraint or
    // an alternative around it still passes.
    for (const QString& package : {u"libqt6core6"_qs, u"libqt6gui6"_qs, u"libqt6widgets6"_qs, u"libqt6serialport6"_qs,
                                   u"libqt6printsupport6"_qs, u"libqt6svg6"_qs, u"libqt6multimedia6"_qs,
                                   u"fonts-liberation2"_qs})
        QVERIFY2(depends.out.contains(package), qPrintable(depends.out));
    // dpkg-deb ends the field with a newline, hence trimmed().
    QCOMPARE(Run(u"dpkg-deb"_qs, {u"--field"_qs, deb_, u"Package"_qs}).out.trimmed(), u"nodra-configurator"_qs);
    // The help button opens the manual with xdg-open.
    QVERIFY(Run(u"dpkg-deb"_qs, {u"--field"_qs, deb_, u"Recommends"_qs}).out.contains(u"xdg-utils"_qs));
}

// The programs without a path into the build, the manual where the help
// button of an installed program looks, the man pages, the menu entry and
// its icon; nothing of the tests' own.
void PackageTest::unpacksTheProgramsTheManualAndTheMenuEntry()
{
    const QDir root(root_);
    for (const QString& file : {u"usr/bin/nodra-configurator"_qs, u"usr/bin/nodra-cli"_qs,
                                u"usr/share/doc/nodra-configurator/ZuvavIrudaz2.pdf"_qs,
                                u"usr/share/man/man1/nodra-configurator.1.gz"_qs, u"usr/share/man/man1/nodra-cli.1.gz"_qs,
                                u"usr/share/applications/nodra-configurator.desktop"_qs,
                                u"usr/share/icons/hicolor/scalable/apps/nodra-configurator.svg"_qs,
                                u"usr/share/doc/nodra-configurator/copyright"_qs,
                                u"usr/share/doc/nodra-configurator/changelog.gz"_qs,
                                u"usr/share/mime/packages/nodra-configurator.xml"_qs,
                                u"usr/share/metainfo/example.nodra.configurator.metainfo.xml"_qs})
        QVERIFY2(root.exists(file), qPrintable(file));
    // Only the two programs may sit in usr/bin; any test binary installed by mistake would raise
    // the count.
    QCOMPARE(QDir(root.filePath(u"usr/bin"_qs)).entryList(QDir::Files).size(), 2);
    const QString entry = QString::fromUtf8(ReadFileBytes(root.filePath(u"usr/share/applications/nodra-configurator.desktop"_qs)));
    // The newlines on both sides make each key match a whole line of the entry, not part of a
    // longer value.
    QVERIFY(entry.contains(u"\nExec=nodra-configurator %f\n"_qs));
    QVERIFY(entry.contains(u"\nIcon=nodra-configurator\n"_qs));
    QVERIFY(entry.contains(u"\nName=Нодра-1/2 Конфигуратор\n"_qs));
    for (const QString& program : {u"nodra-configurator"_qs, u"nodra-cli"_qs}) {
        const Ran dynamic = Run(u"readelf"_qs, {u"--dynamic"_qs, root.filePath(u"usr/bin/"_qs + program)});
        QCOMPARE(dynamic.exitCode, 0);
        // With neither tag present, the unpacked programs find Qt only through the system's
        // library paths, as on an installer's machine.
        QVERIFY2(!dynamic.out.contains(u"RUNPATH"_qs) && !dynamic.out.contains(u"RPATH"_qs), qPrintable(dynamic.out));
    }
}

// Double-clicking a settings or codes file opens it: the entry takes the
// file types the package defines, each by its extension.
void PackageTest::menuEntryOpensTheProgramsFiles()
{
    const QDir root(root_);
    const QString entry = QString::fromUtf8(ReadFileBytes(root.filePath(u"usr/share/applications/nodra-configurator.desktop"_qs)));
    QVERIFY(entry.contains(u"\nVersion=1.0\n"_qs));
    // The entry lists both types with the trailing semicolon the desktop entry format uses to end
    // a list.
    QVERIFY(entry.contains(u"\nMimeType=application/x-nodra-settings;application/x-nodra-codes;\n"_qs));
    const QString types = QString::fromUtf8(ReadFileBytes(root.filePath(u"usr/share/mime/packages/nodra-configurator.xml"_qs)));
    QVERIFY(types.contains(u"<mime-type type=\"application/x-nodra-settings\">"_qs));
    QVERIFY(types.contains(u"<glob pattern=\"*.cn2\"/>"_qs));
    QVERIFY(types.contains(u"<mime-type type=\"application/x-nodra-codes\">"_qs));
    QVERIFY(types.contains(u"<glob pattern=\"*.cd2\"/>"_qs));
    const QString metainfo =
        QString::fromUtf8(ReadFileBytes(root.filePath(u"usr/share/metainfo/example.nodra.configurator.metainfo.xml"_qs)));
    QVERIFY(metainfo.contains(u"<launchable type=\"desktop-id\">nodra-configurator.desktop</launchable>"_qs));
    // The metainfo release must carry the same version as the package file name checked in
    // initTestCase.
    QVERIFY(metainfo.contains(u"<release version=\""_qs + QStringLiteral(NODRA_PACKAGE_VERSION) + u'"'));
}

void PackageTest::checkersFindNoError_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");  // ROOT and DEB stand for the unpacked root and the package
    // With --fail-on error, warnings alone leave lintian's exit code at 0.
    QTest::newRow("lintian") << u"lintian"_qs << QStringList{u"--fail-on"_qs, u"error"_qs, u"DEB"_qs};
    QTest::newRow("desktop-file-validate")
        << u"desktop-file-validate"_qs << QStringList{u"ROOT/usr/share/applications/nodra-configurator.desktop"_qs};
    QTest::newRow("appstreamcli")
        << u"appstreamcli"_qs
        << QStringList{u"validate"_qs, u"--no-net"_qs, u"ROOT/usr/share/metainfo/example.nodra.configurator.metainfo.xml"_qs};
}

// The distribution's own checkers, as a packaging engineer runs them.
void PackageTest::checkersFindNoError()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    // A checker missing from PATH skips only its own row, not the other rows.
    if (QStandardPaths::findExecutable(program).isEmpty())
        QSKIP("not installed here (scripts/setup installs it)");
    // The placeholders are replaced only now, because root_ and deb_ are not set until
    // initTestCase has run, after the data rows exist.
    for (QString& argument : arguments)
        argument.replace(u"ROOT"_qs, root_).replace(u"DEB"_qs, deb_);
    const Ran ran = Run(program, arguments);
    QVERIFY2(ran.exitCode == 0, qPrintable(ran.out));
    // The output is searched as well as the exit code: lintian prefixes its errors with "E: ", and
    // the joined stderr may carry "error:" even when a checker exits 0.
    QVERIFY2(!ran.out.contains(u"E: "_qs) && !ran.out.contains(u"error:"_qs), qPrintable(ran.out));
}

void PackageTest::unpackedProgramStartsAndDrawsEveryWindow()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display, so the program can draw its windows on a headless
    // build machine.
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    const QDir root(root_);
    const QString shots = dir_.filePath(u"shots"_qs);
    // With --screenshots, the program is expected to write one PNG per window into shots and exit
    // 0.
    const Ran drawn = Run(root.filePath(u"usr/bin/nodra-configurator"_qs), {u"--screenshots"_qs, shots}, environment);
    QVERIFY2(drawn.exitCode == 0, qPrintable(drawn.out));
    // compare.png is also a picture the manual's Markdown must name, as the manual test requires.
    QVERIFY(QDir(shots).entryList({u"*.png"_qs}).contains(u"compare.png"_qs));
    // At least 14 screenshots are expected; a window that failed to draw would lower the count.
    QVERIFY(QDir(shots).entryList({u"*.png"_qs}).size() >= 14);
    const Ran help = Run(root.filePath(u"usr/bin/nodra-cli"_qs), {u"--help"_qs}, environment);
    QCOMPARE(help.exitCode, 0);
    // The help text must include the diff example for two settings files.
    QVERIFY(help.out.contains(u"diff A.cn2 B.cn2"_qs));
}

NODRA_TEST(PackageTest)
#include "package_test.moc"
