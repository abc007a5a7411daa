// The raw memory operations of the service window, one transaction each, as
// core runs them for the window (link/service_commands.h): the port is
// opened, the transaction made, the port closed.

#include "app/cli/cli.h"

#include "base/printable.h"
#include "link/frame.h"
#include "link/service_commands.h"

namespace nodra::cli {

namespace {

using link::MemoryArea;

// A read prints the reply's data; a panel that did not answer prints "ERR"
// (a port that could not be used has said why through the view).
int Shown(Context& context, const base::Result<QString>& result, bool prints)
{
    if (result.succeeded()) {
        if (prints)
            context.out() << base::EscapeControls(result.data) << Qt::endl;
        return kSuccess;
    }
    if (result.data == link::kFailed) {
        // "ERR", and over the network why (the connection lost, no answer).
        context.err() << link::kFailed << Qt::endl;
        if (const QString why = link::LineFailureText(context.port(), QString()); !why.isEmpty())
            context.err() << why << Qt::endl;
    }
    return kFailed;
}

}  // namespace

int RunPorts(Context& context)
{
    for (const QString& port : context.port().listPorts())
        context.out() << port << Qt::endl;
    return kSuccess;
}

int RunEepromRead(Context& context)
{
    if (!context.preparePort())
        return kFailed;
    const QStringList& args = context.args();
    return Shown(context, link::ReadMemory(context.link(), context.view(), MemoryArea::Eeprom, args[0], args[1]), true);
}

int RunEepromWrite(Context& context)
{
    if (!context.preparePort())
        return kFailed;
    const QStringList& args = context.args();
    return Shown(context, link::WriteMemory(context.link(), context.view(), MemoryArea::Eeprom, args[0], args[1]),
                 false);
}

int RunRamRead(Context& context)
{
    if (!context.preparePort())
        return kFailed;
    const QStringList& args = context.args();
    return Shown(context, link::ReadMemory(context.link(), context.view(), MemoryArea::Ram, args[0], args[1]), true);
}

int RunRamWrite(Context& context)
{
    if (!context.preparePort())
        return kFailed;
    const QStringList& args = context.args();
    return Shown(context, link::WriteMemory(context.link(), context.view(), MemoryArea::Ram, args[0], args[1]), false);
}

int RunRestart(Context& context)
{
    if (!context.preparePort())
        return kFailed;
    return Shown(context, link::RestartFromService(context.link(), context.view()), false);
}

}  // namespace nodra::cli
