// Any file opened as a settings file ("Открыть"), then encoded again as
// "Сохранить" does: a file that is not taken (refused, or holding what the
// tabs cannot show) changes nothing, and no image holds anything but hex text.

#include "config/codec.h"
#include "fuzz_support.h"
#include "session/operations.h"

using namespace nodra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Opened opened = fuzz::OpenInput(fuzz::Bytes(data, size), ".cn2", session::OpenSettings);
    fuzz::Require(opened.done.succeeded() || (opened.imageKept && opened.formKept),
                  "a file not taken leaves the image and the tabs as they were");
    config::ConfigImage& image = fuzz::StartedSession().image();
    fuzz::RequireHexImage(image, "opening");
    config::EncodeForm(opened.form, image);
    fuzz::RequireHexImage(image, "encoding what was opened");
    return 0;
}
