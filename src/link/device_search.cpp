#include "link/device_search.h"

#include "base/hex.h"
#include "link/busy_handle.h"
#include "link/connection.h"
#include "link/frame.h"
#include "link/messages.h"
#include "link/transactions.h"

#include <QStringList>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace nodra::link {

namespace {

// The probe: one byte of working memory; only that a valid reply comes back counts.
const QString kProbeCount = QStringLiteral("01");
const QString kProbeAddress = QStringLiteral("0014");

const QString& kNotFoundHeadline = kSearchFailed;

// The sweep's probe waits its 21 ms from the request, of which the request
// itself takes 14.6 ms on the line at 9600, and a USB adapter may hold the
// reply's first characters for a packet gap: a panel that answers in its
// time can still miss it. That is the price of sweeping 1785 spots quickly.
// Where a panel is expected (met there before, or just answered and asked
// again) the probe waits that much longer: it costs little, and a miss
// there would cost the whole sweep.
qint64 ExpectedReplyMarginUs(PanelLink& link)
{
    const qsizetype requestLength = link.buildFrame(command::kReadRam, kProbeCount + kProbeAddress).size();
    return qint64(std::ceil(requestLength * CharacterTimeUs(link.port().baudRate()))) + kUsbPacketGapUs;
}

// One probe of a spot where a panel is expected.
bool ProbeExpected(PanelLink& link)
{
    Port& port = link.port();
    struct Margin {
        Port& port;
        ~Margin() { port.setReplyMarginUs(0); }
    } margin{port};
    port.setReplyMarginUs(ExpectedReplyMarginUs(link));
    return ProbePanel(link, AfterMiss::DropInput);
}

// A reply may be a late one meant for the probe before, at another address
// or speed: the panel counts as found only when, once the line has settled,
// the same address and speed answer a second probe. A probe that draws
// nothing leaves the line as it is: the next probe's change of speed drops
// what came late.
bool AnswersTwice(PanelLink& link, bool expected)
{
    if (!(expected ? ProbeExpected(link) : ProbePanel(link, AfterMiss::DropInput)))
        return false;
    link.port().settle(SettleTimeUs(kProbeLimit, link.port().baudRate()));
    return ProbeExpected(link);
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

QString SearchFoundSoFarNote(int panels)
{
    return QStringLiteral(" | найдено: %1").arg(panels);
}

QString SearchFoundText(int address, int baudIndex)
{
    return QStringLiteral("Адрес прибора: ") + ThreeDigits(address) + QStringLiteral(", Скорость: ")
        + LinkBaudEntries()[baudIndex];
}

QString SearchPanelsHeadline(int panels)
{
    return QStringLiteral("Приборов на линии: %1").arg(panels);
}

namespace {

const QString kSearchStopped = QStringLiteral("Поиск прерван, найдены приборы:");

// The panels found, one a line.
QString FoundList(const QList<LineSpot>& panels)
{
    QStringList lines;
    for (const LineSpot& spot : panels)
        lines << SearchFoundText(spot.addressIndex, spot.baudIndex);
    return lines.join(QLatin1Char('\n'));
}

// The spots in the order they are probed: the remembered ones, each once,
// then every address at each speed. The sweep probes a remembered spot
// again: a panel there that missed its first probe (the computer held up
// for a moment, a burst of noise on the line) is still found, as it would
// be without the archive, for at most 16 probes more on a line with no
// panel. A raw network port cannot change the line's speed: only the speed
// set for it is tried there.
QList<LineSpot> ProbeOrder(const SearchPlan& plan, std::optional<int> onlyBaud, int& rememberedCount)
{
    QList<LineSpot> order;
    const auto onTheLine = [&](const LineSpot& spot) {
        return spot.addressIndex >= 0 && spot.addressIndex < kSearchAddresses && spot.baudIndex >= 0
            && spot.baudIndex < kBaudCount && (!onlyBaud || spot.baudIndex == *onlyBaud);
    };
    if (!plan.wholeLine)
        for (const LineSpot& spot : plan.remembered)
            if (onTheLine(spot) && !order.contains(spot))
                order << spot;
    rememberedCount = int(order.size());
    for (int a = 0; a < kSearchAddresses; ++a)
        for (int i = 0; i < kBaudCount; ++i)
            if (onTheLine({a, i}))
                order << LineSpot{a, i};
    return order;
}

}  // namespace

SearchResult SearchDevice(PanelLink& link, OperationView& view, const SearchPlan& plan)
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
    // The link stays at the panel found (the first, when the whole line was
    // searched), and both pairs of connection controls show it.
    const auto found = [&](const QString& headline, const QString& message) {
        const LineSpot& first = result.data.panels.first();
        port.close();
        link.setDeviceAddress(base::HexByte(first.addressIndex));
        port.setBaudRate(kBauds[first.baudIndex]);
        busy.setProgress(100);
        busy.close();
        const QString field = ThreeDigits(first.addressIndex);
        view.showConnection({first.baudIndex, field, first.baudIndex, field});
        view.showMessage(MessageKind::Confirmation, headline, message);
        result.outcome = base::Outcome::Succeeded;
        result.data.addressIndex = first.addressIndex;
        result.data.baudIndex = first.baudIndex;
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

    const std::optional<int> onlyBaud =
        port.setsLineSpeed() ? std::nullopt : std::optional<int>(std::max(BaudIndex(remembered.baud), 0));
    int rememberedCount = 0;
    const QList<LineSpot> order = ProbeOrder(plan, onlyBaud, rememberedCount);
    const auto caption = [&](const LineSpot& spot) -> QString {
        const qsizetype panels = result.data.panels.size();
        return SearchCaption(spot.addressIndex, spot.baudIndex) + networkNote
            + (plan.wholeLine && panels > 0 ? SearchFoundSoFarNote(int(panels)) : QString());
    };

    try {
        busy.show(caption(order.first()));
        link.pump();
        port.open();
        if (port.isNetwork())
            networkNote = SearchNetworkNote(port.useProbeAllowance(true));
        for (qsizetype k = 0; k < order.size(); ++k) {
            const LineSpot& spot = order[k];
            link.setDeviceAddress(base::HexByte(spot.addressIndex));
            busy.setCaption(caption(spot));
            ChangeSpeed(port, kBauds[spot.baudIndex]);
            ++result.data.probes;
            if (AnswersTwice(link, k < rememberedCount)) {
                result.data.panels << spot;
                if (!plan.wholeLine)
                    return found(QString(), SearchFoundText(spot.addressIndex, spot.baudIndex));
            }
            // The bar shows the address the sweep has reached; the
            // remembered spots come before it.
            busy.setProgress(k < rememberedCount ? 0 : qRound((spot.addressIndex + 1) * 100.0 / kSearchAddresses));
            link.pump();
            if (CheckCancel(busy)) {
                remembered.restore(link, view);
                // A sweep of the whole line stopped half-way still tells
                // what it had found, which the installer waited for.
                if (plan.wholeLine && !result.data.panels.isEmpty())
                    view.showMessage(MessageKind::Information, kSearchStopped, FoundList(result.data.panels));
                result.outcome = base::Outcome::Cancelled;
                return result;
            }
        }
    } catch (const PortError&) {
        return notFound();
    }
    if (result.data.panels.isEmpty())
        return notFound();
    return found(SearchPanelsHeadline(int(result.data.panels.size())), FoundList(result.data.panels));
}

}  // namespace nodra::link
