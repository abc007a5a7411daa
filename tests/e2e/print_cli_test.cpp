// nodra-cli's printouts as PDF files, on a machine without a display: a
// settings file, a codes file and the simulated panel's journal, and the
// inputs and outputs they refuse.

#include "file_bytes.h"
#include "pdf_text.h"
#include "sim_process.h"
#include "test_registry.h"

#include "codes/code_table.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace nodra::test;

namespace {

// Built at compile time from NODRA_CONFIG_DATA; the settings printout reads this file, and the
// short-block row makes its broken copy from its bytes.
const QString kGolden = QStringLiteral(NODRA_CONFIG_DATA "/startup.cn2");
// The default codes as Latin-1 bytes, so they can be written to a file unchanged or with one code
// edited.
const QByteArray kCodes = nodra::codes::DefaultCodesText().toLatin1();

// As a script over ssh or on a server sees it: no display, no platform chosen.
QProcessEnvironment NoDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With all three removed, the child gets neither an X11 nor a Wayland display nor a forced Qt
    // platform, so nodra-cli has to make the PDF headless.
    for (const QString& name : {u"QT_QPA_PLATFORM"_qs, u"DISPLAY"_qs, u"WAYLAND_DISPLAY"_qs})
        environment.remove(name);
    return environment;
}

}  // namespace

// Every test gets a fresh temporary folder from init, and the file checks in the last test depend
// on that folder holding only what its own row wrote.
class PrintCliTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void settingsOnTwoPagesWithoutADisplay();
    void codesFromACodesFile();
    void journalOfThePanel();
    void refusedOrUnwritableWritesNothing_data();
    void refusedOrUnwritableWritesNothing();

private:
    // Valid only after init has run, since dir_ is null until then.
    QString path(const QString& name) const { return dir_->filePath(name); }
    // Held by pointer so init can replace it; the replaced QTemporaryDir removes its folder, so no
    // row sees another's files.
    std::unique_ptr<QTemporaryDir> dir_;
};

void PrintCliTest::init()
{
    // init runs before each test function and before each data row, so every row of
    // refusedOrUnwritableWritesNothing starts in an empty folder.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// The file as a window that has just started shows it after "Открыть".
void PrintCliTest::settingsOnTwoPagesWithoutADisplay()
{
    const CliResult result = RunCli({u"print-settings"_qs, kGolden, u"--pdf"_qs, path("settings.pdf")}, NoDisplay());
    QCOMPARE(result.exitCode, 0);
    // Nothing on stdout: the printout goes only to the PDF.
    QCOMPARE(result.out, QString());
    const QStringList pages = PdfPageTexts(path("settings.pdf"));
    QCOMPARE(pages.size(), 2);
    QVERIFY(HasRow(pages[0], {u"ШС 3"_qs, u"Вкл."_qs, u"Пожарный"_qs, u"-"_qs, u"-"_qs, u"-"_qs}));
    QVERIFY(HasRow(pages[0], {u"ШС 1"_qs, u"Знакопеременный (0,4 c)"_qs, u"1 р."_qs, u"1 р."_qs, u"1 р."_qs,
                              u"26,6 мА"_qs, u"19,4 мА"_qs, u"7,2 мА"_qs, u"2,6 мА"_qs}));
    QVERIFY(HasRow(pages[1], {u"Нодра-1/2"_qs, u"Этаж #3"_qs, u"Подвал"_qs, u"Кабинет #7"_qs, u"Коридор"_qs}));
    QVERIFY(HasRow(pages[1], {u"Нет"_qs, u"Нет"_qs, u"Нет"_qs, u"255"_qs, u"115200"_qs}));
    QVERIFY(pages[1].contains(u"Franklin, Sescoa"_qs));
}

void PrintCliTest::codesFromACodesFile()
{
    // One code is edited to lower-case hex and a CRLF is added at the end; the check below expects
    // the printout to show it as 1A1B.
    QVERIFY(WriteFileBytes(path("site.cd2"), QByteArray(kCodes).replace("1110", "1a1b") + "\r\n"));
    const CliResult result = RunCli({u"print-codes"_qs, path("site.cd2"), u"--pdf"_qs, path("codes.pdf")}, NoDisplay());
    QCOMPARE(result.exitCode, 0);
    const QStringList pages = PdfPageTexts(path("codes.pdf"));
    QCOMPARE(pages.size(), 2);
    QVERIFY(HasRow(pages[0], {u"Вход в меню пользователя 1"_qs, u"1627"_qs}));
    QVERIFY(HasRow(pages[0], {u"Пожар в ШС 1"_qs, u"1A1B"_qs}));
    QVERIFY(HasRow(pages[1], {u"Событие"_qs, u"Код"_qs, u"Примечание"_qs}));
    QVERIFY(HasRow(pages[1], {u"Дополнительное событие 4"_qs, u"0000"_qs}));
}

// The simulator starts with a short journal of eight events.
void PrintCliTest::journalOfThePanel()
{
    SimProcess sim;
    QVERIFY2(!sim.terminal().isEmpty(), qPrintable(sim.errors()));
    const CliResult result =
        RunCli({u"print-journal"_qs, u"--pdf"_qs, path("journal.pdf"), u"--port"_qs, sim.terminal()}, NoDisplay());
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.err.endsWith(u"Журнал успешно прочитан\n"_qs));
    const QStringList pages = PdfPageTexts(path("journal.pdf"));
    QCOMPARE(pages.size(), 1);
    QVERIFY(HasRow(pages[0], {u"№"_qs, u"Событие"_qs, u"Примечание"_qs}));
    QVERIFY(HasRow(pages[0], {u"8"_qs, u"Закрытие корпуса прибора"_qs}));
    QVERIFY(HasRow(pages[0], {u"1"_qs, u"Включение питания прибора"_qs}));
}

