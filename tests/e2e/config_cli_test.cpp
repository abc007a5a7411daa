// nodra-cli with settings files: the file saved right after start-up, a file
// opened and saved again, a file shown in words, and the files it refuses.

#include "file_bytes.h"
#include "sim_process.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace nodra::test;

namespace {

const QString kGolden = QStringLiteral(NODRA_CONFIG_DATA "/startup.cn2");

// The golden file with some of its 68 lines (1 = the first marker) replaced.
QByteArray goldenWith(const std::map<int, QByteArray>& lines)
{
    QList<QByteArray> all = ReadFileBytes(kGolden).split('\n');
    for (const auto& [line, text] : lines)
        all[line - 1] = text + '\r';
    return all.join('\n');
}

}  // namespace

class ConfigCliTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void defaultsWritesTheStartupFile();
    void resaveOfTheStartupFileChangesNothing();
    void resaveKeepsWhatTheFileSays();
    void refusedInputWritesNothing_data();
    void refusedInputWritesNothing();
    void showPrintsEverySettingInWords();
    void showOfTheStartupFileIsItsGoldenText();
    void diff_data();
    void diff();
    void controlCharactersReachNoTerminal();
    void pipesAreRefusedAtOnce();
    void jsonShowAndDiff();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void ConfigCliTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void ConfigCliTest::defaultsWritesTheStartupFile()
{
    const CliResult result = RunCli({u"defaults"_qs, u"--out"_qs, path("start")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, u"Установки успешно сохранены\n"_qs);
    QCOMPARE(ReadFileBytes(path("start.cn2")), ReadFileBytes(kGolden));
    QCOMPARE(RunCli({u"defaults"_qs}).exitCode, 2);  // no --out
}

void ConfigCliTest::resaveOfTheStartupFileChangesNothing()
{
    const CliResult result = RunCli({u"resave"_qs, kGolden, u"--out"_qs, path("again.cn2")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(ReadFileBytes(path("again.cn2")), ReadFileBytes(kGolden));
}

// What a window that has just started makes of a file: the file's own
// texts and choices are kept, the start-up's selections do not come back.
void ConfigCliTest::resaveKeepsWhatTheFileSays()
{
    QVERIFY(WriteFileBytes(path("site.cn2"), goldenWith({
                                                 {8, "FF"},                                 // 0065: Сирена twice
                                                 {12, "39"},                                // 0083: with bits 4, 5: Сирена+Ответ
                                                 {21, "DDF2E0E620B933000000000000000000"},  // 0130: "Этаж №3"
                                                 {10, "28"},                                // 0081: a code the list lacks
                                                 {43, "A3"},                                // 0362
                                                 {67, "6F"},                                // 03FE
                                                 {69, "extra line after the marker"},
                                             })));
    const CliResult result = RunCli({u"resave"_qs, path("site.cn2"), u"--out"_qs, path("out")});
    QCOMPARE(result.exitCode, 0);
    const QList<QByteArray> lines = ReadFileBytes(path("out.cn2")).split('\n');
    QCOMPARE(lines.size(), 69);  // 68 lines and nothing after the last line end
    QCOMPARE(lines[7], QByteArray("FF\r"));
    QCOMPARE(lines[11], QByteArray("39\r"));
    QCOMPARE(lines[20], QByteArray("DDF2E0E620B933000000000000000000\r"));
    QCOMPARE(lines[9], QByteArray("13\r"));  // the list kept 115200
    QCOMPARE(lines[42], QByteArray("A3\r"));
    QCOMPARE(lines[66], QByteArray("6F\r"));
}

void ConfigCliTest::refusedInputWritesNothing_data()
{
    QTest::addColumn<QByteArray>("file");  // null: no file
    QTest::addColumn<QString>("message");
    QTest::newRow("no such file") << QByteArray() << "Файл не найден";
    QTest::newRow("wrong marker") << goldenWith({{1, "Q!E@L#O$M "}}) << "Файл имеет неверный формат или поврежден";
    QTest::newRow("a block that is no hex") << goldenWith({{43, "G1"}}) << "Файл имеет неверный формат или поврежден";
    QTest::newRow("a test time of 24:00") << goldenWith({{16, "181800"}})
                                          << "Файл имеет неверный формат или поврежден\n"
                                             "Неверное значение \"181800\" в блоке 00A0 "
                                             "(Номера, Первый номер телефона: тестовое сообщение)";
    QTest::newRow("a password digit that is a letter") << goldenWith({{50, "02"}, {51, "010A"}})
                                                       << "Файл имеет неверный формат или поврежден\n"
                                                          "Неверное значение \"010A\" в блоке 03A1 "
                                                          "(Пользователи, Пользователь 1: пароль)";
    // Once saved and written by resave and write, refused by show and diff.
    const QByteArray common = ReadFileBytes(kGolden).split('\n')[28].chopped(1);
    QTest::newRow("the common loop block one byte short") << goldenWith({{29, common.chopped(2)}})
                                                          << "Файл имеет неверный формат или поврежден\n"
                                                             "Длина блока 0190 — 28 байт, должна быть 29";
}

void ConfigCliTest::refusedInputWritesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    if (!file.isNull())
        QVERIFY(WriteFileBytes(path("in.cn2"), file));
    // Every command that opens a settings file treats it the same; write
    // refuses it before it looks for a port.
    for (const QStringList& command : {QStringList{u"resave"_qs, path("in.cn2"), u"--out"_qs, path("out.cn2")},
                                       QStringList{u"show"_qs, path("in.cn2")},
                                       QStringList{u"diff"_qs, path("in.cn2"), u"--defaults"_qs},
                                       QStringList{u"write"_qs, path("in.cn2")}}) {
        const CliResult result = RunCli(command);
        QCOMPARE(result.exitCode, 2);
        // Named by the file it is about.
        QCOMPARE(result.err, u"nodra-cli: "_qs + path("in.cn2") + u": "_qs + message + u'\n');
        QCOMPARE(result.out, QString());
    }
    QVERIFY(!QFile::exists(path("out.cn2")));
}

void ConfigCliTest::showPrintsEverySettingInWords()
{
    QVERIFY(WriteFileBytes(path("site.cn2"), goldenWith({{2, "00"}, {42, "07"}, {29, "FB01010101010101010101010101010101DEDEDEDE14141414A1A1A1A1"}})));
    const CliResult result = RunCli({u"show"_qs, path("site.cn2")});
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.out.split(u'\n');
    for (const QString& expected : {
             u"Шлейфы"_qs, u"  ШС 1: Вкл."_qs, u"    Тип: Охранный тип"_qs, u"    \"Тихая\" тревога: да"_qs,
             u"    Дополнительно: Резестивный"_qs, u"      Ток обрыва: 2,4 мА"_qs,
             u"Выходы"_qs, u"  Реле \"Пожар\": Откл."_qs, u"    Состояние \"Пожар\": ИЛИ: ШС 1, ШС 2, ШС 3, ШС 4"_qs,
             u"Пользователи"_qs, u"    Пароль: 6"_qs,
             u"Номера"_qs, u"    Протокол передачи данных: Franklin, Sescoa (4/2, 20pps/1800 Hz, 2300/2300 Hz)"_qs,
             u"    Время начала теста: 15:19"_qs, u"  Пауза между номерами: 00 с"_qs,
             u"Коды"_qs, u"  Пожар в ШС 1: 1110"_qs,
             u"Параметры"_qs, u"    ШС 1: Этаж #3"_qs, u"    Скорость обмена: 115200"_qs, u"  Код прибора: 255.255.255.255"_qs,
             u"    Коррекция хода часов за 30 дней: 0 мин."_qs,
             u"  Версия программы прибора (необходимо прочитать)"_qs,
         })
        QVERIFY2(lines.contains(expected), qPrintable(expected));
    QCOMPARE(lines.count(u"Дополнительно: Знакопеременный"_qs.prepend(u"    "_qs)), 3);
}

// Byte for byte what show printed for the file a window saves at start-up.
void ConfigCliTest::showOfTheStartupFileIsItsGoldenText()
{
    const CliResult result = RunCli({u"show"_qs, kGolden});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out.toUtf8(), ReadFileBytes(QStringLiteral(NODRA_CONFIG_DATA "/startup-show.txt")));
}

void ConfigCliTest::diff_data()
{
    QTest::addColumn<QByteArray>("site");  // site.cn2; empty: none written
    QTest::addColumn<QStringList>("arguments");  // "site" and "start" stand for the files
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("errEnd");
    const QByteArray changed = goldenWith({{42, "03"}, {34, "1111" + ReadFileBytes(kGolden).split('\n')[33].mid(4, 316)}});
    // The start-up file's values, then the changed file's, each under its name.
    const QString listed = u"Шлейфы\n"
                           "  ШС 1, Тип\n"
                           "    %1 Пожарный тип\n"
                           "    %2 Охранный тип\n"
                           "Коды\n"
                           "  Вход в меню пользователя 1\n"
                           "    %1 1627\n"
                           "    %2 1111\n"_qs;
    const QString listedAgainstDefaults = u"Шлейфы\n"
                                          "  ШС 1, Тип\n"
                                          "    site.cn2:  Охранный тип\n"
                                          "    заводские: Пожарный тип\n"
                                          "Коды\n"
                                          "  Вход в меню пользователя 1\n"
                                          "    site.cn2:  1111\n"
                                          "    заводские: 1627\n"_qs;
    QTest::newRow("the start-up file and the defaults it was saved from")
        << QByteArray() << QStringList{u"start"_qs, u"--defaults"_qs} << 0 << QString() << u"Установки совпадают\n"_qs;
    QTest::newRow("a file changed from the defaults")
        << changed << QStringList{u"site"_qs, u"--defaults"_qs} << 1 << listedAgainstDefaults << QString();
    QTest::newRow("two files")
        << changed << QStringList{u"start"_qs, u"site"_qs} << 1 << listed.arg(u"start.cn2:"_qs, u"site.cn2: "_qs)
        << QString();
    QTest::newRow("a file and itself") << changed << QStringList{u"site"_qs, u"site"_qs} << 0 << QString()
                                       << u"Установки совпадают\n"_qs;
    QTest::newRow("a file that is not there") << QByteArray() << QStringList{u"site"_qs, u"--defaults"_qs} << 2
                                              << QString() << u"Файл не найден\n"_qs;
    QTest::newRow("a file the loop window cannot load")
        << goldenWith({{29, "FB0101"}}) << QStringList{u"site"_qs, u"--defaults"_qs} << 2 << QString()
        << u"Файл имеет неверный формат или поврежден\nДлина блока 0190 — 3 байта, должна быть 29\n"_qs;
    QTest::newRow("one file and nothing to compare it with")
        << changed << QStringList{u"site"_qs} << 2 << QString() << u"(--defaults)\n"_qs;
    QTest::newRow("two files and the defaults")
        << changed << QStringList{u"site"_qs, u"start"_qs, u"--defaults"_qs} << 2 << QString() << u"(--defaults)\n"_qs;
    QTest::newRow("--verify is write's") << changed << QStringList{u"site"_qs, u"start"_qs, u"--verify"_qs} << 2
                                         << QString() << u"print-journal --pdf OUT.pdf\n"_qs;
}

// diff lists in words what differs and exits 0 when nothing does, 1 when
// something does, 2 for bad usage or a file it cannot compare.
void ConfigCliTest::diff()
{
    QFETCH(QByteArray, site);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errEnd);
    QVERIFY(QFile::copy(kGolden, path("start.cn2")));
    if (!site.isEmpty())
        QVERIFY(WriteFileBytes(path("site.cn2"), site));
    QStringList line{u"diff"_qs};
    for (const QString& argument : arguments)
        line << (argument.startsWith(u"--"_qs) ? argument : argument + u".cn2"_qs);
    // The names as typed, relative to the folder the files are in.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir_->path());
    const CliResult result = RunCli(line);
    QDir::setCurrent(before);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, out);
    QVERIFY2(result.err.endsWith(errEnd), qPrintable(result.err));
}

