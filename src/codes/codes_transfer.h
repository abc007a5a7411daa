#pragma once
// "Записать" of the "Коды" tab: the 80 report codes into the panel on their
// own, in five pieces of 32 bytes, then a restart so that the panel uses them.

#include "base/outcome.h"
#include "codes/code_table.h"
#include "link/operation_view.h"
#include "link/panel_link.h"

#include <QString>

namespace nodra::codes {

inline const QString kCodesWriteCaption = QStringLiteral("Запись кодов...");

// The codes in the panel's memory: five pieces of 32 bytes from 0208 on.
inline constexpr int kCodesAddress = 0x0208;
inline constexpr int kCodePieces = 5;
inline constexpr int kCodePieceBytes = 32;

// The data is the codes text the panel is sent (as typed: lower-case
// digits stay lower case), which becomes block 0208, and how many pieces
// the panel acknowledged. Refused (a cell that is not hex digits): nothing
// sent, no text. Succeeded: all five pieces written and acknowledged; the
// confirmation's second line says whether the restart was answered.
struct CodesWritten {
    QString codesText;
    int pieces = 0;
};
using CodesWriteResult = base::Result<CodesWritten>;

// Piece by piece; the port and the busy window are closed afterwards, and
// the outcome is shown.
CodesWriteResult WriteCodes(link::PanelLink& link, link::OperationView& view, const CodesState& codes);

}  // namespace nodra::codes
