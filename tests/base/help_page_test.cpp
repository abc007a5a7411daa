// The programs' help page: laid out for a terminal as man would show it,
// and as roff that man reads back into the same text.

#include "base/help_page.h"
#include "test_registry.h"

#include <QProcess>
#include <QTest>

using namespace nodra::base;

namespace {

HelpPage Sample()
{
    HelpPage page{u"nodra-cli"_qs, u"the panel from the command line"_qs, u"1.3.1"_qs, {}};
    page.section(u"SYNOPSIS"_qs).literal(u"nodra-cli COMMAND [--port NAME]"_qs).literal(u"nodra-cli --help"_qs);
    page.section(u"COMMANDS"_qs)
        .item(u"diff A.cn2 B.cn2"_qs,
              u"compares two settings files, a file and the panel, or a file and the factory defaults, setting by "
              "setting in words"_qs)
        .paragraph(u".cn2 files \\ and -- options"_qs);
    return page;
}

}  // namespace

class HelpPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textAsManShowsIt();
    void roffThatManReads();
};

// Titles at the margin, text seven blanks in, an item's meaning fourteen,
// no line past 80 columns; literal lines one under the other.
void HelpPageTest::textAsManShowsIt()
{
    QCOMPARE(HelpText(Sample()),
             u"NAME\n"
             "       nodra-cli - the panel from the command line\n"
             "\n"
             "SYNOPSIS\n"
             "       nodra-cli COMMAND [--port NAME]\n"
             "       nodra-cli --help\n"
             "\n"
             "COMMANDS\n"
             "       diff A.cn2 B.cn2\n"
             "              compares two settings files, a file and the panel, or a file and\n"
             "              the factory defaults, setting by setting in words\n"
             "\n"
             "       .cn2 files \\ and -- options\n"_qs);
}

// Dashes, a backslash and a line that starts with a dot reach the reader as
// typed; man lays the page out with its title.
void HelpPageTest::roffThatManReads()
{
    const QString roff = ManPage(Sample());
    QVERIFY(roff.startsWith(u".TH NODRA-CLI 1 \"\" \"nodra-cli 1.3.1\" \"User Commands\"\n"_qs));
    QVERIFY(roff.contains(u"\n\\&.cn2 files \\e and \\-\\- options\n"_qs));
    QProcess man;
    man.setProcessEnvironment([] {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"MANWIDTH"_qs, u"80"_qs);
        environment.insert(u"LC_ALL"_qs, u"C.UTF-8"_qs);
        return environment;
    }());
    man.start(u"man"_qs, {u"-l"_qs, u"-"_qs});
    if (!man.waitForStarted())
        QSKIP("man is not installed");
    man.write(roff.toUtf8());
    man.closeWriteChannel();
    QVERIFY(man.waitForFinished(30000));
    const QString shown = QString::fromUtf8(man.readAllStandardOutput());
    QVERIFY2(shown.contains(u"NODRA-CLI(1)"_qs), qPrintable(shown));
    QVERIFY2(shown.contains(u".cn2 files \\ and -- options"_qs), qPrintable(shown));
    QVERIFY2(shown.contains(u"nodra-cli --help"_qs), qPrintable(shown));
}

NODRA_TEST(HelpPageTest)
#include "help_page_test.moc"
