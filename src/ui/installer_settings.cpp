/*
 * Keeps the installer's choices in a user-scope INI QSettings store. Each getter and setter opens
 * a fresh store through Store(), so InstallerSettings holds no state of its own and every instance
 * sees the same values.
 */
#include "ui/installer_settings.h"

#include "link/network_port.h"

#include <QSettings>

#include <algorithm>

namespace nodra::ui {

namespace {

const QString kPortsKey = QStringLiteral("network/ports");
const QString kAllowanceKey = QStringLiteral("network/allowanceMs");
const QString kArchiveLocationKey = QStringLiteral("archive/location");
const QString kArchiveOnKey = QStringLiteral("archive/on");

QSettings Store()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("nodra"),
                     QStringLiteral("nodra-configurator"));
}

}  // namespace

QStringList InstallerSettings::networkPorts() const
{
    QStringList kept;
    // Only what still reads as a network port's address, in the order kept.
    const QStringList stored = Store().value(kPortsKey).toStringList();
    // RememberNetworkPort puts a name in front of the list, so feeding the stored names from last
    // to first rebuilds their order while leaving out any name it does not keep.
    for (auto name = stored.crbegin(); name != stored.crend(); ++name)
        kept = link::RememberNetworkPort(kept, *name);
    return kept;
}

void InstallerSettings::rememberPort(const QString& name)
{
    const QStringList before = networkPorts();
    const QStringList after = link::RememberNetworkPort(before, name);
    // Writes only when the list changes, for example when a name that is not a network port is
    // passed or the port is already first.
    if (after != before)
        Store().setValue(kPortsKey, after);
}

int InstallerSettings::networkAllowanceMs() const
{
    bool ok = false;
    const int ms = Store().value(kAllowanceKey, link::kDefaultNetworkAllowanceMs).toInt(&ok);
    // A stored number outside the range is clamped to the nearest bound, and one that is not a
    // number falls back to the default.
    return ok ? std::clamp(ms, link::kMinNetworkAllowanceMs, link::kMaxNetworkAllowanceMs)
              : link::kDefaultNetworkAllowanceMs;
}

void InstallerSettings::setNetworkAllowanceMs(int ms)
{
    Store().setValue(kAllowanceKey, ms);
}

QString InstallerSettings::archiveLocation() const
{
    return Store().value(kArchiveLocationKey).toString();
}

void InstallerSettings::setArchiveLocation(const QString& location)
{
    // Stored trimmed, so a location typed with surrounding spaces, or only spaces, is kept without
    // them.
    Store().setValue(kArchiveLocationKey, location.trimmed());
}

bool InstallerSettings::archiveOn() const
{
    return Store().value(kArchiveOnKey, true).toBool();
}

void InstallerSettings::setArchiveOn(bool on)
{
    Store().setValue(kArchiveOnKey, on);
}

}  // namespace nodra::ui
