/*
 * Holds the communicator state's defaults and small helpers: the protocol list, the keep-alive
 * message made from the object number, and placeholder access point and server entries.
 */
#include "gprs/gprs_state.h"

namespace nodra::gprs {

namespace {

// Placeholders the installer replaces with the operator's access point and
// the monitoring station's server address.
constexpr char kDefaultAccessPoint[] = "internet";
constexpr char kDefaultServerAddress[] = "192.0.2.10";

struct SimDefaults {
    const char* transport;
    const char* port;
};
// Indexed by SIM, so SIM 0 gets TCP on 7789 and SIM 1 UDP on 7790.
constexpr SimDefaults kSimDefaults[kSimCount] = {{"TCP", "7789"}, {"UDP", "7790"}};

}  // namespace

const QStringList& ProtocolItems()
{
    static const QStringList items = {QStringLiteral("SUR-GARD"), QStringLiteral("SOS 112")};
    return items;
}

QString KeepAliveForObject(const QString& objectNumber)
{
    return kKeepAliveHeader + objectNumber;
}

// The keep-alive message is rebuilt each time, so an earlier edit to it is replaced.
void GprsState::setObjectNumber(const QString& text)
{
    objectNumber = text;
    keepAliveMessage = KeepAliveForObject(text);
}

QString GprsState::DefaultAccessPoint()
{
    return QLatin1String(kDefaultAccessPoint);
}

std::array<std::array<GprsServer, kServersPerSim>, kSimCount> GprsState::DefaultServers()
{
    std::array<std::array<GprsServer, kServersPerSim>, kSimCount> servers;
    for (int sim = 0; sim < kSimCount; ++sim) {
        const QString port = QLatin1String(kSimDefaults[sim].port);
        const QString transport = QLatin1String(kSimDefaults[sim].transport);
        // For SIM 0 the entry reads "TCP","<address>",7789 and its local port is "7789"; fill
        // gives every server of that SIM the same pair.
        const QString entry =
            QStringLiteral("\"%1\",\"%2\",%3").arg(transport, QLatin1String(kDefaultServerAddress), port);
        servers[size_t(sim)].fill({entry, port});
    }
    return servers;
}

}  // namespace nodra::gprs
