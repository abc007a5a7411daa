// Whole files: a save that cannot write every byte leaves the old file as
// it was and no temporary file behind; input files larger than any real one
// are refused before they are read.

#include "base/whole_file.h"
#include "file_bytes.h"
#include "test_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace nodra::base;
using namespace nodra::test;

// This lets the test data columns hold the status enum by value.
Q_DECLARE_METATYPE(nodra::base::InputFile::Status)

namespace {

// A user other than the one running the tests.
constexpr uid_t kOtherUser = 4242;
// Both texts end in CR LF and differ from each other, so a check can tell which content ended up
// in a file.
const QByteArray kOld = "the installer's settings of last week\r\n";
const QByteArray kNew = "new\r\n";

// lstat does not follow a link, so this reads the mode of the named entry itself. A failed call
// gives 0, which S_ISFIFO and S_ISCHR both reject.
mode_t ModeOf(const QString& path)
{
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// The folder's file, made by the row: the path a save or a read is given.
using Setup = std::function<QString(const QString& folder)>;
// What must hold afterwards in the folder.
using Check = std::function<void(const QString& folder)>;

// A symbolic link `name` in `folder` to `target`, owned by `owner`; empty
// when this machine does not let the tests give a link away.
QString LinkOwnedBy(const QString& folder, const QString& name, const QString& target, uid_t owner)
{
    // The target is stored as given. A relative one such as "real.cn2" resolves from the link's
    // own folder, not from the test's working directory.
    const QString link = folder + u'/' + name;
    if (!QFile::link(target, link))
        return {};
    // lchown changes the owner of the link, not of its target. It is called only when the owner
    // must differ, and handing a link to another user usually needs privilege, so a refusal
    // returns empty.
    if (owner != geteuid() && lchown(QFile::encodeName(link).constData(), owner, getegid()) != 0)
        return {};
    return link;
}

// The mode is set with chmod after mkdir because the mode that mkdir gives is cut by the umask;
// for example, 01777 would lose its group and other write bits. Errors from both calls are
// ignored.
QString SubFolder(const QString& folder, const char* name, mode_t mode)
{
    const QString sub = folder + u'/' + QLatin1String(name);
    QDir().mkdir(sub);
    chmod(QFile::encodeName(sub).constData(), mode);
    return sub;
}

}  // namespace

// Both function types must be known to the meta-type system before QTest columns can carry them.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Check)

class WholeFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedSaveLeavesTheOldFile_data();
    void failedSaveLeavesTheOldFile();
    void saveReplacesTheFile();
    void savedFileModes_data();
    void savedFileModes();
    void linksAndSpecialFiles_data();
    void linksAndSpecialFiles();
    void inputThatIsNoFile_data();
    void inputThatIsNoFile();
    void inputFileSize_data();
    void inputFileSize();
};

void WholeFileTest::failedSaveLeavesTheOldFile_data()
{
    // The save writes 1000 bytes, so each limit from 0 up to 999 leaves it short. With 999, only
    // the last byte is missing.
    QTest::addColumn<qint64>("limit");  // bytes a file may have on the "disk"; -1: no limit
    QTest::addColumn<QString>("name");
    QTest::newRow("a full disk: not one byte") << qint64(0) << "site.cn2";
    QTest::newRow("the disk fills in the middle") << qint64(100) << "site.cn2";
    QTest::newRow("the disk fills at the last byte") << qint64(999) << "site.cn2";
    // Here no old file exists, and the save fails because the folder is missing rather than
    // because of a limit.
    QTest::newRow("a folder that does not exist") << qint64(-1) << "no/such/folder/site.cn2";
}

