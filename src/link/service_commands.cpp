#include "link/service_commands.h"

#include "link/busy_handle.h"
#include "link/transactions.h"

namespace nodra::link {

namespace {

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
        view.showMessage(MessageKind::Error, command.failed, error.message());
        result.outcome = base::Outcome::Failed;
    }
    return result;
}

}  // namespace

base::Done RunSoundReset(PanelLink& link, OperationView& view)
{
    return Run(link, view,
               {ResetSound, QStringLiteral("Звук сброшен (если он был)"), QStringLiteral("Не удалось сбросить звук")});
}

base::Done RunDeviceReset(PanelLink& link, OperationView& view)
{
    return Run(link, view,
               {ResetDevice, QStringLiteral("Прибор сброшен"), QStringLiteral("Не удалось сбросить прибор")});
}

}  // namespace nodra::link
