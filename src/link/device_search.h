#pragma once
// "Найти прибор": one short probe at a time on the selected port, until a
// panel answers and answers a second probe at the same address and speed.
// First where panels were met on this port before, then every device
// address 000 to 254 at each of the seven line speeds (all speeds of one
// address before the next address), those first ones among them. Or
// the whole line, every panel on it listed (several panels on one bus).

#include "base/outcome.h"
#include "link/operation_view.h"
#include "link/panel_link.h"
#include "link/transactions.h"

#include <QList>
#include <QString>

namespace nodra::link {

inline constexpr int kSearchAddresses = 255;  // 00 to FE; FF is never a panel's address
inline constexpr int kSearchProbes = kSearchAddresses * 7;  // 1785

// An address and speed on the line.
struct LineSpot {
    int addressIndex = 0;  // 0 to 254
    int baudIndex = 0;     // index in both baud lists

    friend bool operator==(const LineSpot&, const LineSpot&) = default;
};

// What the search tries.
struct SearchPlan {
    // Probed first, in this order, each awaited longer than the sweep's
    // probes: where panels answered on this port before. Spots outside the
    // line's addresses and speeds are left out.
    QList<LineSpot> remembered;
    // Every address at every speed, to the end: every panel that answers is
    // listed (the remembered spots are not probed first then).
    bool wholeLine = false;
};

// Succeeded: the link is at the panel's address and speed (with the whole
// line searched, at the first panel found). Failed (nothing answered, or
// the port failed) or cancelled: the link is as before.
struct DeviceFound {
    int addressIndex = -1;  // 0 to 254
    int baudIndex = -1;     // index in both baud lists
    int probes = 0;         // combinations tried; a reply adds the second probe
    QList<LineSpot> panels;  // every panel that answered twice, in the order found
};
using SearchResult = base::Result<DeviceFound>;

// One probe of the search, at the link's address and speed on the open
// port: true when a panel answers it. A probe that draws nothing lets the
// line settle before the next request, unless the caller drops the late
// input itself.
bool ProbePanel(PanelLink& link, AfterMiss afterMiss = AfterMiss::Settle);

// After a restart: probes at the link's address and speed on the port until
// the panel answers or a few seconds are spent (a panel takes a moment to
// start again); the read that follows tells what came of it. A port it
// opened is closed afterwards; one the caller opened stays open.
void AwaitPanel(PanelLink& link);

// The busy window's caption while address `address` is tried at speed `baudIndex`.
QString SearchCaption(int address, int baudIndex);
// What the caption adds over a network port: how long a probe waits for the network.
QString SearchNetworkNote(qint64 allowanceUs);
// What the caption adds while the whole line is searched, once panels were found.
QString SearchFoundSoFarNote(int panels);
// The confirmation's line for a panel found there.
QString SearchFoundText(int address, int baudIndex);
// The confirmation's headline after the whole line was searched.
QString SearchPanelsHeadline(int panels);

// Searches the selected port, opened once: the speed changes on the open
// port from probe to probe. Afterwards the port is closed; the device
// address and the port speed are the ones found, or those in effect before.
SearchResult SearchDevice(PanelLink& link, OperationView& view, const SearchPlan& plan = {});

}  // namespace nodra::link
