/*
 * Carries out the two code buttons on the form state. The standard button also writes the default
 * codes text into the image; the zero button leaves the image as it is. Both overwrite the test
 * code of every telephone.
 */
#include "config/code_buttons.h"

namespace nodra::config {

namespace {

const QString kDefaultTestCode = QStringLiteral("1602");

void setTestCodes(FormState& state, const QString& code)
{
    for (TelephoneSettings& telephone : state.numbers.telephones)
        telephone.testCode = code;
}

}  // namespace

void ApplyStandardCodes(FormState& state, ConfigImage& image)
{
    image.setBlock(block::kCodes, codes::DefaultCodesText());
    state.codes.cells = codes::GridFromCodesText(codes::DefaultCodesText());
    setTestCodes(state, kDefaultTestCode);
}

void ZeroCodes(FormState& state)
{
    state.codes.cells = QStringList(codes::kRowCount, codes::kZeroCode);
    setTestCodes(state, codes::kZeroCode);
}

}  // namespace nodra::config
