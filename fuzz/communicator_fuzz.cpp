// Any contents of the communicator's memory, read by "Прочитать GPRS с
// прибора" through its real exchanges on the in-process line; and any text
// through the reply decoders themselves.

#include "fuzz_support.h"
#include "gprs/communicator_link.h"
#include "gprs/gprs_sequences.h"
#include "gprs/gprs_state.h"
#include "gprs/parameter_map.h"
#include "link/panel_link.h"
#include "sim/sim_port.h"

using namespace nodra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString text = QString::fromLatin1(bytes);
    try {
        gprs::ReplyNumber(text.left(4));
        gprs::ReplyByte(text, 0);
        gprs::ReplyText(text, gprs::kTextEnd);
        gprs::ReplyText(text, gprs::kAccessPointEnd, 22);
        gprs::ReplyDigits(text);
    } catch (const gprs::ReplyDataError&) {
    }
    gprs::ReplyByteText(text, 1);

    sim::PanelSim panel;
    panel.memory().write(sim::Area::Communicator, 0, bytes);
    sim::SimPort port(&panel);
    link::PanelLink panelLink(port);
    fuzz::QuietView view;
    gprs::GprsState state;
    gprs::CommunicatorLink link(panelLink, view, state.progress);
    gprs::ReadCommunicatorSettings(link, port.portName(), state);
    return 0;
}
