#include "link/device_search.h"

#include "base/hex.h"
#include "link/busy_handle.h"
#include "link/connection.h"
#include "link/frame.h"
#include "link/messages.h"
#include "link/transactions.h"

#include <QtMath>

#include <algorithm>

namespace nodra::link {

namespace {

// The probe: one byte of working memory; only that a valid reply comes back counts.
const QString kProbeCount = QStringLiteral("01");
const QString kProbeAddress = QStringLiteral("0014");

const QString& kNotFoundHeadline = kSearchFailed;

// A reply may be a late one meant for the probe before, at another address
// or speed: the panel counts as found only when, once the line has settled,
// the same address and speed answer a second probe. A probe that draws
// nothing leaves the line as it is: the next probe's change of speed drops
// what came late.
bool AnswersTwice(PanelLink& link)
{
    if (!ProbePanel(link, AfterMiss::DropInput))
        return false;
    link.port().settle(SettleTimeUs(kProbeLimit, link.port().baudRate()));
    return ProbePanel(link, AfterMiss::DropInput);
}

// The next speed on the port as it stands open (reopening it at every probe
// would cost a lock file and the whole terminal set-up each time, and more
// on a USB adapter); what came in at the old speed is dropped. DTR and RTS
// stay up.
// A port that failed under a probe (an adapter pulled out) ends the search.
void ChangeSpeed(Port& port, qint32 baud)
{
    if (!port.isOpen())
        throw PortError(kPortNotOpen);
    port.setBaudRate(baud);
    port.clearInput();
}

}  // namespace

bool ProbePanel(PanelLink& link, AfterMiss afterMiss)
{
    return ProbeRam(link, kProbeCount, kProbeAddress, kProbeLimit, afterMiss) != kFailed;
}

void AwaitPanel(PanelLink& link)
{
    // The search's short probes, about 70 ms each without an answer, cover
    // a few seconds of a restart.
    constexpr int kRestartProbes = 40;
    Port& port = link.port();
    const bool opensPort = !port.isOpen();
    if (FailureToOpen(port))
        return;
    for (int probe = 0; probe < kRestartProbes; ++probe)
        if (ProbePanel(link))
            break;
    if (opensPort)
        port.close();
}

namespace {

QString ThreeDigits(int address)
{
    return QStringLiteral("%1").arg(address, 3, 10, QLatin1Char('0'));
}

// What was in effect when the search began; put back unless a panel is found.
struct Remembered {
    qint32 baud;
    QString deviceAddress;

    void restore(PanelLink& link, OperationView& view) const
    {
        link.port().setBaudRate(baud);
        link.setDeviceAddress(deviceAddress);
        // The link baud list shows the speed in effect again.
        ConnectionShown shown;
        shown.linkBaudIndex = BaudIndex(baud);
        view.showConnection(shown);
    }
};

}  // namespace

QString SearchCaption(int address, int baudIndex)
{
    return QStringLiteral("Попытка доступа к адресу: ") + ThreeDigits(address) + QStringLiteral(" | ")
        + LinkBaudEntries()[baudIndex];
}

QString SearchNetworkNote(qint64 allowanceUs)
{
    return QStringLiteral(" | сеть %1 мс").arg((allowanceUs + 999) / 1000);
}

QString SearchFoundText(int address, int baudIndex)
{
    return QStringLiteral("Адрес прибора: ") + ThreeDigits(address) + QStringLiteral(", Скорость: ")
        + LinkBaudEntries()[baudIndex];
}

SearchResult SearchDevice(PanelLink& link, OperationView& view)
{
    const RunningOperation running(link, view);
    if (!running)
        return {base::Outcome::NotStarted};
    SearchResult result;
    Port& port = link.port();
    BusyHandle busy(link, view);
    link.pump();
    busy.setProgress(0);
    const Remembered remembered{port.baudRate(), link.deviceAddress()};
    const auto notFound = [&] {
        if (port.isOpen())
            port.close();
        busy.close();
        remembered.restore(link, view);
        view.showMessage(MessageKind::Error, kNotFoundHeadline, LineFailureText(port, kCheckPort));
        result.outcome = base::Outcome::Failed;
        return result;
    };

    // Over the network one connection serves the whole search, and a probe
    // waits for what the connection's round trip calls for, not for the full
    // allowance (1785 probes of three seconds would take an hour and a half).
    QString networkNote;
    struct ProbeAllowance {
        Port& port;
        ~ProbeAllowance() { port.useProbeAllowance(false); }
    } probeAllowance{port};

    try {
        busy.show(SearchCaption(0, port.setsLineSpeed() ? 0 : std::max(BaudIndex(remembered.baud), 0)));
        link.pump();
        port.open();
        if (port.isNetwork())
            networkNote = SearchNetworkNote(port.useProbeAllowance(true));
        for (int a = 0; a < kSearchAddresses; ++a) {
            for (int i = 0; i < kBaudCount; ++i) {
                // A raw network port cannot change the line's speed: only the
                // speed set for it is tried.
                if (!port.setsLineSpeed() && kBauds[i] != remembered.baud)
                    continue;
                link.setDeviceAddress(base::HexByte(a));
                busy.setCaption(SearchCaption(a, i) + networkNote);
                ChangeSpeed(port, kBauds[i]);
                ++result.data.probes;
                if (AnswersTwice(link)) {
                    port.close();
                    busy.setProgress(100);
                    busy.close();
                    const QString field = ThreeDigits(a);
                    view.showConnection({i, field, i, field});
                    view.showMessage(MessageKind::Confirmation, QString(), SearchFoundText(a, i));
                    result.outcome = base::Outcome::Succeeded;
                    result.data.addressIndex = a;
                    result.data.baudIndex = i;
                    return result;
                }
                busy.setProgress(qRound((a + 1) * 100.0 / kSearchAddresses));
                link.pump();
                if (CheckCancel(busy)) {
                    remembered.restore(link, view);
                    result.outcome = base::Outcome::Cancelled;
                    return result;
                }
            }
        }
    } catch (const PortError&) {
        return notFound();
    }
    return notFound();
}

}  // namespace nodra::link
