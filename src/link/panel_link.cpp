#include "link/panel_link.h"

#include "link/frame.h"

#include <algorithm>

namespace nodra::link {

PanelLink::PanelLink(Port& port) : port_(port) {}

QString PanelLink::buildFrame(const QString& command, const QString& payload) const
{
    return BuildFrame(deviceAddress_, command, payload);
}

void PanelLink::oweQuiet(qint64 quietUs)
{
    const qint64 untilUs = port_.clockUs() + quietUs;
    quietUntilUs_ = quietUntilUs_ ? std::max(*quietUntilUs_, untilUs) : untilUs;
}

void PanelLink::payQuiet()
{
    if (!quietUntilUs_ || !port_.isOpen())
        return;
    const qint64 leftUs = *quietUntilUs_ - port_.clockUs();
    quietUntilUs_.reset();
    // What came meanwhile is dropped by the request's own clearing of the
    // input; only what is left of the quiet time is waited for.
    if (leftUs > 0)
        port_.settle(leftUs);
}

}  // namespace nodra::link