// A file received from someone whose object text would retitle the window,
// clear the screen and overprint a line: show and diff print it escaped,
// and so is a file name that holds such characters.
void ConfigCliTest::controlCharactersReachNoTerminal()
{
    // 0110: ESC ] 0 ; T BEL, ESC [ 2 J, "AB", CR, "C", BS, DEL, then zero bytes.
    const QByteArray objectText = "1B5D303B54071B5B324A41420D43087F" + QByteArray(32, '0');
    const QString name = u"site\x1B[2J.cn2"_qs;
    QVERIFY(WriteFileBytes(path(name), goldenWith({{20, objectText}})));
    const QString escaped = u"\\x1B]0;T\\a\\x1B[2JAB\\rC\\b\\x7F"_qs;

    const CliResult shown = RunCli({u"show"_qs, path(name)});
    QCOMPARE(shown.exitCode, 0);
    QVERIFY2(shown.out.contains(u": "_qs + escaped + u'\n'), qPrintable(shown.out));

    const QString before = QDir::currentPath();
    QDir::setCurrent(dir_->path());
    const CliResult compared = RunCli({u"diff"_qs, name, u"--defaults"_qs});
    QDir::setCurrent(before);
    QCOMPARE(compared.exitCode, 1);
    QVERIFY2(compared.out.contains(u"    site\\x1B[2J.cn2: "_qs + escaped + u'\n'), qPrintable(compared.out));

    for (const CliResult& result : {shown, compared})
        for (const QString& text : {result.out, result.err})
            for (QChar c : text)
                QVERIFY2(c == u'\n' || (c >= u' ' && c != u'\x7F'), qPrintable(text));
}

