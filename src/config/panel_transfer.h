#pragma once
// "Прочитать все" and "Записать все": the whole image from the panel and
// back, with the busy window, the cancel check between the transactions and
// the outcome in the message window.

#include "base/outcome.h"
#include "config/codec.h"
#include "config/form_state.h"
#include "config/image.h"
#include "link/operation_view.h"
#include "link/panel_link.h"

#include <QString>
#include <optional>

namespace nodra::config {

inline const QString kReadCaption = QStringLiteral("Чтение установок...");
inline const QString kWriteCaption = QStringLiteral("Запись установок...");

// Every read unit in the table's order into the image. A unit that fails
// stops the run and leaves its blocks as they were; the units before it keep
// what they brought. Afterwards the port is closed. Succeeded: every unit
// stored, and the confirmation has been closed (decoding the image into the
// tabs comes after it).
base::Done ReadAll(link::PanelLink& link, link::OperationView& view, ConfigImage& image);

// The same reads under another caption, for reading the panel into an image
// of its own (to compare it with the window): the same failures are told,
// a success is not.
base::Done ReadPanel(link::PanelLink& link, link::OperationView& view, ConfigImage& image, const QString& caption);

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
