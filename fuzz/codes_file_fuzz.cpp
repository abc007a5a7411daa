// Any file opened as a codes file ("Открыть" on the "Коды" tab): a refused
// one changes nothing, and the codes block holds hex text only.

#include "fuzz_support.h"
#include "session/operations.h"

using namespace nodra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Opened opened = fuzz::OpenInput(fuzz::Bytes(data, size), ".cd2", session::OpenCodes);
    fuzz::Require(opened.done.succeeded() || (opened.imageKept && opened.formKept), "a file not taken changes nothing");
    fuzz::RequireHexImage(fuzz::StartedSession().image(), "opening codes");
    return 0;
}
