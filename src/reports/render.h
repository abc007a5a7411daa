#pragma once
// Drawing a printout onto any paged device: the print preview's printer, a
// printer, a PDF writer. The report is laid out for A4 with 10 mm margins
// and fitted into whatever printable area the device's page layout leaves.

#include "reports/report_layout.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QString>
#include <optional>

class QIODevice;
class QPrinter;

namespace nodra::reports {

// A4 portrait, 10 mm on every side.
QPageLayout ReportPageLayout();

struct PaintResult {
    bool painted = false;  // false: the device refused to start painting
    int pages = 0;
    // Texts that did not fit their cells even at the smallest size and were cut.
    int clippedCells = 0;
    double smallestPoints = 0;  // the smallest font size a text needed to fit
};

// Draws every page, starting a new device page for each after the first.
PaintResult PaintReport(const Report& report, QPagedPaintDevice& device);

// Sets a printer up for the report: the page layout and the document name.
void PreparePrinter(QPrinter& printer, const Report& report);

// Writes the report as a PDF into an open device.
bool WritePdf(const Report& report, QIODevice& device);
// Writes the report as a PDF file, as every file of the program is saved
// (the old file replaced only once the new one is complete). Nothing on
// success; else why not, with the file's name and the system's reason.
std::optional<QString> SavePdf(const Report& report, const QString& path);

}  // namespace nodra::reports
