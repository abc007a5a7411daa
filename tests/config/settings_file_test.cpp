// The settings file: byte-exact saving, loading back, and the files it
// refuses without touching the image.

#include "config/defaults.h"
#include "config/settings_file.h"
#include "config_fixture.h"
#include "file_bytes.h"
#include "recording_view.h"
#include "session/operations.h"
#include "sim/sim_port.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace nodra::config;
using namespace nodra::test;

namespace {

// The marker opens and closes every settings file, each time as a whole line ended by CR LF.
const QByteArray kMarkerLine = QByteArrayLiteral("Q!E@L#O$M\r\n");

// The 66 block lines of a file as a list.
QList<QByteArray> blockLines(const ConfigImage& image)
{
    QList<QByteArray> lines;
    // Splits on LF and drops a trailing CR, so the lines compare with the file's CR LF ends
    // removed.
    for (const QByteArray& line : SettingsFileBytes(image).split('\n'))
        lines << line.chopped(line.endsWith('\r') ? 1 : 0);
    // Two marker lines plus the block lines, plus the empty piece after the last line end.
    Q_ASSERT(lines.size() == 2 + kFileBlockCount + 1);  // the last line end leaves an empty piece
    // Dropping the first marker keeps only the block lines, in file order.
    return lines.mid(1, kFileBlockCount);
}

// The index of a block's line among the 66 block lines.
int lineOf(int address)
{
    // A block's line in the file is its position in FileBlocks.
    return int(std::find(FileBlocks().begin(), FileBlocks().end(), address) - FileBlocks().begin());
}

// A file made of these lines, each ended by CR LF.
QByteArray fileOf(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

}  // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void savedRightAfterStartupMatchesTheGoldenFile();
    void everyFileBlockSurvivesSaveAndLoad();
    void extensionIsAddedOnlyWhenMissing_data();
    void extensionIsAddedOnlyWhenMissing();
    void rejectedFilesChangeNothing_data();
    void rejectedFilesChangeNothing();
    void acceptedOddities_data();
    void acceptedOddities();
    void saveThatCannotEncodeWritesNoFile();
    void saveOntoAFullDiskKeepsTheOldFile();
    void openDecodesAndSwitchesTheAddress();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    // The one message the operation showed.
    const RecordedMessage& message() const
    {
        Q_ASSERT(view_.messages.size() == 1);
        return view_.messages[0];
    }
    // init replaces dir_ and view_ before each test, so no test sees another's files or messages.
    std::unique_ptr<QTemporaryDir> dir_;
    RecordingView view_;
};

void SettingsFileTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    view_ = RecordingView();
}

// "Сохранить" right after start-up writes exactly this file.
void SettingsFileTest::savedRightAfterStartupMatchesTheGoldenFile()
{
    StartupState startup = Startup();
    // The name has no extension, so the file is written as Nodra2Settings.cn2.
    QVERIFY(SaveSettings(path("Nodra2Settings"), startup.form, startup.image, view_).succeeded());
    QCOMPARE(view_.messages.size(), 1);
    QCOMPARE(message().kind, nodra::link::MessageKind::Confirmation);
    QCOMPARE(message().message, QStringLiteral("Установки успешно сохранены"));
    const QByteArray golden = ReadFileBytes(QStringLiteral(NODRA_CONFIG_DATA "/startup.cn2"));
    // 68 line ends: 66 block lines and two markers.
    QCOMPARE(golden.count("\r\n"), 68);
    QCOMPARE(ReadFileBytes(path("Nodra2Settings.cn2")), golden);
}

// All 66 blocks come back byte for byte, whatever their bytes and case, a
// block that ends its write unit also when shorter; the seven blocks the
// file does not carry stay as the image held them.
void SettingsFileTest::everyFileBlockSurvivesSaveAndLoad()
{
    // A fixed seed gives the same random blocks on every run.
    QRandomGenerator random(20240611);
    ConfigImage saved;
    for (int address : FileBlocks()) {
        QByteArray bytes(FindBlock(address)->length, '\0');
        for (char& b : bytes)
            b = char(random.bounded(256));
        const QString hex = QString::fromLatin1(bytes.toHex());
        // The case of each block is chosen at random, and the file must keep it as written.
        saved.setBlock(address, random.bounded(2) ? hex.toUpper() : hex);
    }
    // An empty object text, a short telephone 2 in lower case and short password digits each end
    // their write unit, so the file keeps them shorter than the block.
    saved.setBlock(block::kObjectText, QString());
    saved.setBlock(block::kTelephone2, QStringLiteral("0102030f"));
    saved.setBlock(block::PasswordDigits(4), QStringLiteral("0909"));
    QVERIFY(WriteSettingsFile(path("all.cn2"), saved, view_).succeeded());

    // The blocks the file does not carry are preset here, so the check below can tell that loading
    // left them alone.
    ConfigImage loaded = ImageWith({"0080=3C", "0101=13", "0102=0004D2", "0361=55", "0371=56", "0381=57", "0391=58"});
    const ConfigImage before = loaded;
    // nullopt means the file was read without error.
    QCOMPARE(ReadSettingsFile(path("all.cn2"), loaded), std::nullopt);
    for (const BlockInfo& info : Blocks())
        QCOMPARE(loaded.block(info.address), info.inFile ? saved.block(info.address) : before.block(info.address));
}

