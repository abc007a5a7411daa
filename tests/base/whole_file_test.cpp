// Whole files: a save that cannot write every byte leaves the old file as
// it was and no temporary file behind; input files larger than any real one
// are refused before they are read.

#include "base/whole_file.h"
#include "file_bytes.h"
#include "test_registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra::base;
using namespace nodra::test;

Q_DECLARE_METATYPE(nodra::base::InputFile::Status)

class WholeFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedSaveLeavesTheOldFile_data();
    void failedSaveLeavesTheOldFile();
    void saveReplacesTheFile();
    void inputFileSize_data();
    void inputFileSize();
    void endlessInputIsRefused();
};

void WholeFileTest::failedSaveLeavesTheOldFile_data()
{
    QTest::addColumn<qint64>("limit");  // bytes a file may have on the "disk"; -1: no limit
    QTest::addColumn<QString>("name");
    QTest::newRow("a full disk: not one byte") << qint64(0) << "site.cn2";
    QTest::newRow("the disk fills in the middle") << qint64(100) << "site.cn2";
    QTest::newRow("the disk fills at the last byte") << qint64(999) << "site.cn2";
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
    QVERIFY2(reason->startsWith(path + QStringLiteral(": ")) && reason->size() > path.size() + 2, qPrintable(*reason));
    if (limit >= 0) {
        QCOMPARE(ReadFileBytes(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }
}

void WholeFileTest::saveReplacesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.cn2"));
    QVERIFY(WriteFileBytes(path, "old"));
    QCOMPARE(nodra::base::SaveWholeFile(path, "new\r\n"), std::nullopt);
    QCOMPARE(ReadFileBytes(path), QByteArray("new\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("site.cn2")});
}

void WholeFileTest::inputFileSize_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<nodra::base::InputFile::Status>("status");
    QTest::newRow("empty") << qint64(0) << nodra::base::InputFile::Status::Read;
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
    QCOMPARE(input.bytes.size(), status == nodra::base::InputFile::Status::Read ? size : 0);
    QCOMPARE(nodra::base::ReadInputFile(dir.filePath(QStringLiteral("none.cn2"))).status, nodra::base::InputFile::Status::CannotOpen);
}

// A device that never ends tells no size; it is refused after the limit.
void WholeFileTest::endlessInputIsRefused()
{
    if (!QFile::exists(QStringLiteral("/dev/zero")))
        QSKIP("no /dev/zero here");
    QCOMPARE(nodra::base::ReadInputFile(QStringLiteral("/dev/zero")).status, nodra::base::InputFile::Status::TooLarge);
}

NODRA_TEST(WholeFileTest)
#include "whole_file_test.moc"
