#pragma once
// A printout as data: bands of text cells placed in report units (37.8 to
// the centimetre) on A4 portrait pages with 10 mm margins. A title band
// opens the first page (or every page), a column header band opens each
// page's table, the body bands follow one another and move to a new page
// when they do not fit above the page footer.

#include <QList>
#include <QRectF>
#include <QString>

namespace nodra::reports {

inline constexpr double kUnitsPerCm = 37.8;
inline constexpr double kMarginMm = 10;
inline constexpr double kPageWidth = 718;    // the 190 mm between the margins
inline constexpr double kPageHeight = 1047;  // the 277 mm between the margins

// Replaced in a cell's text when the page is drawn.
inline const QString kPagePlaceholder = QStringLiteral("[page]");
inline const QString kPageCountPlaceholder = QStringLiteral("[pages]");

// Sides of a cell's frame.
enum Side : unsigned {
    kNoSides = 0,
    kLeftSide = 1,
    kTopSide = 2,
    kRightSide = 4,
    kBottomSide = 8,
    kAllSides = kLeftSide | kTopSide | kRightSide | kBottomSide,
};

struct CellStyle {
    double points = 9;
    bool bold = false;
    bool italic = false;
    bool filled = false;  // the light grey of header cells
    unsigned sides = kAllSides;
    Qt::Alignment alignment = Qt::AlignCenter;
};

enum class CellKind { Text, Logo };

struct Cell {
    QRectF rect;  // report units from the top left of its band
    QString text;
    CellStyle style;
    CellKind kind = CellKind::Text;
};

struct Band {
    double height = 0;
    QList<Cell> cells;
    bool startsPage = false;  // always begins a new page
};

struct Report {
    QString name;  // the document's name in the printer queue and the PDF
    Band title;
    bool titleOnEveryPage = false;
    Band columnHeader;  // height 0: the report has none
    QList<Band> bands;
    Band footer;
};

// A band and where its top stands on the page.
struct PlacedBand {
    const Band* band;
    double top;
};
using Page = QList<PlacedBand>;

// The pages of a report; the bands are the report's own, so it must outlive them.
QList<Page> Paginate(const Report& report);

}  // namespace nodra::reports
