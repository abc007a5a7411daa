/*
 * Turns the archive's sites on one port into an ordered list of bus spots that the search tries
 * first.
 */
#include "sites/remembered_panels.h"

#include "base/hex.h"
#include "link/connection.h"

#include <algorithm>

namespace nodra::sites {

Stored<QList<link::LineSpot>> RememberedPanels(SiteArchive& archive, const QString& port)
{
    // With no port, a default Stored is returned without searching the archive.
    if (port.isEmpty())
        return {};
    Stored<QList<Site>> sites = archive.searchSites(QString());
    if (!sites.ok())
        return Stored<QList<link::LineSpot>>::failed(sites.error);
    QList<Site> met;
    for (const Site& site : sites.value)
        if (site.card.port == port)
            met << site;
    // The sort is stable, so sites with equal change times keep the archive's order.
    std::stable_sort(met.begin(), met.end(), [](const Site& a, const Site& b) { return a.changed > b.changed; });
    QList<link::LineSpot> spots;
    for (const Site& site : met) {
        const std::optional<int> address = base::HexByteValue(site.card.panelAddress);
        const int baudIndex = link::BaudIndex(site.card.panelSpeed);
        // Addresses at or beyond kSearchAddresses and unknown speeds are skipped. A repeated spot
        // counts once, so up to kRememberedSpots distinct spots are returned.
        if (!address || *address >= link::kSearchAddresses || baudIndex < 0)
            continue;
        const link::LineSpot spot{*address, baudIndex};
        if (!spots.contains(spot))
            spots << spot;
        if (spots.size() == kRememberedSpots)
            break;
    }
    return {spots, {}};
}

}  // namespace nodra::sites
