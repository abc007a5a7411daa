/*
 * Draws a Report onto a paged device. PaintReport paginates the report and opens a QPainter. A
 * PagePainter then maps report units to device pixels and draws each cell's fill, text and frame.
 * Text is shrunk in half-point steps until it fits, and the painter tallies texts that were cut
 * and the smallest size used. PreparePrinter and WritePdf apply the shared A4 layout before
 * painting. SavePdf paints into memory first and saves the bytes only when painting could start.
 */
#include "reports/render.h"

#include "base/whole_file.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgRenderer>

#include <algorithm>

namespace nodra::reports {

namespace {

constexpr double kCmPerInch = 2.54;
constexpr double kMinPoints = 6;     // smaller print is hard to read on paper
constexpr double kPointStep = 0.5;
constexpr double kPaddingX = 3;      // units between a side of the frame and the text
constexpr double kPaddingY = 1;
constexpr double kFrameWidth = 0.8;  // units: a thin line of about 0.2 mm
constexpr int kPdfResolution = 1200;  // dots per inch: fine enough for every line to stay sharp
const QColor kHeaderFill(227, 227, 227);  // the light colour of 3-D controls
const QString kFontFamily = QStringLiteral("Liberation Sans");  // Arial's metrics: texts fit as designed
const QString kLogo = QStringLiteral(":/logo/logo.svg");
// The PDF writer refused to start its first page (it says no more).
const QString kCannotPaint = QStringLiteral("не удалось построить страницы PDF");

struct TextFit {
    QFont font;
    int flags = 0;
    double points = 0;
    bool fits = false;
};

class PagePainter {
public:
    PagePainter(QPainter& painter, const QPaintDevice& device) : painter_(painter), device_(device)
    {
        // Device pixels per unit at the device's resolution. Example: at 1200 dpi, 1200 / 2.54 /
        // 37.8 ≈ 12.5, and 718 units make about 8976 pixels, close to 190 mm.
        const double natural = device.logicalDpiX() / kCmPerInch / kUnitsPerCm;
        // The smallest of the three factors wins, so a printable area smaller than the layout
        // shrinks the whole page evenly in both directions.
        scale_ = std::min({natural, device.width() / kPageWidth, device.height() / kPageHeight});
        // Point sizes already follow the device's resolution, so fonts need only the shrink below
        // natural size, not the full scale.
        fontFactor_ = scale_ / natural;
    }

    void drawPage(const Page& page, int number, int count, PaintResult& result)
    {
        for (const PlacedBand& placed : page)
            for (const Cell& cell : placed.band->cells)
                drawCell(cell, placed.top, number, count, result);
    }

private:
    QRectF toDevice(const QRectF& units) const
    {
        return {units.x() * scale_, units.y() * scale_, units.width() * scale_, units.height() * scale_};
    }

    void drawCell(const Cell& cell, double top, int number, int count, PaintResult& result)
    {
        const QRectF box = toDevice(cell.rect.translated(0, top));
        if (cell.kind == CellKind::Logo) {
            QSvgRenderer(kLogo).render(&painter_, box);
            return;
        }
        if (cell.style.filled)
            painter_.fillRect(box, kHeaderFill);
        QString text = cell.text;
        // The placeholders are replaced in every cell, not only the footer's.
        text.replace(kPagePlaceholder, QString::number(number)).replace(kPageCountPlaceholder, QString::number(count));
        if (!text.isEmpty())
            drawText(text, cell.style, box, result);
        drawFrame(cell.style.sides, box);
    }

    void drawText(const QString& text, const CellStyle& style, const QRectF& box, PaintResult& result)
    {
        const QRectF inner = box.adjusted(kPaddingX * scale_, kPaddingY * scale_, -kPaddingX * scale_, -kPaddingY * scale_);
        const TextFit fit = fitText(text, style, inner);
        if (!fit.fits)
            ++result.clippedCells;
        // A value of 0 means nothing has been recorded yet; texts that did not fit also count, at
        // 6 points.
        if (result.smallestPoints == 0 || fit.points < result.smallestPoints)
            result.smallestPoints = fit.points;
        painter_.save();
        // Clipping uses the whole box rather than the padded inner area, so cut text may run into
        // the padding but never past the frame.
        painter_.setClipRect(box);
        painter_.setFont(fit.font);
        painter_.setPen(Qt::black);
        painter_.drawText(inner, fit.flags, text);
        painter_.restore();
    }

