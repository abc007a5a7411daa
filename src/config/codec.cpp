/*
 * ImageReader and ImageWriter wrap a ConfigImage and turn a bad block or field into a thrown
 * ConversionFailure. DecodeImage and EncodeForm run the per-tab steps in a fixed order inside one
 * try block and store the first failure as the result's error. Steps that ran before the failure
 * keep their effect on the state or image; later steps never run. Block 0083 is shared by two
 * tabs: it is decoded once into both the numbers and outputs state, and encoded as the OR of both
 * bit sets.
 */
#include "config/codec.h"

#include "base/conversion_error.h"
#include "base/hex.h"
#include "config/codec_steps.h"
#include "config/field_rules.h"
#include "link/connection.h"

namespace nodra::config {

namespace codec {

quint32 ImageReader::value(int block, const QString& setting) const
{
    // HexNumber gives nothing for an empty, non-hex or over-32-bit text, and that ends the whole
    // decode through fail.
    const auto number = base::HexNumber(image_.block(block));
    if (!number)
        fail(block, setting);
    return *number;
}

QString ImageReader::hexText(int block, const QString& setting) const
{
    QString text = image_.block(block);
    // A hex text of odd length also fails, since the digits must pair into bytes.
    if (!base::IsHexBytes(text))
        fail(block, setting);
    return text;
}

QByteArray ImageReader::bytes(int block, const QString& setting) const
{
    // fromHex only runs after hexText has checked the text, so no digits are silently dropped.
    return QByteArray::fromHex(hexText(block, setting).toLatin1());
}

int ImageReader::byteAt(int block, int index, const QString& setting) const
{
    const QByteArray data = bytes(block, setting);
    // Example: block "0A1B" holds 2 bytes; index 1 gives 0x1B = 27, and index 2 fails.
    if (index >= data.size())
        fail(block, setting);
    // The cast to quint8 keeps bytes above 0x7F at 128 to 255 rather than negative.
    return quint8(data[index]);
}

void ImageReader::fail(int block, const QString& setting) const
{
    // The error quotes the block's address and its raw text, so the message shows what the panel
    // actually held.
    throw base::ConversionFailure({setting, AddressText(block), image_.block(block)});
}

int ImageWriter::byteField(const QString& text, const QString& setting) const
{
    // The field must parse as decimal and lie in 0 to 255; "256" or "x" fails.
    const auto value = DecimalValue(text);
    if (!value || *value < 0 || *value > 0xFF)
        fail(setting, text);
    return int(*value);
}

int ImageWriter::selection(int index, int count, const QString& setting) const
{
    // Example: count 3 and index 3 fail, quoting "3"; a negative index (no selection) quotes an
    // empty text.
    if (index < 0 || index >= count)
        fail(setting, index < 0 ? QString() : QString::number(index));
    return index;
}

void ImageWriter::fail(const QString& setting, const QString& text) const
{
    // The block stays empty because a field failed, not an image block.
    throw base::ConversionFailure({setting, QString(), text});
}

void DecodeCodes(const ImageReader& in, codes::CodesState& codes)
{
    // Decoding does not validate the codes; the block text goes straight into the grid.
    codes.cells = codes::GridFromCodesText(in.text(block::kCodes));
}

void EncodeCodes(const codes::CodesState& codes, ImageWriter& out)
{
    // A cell that reached the grid past the key filter must not reach the panel.
    if (const auto error = codes::NotHexCode(codes.cells))
        out.fail(error->setting, error->text);
    // Encoded codes are upper case, unlike the codes write, which sends them as typed.
    out.set(block::kCodes, codes::CodesTextFromGrid(codes.cells, codes::CodeCase::Upper));
}

void DecodeClockCorrection(const ImageReader& in, clock::ClockCorrectionState& clock)
{
    const quint32 byte = in.value(block::kClockCorrection, QStringLiteral("Параметры, Коррекция хода часов за 30 дней"));
    // A byte outside the table leaves the track bar where it stood.
    if (const auto position = clock::CorrectionPosition(int(byte)))
        clock.position = *position;
}

void EncodeClockCorrection(const clock::ClockCorrectionState& clock, ImageWriter& out)
{
    const QString byte = clock::CorrectionByte(clock.position);
    // An empty byte means the position has no table entry; this fails instead of writing an empty
    // block.
    if (byte.isEmpty())
        out.fail(QStringLiteral("Параметры, Коррекция хода часов за 30 дней"), QString::number(clock.position));
    out.set(block::kClockCorrection, byte);
}

}  // namespace codec

using namespace codec;

DecodeResult DecodeImage(const ConfigImage& image, FormState& state)
{
    DecodeResult result;
    const ImageReader in(image);
    try {
        DecodeFirmwareVersion(in, state.parameters);
        DecodeSwitches(in, state.outputs);
        DecodeDialling(in, state.numbers);
        DecodePollPeriodAndBaud(in, state.parameters);
        DecodeAutoReset(in, state.numbers);
        // The flag block is read once and split between the numbers and outputs steps below.
        const quint32 flags = in.value(block::kDiallerFlags, QStringLiteral("Номера и Выходы: флаги дозвона и коммуникатора"));
        DecodeDiallerBits(flags, state.numbers);
        DecodeCommunicatorBits(flags, state.outputs);
        const QString linkField = DecodePanelAddress(in, state.parameters);
        // Both address fields are set as soon as 0084 is decoded, so they stay filled even if a
        // later step fails.
        result.linkAddressField = linkField;
        result.deviceAddress = link::DeviceAddressFromField(linkField);
        DecodeNetworkFlags(in, state.parameters);
        DecodeSecondNumberAndTests(in, state.numbers);
        DecodeDeviceCodeAndTime(in, state.parameters);
        DecodeNumberPause(in, state.numbers);
        DecodeTexts(in, state.parameters);
        DecodeObjectNumbers(in, state.numbers);
        DecodeCodes(in, state.codes);
        DecodeRelayRules(in, state.outputs);
        DecodeLoops(in, state.loops);
        DecodeUsers(in, state.users);
        DecodeClockCorrection(in, state.clock);
    } catch (const base::ConversionFailure& failure) {
        // Only the first failure is kept, because the throw leaves the try block and skips every
        // later step.
        result.error = failure.error();
    }
    return result;
}

EncodeResult EncodeForm(const FormState& state, ConfigImage& image)
{
    EncodeResult result;
    ImageWriter out(image);
    try {
        EncodeSwitches(state.outputs, out);
        EncodeDialling(state.numbers, out);
        EncodePollPeriodAndBaud(state.parameters, out);
        EncodeAutoReset(state.numbers, out);
        // Dialler bits and communicator bits occupy different bits of the same byte, so OR-ing
        // them builds block 0083 in one go.
        out.set(block::kDiallerFlags, base::HexByte(DiallerBits(state.numbers) | CommunicatorBits(state.outputs)));
        EncodePanelAddress(state.parameters, out);
        EncodeSecondNumberAndTests(state.numbers, out);
        EncodeDeviceCode(state.parameters, out);
        EncodeNumberPause(state.numbers, out);
        EncodeTexts(state.parameters, out);
        EncodeObjectNumbers(state.numbers, out);
        EncodeCodes(state.codes, out);
        EncodeRelayRules(state.outputs, out);
        EncodeLoops(state.loops, out);
        EncodeUsers(state.users, out);
        EncodeClockCorrection(state.clock, out);
    } catch (const base::ConversionFailure& failure) {
        result.error = failure.error();
    }
    return result;
}

}  // namespace nodra::config
