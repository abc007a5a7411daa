// nodra-manual MANUAL.md PICTURES OUT.pdf [VERSION]: the installer's manual,
// kept as Markdown, rendered into an A4 PDF with a title page, a table of
// contents with page numbers, numbered chapters and sections, the window's
// pictures (taken by nodra-configurator --screenshots into PICTURES), and
// page headers and numbers. Qt alone does it: QTextDocument reads the
// Markdown and lays it out, QPdfWriter takes the pages. A picture the text
// names but PICTURES lacks stops the build.

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <cstdio>
#include <optional>

namespace {

constexpr int kResolution = 300;  // dots per inch of the PDF's own coordinates; texts stay vector
constexpr double kDefaultDpi = 96;  // a picture's width in the text is given in pixels of this
// Page: A4 with room for a reader's margin on the left.
constexpr double kMarginLeftMm = 22;
constexpr double kMarginRightMm = 18;
constexpr double kMarginTopMm = 12;
constexpr double kMarginBottomMm = 12;
constexpr double kHeaderMm = 12;  // the running title and its rule above the text
constexpr double kFooterMm = 10;  // the page number below it
constexpr double kBodyPoints = 10.5;
constexpr double kPictureShare = 0.92;  // of the text's width at most: a picture never runs into the margin
constexpr double kSmallPictureScale = 0.75;  // small windows shown a little smaller than on the screen
constexpr int kTocLevels = 2;  // chapters and their sections
const QString kFont = QStringLiteral("Liberation Sans");
const QString kMonoFont = QStringLiteral("Liberation Mono");
const QString kLogo = QStringLiteral(":/logo/logo.svg");
const QString kTitle = QStringLiteral("Нодра-1/2 Конфигуратор");
const QString kSubtitle = QStringLiteral("Руководство пользователя");
const QString kContents = QStringLiteral("Содержание");
const QColor kHeadingColour(0x1f, 0x3a, 0x5f);
const QColor kRuleColour(0x9a, 0xa8, 0xb8);
const QColor kCodeBackground(0xf0, 0xf2, 0xf5);
const QColor kTableHeader(0xe3, 0xe8, 0xee);

void Fail(const QString& problem)
{
    std::fprintf(stderr, "nodra-manual: %s\n", problem.toLocal8Bit().constData());
}

struct Heading {
    QTextBlock block;
    int level;
    QString text;  // with its number: "3.2 Порт"
};

// Numbers the chapters (level 1) and their sections (level 2), starts every
// chapter but the first (which opens the text's first page) on a new page,
// and gives the headings the manual's colour.
QList<Heading> NumberHeadings(const QTextDocument& doc)
{
    QList<Heading> headings;
    int chapter = 0;
    int section = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level < 1 || level > kTocLevels)
            continue;
        QString number;
        if (level == 1) {
            number = QStringLiteral("%1. ").arg(++chapter);
            section = 0;
        } else {
            number = QStringLiteral("%1.%2 ").arg(chapter).arg(++section);
        }
        QTextCursor cursor(block);
        cursor.insertText(number);
        QTextBlockFormat format = block.blockFormat();
        if (level == 1 && chapter > 1)
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        format.setTopMargin(level == 1 ? 6 : 12);
        format.setBottomMargin(6);
        cursor.setBlockFormat(format);
        QTextCharFormat colour;
        colour.setForeground(kHeadingColour);
        QTextCursor whole(block);
        whole.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        whole.mergeCharFormat(colour);
        headings.append({block, level, block.text()});
    }
    return headings;
}

// Every picture the text names, from the pictures' folder, no wider than
// the text; the name of one that is missing.
std::optional<QString> PlacePictures(QTextDocument& doc, const QString& folder, double textWidthPx)
{
    struct Found {
        int position;
        int length;
        QTextImageFormat format;
    };
    QList<Found> found;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                found.append({it.fragment().position(), it.fragment().length(),
                              it.fragment().charFormat().toImageFormat()});
    for (Found& picture : found) {
        const QString name = picture.format.name();
        const QImage image(QDir(folder).filePath(name));
        if (image.isNull())
            return name;
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        const double natural = image.width() * (image.width() < textWidthPx / 2 ? 1.0 : kSmallPictureScale);
        const double width = std::min(natural, textWidthPx * kPictureShare);
        picture.format.setWidth(width);
        picture.format.setHeight(width * image.height() / image.width());
        QTextCursor cursor(&doc);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
        // A picture stands on its own line, centred.
        QTextBlockFormat centred = cursor.blockFormat();
        centred.setAlignment(Qt::AlignHCenter);
        centred.setTopMargin(6);
        centred.setBottomMargin(8);
        cursor.setBlockFormat(centred);
    }
    return std::nullopt;
}

