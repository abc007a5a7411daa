#pragma once
// What the window keeps for the installer between runs: the network ports
// used (listed with the serial ports) and the network allowance. Kept in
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
};

}  // namespace nodra::ui
