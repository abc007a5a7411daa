// Any file opened as a settings file ("Открыть"), then encoded again as
// "Сохранить" does: a refused file changes nothing, and no image holds
// anything but hex text.

#include "config/codec.h"
#include "fuzz_support.h"
#include "session/operations.h"

using namespace nodra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Opened opened = fuzz::OpenInput(fuzz::Bytes(data, size), ".cn2", session::OpenSettings);
    fuzz::Require(opened.done.outcome != base::Outcome::Refused || opened.imageKept,
                  "a refused file leaves the image as it was");
    config::ConfigImage& image = fuzz::StartedSession().image();
    fuzz::RequireHexImage(image, "opening");
    config::EncodeForm(opened.form, image);
    fuzz::RequireHexImage(image, "encoding what was opened");
    return 0;
}
