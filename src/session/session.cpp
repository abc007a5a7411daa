/*
 * Holds one run's port, panel link, configuration image, start form, communicator settings, data
 * folder and archive, and changes the port, speed and device address when the installer asks. Each
 * port change closes an open port first and catches link::PortError, telling the installer through
 * the view instead of throwing. Start runs the start-up steps that need no window, in order, and
 * adopt takes over an image only after the caller has decoded it.
 */
#include "session/session.h"

#include "config/defaults.h"
#include "gprs/settings_file.h"
#include "link/connection.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace nodra::session {

// QStandardPaths builds AppLocalDataLocation from the application name, so the name is swapped
// only for the lookup and put back at once, leaving the running program's own name for everything
// else.
QString DefaultDataFolder()
{
    // Both programs under the window's name: a backup the window made is
    // found by nodra-cli restore, and the other way round.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("nodra-configurator"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QCoreApplication::setApplicationName(name);
    return folder;
}

// port_ is declared before link_, so it is bound before link_ is built on it; the data folder
// fixed here stays until setDataFolder replaces it.
Session::Session(link::Port& port) : port_(port), link_(port), dataFolder_(DefaultDataFolder()) {}

void Session::setArchive(std::unique_ptr<sites::SiteArchive> archive, const QString& problem)
{
    archive_ = std::move(archive);
    // The problem is kept only when no archive came; the current site is dropped because its id
    // belongs to the archive just replaced.
    archiveProblem_ = archive_ ? QString() : problem;
    currentSite_.reset();
}

void Session::adopt(config::ConfigImage image, const config::DecodeResult& decoded, link::OperationView& view)
{
    image_ = std::move(image);
    // The device address and the shown address field change only when the decoding carried them;
    // otherwise the link keeps the address it had.
    if (decoded.deviceAddress)
        link_.setDeviceAddress(*decoded.deviceAddress);
    if (decoded.linkAddressField) {
        link::ConnectionShown shown;
        shown.linkAddressText = *decoded.linkAddressField;
        view.showConnection(shown);
    }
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
    // The first name of the sorted list becomes the port; an empty list sets an empty name.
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
    // A name the listing did not show is kept in namedPorts_, so the next refreshPorts lists it
    // again; on a port error above, the list is left as it was.
    if (!name.isEmpty() && !ports_.contains(name)) {
        namedPorts_ << name;
        ports_ = link::SortedPortNames(ports_ << name);
    }
}

void Session::addNamedPorts(const QStringList& names)
{
    for (const QString& name : names)
        if (!name.isEmpty() && !namedPorts_.contains(name))
            namedPorts_ << name;
    // namedPorts_ skips empty and repeated names, but the list is rebuilt from all the names as
    // given.
    ports_ = link::SortedPortNames(ports_ + names);
}

void Session::selectLinkBaud(int index, link::OperationView& view)
{
    // An index outside the speed table is ignored without a message.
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

void Start(Session& session, const QString& programFolder, link::OperationView& view, PortList portList)
{
    gprs::LoadStartupCommunicatorSettings(programFolder, session.gprs_);
    // With PortList::Skipped no listing happens and the port keeps whatever name it had.
    if (portList == PortList::Listed && !session.refreshPorts())
        view.showMessage(link::MessageKind::Error, QString(), QStringLiteral("Com-порт не найден"));
    session.port_.setBaudRate(link::kDefaultBaud);
    // "00" is the device address while config::Startup runs; the start-up state's address then
    // replaces it and is the one the address field shows.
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
