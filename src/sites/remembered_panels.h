#pragma once
// Where panels answered on a port before: the search probes there first.

#include "link/device_search.h"
#include "sites/archive.h"

#include <QList>
#include <QString>

namespace nodra::sites {

// At most this many spots are remembered for a port: the newest sites'.
inline constexpr int kRememberedSpots = 16;

// The bus address and speed of the sites last met on `port` (the card's
// port the same name), the most recently changed site first, each spot
// once. A card without a usable address or speed gives none; an archive
// that cannot be read gives its error (the search then sweeps as it
// always did).
Stored<QList<link::LineSpot>> RememberedPanels(SiteArchive& archive, const QString& port);

}  // namespace nodra::sites
