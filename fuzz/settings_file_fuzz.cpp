// Any file opened as a settings file ("Открыть"), then encoded again as
// "Сохранить" does: a refused file changes nothing, and no image holds
// anything but hex text.

#include "config/codec.h"
#include "config/defaults.h"
#include "fuzz_support.h"
#include "session/operations.h"

using namespace nodra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::InputFile(fuzz::Bytes(data, size), ".cn2");
    session::Session& session = fuzz::StartedSession();
    const config::ConfigImage before = config::FactoryImage();
    session.image() = before;
    config::FormState form = session.startForm();
    fuzz::QuietView view;
    const base::Done opened = session::OpenSettings(session, path, view, form);
    fuzz::Require(opened.outcome != base::Outcome::Refused || session.image() == before,
                  "a refused file leaves the image as it was");
    fuzz::RequireHexImage(session.image(), "opening");
    config::EncodeForm(form, session.image());
    fuzz::RequireHexImage(session.image(), "encoding what was opened");
    return 0;
}
