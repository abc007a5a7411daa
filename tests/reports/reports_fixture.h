#pragma once
// The tabs the printouts are made from: a window that has just started,
// after "Открыть" of a file.

#include "../config/config_fixture.h"

namespace nodra::test {

// The window after "Открыть" of a file holding the factory image with these
// blocks changed.
inline config::StartupState Opened(const QStringList& blocks)
{
    config::StartupState state = config::Startup();
    state.image = ImageWith(blocks, state.image);
    config::DecodeImage(state.image, state.form);
    return state;
}

}  // namespace nodra::test
