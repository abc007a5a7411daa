#include "codes/codes_transfer.h"

#include "base/hex.h"
#include "codes/messages.h"
#include "link/busy_handle.h"
#include "link/transactions.h"

namespace nodra::codes {

using link::MessageKind;

namespace {


// The bar after piece k (1 to 5): 40, 60, 80, 100, and a full bar for the fifth.
constexpr double kPiecePercent = 20.0;

QString PieceAddress(int piece)
{
    return base::HexDigits(quint32(kCodesAddress + kCodePieceBytes * piece), 4);
}

}  // namespace

CodesWriteResult WriteCodes(link::PanelLink& link, link::OperationView& view, const CodesState& codes)
{
    using base::Outcome;
    const link::RunningOperation running(link, view);
    if (!running)
        return {Outcome::NotStarted};
    CodesWriteResult result;
    const auto end = [&](Outcome outcome, const QString& headline, const QString& message) {
        view.showMessage(MessageKind::Error, headline, message);
        result.outcome = outcome;
        return result;
    };

    // A cell that is not hex would reach the panel as it stands.
    if (const auto error = NotHexCode(codes.cells))
        return end(Outcome::Refused, kWriteFailed, error->message());

    link::Port& port = link.port();
    link::BusyHandle busy(link, view);
    busy.show(kCodesWriteCaption);
    result.data.codesText = CodesTextFromGrid(codes.cells, CodeCase::AsTyped);
    if (const auto portError = link::FailureToOpen(port)) {
        busy.close();
        return end(Outcome::Failed, kWriteFailed, *portError);
    }

    for (int piece = 0; piece < kCodePieces; ++piece) {
        const QString data = result.data.codesText.mid(2 * kCodePieceBytes * piece, 2 * kCodePieceBytes);
        if (!link::WriteEeprom(link, PieceAddress(piece), data)) {
            port.close();
            busy.close();
            return end(Outcome::Failed, QString(), kWriteFailed);
        }
        ++result.data.pieces;
        busy.setProgress(kPiecePercent * (result.data.pieces + 1));
        if (link::CheckCancel(busy))
            return end(Outcome::Cancelled, QString(), kWriteFailed);
    }
    // The panel takes the new codes into use on restart. Every piece was
    // acknowledged, so one that restarts without answering has them all the
    // same: confirmed, with the honest second line.
    const bool restarted = link::RestartPanel(link);
    port.close();
    busy.close();
    view.showMessage(MessageKind::Confirmation, kWritten,
                     restarted ? link::kRestartedText : link::kRestartUnansweredText);
    result.outcome = Outcome::Succeeded;
    return result;
}

}  // namespace nodra::codes