// Tables framed and as wide as the text, the header row shaded; code in a
// fixed-width font the size of the text, code blocks on a light background.
void StyleBlocks(QTextDocument& doc)
{
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setBorder(0.6);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(kRuleColour);
        format.setCellPadding(4);
        format.setCellSpacing(0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setHeaderRowCount(1);
        table->setFormat(format);
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                // A table right after a code block starts its first cell with an empty line.
                QTextCursor first = cell.firstCursorPosition();
                if (first.block().text().isEmpty() && first.block() != cell.lastCursorPosition().block()) {
                    first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
                    first.removeSelectedText();
                }
                if (row == 0) {
                    QTextCharFormat shade = cell.format();
                    shade.setBackground(kTableHeader);
                    cell.setFormat(shade);
                }
            }
        }
    }
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().fontFixedPitch() && !QFontInfo(fragment.charFormat().font()).fixedPitch())
                continue;
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat mono;
            mono.setFontFamilies({kMonoFont});
            mono.setFontPointSize(kBodyPoints - 1);
            cursor.mergeCharFormat(mono);
        }
        if (!block.blockFormat().hasProperty(QTextFormat::BlockCodeFence))
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setBackground(kCodeBackground);
        format.setLeftMargin(8);
        format.setTopMargin(2);
        format.setBottomMargin(4);
        QTextCursor(block).setBlockFormat(format);
    }
}

// The title page, drawn into `page` (the area of the page's text).
void DrawTitlePage(QPainter& painter, const QRectF& page, const QString& version, double dotsPerMm)
{
    const auto text = [&](const QString& line, double points, bool bold, double topMm, double heightMm) {
        QFont font(kFont);
        font.setPointSizeF(points);
        font.setBold(bold);
        painter.setFont(font);
        painter.drawText(QRectF(page.left(), page.top() + topMm * dotsPerMm, page.width(), heightMm * dotsPerMm),
                         Qt::AlignHCenter | Qt::AlignVCenter, line);
    };
    const double logoMm = 45;
    QSvgRenderer(kLogo).render(&painter, QRectF(page.center().x() - logoMm * dotsPerMm / 2, page.top() + 50 * dotsPerMm,
                                                logoMm * dotsPerMm, logoMm * dotsPerMm));
    painter.setPen(kHeadingColour);
    text(kTitle, 26, true, 105, 16);
    text(kSubtitle, 18, false, 122, 12);
    painter.setPen(Qt::black);
    text(QStringLiteral("Версия программы %1").arg(version), 11, false, 150, 8);
    text(QStringLiteral("Для монтажников систем охранно-пожарной сигнализации"), 11, false, 158, 8);
}

// The page of the block's first line: a line that would not fit is moved to
// the next page, while the block's own top (its margin) stays behind.
int PageOf(const QTextBlock& block, double pageHeight)
{
    const QTextLayout* layout = block.layout();
    const double top = layout->position().y() + (layout->lineCount() > 0 ? layout->lineAt(0).y() : 0);
    return int(top / pageHeight) + 1;
}

