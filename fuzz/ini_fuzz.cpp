// Any file as the communicator's INI: read as the profile functions do, a
// value set and the file written and read back, and the whole file loaded
// into the "GPRS" tab's state.

#include "fuzz_support.h"
#include "gprs/gprs_state.h"
#include "gprs/ini_document.h"
#include "gprs/settings_file.h"

using namespace nodra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    gprs::IniDocument document = gprs::IniDocument::fromBytes(bytes);
    document.value(QStringLiteral("Edit1"), QStringLiteral("Text"));
    // A value taken from the input, where a value can stand: on one line.
    QString value = gprs::DecodeIniText(bytes.left(40));
    value.remove(u'\r').remove(u'\n').remove(QChar(0));
    document.setValue(QStringLiteral("Edit1"), QStringLiteral("Text"), value);
    fuzz::Require(document.value(QStringLiteral("Edit1"), QStringLiteral("Text")) == value, "a value set reads back");
    if (const auto written = document.toBytes()) {
        const auto again = gprs::IniDocument::fromBytes(*written).value(QStringLiteral("Edit1"), QStringLiteral("Text"));
        fuzz::Require(again == value, "a value written reads back from the file");
    }

    gprs::GprsState state;
    gprs::LoadCommunicatorSettings(fuzz::InputFile(bytes, ".ini"), state);
    return 0;
}
