// Any file opened as a settings file, then decoded and encoded again as
// "Открыть" and "Сохранить" do: a refused file changes nothing, and no
// image holds anything but hex text.

#include "config/codec.h"
#include "config/defaults.h"
#include "config/settings_file.h"
#include "fuzz_support.h"

using namespace nodra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::InputFile(fuzz::Bytes(data, size), ".cn2");
    config::StartupState start = config::Startup();
    config::ConfigImage image = start.image;
    const config::OpenOutcome opened = config::OpenSettings(path, image, start.form);
    fuzz::Require(opened.accepted || image == start.image, "a refused file leaves the image as it was");
    fuzz::RequireHexImage(image, "opening");
    config::EncodeForm(start.form, image);
    fuzz::RequireHexImage(image, "encoding what was opened");
    return 0;
}