void PrintCliTest::refusedOrUnwritableWritesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");  // "IN" and "OUT" stand for files of the test
    QTest::addColumn<QByteArray>("input");       // null: none written
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QByteArray golden = ReadFileBytes(kGolden);
    QByteArray shortCommon = golden;
    // The original line holds 58 hex digits (29 bytes) after the CRLF and the replacement holds 6
    // (3 bytes), which gives the expected "3 байта, должна быть 29" for block 0190.
    shortCommon.replace("\r\nFF01010101010101010101010101010101DEDEDEDE14141414A1A1A1A1\r\n", "\r\nFF0101\r\n");
    // Refused arguments and refused input files end with status 2; a PDF that cannot be written
    // and a panel that cannot be read end with status 1.
    QTest::newRow("no --pdf") << QStringList{u"print-settings"_qs, u"IN"_qs} << golden << 2
                              << u"nodra-cli: нужен параметр --pdf FILE.pdf"_qs;
    QTest::newRow("no settings file") << QStringList{u"print-settings"_qs, u"IN"_qs, u"--pdf"_qs, u"OUT"_qs}
                                      << QByteArray() << 2 << u"nodra-cli: IN: Файл не найден"_qs;
    QTest::newRow("loop settings the loop window cannot load")
        << QStringList{u"print-settings"_qs, u"IN"_qs, u"--pdf"_qs, u"OUT"_qs} << shortCommon << 2
        << u"Файл имеет неверный формат или поврежден\nДлина блока 0190 — 3 байта, должна быть 29"_qs;
    QTest::newRow("codes file refused") << QStringList{u"print-codes"_qs, u"IN"_qs, u"--pdf"_qs, u"OUT"_qs}
                                        << QByteArray("1627\r\n") << 2
                                        << u"Файл имеет неверный формат или поврежден"_qs;
    QTest::newRow("pdf in a missing folder")
        << QStringList{u"print-codes"_qs, u"IN"_qs, u"--pdf"_qs, u"missing/OUT"_qs} << kCodes << 1
        << u"nodra-cli: missing/OUT: Не удалось записать файл: "_qs + qt_error_string(ENOENT);
    // The port does not exist, yet the message is the PDF write failure, so the output path must
    // be checked before the panel is opened.
    QTest::newRow("journal pdf in a missing folder: the panel is not asked")
        << QStringList{u"print-journal"_qs, u"--pdf"_qs, u"missing/OUT"_qs, u"--port"_qs, u"/dev/nodra-no-such-port"_qs}
        << QByteArray() << 1 << u"nodra-cli: missing/OUT: Не удалось записать файл: "_qs + qt_error_string(ENOENT);
    QTest::newRow("journal, no panel") << QStringList{u"print-journal"_qs, u"--pdf"_qs, u"OUT"_qs, u"--port"_qs,
                                                      u"/dev/nodra-no-such-port"_qs}
                                       << QByteArray() << 1 << u"Не удалось прочитать журнал\nПроверте порт подключения"_qs;
}

void PrintCliTest::refusedOrUnwritableWritesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // A null input writes no file, which is how the "no settings file" row reaches the
    // file-not-found message.
    if (!input.isNull())
        QVERIFY(WriteFileBytes(path("in"), input));
    for (QString& argument : arguments)
        argument.replace(u"IN"_qs, path("in")).replace(u"OUT"_qs, path("out.pdf"));
    // The message gets the same replacements as the arguments, so it names the exact paths
    // nodra-cli was given.
    message.replace(u"IN"_qs, path("in")).replace(u"OUT"_qs, path("out.pdf"));
    const CliResult result = RunCli(arguments, NoDisplay());
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.endsWith(message + u'\n'), qPrintable(result.err));
    // Hidden files are listed too, so any leftover or partial PDF fails the check; only the input
    // written above may remain.
    QCOMPARE(QDir(path(".")).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden),
             input.isNull() ? QStringList() : QStringList{u"in"_qs});
}

NODRA_TEST(PrintCliTest)
#include "print_cli_test.moc"