void SettingsFileTest::extensionIsAddedOnlyWhenMissing_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain name") << "site" << "site.cn2";
    QTest::newRow("name with the extension") << "site.cn2" << "site.cn2";
    QTest::newRow("extension in capitals") << "SITE.CN2" << "SITE.CN2";
    // Only .cn2, in either case, counts as the extension; .txt gets .cn2 added after it.
    QTest::newRow("another extension") << "site.txt" << "site.txt.cn2";
}

void SettingsFileTest::extensionIsAddedOnlyWhenMissing()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    StartupState startup = Startup();
    QVERIFY(SaveSettings(path(chosen), startup.form, startup.image, view_).succeeded());
    // Exactly one file appears, under the expected name.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{written});
}

void SettingsFileTest::rejectedFilesChangeNothing_data()
{
    const QList<QByteArray> good = blockLines(FactoryImage());
    // Each row replaces a single block line of the factory file and keeps the rest good.
    const auto with = [&](int line, const QByteArray& text) {
        QList<QByteArray> lines = good;
        lines[line] = text;
        return lines;
    };
    QTest::addColumn<QByteArray>("bytes");  // null: no file at all
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("headline");
    const QString badFormat = QStringLiteral("Файл имеет неверный формат или поврежден");
    // An empty headline marks the rows whose message is the whole report.
    const QString none;
    QTest::newRow("no such file") << QByteArray() << QStringLiteral("Файл не найден") << none;
    QTest::newRow("empty file") << QByteArray("") << badFormat << none;
    // The marker must match exactly: a trailing blank or lower case is refused.
    QTest::newRow("marker followed by a blank") << "Q!E@L#O$M \r\n" + fileOf(good) + kMarkerLine << badFormat << none;
    QTest::newRow("marker in lower case") << "q!e@l#o$m\r\n" + fileOf(good) + kMarkerLine << badFormat << none;
    // 67 lines: the first marker and 66 blocks, without the closing marker.
    QTest::newRow("67 lines, second marker missing") << kMarkerLine + fileOf(good) << badFormat << none;
    QTest::newRow("second marker wrong") << kMarkerLine + fileOf(good) + "Q!E@L#O$\r\n" << badFormat << none;
    QTest::newRow("a block line that is no hex") << kMarkerLine + fileOf(with(0, "G1")) + kMarkerLine << badFormat
                                                 << none;
    QTest::newRow("an odd number of digits") << kMarkerLine + fileOf(with(40, "ABC")) + kMarkerLine << badFormat
                                             << none;
    QTest::newRow("a blank inside a block line") << kMarkerLine + fileOf(with(5, "01 02")) + kMarkerLine << badFormat
                                                 << none;
    QTest::newRow("a letter outside ASCII") << kMarkerLine + fileOf(with(19, "C\xC0")) + kMarkerLine << badFormat
                                            << none;
    // Written, these would put the blocks after them at the wrong addresses.
    const auto length = [&](const char* name, int address, const QByteArray& text, const char* message) {
        // A length error gives the block's address, its length and the expected length as the
        // message, under the bad-format headline.
        const QByteArray file = kMarkerLine + fileOf(with(lineOf(address), text)) + kMarkerLine;
        QTest::newRow(name) << file << QString::fromUtf8(message) << badFormat;
    };
    length("loop 1's record one byte longer", 0x0180, "DE3D3C1616", "Длина блока 0180 — 5 байт, должна быть 4");
    // DE3D3C is three bytes against the four the block needs.
    length("loop 1's record one byte shorter", 0x0180, "DE3D3C", "Длина блока 0180 — 3 байта, должна быть 4");
    length("loop 4's record, last of its unit, one byte longer", 0x018C, "DE3D3C1616",
           "Длина блока 018C — 5 байт, должна быть 4");
    length("the common loop block one byte longer", 0x0190, good[lineOf(0x0190)] + "00",
           "Длина блока 0190 — 30 байт, должна быть 29");
    // Last of their write units, but the loop window reads every byte: a
    // short one was saved and written by some commands, refused by others.
    length("the common loop block one byte short", 0x0190, good[lineOf(0x0190)].chopped(2),
           "Длина блока 0190 — 28 байт, должна быть 29");
    // A record that ends its write unit is still refused when short, because the loop window reads
    // every byte.
    length("loop 4's record, last of its unit, one byte short", 0x018C, "DE3D3C",
           "Длина блока 018C — 3 байта, должна быть 4");
    // An empty line is zero bytes; other blocks on a write unit with rules after it would shift.
    length("a relay rule shorter, more rules after it", 0x0300, "", "Длина блока 0300 — 0 байт, должна быть 1");
    length("an object number longer", 0x0200, "000000", "Длина блока 0200 — 3 байта, должна быть 2");
    // 54 digits make 27 bytes against the block's 26.
    length("telephone number 1 longer than its block", 0x0066, QByteArray(54, '1'),
           "Длина блока 0066 — 27 байт, должна быть 26");
    length("the uninterpreted 0063 empty", 0x0063, "", "Длина блока 0063 — 0 байт, должна быть 1");
    length("the clock copy one byte longer", 0x03FB, "0A1B0000", "Длина блока 03FB — 4 байта, должна быть 3");
    // Dropping two hex digits leaves 159 of the 160 bytes.
    length("the codes one byte short", 0x0208, good[lineOf(0x0208)].chopped(2),
           "Длина блока 0208 — 159 байт, должна быть 160");
    // The tabs cannot show it: refused whole instead of half decoded.
    QTest::newRow("a password digit the tabs cannot show")
        << kMarkerLine + fileOf(with(lineOf(0x03A1), "0A02030400000000")) + kMarkerLine
        << QStringLiteral("Неверное значение \"0A02030400000000\" в блоке 03A1 (Пользователи, Пользователь 1: пароль)")
        << badFormat;
    QTest::newRow("a test time that is no time of day")
        << kMarkerLine + fileOf(with(lineOf(0x00A0), "181800")) + kMarkerLine
        << QStringLiteral("Неверное значение \"181800\" в блоке 00A0 (Номера, Первый номер телефона: тестовое сообщение)")
        << badFormat;
    QTest::newRow("a file larger than any real one")
        << kMarkerLine + fileOf(good) + kMarkerLine + QByteArray(1024 * 1024, '\n') << QStringLiteral("Размер файла больше 1 МБ")
        << badFormat;
}