// Before, the file was emptied and the save reported success.
void WholeFileTest::failedSaveLeavesTheOldFile()
{
    QFETCH(qint64, limit);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QByteArray old = "the installer's settings of last week\r\n";
    // The old file is written before the limit is set up, so its own write is not limited.
    if (limit >= 0)
        QVERIFY(WriteFileBytes(path, old));
    std::optional<QString> reason;
    {
        std::optional<FileSizeLimit> full;
        if (limit >= 0)
            full.emplace(limit);
        reason = nodra::base::SaveWholeFile(path, QByteArray(1000, 'A'));
    }
    QVERIFY(reason);
    // The reason must be the path, ": " and some text. For a path of n characters, it must be
    // longer than n + 2.
    QVERIFY2(reason->startsWith(path + QStringLiteral(": ")) && reason->size() > path.size() + 2, qPrintable(*reason));
    if (limit >= 0) {
        QCOMPARE(ReadFileBytes(path), old);
        // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
        // would make this fail.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }
}

void WholeFileTest::saveReplacesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.cn2"));
    QVERIFY(WriteFileBytes(path, "old"));
    // nullopt stands for a save that succeeded.
    QCOMPARE(nodra::base::SaveWholeFile(path, "new\r\n"), std::nullopt);
    QCOMPARE(ReadFileBytes(path), QByteArray("new\r\n"));
    // Only the target name may remain in the folder: no temporary file is left after a successful
    // replace.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("site.cn2")});
}

void WholeFileTest::inputFileSize_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<nodra::base::InputFile::Status>("status");
    QTest::newRow("empty") << qint64(0) << nodra::base::InputFile::Status::Read;
    // A file of exactly the maximum size is read; one byte more is refused.
    QTest::newRow("1 MiB") << nodra::base::kMaxInputFileBytes << nodra::base::InputFile::Status::Read;
    QTest::newRow("1 MiB and a byte") << nodra::base::kMaxInputFileBytes + 1 << nodra::base::InputFile::Status::TooLarge;
    QTest::newRow("100 MB of line ends") << qint64(100'000'000) << nodra::base::InputFile::Status::TooLarge;
}

