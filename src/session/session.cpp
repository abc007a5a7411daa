#include "session/session.h"

#include "config/defaults.h"
#include "gprs/settings_file.h"
#include "link/connection.h"

namespace nodra::session {

Session::Session(link::Port& port) : port_(port), link_(port) {}

config::DecodeResult Session::decodeInto(config::FormState& form, link::OperationView& view)
{
    config::DecodeResult decoded = config::DecodeImage(image_, form);
    if (decoded.deviceAddress)
        link_.setDeviceAddress(*decoded.deviceAddress);
    if (decoded.linkAddressField) {
        link::ConnectionShown shown;
        shown.linkAddressText = *decoded.linkAddressField;
        view.showConnection(shown);
    }
    return decoded;
}

bool Session::refreshPorts()
{
    try {
        if (port_.isOpen())
            port_.close();
        ports_ = link::SortedPortNames(port_.listPorts() + namedPorts_);
    } catch (const link::PortError&) {
        ports_ = namedPorts_;
        return false;
    }
    port_.setPortName(ports_.isEmpty() ? QString() : ports_.first());
    return true;
}

void Session::refreshPorts(link::OperationView& view)
{
    if (!refreshPorts())
        view.showMessage(link::MessageKind::Error, QString(), QStringLiteral("Ошибка поиска COM-порта"));
}

void Session::selectPort(const QString& name, link::OperationView& view)
{
    try {
        if (port_.isOpen())
            port_.close();
        port_.setPortName(name);
    } catch (const link::PortError&) {
        view.showMessage(link::MessageKind::Error, QString(), QStringLiteral("Не удалось подключить текущий порт"));
        return;
    }
    if (!name.isEmpty() && !ports_.contains(name)) {
        namedPorts_ << name;
        ports_ = link::SortedPortNames(ports_ << name);
    }
}

void Session::selectLinkBaud(int index, link::OperationView& view)
{
    if (index < 0 || index >= link::kBaudCount)
        return;
    try {
        if (port_.isOpen())
            port_.close();
        port_.setBaudRate(link::kBauds[index]);
    } catch (const link::PortError&) {
        view.showMessage(link::MessageKind::Error, QString(), QStringLiteral("Не удется изменить скорость"));
    }
}

QString Session::confirmAddress(const QString& fieldText)
{
    const auto address = link::DeviceAddressFromField(fieldText);
    if (!address)  // empty or no number: the address in use stays, and the field says which it is
        return link::FieldFromDeviceAddress(link_.deviceAddress());
    link_.setDeviceAddress(*address);
    return link::AddressFieldRule().afterLeaving(fieldText);
}

void Start(Session& session, const QString& programFolder, link::OperationView& view)
{
    gprs::LoadStartupCommunicatorSettings(programFolder, session.gprs_);
    if (!session.refreshPorts())
        view.showMessage(link::MessageKind::Error, QString(), QStringLiteral("Com-порт не найден"));
    session.port_.setBaudRate(link::kDefaultBaud);
    session.link_.setDeviceAddress(QStringLiteral("00"));
    config::StartupState startup = config::Startup();
    session.image_ = startup.image;
    session.startForm_ = startup.form;
    session.link_.setDeviceAddress(startup.deviceAddress);
    link::ConnectionShown shown;
    shown.linkAddressText = link::FieldFromDeviceAddress(startup.deviceAddress);
    view.showConnection(shown);
}

}  // namespace nodra::session