// The contents: a heading, then a row per chapter and section with the
// page it starts on, counted from the title page; `firstPage` is the page
// the text's own first page is.
void WriteContents(QTextDocument& contents, const QTextDocument& doc, const QList<Heading>& headings, int firstPage,
                   double pageHeight)
{
    doc.pageCount();  // lays the whole text out, every line in its place
    contents.clear();
    QTextCursor cursor(&contents);
    QTextBlockFormat heading;
    heading.setBottomMargin(12);
    QTextCharFormat headingChars;
    headingChars.setFontPointSize(18);
    headingChars.setFontWeight(QFont::Bold);
    headingChars.setForeground(kHeadingColour);
    cursor.setBlockFormat(heading);
    cursor.setCharFormat(headingChars);
    cursor.insertText(kContents);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());

    QTextTableFormat format;
    format.setBorder(0);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 90),
                                      QTextLength(QTextLength::PercentageLength, 10)});
    QTextTable* table = cursor.insertTable(int(headings.size()), 2, format);
    for (int row = 0; row < headings.size(); ++row) {
        const Heading& entry = headings[row];
        QTextCharFormat chars;
        chars.setFontPointSize(kBodyPoints);
        chars.setFontWeight(entry.level == 1 ? QFont::Bold : QFont::Normal);
        const double top = entry.level == 1 ? 6 : 0;
        QTextCursor title = table->cellAt(row, 0).firstCursorPosition();
        QTextBlockFormat indent;
        indent.setLeftMargin(entry.level == 1 ? 0 : 18);
        indent.setTopMargin(top);
        title.setBlockFormat(indent);
        title.insertText(entry.text, chars);
        QTextCursor page = table->cellAt(row, 1).firstCursorPosition();
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        right.setTopMargin(top);
        page.setBlockFormat(right);
        page.insertText(QString::number(firstPage - 1 + PageOf(entry.block, pageHeight)), chars);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3 || args.size() > 4) {
        Fail(QStringLiteral("usage: nodra-manual MANUAL.md PICTURES OUT.pdf [VERSION]"));
        return 2;
    }
    const QString version = args.value(3);
    QFile source(args[0]);
    if (!source.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("cannot read %1").arg(args[0]));
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());

    QSaveFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly)) {
        Fail(QStringLiteral("cannot write %1").arg(args[2]));
        return 1;
    }
    QPdfWriter writer(&out);
    writer.setResolution(kResolution);
    writer.setTitle(kTitle + QStringLiteral(". ") + kSubtitle);
    writer.setCreator(kTitle);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginLeftMm, kMarginTopMm, kMarginRightMm, kMarginBottomMm),
                                     QPageLayout::Millimeter));
    const double dotsPerMm = kResolution / 25.4;
    const QRect area = writer.pageLayout().paintRectPixels(kResolution);
    const double headerHeight = kHeaderMm * dotsPerMm;
    const double footerHeight = kFooterMm * dotsPerMm;
    const QSizeF body(area.width(), area.height() - headerHeight - footerHeight);

    QTextDocument doc;
    QFont font(kFont);
    font.setPointSizeF(kBodyPoints);
    doc.setDefaultFont(font);
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setPageSize(body);
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    if (const auto missing = PlacePictures(doc, args[1], body.width() * kDefaultDpi / kResolution)) {
        Fail(QStringLiteral("the picture %1 is not in %2").arg(*missing, args[1]));
        out.cancelWriting();
        return 1;
    }
    StyleBlocks(doc);
    const QList<Heading> headings = NumberHeadings(doc);

    // The title page is page 1, the contents follow; how many pages they
    // take does not depend on the numbers in them.
    QTextDocument contents;
    contents.setDefaultFont(font);
    contents.documentLayout()->setPaintDevice(&writer);
    contents.setPageSize(body);
    WriteContents(contents, doc, headings, 2, body.height());
    const int firstTextPage = 2 + contents.pageCount();
    WriteContents(contents, doc, headings, firstTextPage, body.height());

    QPainter painter(&writer);
    QFont running(kFont);
    running.setPointSizeF(8);
    DrawTitlePage(painter, QRectF(QPointF(0, 0), QSizeF(area.size())), version, dotsPerMm);
    // Each page of a document below the running title, its number under it.
    int number = 1;
    const auto drawPages = [&](QTextDocument& part) {
        for (int page = 0; page < part.pageCount(); ++page) {
            writer.newPage();
            ++number;
            painter.setFont(running);
            painter.setPen(kHeadingColour);
            const QRectF header(0, 0, area.width(), headerHeight * 0.6);
            painter.drawText(header, Qt::AlignLeft | Qt::AlignBottom, kTitle);
            painter.drawText(header, Qt::AlignRight | Qt::AlignBottom, kSubtitle);
            painter.setPen(QPen(kRuleColour, dotsPerMm * 0.25));
            painter.drawLine(QPointF(0, headerHeight * 0.75), QPointF(area.width(), headerHeight * 0.75));
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, headerHeight + body.height(), area.width(), footerHeight),
                             Qt::AlignHCenter | Qt::AlignBottom, QString::number(number));
            painter.save();
            painter.translate(0, headerHeight - page * body.height());
            part.drawContents(&painter, QRectF(0, page * body.height(), body.width(), body.height()));
            painter.restore();
        }
    };
    drawPages(contents);
    drawPages(doc);
    if (!painter.end() || !out.commit()) {
        Fail(QStringLiteral("cannot write %1").arg(args[2]));
        return 1;
    }
    return 0;
}