void SettingsFileTest::rejectedFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(QString, headline);
    if (!bytes.isNull())
        QVERIFY(WriteFileBytes(path("bad.cn2"), bytes));
    nodra::sim::SimPort port;
    nodra::session::Session session(port);
    // A session image that differs from the start-up one would show any partial load.
    session.image() = ImageWith({"0000=00", "0208=" + QString("1234").repeated(80)});
    const ConfigImage before = session.image();
    FormState form = Startup().form;
    const FormState formBefore = form;
    const auto opened = nodra::session::OpenSettings(session, path("bad.cn2"), view_, form);
    // A missing file counts as Failed; a file that exists but is refused counts as Refused.
    QCOMPARE(opened.outcome, bytes.isNull() ? nodra::base::Outcome::Failed : nodra::base::Outcome::Refused);
    QCOMPARE(view_.messages.size(), 1);
    QCOMPARE(this->message().kind, nodra::link::MessageKind::Error);
    QCOMPARE(this->message().message, message);
    QCOMPARE(this->message().headline, headline);
    QVERIFY(session.image() == before);
    QVERIFY(form == formBefore);
    // The device address keeps the session's 00, and no connection change is sent to the view.
    QCOMPARE(session.link().deviceAddress(), QStringLiteral("00"));
    QVERIFY(view_.connections.isEmpty());
}

void SettingsFileTest::acceptedOddities_data()
{
    // The rows below change this list in turn, so each later row also carries the earlier changes;
    // each row checks only its own address.
    QList<QByteArray> lines = blockLines(FactoryImage());
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("text");
    QTest::newRow("lines after the second marker") << kMarkerLine + fileOf(lines) + kMarkerLine + "junk\r\nmore"
                                                   << 0x0000 << "01";
    lines[0] = "ff";
    QTest::newRow("lower-case digits taken as they stand") << kMarkerLine + fileOf(lines) + kMarkerLine << 0x0000
                                                           << "ff";
    lines[0] = "";
    QTest::newRow("an empty line is an empty block") << kMarkerLine + fileOf(lines) + kMarkerLine << 0x0000 << "";
    // The codec writes the numbers and passwords as long as they are; each ends its write unit.
    lines[lineOf(0x0086)] = "01020304050F";
    QTest::newRow("telephone number 2 shorter than its block") << kMarkerLine + fileOf(lines) + kMarkerLine << 0x0086
                                                               << "01020304050F";
    lines[lineOf(0x03C1)] = "0102";
    QTest::newRow("password digits shorter") << kMarkerLine + fileOf(lines) + kMarkerLine << 0x03C1 << "0102";
    // Built again from the factory lines, so none of the changes above are in it.
    QByteArray unixLines = kMarkerLine + fileOf(blockLines(FactoryImage())) + kMarkerLine;
    unixLines.replace("\r\n", "\n");
    QTest::newRow("LF line ends") << unixLines << 0x03FE << "A0";
}

