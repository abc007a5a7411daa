#include "link/device_search.h"

#include "link/busy_handle.h"
#include "link/connection.h"
#include "link/frame.h"
#include "link/messages.h"
#include "link/transactions.h"
#include "base/hex.h"

#include <QtMath>

namespace nodra::link {

namespace {

// The probe: one byte of working memory; only that a valid reply comes back counts.
const QString kProbeCount = QStringLiteral("01");
const QString kProbeAddress = QStringLiteral("0014");

const QString& kNotFoundHeadline = kSearchFailed;

// A reply may be a late one meant for the probe before, at another address
// or speed: the panel counts as found only when, once the line has settled,
// the same address and speed answer a second probe. A probe that draws
// nothing leaves the line as it is: the port is closed and reopened before
// the next one, which drops anything that came late.
bool AnswersTwice(PanelLink& link)
{
    if (!ProbePanel(link, AfterMiss::Reopen))
        return false;
    link.port().settle(SettleTimeUs(kProbeLimit, link.port().baudRate()));
    return ProbePanel(link, AfterMiss::Reopen);
}

}  // namespace

bool ProbePanel(PanelLink& link, AfterMiss afterMiss)
{
    return ProbeRam(link, kProbeCount, kProbeAddress, kProbeLimit, afterMiss) != kFailed;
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
        view.showMessage(MessageKind::Error, kNotFoundHeadline, kCheckPort);
        result.outcome = base::Outcome::Failed;
        return result;
    };

    try {
        busy.show(SearchCaption(0, 0));
        link.pump();
        port.open();
        for (int a = 0; a < kSearchAddresses; ++a) {
            for (int i = 0; i < kBaudCount; ++i) {
                link.setDeviceAddress(base::HexByte(a));
                busy.setCaption(SearchCaption(a, i));
                if (port.isOpen())
                    port.close();
                port.setBaudRate(kBauds[i]);
                port.open();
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
