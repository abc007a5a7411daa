#pragma once
// What the configurator holds for its whole run: the port and the panel link
// (device address, cancel token), the configuration image, the form state
// the window started from and the communicator's settings. Both programs
// build one and pass it to the operations; nothing of it is global.

#include "config/codec.h"
#include "config/form_state.h"
#include "config/image.h"
#include "gprs/gprs_state.h"
#include "link/operation_view.h"
#include "link/panel_link.h"
#include "sites/archive.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace nodra::session {

// Start-up lists the machine's ports; work on files alone skips that (a
// walk of the system's devices).
enum class PortList { Listed, Skipped };

class Session {
public:
    explicit Session(link::Port& port);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    link::Port& port() { return port_; }
    link::PanelLink& link() { return link_; }
    config::ConfigImage& image() { return image_; }
    const config::ConfigImage& image() const { return image_; }
    // What the tabs show right after start-up.
    const config::FormState& startForm() const { return startForm_; }
    gprs::GprsState& gprs() { return gprs_; }

    // Where the installer's own files live (the backups of the panel's
    // settings before each write): the user's application data folder
    // unless `--data-dir` names another.
    const QString& dataFolder() const { return dataFolder_; }
    void setDataFolder(const QString& folder) { dataFolder_ = folder; }

    // The site archive the work is recorded in: none when the installer
    // turned it off, or when it could not be opened (`archiveProblem` then
    // says why, and the panel's work goes on unrecorded).
    sites::SiteArchive* archive() { return archive_.get(); }
    void setArchive(std::unique_ptr<sites::SiteArchive> archive, const QString& problem = QString());
    const QString& archiveProblem() const { return archiveProblem_; }
    // The site the work is recorded under; none until the installer chooses one.
    const std::optional<sites::Site>& currentSite() const { return currentSite_; }
    void setCurrentSite(std::optional<sites::Site> site) { currentSite_ = std::move(site); }

    // The port list as the last start-up or refresh found it.
    const QStringList& ports() const { return ports_; }

    // An image that has been decoded whole over a copy of the tabs' state
    // (read from the panel, loaded from a file) becomes the session's: the
    // panel address it holds becomes the current device address, and the
    // link's address field Edit17 shows it. Callers decode first and call
    // this only when the decoding succeeded, so that a failure leaves the
    // image, the tabs and the device address as they were.
    void adopt(config::ConfigImage image, const config::DecodeResult& decoded, link::OperationView& view);

    // "Обновить порт" (and start-up): the port closed, the machine's ports
    // listed again (simulated panels among them), the first one chosen; a
    // port given by name (a pseudo-terminal, an adapter the system does not
    // list) stays in the list. False when the list could not be had.
    bool refreshPorts();
    void refreshPorts(link::OperationView& view);
    // Ports the installer named in earlier runs (network ports): listed with
    // the machine's own from now on.
    void addNamedPorts(const QStringList& names);
    // A port name typed or chosen in ComboBox1: the port closed, the name set.
    void selectPort(const QString& name, link::OperationView& view);
    // ComboBox2: the port closed, the speed of the entry set for the next open.
    void selectLinkBaud(int index, link::OperationView& view);
    // "ОК" (and Enter in the address fields): the field's decimal value
    // becomes the current device address, unless it is none the panel can
    // have. Returns the field's text after its leaving rule; for an empty
    // field or one without a number, the address in use, which stays.
    QString confirmAddress(const QString& fieldText);

private:
    friend void Start(Session&, const QString&, link::OperationView&, PortList);

    link::Port& port_;
    link::PanelLink link_;
    config::ConfigImage image_;
    config::FormState startForm_;
    gprs::GprsState gprs_;
    QString dataFolder_;
    std::unique_ptr<sites::SiteArchive> archive_;
    QString archiveProblem_;
    std::optional<sites::Site> currentSite_;
    QStringList ports_;
    QStringList namedPorts_;  // chosen by name although no listing shows them
};

// The user's application data folder, one for both programs (the window's
// backups are the command line's), e.g. ~/.local/share/nodra-configurator.
QString DefaultDataFolder();

// The start-up steps that need no window, in their order: the communicator's
// start-up file from the program's folder, the port list (first port) and
// the link speed 115200, device address "00", the factory defaults decoded
// into the start form with the start-up's own texts and selections. A port
// list that cannot be had is told ("Com-порт не найден") and start-up goes on.
void Start(Session& session, const QString& programFolder, link::OperationView& view,
           PortList portList = PortList::Listed);

}  // namespace nodra::session
