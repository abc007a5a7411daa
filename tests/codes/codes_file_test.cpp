// The codes file: one line of 320 hex digits and CR LF, and the files it refuses.

#include "codes/codes_file.h"
#include "file_bytes.h"
#include "recording_view.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra::codes;
using namespace nodra::test;
using nodra::base::Outcome;
using nodra::link::MessageKind;

class CodesFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void saveWritesOneLine();
    void loadTakesUpperCase();
    void rejectedFilesChangeNothing_data();
    void rejectedFilesChangeNothing();
    void unwritableFolder();
    void saveOntoAFullDiskKeepsTheOldFile();

private:
    // Every file of a test lives in that test's own temporary directory.
    QString path(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
    RecordingView view_;
};

void CodesFileTest::init()
{
    // QTest runs init before each test function, so each one gets a fresh directory and an empty
    // view, and message counts start at zero.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    view_ = RecordingView();
}

// Saving under the name site gives site.cd2 of 322 bytes; the text written
// is what becomes the image's codes block.
void CodesFileTest::saveWritesOneLine()
{
    CodesState codes{GridFromCodesText(DefaultCodesText())};
    // Lower-case abcd is saved in upper case. 12 has fewer than four characters and is saved as
    // 0000.
    codes.cells[0] = "abcd";
    codes.cells[1] = "12";
    const auto saved = SaveCodesFile(path("site"), codes, view_);
    QVERIFY(saved.succeeded());
    QCOMPARE(view_.messages.size(), 1);
    QCOMPARE(view_.messages[0].message, QStringLiteral("Коды успешно сохранены"));
    const QByteArray bytes = ReadFileBytes(path("site.cd2"));
    // 320 hex digits for the 80 rows, plus CR LF.
    QCOMPARE(bytes.size(), 322);
    // The first 16 bytes are ABCD, then 0000, then row 3 unchanged, which starts at character 8 of
    // the factory text.
    QCOMPARE(bytes.left(16), QByteArray("ABCD0000") + DefaultCodesText().mid(8, 8).toLatin1());
    QVERIFY(bytes.endsWith("\r\n"));
    // The result carries the line without its CR LF.
    QCOMPARE(saved.data, QString::fromLatin1(bytes.left(320)));
    // A name that already ends in .cd2 gets no second extension.
    QVERIFY(SaveCodesFile(path("again.cd2"), codes, view_).succeeded());
    QVERIFY(QFile::exists(path("again.cd2")));
}

// A line of lower-case digits loads as upper-case codes; a second line is ignored.
void CodesFileTest::loadTakesUpperCase()
{
    // 80 copies of 1a2b make exactly the 320 digits of one line.
    QVERIFY(WriteFileBytes(path("lower.cd2"), QString("1a2b").repeated(80).toLatin1() + "\r\nsecond line\r\n"));
    const auto loaded = LoadCodesFile(path("lower.cd2"), view_);
    QVERIFY(loaded.succeeded());
    QCOMPARE(view_.messages.size(), 1);
    QCOMPARE(view_.messages[0].kind, MessageKind::Confirmation);
    QCOMPARE(view_.messages[0].message, QStringLiteral("Коды успешно загружены"));
    QCOMPARE(loaded.data, QString("1A2B").repeated(80));
}

void CodesFileTest::rejectedFilesChangeNothing_data()
{
    // A null array means no file is written. QByteArray("") is empty but not null, so the
    // empty-file case does write a zero-byte file.
    QTest::addColumn<QByteArray>("bytes");  // null: no file
    QTest::addColumn<QString>("message");
    const QString badFormat = QStringLiteral("Файл имеет неверный формат или поврежден");
    QTest::newRow("no such file") << QByteArray() << QStringLiteral("Не удалось открыть файл");
    QTest::newRow("empty file") << QByteArray("") << badFormat;
    QTest::newRow("319 characters") << QByteArray(319, '1') + "\r\n" << badFormat;
    QTest::newRow("321 characters") << QByteArray(321, '1') << badFormat;
    QTest::newRow("320 characters, not all hex") << QByteArray(319, '1') + "G\r\n" << badFormat;
    // The first line is valid, yet the size of the file alone gets it refused.
    QTest::newRow("a good line, then more than 1 MiB")
        << QByteArray(320, '1') + "\r\n" + QByteArray(1024 * 1024, '\n') << QStringLiteral("Размер файла больше 1 МБ");
}

void CodesFileTest::rejectedFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    if (!bytes.isNull())
        QVERIFY(WriteFileBytes(path("bad.cd2"), bytes));
    const auto loaded = LoadCodesFile(path("bad.cd2"), view_);
    // A file that cannot be opened is Failed; one that opens but is refused for its content or
    // size is Refused.
    QCOMPARE(loaded.outcome, bytes.isNull() ? Outcome::Failed : Outcome::Refused);
    QVERIFY(loaded.data.isEmpty());
    QCOMPARE(view_.messages.size(), 1);
    QCOMPARE(view_.messages[0].kind, MessageKind::Error);
    QCOMPARE(view_.messages[0].message, message);
    // Only the size refusal comes with a headline, the bad-format text; the others have none.
    QCOMPARE(view_.messages[0].headline,
             message.startsWith(u"Размер"_qs) ? u"Файл имеет неверный формат или поврежден"_qs : QString());
}

void CodesFileTest::unwritableFolder()
{
    CodesState codes{GridFromCodesText(DefaultCodesText())};
    const auto saved = SaveCodesFile(path("no/such/folder/site"), codes, view_);
    QCOMPARE(saved.outcome, Outcome::Failed);
    QVERIFY(saved.data.isEmpty());
    QCOMPARE(view_.messages.size(), 1);
    QCOMPARE(view_.messages[0].headline, QStringLiteral("Не удалось сохранить коды"));
    // The message begins with the full path, with .cd2 added, and a colon. The system's reason
    // follows, and the whole message is printed if the check fails.
    QVERIFY2(view_.messages[0].message.startsWith(path("no/such/folder/site.cd2") + QStringLiteral(": ")),
             qPrintable(view_.messages[0].message));
}

// Before, the codes file was left empty and "Коды успешно сохранены" shown.
void CodesFileTest::saveOntoAFullDiskKeepsTheOldFile()
{
    CodesState codes{GridFromCodesText(DefaultCodesText())};
    QVERIFY(SaveCodesFile(path("site"), codes, view_).succeeded());
    const QByteArray old = ReadFileBytes(path("site.cd2"));
    codes.cells[0] = "9999";
    view_ = RecordingView();
    // Declared outside the block so the result outlives the size limit.
    nodra::base::Result<QString> saved;
    {
        // Any file this process grows past 100 bytes fails to write, and the codes line needs 322.
        const FileSizeLimit full(100);
        saved = SaveCodesFile(path("site"), codes, view_);
    }
    QCOMPARE(saved.outcome, Outcome::Failed);
    QCOMPARE(view_.messages.size(), 1);
    QCOMPARE(view_.messages[0].headline, QStringLiteral("Не удалось сохранить коды"));
    QVERIFY(view_.messages[0].message.startsWith(path("site.cd2") + QStringLiteral(": ")));
    // The file saved first is still there, byte for byte.
    QCOMPARE(ReadFileBytes(path("site.cd2")), old);
    // Listing hidden files too shows that no other file was left in the folder.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("site.cd2")});
}

NODRA_TEST(CodesFileTest)
#include "codes_file_test.moc"
