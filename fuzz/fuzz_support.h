#pragma once
// What the fuzz targets share: the input as a file for the loaders, the
// check that an image holds hex text only, and a view that shows nothing.

#include "base/outcome.h"
#include "config/form_state.h"
#include "config/image.h"
#include "link/operation_view.h"
#include "session/session.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace nodra::fuzz {

// The bytes as they came, for the decoders that take text.
inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Writes the input to this process's own file and returns its path; the
// loaders read files.
QString InputFile(const QByteArray& bytes, const char* extension);

// Stops the run with a message when any block of the image holds anything
// but hex digits: no input may leave such an image.
void RequireHexImage(const config::ConfigImage& image, const char* after);

// Stops the run when a rule the target checks does not hold.
inline void Require(bool holds, const char* rule)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz: broken: %s\n", rule);
        std::abort();
    }
}

// A session as the window has it right after start-up, on a line with no
// panel, made once for the run.
session::Session& StartedSession();

// What one of the session's "Открыть" operations did with the input as its
// file, in a window that has just started.
struct Opened {
    base::Done done;
    bool imageKept = false;  // the image is still the factory image
    bool formKept = false;   // the form is still the start form
    config::FormState form;
};
using OpenOperation = base::Done (*)(session::Session&, const QString&, link::OperationView&, config::FormState&);
Opened OpenInput(const QByteArray& bytes, const char* extension, OpenOperation open);

class QuietView final : public link::OperationView {
public:
    void showBusy(const QString&) override {}
    void setBusyCaption(const QString&) override {}
    void setProgress(double) override {}
    void closeBusy() override {}
    void showMessage(link::MessageKind, const QString&, const QString&) override {}
    void showPlainMessage(const QString&) override {}
};

}  // namespace nodra::fuzz
