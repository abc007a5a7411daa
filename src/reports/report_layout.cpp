/*
 * Splits a report's bands into pages by stacking them from the top. A new page starts when a band
 * would reach past the footer or asks to begin one.
 */
#include "reports/report_layout.h"

namespace nodra::reports {

QList<Page> Paginate(const Report& report)
{
    QList<Page> pages;
    // The body ends where the footer begins; for example, a 26-unit footer leaves 1021 units.
    const double bodyBottom = kPageHeight - report.footer.height;
    Page page;
    double y = 0;
    bool hasBody = false;
    const auto place = [&](const Band& band) {
        page.append({&band, y});
        y += band.height;
    };
    const auto startPage = [&] {
        page.clear();
        y = 0;
        hasBody = false;
        // The title goes on the first page only, unless titleOnEveryPage is set.
        if (pages.isEmpty() || report.titleOnEveryPage)
            place(report.title);
        if (report.columnHeader.height > 0)
            place(report.columnHeader);
    };
    const auto finishPage = [&] {
        // The footer's top is always bodyBottom, whatever height the body reached.
        page.append({&report.footer, bodyBottom});
        pages.append(page);
    };

    startPage();
    for (const Band& band : report.bands) {
        // A band taller than a page stays where it is rather than leaving empty pages behind.
        if (hasBody && (band.startsPage || y + band.height > bodyBottom)) {
            // hasBody also means that startsPage on the first body band of a page opens no extra
            // empty page.
            finishPage();
            startPage();
        }
        place(band);
        hasBody = true;
    }
    finishPage();
    return pages;
}

}  // namespace nodra::reports
