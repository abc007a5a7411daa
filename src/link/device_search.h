#pragma once
// "Найти прибор": every device address 000 to 254 at each of the seven line
// speeds (all speeds of one address before the next address), one short
// probe each, until a panel answers, and answers a second probe at the same
// address and speed.

#include "base/outcome.h"
#include "link/operation_view.h"
#include "link/panel_link.h"
#include "link/transactions.h"

#include <QString>

namespace nodra::link {

inline constexpr int kSearchAddresses = 255;  // 00 to FE; FF is never a panel's address
inline constexpr int kSearchProbes = kSearchAddresses * 7;  // 1785

// Succeeded: the link is at the panel's address and speed. Failed (nothing
// answered, or the port failed) or cancelled: the link is as before.
struct DeviceFound {
    int addressIndex = -1;  // 0 to 254
    int baudIndex = -1;     // index in both baud lists
    int probes = 0;         // combinations tried; a reply adds the second probe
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
// The confirmation's line for a panel found there.
QString SearchFoundText(int address, int baudIndex);

// Searches the selected port, opened once: the speed changes on the open
// port from probe to probe. Afterwards the port is closed; the device
// address and the port speed are the ones found, or those in effect before.
SearchResult SearchDevice(PanelLink& link, OperationView& view);

}  // namespace nodra::link
