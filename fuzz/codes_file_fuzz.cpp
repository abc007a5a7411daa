// Any file loaded as a codes file: a refused one changes nothing, and the
// codes block holds hex text only.

#include "codes/codes_file.h"
#include "config/defaults.h"
#include "fuzz_support.h"

using namespace nodra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::InputFile(fuzz::Bytes(data, size), ".cd2");
    const config::ConfigImage before = config::FactoryImage();
    config::ConfigImage image = before;
    codes::CodesState codes;
    const codes::CodesState codesBefore = codes;
    const config::FileOutcome outcome = codes::LoadCodesFile(path, codes, image);
    fuzz::Require(outcome.ok || (image == before && codes == codesBefore), "a refused file changes nothing");
    fuzz::RequireHexImage(image, "loading codes");
    return 0;
}
