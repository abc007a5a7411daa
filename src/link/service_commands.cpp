/*
 * Runs the panel's service commands and raw memory exchanges, each on a port opened just for it.
 * Each entry point first takes a RunningOperation and returns NotStarted if it is refused. Run
 * repeats a single-try command until one send succeeds, then closes the port and shows a
 * confirmation or an error. RawExchange performs one exchange and turns the "ERR" text into a
 * Failed result. In both, a PortError closes the port and its message goes to the view.
 */
#include "link/service_commands.h"

#include "link/busy_handle.h"
#include "link/frame.h"
#include "link/messages.h"
#include "link/transactions.h"

namespace nodra::link {

namespace {

// `send` makes one try of the command; `done` and `failed` are the texts shown afterwards.
struct ServiceCommand {
    bool (*send)(PanelLink&);
    QString done;
    QString failed;
};

base::Done Run(PanelLink& link, OperationView& view, const ServiceCommand& command)
{
    const RunningOperation running(link, view);
    if (!running)
        return {base::Outcome::NotStarted};
    base::Done result;
    Port& port = link.port();
    try {
        port.open();
        bool done = false;
        // The loop stops at the first send that succeeds: two failures and then a success make
        // three calls. A port that did not open sends nothing and ends in the error message.
        if (port.isOpen())
            for (int call = 0; call < kServiceTries && !done; ++call)
                done = command.send(link);
        port.close();
        if (done) {
            view.showMessage(MessageKind::Confirmation, QString(), command.done);
            result.outcome = base::Outcome::Succeeded;
        } else {
            view.showMessage(MessageKind::Error, QString(), command.failed);
            result.outcome = base::Outcome::Failed;
        }
    } catch (const PortError& error) {
        // A missing or failing port ends the command, and the installer is told why.
        port.close();
        // Unlike the plain failure, here `failed` is the title and the port's own reason is the
        // text.
        view.showMessage(MessageKind::Error, command.failed, error.message());
        result.outcome = base::Outcome::Failed;
    }
    return result;
}

// One exchange on a port opened for it; `exchange` gives the transaction's
// text ("ERR" when it failed).
template <class Exchange>
base::Result<QString> RawExchange(PanelLink& link, OperationView& view, Exchange exchange)
{
    const RunningOperation running(link, view);
    if (!running)
        return {base::Outcome::NotStarted};
    Port& port = link.port();
    try {
        port.open();
        const QString reply = exchange();
        port.close();
        // A reply equal to kFailed means the panel did not answer; nothing is shown, and the data
        // stays "ERR".
        if (reply == kFailed)
            return {base::Outcome::Failed, kFailed};
        return {base::Outcome::Succeeded, reply};
    } catch (const PortError& error) {
        port.close();
        view.showPlainMessage(error.message());
        return {base::Outcome::Failed};
    }
}

// Maps a write's or restart's success to empty data, so RawExchange can treat it like a read.
QString Acknowledged(bool ok)
{
    return ok ? QString() : kFailed;
}

}  // namespace

base::Result<QString> ReadMemory(PanelLink& link, OperationView& view, MemoryArea area, const QString& count,
                                 const QString& address)
{
    return RawExchange(link, view, [&] {
        const QString reply = area == MemoryArea::Eeprom ? ReadEeprom(link, count, address)
                                                         : ReadRam(link, count, address, kRamBlockLimit);
        // kFailed passes through unchanged so that RawExchange can recognise it; only a real reply
        // is cut down to its payload.
        return reply == kFailed ? reply : ReplyPayload(reply);
    });
}

base::Result<QString> WriteMemory(PanelLink& link, OperationView& view, MemoryArea area, const QString& address,
                                  const QString& data)
{
    return RawExchange(link, view, [&] {
        return Acknowledged(area == MemoryArea::Eeprom ? WriteEeprom(link, address, data)
                                                       : WriteRam(link, address, data));
    });
}

base::Result<QString> RestartFromService(PanelLink& link, OperationView& view)
{
    return RawExchange(link, view, [&] { return Acknowledged(RestartPanel(link)); });
}

base::Done RunSoundReset(PanelLink& link, OperationView& view)
{
    return Run(link, view,
               {ResetSound, kSoundReset, kSoundResetFailed});
}

base::Done RunDeviceReset(PanelLink& link, OperationView& view)
{
    return Run(link, view,
               {ResetDevice, kDeviceReset, kDeviceResetFailed});
}

}  // namespace nodra::link
