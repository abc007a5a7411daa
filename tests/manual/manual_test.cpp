// The installer's manual ZuvavIrudaz2.pdf as the build leaves it beside the
// programs: A4, every chapter and section of doc/manual.md numbered on the
// page its contents give, every picture the text names; and a picture
// missing from the build stops it.

#include "file_bytes.h"
#include "pdf_text.h"
#include "test_registry.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra::test;

namespace {

QString ManualPdf()
{
    return QDir(qEnvironmentVariable("NODRA_BIN_DIR")).filePath(u"ZuvavIrudaz2.pdf"_qs);
}

struct Heading {
    int level;
    QString title;  // as numbered in the PDF: "3. Подключение к прибору", "3.2 Права на порт: группа dialout"
};

// The chapters and sections of the Markdown, numbered as the manual numbers them.
QList<Heading> Headings()
{
    QList<Heading> headings;
    bool code = false;
    int chapter = 0;
    int section = 0;
    for (const QString& line : QString::fromUtf8(ReadFileBytes(QStringLiteral(NODRA_MANUAL_SOURCE))).split(u'\n')) {
        if (line.startsWith(u"```"_qs))
            code = !code;
        if (code)
            continue;
        if (line.startsWith(u"# "_qs)) {
            section = 0;
            headings.append({1, QStringLiteral("%1. %2").arg(++chapter).arg(line.mid(2).trimmed())});
        } else if (line.startsWith(u"## "_qs)) {
            headings.append({2, QStringLiteral("%1.%2 %3").arg(chapter).arg(++section).arg(line.mid(3).trimmed())});
        }
    }
    return headings;
}

// The distinct pictures the Markdown names.
QStringList Pictures()
{
    QStringList names;
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
    for (const auto& match : picture.globalMatch(QString::fromUtf8(ReadFileBytes(QStringLiteral(NODRA_MANUAL_SOURCE)))))
        if (!names.contains(match.captured(1)))
            names << match.captured(1);
    return names;
}

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class ManualTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyHeadingOnThePageTheContentsGive();
    void a4WithEveryPicture();
    void aMissingPictureStopsTheRendering();
};

void ManualTest::everyHeadingOnThePageTheContentsGive()
{
    const QStringList pages = PdfPageTexts(ManualPdf());
    QVERIFY2(pages.size() > 10, qPrintable(ManualPdf()));
    QVERIFY(pages[0].contains(u"Руководство пользователя"_qs));
    QVERIFY(pages[1].contains(u"Содержание"_qs));
    const QList<Heading> headings = Headings();
    QVERIFY(headings.size() > 20);
    const QString contents = pages[1] + pages[2];
    for (const Heading& heading : headings) {
        const QRegularExpression row(QStringLiteral("^ *") + QRegularExpression::escape(heading.title)
                                         + QStringLiteral(" +(\\d+) *$"),
                                     QRegularExpression::MultilineOption);
        const QRegularExpressionMatch listed = row.match(contents);
        QVERIFY2(listed.hasMatch(), qPrintable(heading.title));
        const int page = listed.captured(1).toInt();
        QVERIFY2(page >= 3 && page <= pages.size(), qPrintable(heading.title));
        QVERIFY2(HasRow(pages[page - 1], {heading.title}), qPrintable(heading.title));
    }
}

void ManualTest::a4WithEveryPicture()
{
    QVERIFY(Run(u"pdfinfo"_qs, {ManualPdf()}).contains(u"(A4)"_qs));
    const QStringList pictures = Pictures();
    QVERIFY(pictures.contains(u"compare.png"_qs));
    // "pdfimages -list": two lines of header, then one line per picture.
    const QStringList listed = Run(u"pdfimages"_qs, {u"-list"_qs, ManualPdf()}).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(listed.size() - 2, pictures.size());
}

void ManualTest::aMissingPictureStopsTheRendering()
{
    QTemporaryDir dir;
    QVERIFY(WriteFileBytes(dir.filePath(u"manual.md"_qs), "# Глава\n\n![Окно](absent.png)\n"));
    QVERIFY(QDir(dir.path()).mkpath(u"pictures"_qs));
    QProcess renderer;
    renderer.start(QStringLiteral(NODRA_MANUAL_RENDERER),
                   {dir.filePath(u"manual.md"_qs), dir.filePath(u"pictures"_qs), dir.filePath(u"out.pdf"_qs)});
    QVERIFY(renderer.waitForFinished(60000));
    QCOMPARE(renderer.exitCode(), 1);
    QVERIFY(QString::fromLocal8Bit(renderer.readAllStandardError()).contains(u"absent.png"_qs));
    QVERIFY(!QFile::exists(dir.filePath(u"out.pdf"_qs)));
}

NODRA_TEST(ManualTest)
#include "manual_test.moc"
