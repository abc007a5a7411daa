// Any file opened as a codes file ("Открыть" on the "Коды" tab): a refused
// one changes nothing, and the codes block holds hex text only.

#include "config/defaults.h"
#include "fuzz_support.h"
#include "session/operations.h"

using namespace nodra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::InputFile(fuzz::Bytes(data, size), ".cd2");
    session::Session& session = fuzz::StartedSession();
    const config::ConfigImage before = config::FactoryImage();
    session.image() = before;
    config::FormState form = session.startForm();
    fuzz::QuietView view;
    const base::Done opened = session::OpenCodes(session, path, view, form);
    fuzz::Require(opened.succeeded() || (session.image() == before && form == session.startForm()),
                  "a file not taken changes nothing");
    fuzz::RequireHexImage(session.image(), "opening codes");
    return 0;
}