void SettingsFileTest::acceptedOddities()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, address);
    QFETCH(QString, text);
    QVERIFY(WriteFileBytes(path("odd.cn2"), bytes));
    ConfigImage image;
    // nullopt again means the odd file was accepted.
    QCOMPARE(ReadSettingsFile(path("odd.cn2"), image), std::nullopt);
    QCOMPARE(image.block(address), text);
}

// The installer learns which field stopped the save; no file appears.
void SettingsFileTest::saveThatCannotEncodeWritesNoFile()
{
    StartupState startup = Startup();
    // An empty number pause cannot be encoded, so the save is refused before any file is written.
    startup.form.numbers.numberPause.clear();
    QCOMPARE(SaveSettings(path("site"), startup.form, startup.image, view_).outcome, nodra::base::Outcome::Refused);
    QCOMPARE(message().kind, nodra::link::MessageKind::Error);
    QCOMPARE(message().message, QStringLiteral("Неверное значение \"\" в поле \"Номера, Пауза между номерами\""));
    // Nothing was written to the folder.
    QVERIFY(QDir(dir_->path()).isEmpty());
    view_ = RecordingView();
    // A folder that does not exist makes the write fail, not be refused.
    QCOMPARE(WriteSettingsFile(path("no/such/folder/site.cn2"), startup.image, view_).outcome,
             nodra::base::Outcome::Failed);
    QCOMPARE(message().kind, nodra::link::MessageKind::Error);
}

// "Сохранить" onto a full disk: the file saved last time stays byte for
// byte, and the installer reads why instead of "успешно".
void SettingsFileTest::saveOntoAFullDiskKeepsTheOldFile()
{
    StartupState startup = Startup();
    QVERIFY(SaveSettings(path("site"), startup.form, startup.image, view_).succeeded());
    const QByteArray old = ReadFileBytes(path("site.cn2"));
    startup.form.numbers.numberPause = QStringLiteral("9");
    view_ = RecordingView();
    nodra::base::Done saved;
    {
        // While `full` is in scope, the file is limited to half the old file's size. The scope
        // ends before the old file is read back.
        const FileSizeLimit full(old.size() / 2);
        saved = SaveSettings(path("site"), startup.form, startup.image, view_);
    }
    QCOMPARE(saved.outcome, nodra::base::Outcome::Failed);
    QCOMPARE(message().kind, nodra::link::MessageKind::Error);
    QCOMPARE(message().headline, QStringLiteral("Не удалось сохранить установки"));
    // The message begins with the file path, so the installer sees which file failed.
    QVERIFY2(message().message.startsWith(path("site.cn2") + QStringLiteral(": ")), qPrintable(message().message));
    QCOMPARE(ReadFileBytes(path("site.cn2")), old);
    // Hidden files are listed too: no partial or temporary file is left beside the old one.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("site.cn2")});
}

// "Открыть" makes the file's panel address the current device address, and
// the command column's address field follows.
void SettingsFileTest::openDecodesAndSwitchesTheAddress()
{
    // 0084=0C is the panel address, 12; 0014=00 is expected to turn the siren output off.
    QVERIFY(WriteSettingsFile(path("panel.cn2"), ImageWith({"0084=0C", "0014=00"}), view_).succeeded());
    view_ = RecordingView();
    nodra::sim::SimPort port;
    nodra::session::Session session(port);
    session.image() = Startup().image;
    FormState form = Startup().form;
    QVERIFY(nodra::session::OpenSettings(session, path("panel.cn2"), view_, form).succeeded());
    QCOMPARE(message().kind, nodra::link::MessageKind::Confirmation);
    QCOMPARE(message().message, QStringLiteral("Установки успешно загружены"));
    // The link takes the file's address in hex, 0C.
    QCOMPARE(session.link().deviceAddress(), QStringLiteral("0C"));
    QCOMPARE(view_.connections.size(), 1);
    // The address field shows the same address as three decimal digits: 0x0C is 12, shown as 012.
    QCOMPARE(view_.connections[0].linkAddressText, QStringLiteral("012"));
    QCOMPARE(form.parameters.panelAddress, QStringLiteral("012"));
    QCOMPARE(form.outputs.sirenOutput, false);
}

NODRA_TEST(SettingsFileTest)
#include "settings_file_test.moc"
