/*
 * Runs pdftotext with the layout kept to get one string per page, and finds a table row on such a
 * page with a regular expression.
 */
#include "pdf_text.h"

#include <QProcess>
#include <QRegularExpression>

namespace nodra::test {

namespace {

constexpr int kPdftotextTimeoutMs = 60000;  // a few pages take well under a second

}  // namespace

QStringList PdfPageTexts(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A timeout or a nonzero exit gives an empty list.
    if (!pdftotext.waitForFinished(kPdftotextTimeoutMs) || pdftotext.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    pages.removeLast();  // what follows the last page's form feed
    return pages;
}

bool HasRow(const QString& page, const QStringList& cells)
{
    QStringList escaped;
    for (const QString& cell : cells)
        escaped << QRegularExpression::escape(cell);
    // Each cell is escaped so it matches literally, and cells are joined by runs of spaces. The
    // multiline anchors make the row fill a whole line, with spaces allowed at the ends.
    const QRegularExpression row(QStringLiteral("^ *") + escaped.join(QStringLiteral(" +")) + QStringLiteral(" *$"),
                                 QRegularExpression::MultilineOption);
    return row.match(page).hasMatch();
}

}  // namespace nodra::test