    QFont font(const CellStyle& style, double points) const
    {
        QFont font(kFontFamily);
        font.setStyleHint(QFont::SansSerif);
        font.setHintingPreference(QFont::PreferNoHinting);  // the same widths on the preview and on paper
        font.setPointSizeF(points * fontFactor_);
        font.setBold(style.bold);
        font.setItalic(style.italic);
        return font;
    }

    // The largest size, from the cell's own down, at which the text fits on
    // one line or wrapped at blanks; failing that, broken inside a word.
    TextFit fitText(const QString& text, const CellStyle& style, const QRectF& inner) const
    {
        const int alignment = int(style.alignment);
        // Every size is tried with word wrapping before any is tried with wrapping inside words.
        // So a text that wraps at blanks at 6 points is preferred over one broken inside a word at
        // 9 points.
        for (const int wrap : {int(Qt::TextWordWrap), int(Qt::TextWrapAnywhere)}) {
            for (double points = style.points; points >= kMinPoints; points -= kPointStep) {
                const QFont f = font(style, points);
                const QFontMetricsF metrics(f, &device_);
                // Checking for a single line first gives the text the TextSingleLine flag whenever
                // it fits without wrapping.
                if (metrics.horizontalAdvance(text) <= inner.width() && metrics.height() <= inner.height())
                    return {f, alignment | Qt::TextSingleLine, points, true};
                const QRectF needed = metrics.boundingRect(inner, alignment | wrap, text);
                if (needed.width() <= inner.width() && needed.height() <= inner.height())
                    return {f, alignment | wrap, points, true};
            }
        }
        // The fallback is the smallest size with breaks anywhere; fits stays false, so drawText
        // counts the cell as clipped.
        return {font(style, kMinPoints), alignment | Qt::TextWrapAnywhere, kMinPoints, false};
    }

    void drawFrame(unsigned sides, const QRectF& box)
    {
        if (sides == kNoSides)
            return;
        painter_.save();
        QPen pen(Qt::black, kFrameWidth * scale_);
        // Square caps extend each line by half its width, so the sides meet at the corners without
        // gaps.
        pen.setCapStyle(Qt::SquareCap);
        painter_.setPen(pen);
        if (sides & kLeftSide)
            painter_.drawLine(box.topLeft(), box.bottomLeft());
        if (sides & kTopSide)
            painter_.drawLine(box.topLeft(), box.topRight());
        if (sides & kRightSide)
            painter_.drawLine(box.topRight(), box.bottomRight());
        if (sides & kBottomSide)
            painter_.drawLine(box.bottomLeft(), box.bottomRight());
        painter_.restore();
    }

    QPainter& painter_;
    const QPaintDevice& device_;
    double scale_ = 1;       // device pixels per report unit
    double fontFactor_ = 1;  // below 1 when the printable area is smaller than the layout
};

}  // namespace

QPageLayout ReportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

PaintResult PaintReport(const Report& report, QPagedPaintDevice& device)
{
    PaintResult result;
    const QList<Page> pages = Paginate(report);
    QPainter painter;
    // If painting cannot start, the result keeps painted false and pages at 0.
    if (!painter.begin(&device))
        return result;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    PagePainter pagePainter(painter, device);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The device already has its first page open, so a new page is started only before each
        // later page.
        if (i > 0)
            device.newPage();
        pagePainter.drawPage(pages[i], int(i + 1), int(pages.size()), result);
    }
    result.painted = painter.end();
    result.pages = int(pages.size());
    return result;
}

void PreparePrinter(QPrinter& printer, const Report& report)
{
    printer.setPageLayout(ReportPageLayout());
    printer.setDocName(report.name);
}

bool WritePdf(const Report& report, QIODevice& device)
{
    QPdfWriter writer(&device);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(ReportPageLayout());
    writer.setTitle(report.name);
    writer.setCreator(QStringLiteral("Нодра-1/2 Конфигуратор"));
    // Only the painted flag is passed on; clipping counts and page numbers are dropped.
    return PaintReport(report, writer).painted;
}

std::optional<QString> SavePdf(const Report& report, const QString& path)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    // Painting into memory first means the file on disk is left untouched when the writer cannot
    // start.
    if (!WritePdf(report, pdf))
        return QStringLiteral("%1: %2").arg(path, kCannotPaint);
    return base::SaveWholeFile(path, pdf.data());
}

}  // namespace nodra::reports
