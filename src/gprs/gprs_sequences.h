#pragma once
// The "GPRS" tab's two buttons: read every communicator setting from the
// panel into the tab's state, and write the state into the panel. Each runs
// its exchanges in a fixed order, stops at the first that fails, and tells
// the installer the outcome in the plain message box: also a port that
// cannot be opened (missing, busy), with the port's reason, and one that
// fails under an exchange (unplugged), with the failure message.

#include "base/outcome.h"
#include "gprs/communicator_link.h"
#include "gprs/gprs_state.h"
#include "gprs/messages.h"

#include <QString>

namespace nodra::gprs {

// Progress bar maxima the two sequences set.
inline constexpr int kReadProgressMaximum = 19;
inline constexpr int kWriteProgressMaximum = 22;


// "Прочитать GPRS с прибора". The fields are read into a copy and take it
// over only when every read has succeeded: a read that stops leaves them
// exactly as they were.
base::Done ReadCommunicatorSettings(CommunicatorLink& link, const QString& portName, GprsState& state);
// "Записать GPRS в прибор". What was written before a failure stays written;
// a field the communicator cannot take is refused before anything is sent,
// and empty server entries are written only when the installer answers the
// question naming them (Refused otherwise, nothing sent).
base::Done WriteCommunicatorSettings(CommunicatorLink& link, const QString& portName, const GprsState& state);

}  // namespace nodra::gprs