// A pipe named as a settings file, to read or to write: before, reading it
// waited for a writer that never came, and a save "succeeded" over it.
void ConfigCliTest::pipesAreRefusedAtOnce()
{
    const QString pipe = path("pipe.cn2");
    QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    const QString notAFile = u"это не файл, а канал или устройство"_qs;

    const CliResult shown = RunCli({u"show"_qs, pipe});
    QCOMPARE(shown.exitCode, 2);
    QCOMPARE(shown.err, u"nodra-cli: "_qs + pipe + u": Файл имеет неверный формат или поврежден\n"_qs + pipe + u": "_qs
                            + notAFile + u'\n');

    const CliResult saved = RunCli({u"defaults"_qs, u"--out"_qs, pipe});
    QCOMPARE(saved.exitCode, 1);
    QCOMPARE(saved.err, u"nodra-cli: "_qs + pipe + u": Не удалось сохранить установки\n"_qs + pipe + u": "_qs
                            + notAFile + u'\n');

    // Asked before the panel is: no port is looked for.
    const CliResult read = RunCli({u"read"_qs, u"--out"_qs, pipe, u"--port"_qs, u"/dev/nodra-no-such-port"_qs});
    QCOMPARE(read.exitCode, 2);
    QCOMPARE(read.err, u"nodra-cli: "_qs + pipe + u": Не удалось создать файл: "_qs + notAFile + u'\n');
    QVERIFY(QFileInfo(pipe).isFile() == false);
}

