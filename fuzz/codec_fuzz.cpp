// Any image decoded into the tabs' state, then encoded again: every block
// takes a length and bytes from the input, so blocks may be short, empty
// or longer than the panel's.

#include "config/codec.h"
#include "config/defaults.h"
#include "fuzz_support.h"

using namespace nodra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    config::StartupState start = config::Startup();
    config::ConfigImage image;
    qsizetype at = 0;
    for (const config::BlockInfo& info : config::Blocks()) {
        if (at >= bytes.size())
            break;
        // Mostly the block's own length; now and then shorter or longer.
        const int wanted = quint8(bytes[at]) % (info.length + 3);
        ++at;
        const int length = std::min<int>(wanted, int(bytes.size() - at));
        image.setBlock(info.address, QString::fromLatin1(bytes.mid(at, length).toHex().toUpper()));
        at += length;
    }
    config::DecodeImage(image, start.form);
    config::EncodeForm(start.form, image);
    fuzz::RequireHexImage(image, "decoding and encoding");
    return 0;
}
