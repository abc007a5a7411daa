#include "link/named_port.h"

namespace nodra::link {

NamedPort::NamedPort() : active_(&serial_) {}

void NamedPort::setBaudRate(qint32 baud)
{
    // Both keep it, so that the speed chosen survives a change of port kind.
    (active_ == &serial_ ? static_cast<Port&>(network_) : serial_).setBaudRate(baud);
    active_->setBaudRate(baud);
}

void NamedPort::setPortName(const QString& name)
{
    Port* chosen = IsNetworkPortName(name) ? static_cast<Port*>(&network_) : &serial_;
    if (chosen != active_ && active_->isOpen())
        active_->close();
    active_ = chosen;
    active_->setPortName(name);
}

}  // namespace nodra::link