// --json: show and diff as one JSON object each, parsed back as a script
// would; the exit statuses are those of the text.
void ConfigCliTest::jsonShowAndDiff()
{
    QVERIFY(QFile::copy(kGolden, path("start.cn2")));
    const QByteArray changed = goldenWith({{42, "03"}, {34, "1111" + ReadFileBytes(kGolden).split('\n')[33].mid(4, 316)}});
    QVERIFY(WriteFileBytes(path("site.cn2"), changed));

    const CliResult text = RunCli({u"show"_qs, path("start.cn2")});
    const CliResult shown = RunCli({u"show"_qs, path("start.cn2"), u"--json"_qs});
    QCOMPARE(shown.exitCode, 0);
    QJsonParseError error{};
    const QJsonObject show = QJsonDocument::fromJson(shown.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(show[u"file"_qs].toString(), path("start.cn2"));
    const QJsonArray settings = show[u"settings"_qs].toArray();
    QStringList tabs;
    for (const QJsonValue& setting : settings) {
        const QJsonObject line = setting.toObject();
        QVERIFY(line[u"value"_qs].isString());
        QVERIFY(!line[u"captions"_qs].toArray().isEmpty());
        if (!tabs.contains(line[u"tab"_qs].toString()))
            tabs << line[u"tab"_qs].toString();
    }
    // The text prints each tab's name once, then a line per setting.
    QCOMPARE(settings.size() + tabs.size(), text.out.count(u'\n'));
    QCOMPARE(tabs.first(), u"Шлейфы"_qs);

    const CliResult differs = RunCli({u"diff"_qs, path("site.cn2"), u"--defaults"_qs, u"--json"_qs});
    QCOMPARE(differs.exitCode, 1);
    const QJsonObject diff = QJsonDocument::fromJson(differs.out.toUtf8()).object();
    QCOMPARE(diff[u"left"_qs].toString(), path("site.cn2"));
    QCOMPARE(diff[u"right"_qs].toString(), u"заводские"_qs);
    const QJsonArray expected{
        QJsonObject{{u"tab"_qs, u"Шлейфы"_qs}, {u"caption"_qs, u"ШС 1, Тип"_qs},
                    {u"left"_qs, u"Охранный тип"_qs}, {u"right"_qs, u"Пожарный тип"_qs}},
        QJsonObject{{u"tab"_qs, u"Коды"_qs}, {u"caption"_qs, u"Вход в меню пользователя 1"_qs},
                    {u"left"_qs, u"1111"_qs}, {u"right"_qs, u"1627"_qs}}};
    QCOMPARE(diff[u"differences"_qs].toArray(), expected);

    const CliResult same = RunCli({u"diff"_qs, path("start.cn2"), u"--defaults"_qs, u"--json"_qs});
    QCOMPARE(same.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(same.out.toUtf8()).object()[u"differences"_qs].toArray(), QJsonArray());

    // A command without a JSON form refuses the flag.
    QCOMPARE(RunCli({u"resave"_qs, path("start.cn2"), u"--out"_qs, path("again.cn2"), u"--json"_qs}).exitCode, 2);
}

NODRA_TEST(ConfigCliTest)
#include "config_cli_test.moc"
