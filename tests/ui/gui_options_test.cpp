// The window program's command line: each option, Qt's own options left to
// the application, "--", unknown options and the settings file to open.

#include "test_registry.h"
#include "ui/gui_options.h"

#include <QTest>

using namespace nodra;

// These tests pass argument lists to ParseGuiCommandLine and flatten the result into one string
// per row for comparison.
class GuiOptionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parses_data();
    void parses();
    void archiveOptions_data();
    void archiveOptions();
};

void GuiOptionsTest::parses_data()
{
    QTest::addColumn<QStringList>("arguments");
    // "port|baud|address|file|help version man|screenshots", or the problem.
    QTest::addColumn<QString>("expected");
    // With no arguments every field is empty, baud included, because baud is optional and only
    // printed when set.
    QTest::newRow("nothing") << QStringList{} << u"||||000|"_qs;
    QTest::newRow("port, speed and address")
        << QStringList{u"--port"_qs, u"/dev/ttyUSB1"_qs, u"--baud=57600"_qs, u"--address"_qs, u"007"_qs}
        << u"/dev/ttyUSB1|57600|007||000|"_qs;
    QTest::newRow("-h") << QStringList{u"-h"_qs} << u"||||100|"_qs;
    QTest::newRow("--help") << QStringList{u"--help"_qs} << u"||||100|"_qs;
    QTest::newRow("--version") << QStringList{u"--version"_qs} << u"||||010|"_qs;
    QTest::newRow("--man") << QStringList{u"--man"_qs} << u"||||001|"_qs;
    QTest::newRow("--screenshots") << QStringList{u"--screenshots"_qs, u"shots"_qs} << u"||||000|shots"_qs;
    QTest::newRow("a settings file, as the file manager passes it")
        << QStringList{u"/home/m/site.cn2"_qs} << u"|||/home/m/site.cn2|000|"_qs;
    // The bare "site.cn2" among options becomes the settings file, and options after it are still
    // parsed. The address "3" is kept as typed, not padded to "003".
    QTest::newRow("the file among options")
        << QStringList{u"--port"_qs, u"p"_qs, u"site.cn2"_qs, u"--address"_qs, u"3"_qs} << u"p||3|site.cn2|000|"_qs;
    // Qt's options and their values ("offscreen", "fusion") are skipped, so only "a.cn2" is left
    // as the settings file.
    QTest::newRow("Qt's own options are left to the application")
        << QStringList{u"-platform"_qs, u"offscreen"_qs, u"-style"_qs, u"fusion"_qs, u"-reverse"_qs, u"a.cn2"_qs}
        << u"|||a.cn2|000|"_qs;
    // After "--", even "--help.cn2" is taken as a file name, and the help flag stays 0.
    QTest::newRow("-- ends the options") << QStringList{u"--"_qs, u"--help.cn2"_qs} << u"|||--help.cn2|000|"_qs;
    QTest::newRow("unknown option") << QStringList{u"--colour"_qs} << u"неизвестный параметр --colour"_qs;
    QTest::newRow("unknown short option") << QStringList{u"-x"_qs} << u"неизвестный параметр -x"_qs;
    QTest::newRow("option without its value")
        << QStringList{u"--port"_qs} << u"параметру --port нужно значение"_qs;
    QTest::newRow("flag with a value") << QStringList{u"--help=yes"_qs} << u"параметр --help не принимает значения"_qs;
    QTest::newRow("speed not in the list") << QStringList{u"--baud"_qs, u"1200"_qs} << u"скорость 1200 не из списка"_qs;
    QTest::newRow("address above 254")
        << QStringList{u"--address"_qs, u"255"_qs} << u"адрес 255: нужно число от 000 до 254"_qs;
    QTest::newRow("two files") << QStringList{u"a.cn2"_qs, u"b.cn2"_qs}
                               << u"можно открыть только один файл установок"_qs;
}

void GuiOptionsTest::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    // When a problem is reported only its text is compared. A row expecting a problem that gets
    // none fails on the joined fields instead.
    const ui::GuiCommandLine line = ui::ParseGuiCommandLine(arguments);
    if (!line.problem.isEmpty()) {
        QCOMPARE(line.problem, expected);
        return;
    }
    const ui::GuiOptions& o = line.options;
    // The three flags become one digit each, so help alone gives "100".
    const QString flags = QString::number(int(o.help)) + QString::number(int(o.version)) + QString::number(int(o.man));
    QCOMPARE(QStringList({o.port, o.baud ? QString::number(*o.baud) : QString(), o.address, o.settingsFile, flags,
                          o.screenshotsDir})
                 .join(u'|'),
             expected);
}

// Rows give database, noArchive as 0 or 1, and site, or the problem text. No options leaves the
// database empty and the archive on.
void GuiOptionsTest::archiveOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");  // "database|off|site", or the problem
    QTest::newRow("none: the installer's setting") << QStringList{} << u"|0|"_qs;
    QTest::newRow("a team's server and a site")
        << QStringList{u"--database"_qs, u"postgresql://ivan@archive/objects"_qs, u"--site"_qs, u"Школа № 5"_qs}
        << u"postgresql://ivan@archive/objects|0|Школа № 5"_qs;
    QTest::newRow("off for a run") << QStringList{u"--no-archive"_qs} << u"|1|"_qs;
    // A site made only of a space counts as having no name.
    QTest::newRow("a site without a name") << QStringList{u"--site"_qs, u" "_qs}
                                           << u"параметру --site нужно название объекта"_qs;
}

void GuiOptionsTest::archiveOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const ui::GuiCommandLine line = ui::ParseGuiCommandLine(arguments);
    const ui::GuiOptions& o = line.options;
    // One comparison covers both outcomes: the joined options when there is no problem, otherwise
    // the problem text.
    QCOMPARE(line.problem.isEmpty() ? QStringList({o.database, QString::number(int(o.noArchive)), o.site}).join(u'|')
                                    : line.problem,
             expected);
}

NODRA_TEST(GuiOptionsTest)
#include "gui_options_test.moc"
