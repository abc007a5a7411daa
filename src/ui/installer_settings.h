#pragma once
// What the window keeps for the installer between runs: the network ports
// used (listed with the serial ports), the network allowance and where the
// site archive lives (and whether it is on). Kept in
// the user's configuration folder (nodra/nodra-configurator.conf).

#include <QString>
#include <QStringList>

namespace nodra::ui {

class InstallerSettings {
public:
    QStringList networkPorts() const;
    // Puts a network port in front of the remembered ones; other names are not kept.
    void rememberPort(const QString& name);
    int networkAllowanceMs() const;
    void setNetworkAllowanceMs(int ms);
    // The archive's location as typed: an SQLite file or postgresql://...;
    // empty is the file in the data folder.
    QString archiveLocation() const;
    void setArchiveLocation(const QString& location);
    bool archiveOn() const;  // on unless the installer turned it off
    void setArchiveOn(bool on);
};

}  // namespace nodra::ui