// A file of 100 MB once took gigabytes of memory; now its size refuses it.
void WholeFileTest::inputFileSize()
{
    QFETCH(qint64, size);
    QFETCH(nodra::base::InputFile::Status, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.cn2"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));  // sparse: no disk taken
    file.close();
    const nodra::base::InputFile input = nodra::base::ReadInputFile(path);
    QCOMPARE(input.status, status);
    // A refused file gives no bytes at all, not a first part of the file.
    QCOMPARE(input.bytes.size(), status == nodra::base::InputFile::Status::Read ? size : 0);
    // A name that does not exist is reported as CannotOpen, not as TooLarge or NotAFile.
    QCOMPARE(nodra::base::ReadInputFile(dir.filePath(QStringLiteral("none.cn2"))).status, nodra::base::InputFile::Status::CannotOpen);
}

void WholeFileTest::savedFileModes_data()
{
    QTest::addColumn<int>("oldMode");  // -1: no file before
    QTest::addColumn<int>("mode");
    // A new file gets 0600; a replaced file keeps whatever mode it had, including a read-only
    // 0400.
    QTest::newRow("a new file is the installer's alone") << -1 << 0600;
    QTest::newRow("a replaced file readable by all keeps its mode") << 0644 << 0644;
    QTest::newRow("a replaced file of the group keeps its mode") << 0660 << 0660;
    QTest::newRow("a replaced read-only file stays read-only") << 0400 << 0400;
}

// A settings file holds the six user codes: before, a new one was readable
// by everyone on the machine.
void WholeFileTest::savedFileModes()
{
    QFETCH(int, oldMode);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.cn2"));
    if (oldMode >= 0) {
        QVERIFY(WriteFileBytes(path, kOld));
        QVERIFY(chmod(QFile::encodeName(path).constData(), mode_t(oldMode)) == 0);
    }
    const mode_t umaskBefore = umask(0);  // the mode must not depend on the test's umask
    const auto reason = SaveWholeFile(path, kNew);
    umask(umaskBefore);
    QCOMPARE(reason, std::nullopt);
    QCOMPARE(ReadFileBytes(path), kNew);
    // Masking with 07777 drops the file type bits, so only the permissions, setuid, setgid and
    // sticky bits are compared.
    QCOMPARE(int(ModeOf(path) & 07777), mode);
}

void WholeFileTest::linksAndSpecialFiles_data()
{
    QTest::addColumn<Setup>("setup");
    // The expected reason is built in the test as the path, ": " and this text.
    QTest::addColumn<QString>("reason");  // after "path: "; empty: saved
    QTest::addColumn<Check>("check");

    QTest::newRow("the installer's own link: the file it points to gets the new content")
        << Setup([](const QString& folder) {
               WriteFileBytes(folder + u"/real.cn2", kOld);
               // This link belongs to the test's own user, so the save goes through it and writes
               // the target, and the link stays a link.
               return LinkOwnedBy(folder, u"site.cn2"_qs, u"real.cn2"_qs, geteuid());
           })
        << QString() << Check([](const QString& folder) {
               QCOMPARE(ReadFileBytes(folder + u"/real.cn2"), kNew);
               QVERIFY(QFileInfo(folder + u"/site.cn2").isSymLink());
           });
    QTest::newRow("another user's link in a folder everyone can write: refused")
        << Setup([](const QString& folder) {
               WriteFileBytes(folder + u"/victim", kOld);
               // The folder gets 01777, which lets everyone write in it, with the sticky bit set,
               // and the link in it belongs to kOtherUser. The save is refused, the target keeps
               // kOld, and the link is left in place.
               return LinkOwnedBy(SubFolder(folder, "shared", 01777), u"site.cn2"_qs, folder + u"/victim", kOtherUser);
           })
        << kForeignLink << Check([](const QString& folder) {
               QCOMPARE(ReadFileBytes(folder + u"/victim"), kOld);
               QVERIFY(QFileInfo(folder + u"/shared/site.cn2").isSymLink());
           });
    QTest::newRow("another user's link in a folder of the group: refused")
        << Setup([](const QString& folder) {
               WriteFileBytes(folder + u"/victim", kOld);
               // A folder that its group can write (0775) is refused in the same way as one that
               // everyone can write.
               return LinkOwnedBy(SubFolder(folder, "team", 0775), u"site.cn2"_qs, folder + u"/victim", kOtherUser);
           })
        << kForeignLink << Check([](const QString& folder) { QCOMPARE(ReadFileBytes(folder + u"/victim"), kOld); });
    QTest::newRow("another user's link in a folder only its owner writes: followed")
        << Setup([](const QString& folder) {
               WriteFileBytes(folder + u"/real.cn2", kOld);
               // With 0755 only the folder's owner, the test user, can write there, so a link of
               // another user in it is followed.
               return LinkOwnedBy(SubFolder(folder, "own", 0755), u"site.cn2"_qs, folder + u"/real.cn2", kOtherUser);
           })
        << QString() << Check([](const QString& folder) { QCOMPARE(ReadFileBytes(folder + u"/real.cn2"), kNew); });
    QTest::newRow("a file with a second hard link: refused, both names keep the old content")
        << Setup([](const QString& folder) {
               WriteFileBytes(folder + u"/site.cn2", kOld);
               // This makes a second name for the same inode. Writing through either name would
               // change both, so the save is refused, and both names still read kOld.
               link(QFile::encodeName(folder + u"/site.cn2").constData(),
                    QFile::encodeName(folder + u"/copy.cn2").constData());
               return folder + u"/site.cn2";
           })
        << kOtherHardLinks << Check([](const QString& folder) {
               QCOMPARE(ReadFileBytes(folder + u"/site.cn2"), kOld);
               QCOMPARE(ReadFileBytes(folder + u"/copy.cn2"), kOld);
           });
    QTest::newRow("a pipe: refused at once, it stays a pipe")
        << Setup([](const QString& folder) {
               // Opening a pipe for writing blocks until a reader appears, so the refusal must
               // come from the kind of file, before any open.
               mkfifo(QFile::encodeName(folder + u"/site.cn2").constData(), 0600);
               return folder + u"/site.cn2";
           })
        << kNotAFile << Check([](const QString& folder) { QVERIFY(S_ISFIFO(ModeOf(folder + u"/site.cn2"))); });
    QTest::newRow("a device: refused, it stays a device")
        << Setup([](const QString& folder) {
               const QString device = folder + u"/null";
               // The same device as /dev/null, made here where a fault cannot harm the machine.
               if (mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                   return QString();
               return device;
           })
        << kNotAFile << Check([](const QString& folder) { QVERIFY(S_ISCHR(ModeOf(folder + u"/null"))); });
    QTest::newRow("a link to a pipe: refused")
        << Setup([](const QString& folder) {
               mkfifo(QFile::encodeName(folder + u"/pipe").constData(), 0600);
               // The link is followed and the pipe behind it is refused; the pipe itself stays a
               // pipe.
               return LinkOwnedBy(folder, u"site.cn2"_qs, u"pipe"_qs, geteuid());
           })
        << kNotAFile << Check([](const QString& folder) { QVERIFY(S_ISFIFO(ModeOf(folder + u"/pipe"))); });
}

// Each case as a save and as the question asked before a long operation:
// the same answer, and nothing left behind but what was there.
void WholeFileTest::linksAndSpecialFiles()
{
    QFETCH(Setup, setup);
    QFETCH(QString, reason);
    QFETCH(Check, check);
    QTemporaryDir dir;
    const QString path = setup(dir.path());
    // An empty path means the setup could not be made on this machine.
    if (path.isEmpty())
        QSKIP("links and devices of another user need root here");
    // System entries are listed too, so pipes, devices and links are part of the snapshot that the
    // final comparison checks.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const std::optional<QString> expected =
        reason.isEmpty() ? std::nullopt : std::optional<QString>(path + QStringLiteral(": ") + reason);
    // The question asked before a long operation must give exactly the same answer as the save
    // itself.
    QCOMPARE(CannotSave(path), expected);
    QCOMPARE(SaveWholeFile(path, kNew), expected);
    check(dir.path());
    // Nothing is added or removed: neither a temporary file nor a replaced link.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
}

void WholeFileTest::inputThatIsNoFile_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<InputFile::Status>("status");
    // Opening a pipe for reading blocks until a writer appears, so it has to be refused before it
    // is opened.
    QTest::newRow("a pipe nobody writes: refused at once instead of waiting")
        << Setup([](const QString& folder) {
               mkfifo(QFile::encodeName(folder + u"/site.cn2").constData(), 0600);
               return folder + u"/site.cn2";
           })
        << InputFile::Status::NotAFile;
    QTest::newRow("a device that never ends")
        << Setup([](const QString&) { return u"/dev/zero"_qs; }) << InputFile::Status::NotAFile;
    QTest::newRow("a link to a pipe") << Setup([](const QString& folder) {
        mkfifo(QFile::encodeName(folder + u"/pipe").constData(), 0600);
        return LinkOwnedBy(folder, u"site.cn2"_qs, u"pipe"_qs, geteuid());
    }) << InputFile::Status::NotAFile;
    // A folder is reported as CannotOpen, not as NotAFile.
    QTest::newRow("a folder") << Setup([](const QString& folder) { return folder; }) << InputFile::Status::CannotOpen;
}

void WholeFileTest::inputThatIsNoFile()
{
    QFETCH(Setup, setup);
    QFETCH(InputFile::Status, status);
    QTemporaryDir dir;
    const QString path = setup(dir.path());
    const InputFile input = ReadInputFile(path);
    QCOMPARE(input.status, status);
    QVERIFY(input.bytes.isEmpty());
    // Every refusal names the path first, in the same "path: reason" form that the save uses.
    QVERIFY2(input.reason.startsWith(path + QStringLiteral(": ")), qPrintable(input.reason));
    // Reads and saves share the same kNotAFile text.
    if (status == InputFile::Status::NotAFile)
        QCOMPARE(input.reason, path + QStringLiteral(": ") + kNotAFile);
}

NODRA_TEST(WholeFileTest)
#include "whole_file_test.moc"
