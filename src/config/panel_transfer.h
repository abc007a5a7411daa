#pragma once
// "Прочитать все" and "Записать все": the whole image from the panel and
// back, with the busy window, the cancel check between the transactions and
// the outcome in the message window.

#include "base/outcome.h"
#include "config/codec.h"
#include "config/form_state.h"
#include "config/image.h"
#include "config/messages.h"
#include "link/operation_view.h"
#include "link/panel_link.h"

#include <QString>
#include <optional>

namespace nodra::config {

// The panel's whole configuration into an image of its own: every read
// unit in the table's order under the busy window with `caption`, into a
// fresh image that comes back only when every unit was read. A failure or a
// cancellation is told, a success is not (the caller says what it read
// for); either way nothing the program holds is touched, and afterwards the
// port is closed.
using PanelImage = base::Result<ConfigImage>;
PanelImage ReadPanelImage(link::PanelLink& link, link::OperationView& view, const QString& caption);

// Read-all into `image`: the panel's configuration replaces it only when
// every unit was read, then the confirmation is shown; a read that fails or
// is cancelled leaves it exactly as it was.
base::Done ReadAll(link::PanelLink& link, link::OperationView& view, ConfigImage& image);

// The reads of `units` (in their order) into `image` under the busy
// window, for an operation that already holds the link; a port it opened
// is closed afterwards (one the caller opened stays open). A failure is
// told unless `tellFailure` is false (the caller says it in its own words),
// a success never. A read that fails leaves the units before it stored: the
// caller reads into an image of its own.
base::Outcome ReadPanelUnits(link::PanelLink& link, link::OperationView& view, ConfigImage& image,
                             const QString& caption, const std::vector<ReadUnit>& units = ReadUnits(),
                             bool tellFailure = true);

// "ОК" with the panel's new address (block 0084) in Edit17, then the link
// baud list set to the panel's new speed (block 0081), closing the port;
// what the controls show now.
link::ConnectionShown MoveLink(link::PanelLink& link, const ConfigImage& image);

// Refused: a field could not be encoded, or a block's length would shift
// the panel's memory; nothing sent. The data says whether the link moved to
// the panel's new address and speed (it does once every unit is written,
// even when the restart goes unanswered).
using WriteAllResult = base::Result<bool>;

// The button: the form into the image, every write unit in the table's
// order (the panel's speed and address last), the restart at the old
// address, then the link moved to the address and the speed written (blocks
// 0084 and 0081). The outcome is shown. An image holding a
// block whose length would put the later blocks of its write unit at the
// wrong addresses is refused before anything is sent. A restart that no try
// got an answer to is still a success, confirmed with "Прибор не ответил на
// команду перезапуска" in place of "Прибор перезагружен": every unit was
// acknowledged, and the link moves, as the panel may have restarted all the same.
WriteAllResult WriteAll(link::PanelLink& link, link::OperationView& view, const FormState& form,
                        ConfigImage& image);

}  // namespace nodra::config
