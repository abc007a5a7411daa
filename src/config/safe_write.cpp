#include "config/safe_write.h"

#include "config/changed_blocks.h"
#include "config/messages.h"
#include "config/panel_transfer.h"
#include "config/settings_words.h"
#include "config/write_checks.h"
#include "link/busy_handle.h"
#include "link/device_search.h"
#include "link/port.h"
#include "link/transactions.h"

#include <QDateTime>
#include <QStringList>

namespace nodra::config {

using base::Outcome;
using link::MessageKind;

namespace {

QList<SettingLine> Words(const ConfigImage& image, const FormState& shown)
{
    return DescribeImage(image, shown).lines;
}

// What changed between two images of the panel, in words; where words
// cannot tell (an image the tabs cannot show), the blocks by address.
QList<SettingDifference> Changes(const ConfigImage& from, const ConfigImage& to, const FormState& shown,
                                 const std::vector<WriteUnit>& units)
{
    QList<SettingDifference> changes = CompareWords(Words(from, shown), Words(to, shown));
    if (!changes.isEmpty())
        return changes;
    for (const WriteUnit& unit : units) {
        for (int address : unit.blocks) {
            if (from.block(address) != to.block(address))
                changes.push_back({QString(), QStringLiteral("Блок %1").arg(AddressText(address)), from.block(address),
                                   to.block(address)});
        }
        if (unit.codePiece != kNone && from.block(block::kCodes) != to.block(block::kCodes))
            changes.push_back({QString(), QStringLiteral("Коды, часть %1").arg(unit.codePiece + 1), QString(), QString()});
    }
    return changes;
}

std::vector<WriteUnit> Candidates(bool codesOnly)
{
    std::vector<WriteUnit> units;
    for (const WriteUnit& unit : WriteUnits()) {
        if (!codesOnly || unit.codePiece != kNone)
            units.push_back(unit);
    }
    return units;
}

// The installer's choice after a write that went wrong: the way back where
// there is a backup to go back to, else just the message.
bool OfferRestore(link::OperationView& view, const SafeWriteReport& report, const QString& message,
                  const QString& details)
{
    if (!report.backup) {
        view.showMessage(MessageKind::Error, kWriteFailed, message);
        return false;
    }
    return view.ask({MessageKind::Error, kWriteFailed, message, details, kRestorePrevious, kClose, false});
}

}  // namespace

QString ChangeLine(const SettingDifference& d)
{
    const QString where = d.tab.isEmpty() ? d.caption : d.tab + QStringLiteral(" — ") + d.caption;
    if (d.first.isEmpty() && d.second.isEmpty())
        return where;
    return QStringLiteral("%1: %2 → %3").arg(where, ShownValue(d.first), ShownValue(d.second));
}

QString WriteLedger::summary() const
{
    QStringList names;
    for (const SettingDifference& d : settings)
        names << (d.tab.isEmpty() ? d.caption : d.tab + QStringLiteral(" — ") + d.caption);
    QString text = QStringLiteral("Записано %1 из %2 блоков").arg(written).arg(total);
    if (!names.isEmpty())
        text += QStringLiteral(": ") + names.join(QStringLiteral("; "));
    return text;
}

QString WriteLedger::details() const
{
    QStringList lines{QStringLiteral("Записано %1 из %2 блоков").arg(written).arg(total)};
    for (const SettingDifference& d : settings)
        lines << ChangeLine(d);
    return lines.join(QLatin1Char('\n'));
}

std::vector<ReadUnit> ReadUnitsFor(const std::vector<WriteUnit>& units)
{
    bool codes = false;
    QList<int> blocks;
    for (const WriteUnit& unit : units) {
        codes = codes || unit.codePiece != kNone;
        for (int address : unit.blocks)
            blocks << address;
    }
    std::vector<ReadUnit> reads;
    for (const ReadUnit& read : ReadUnits()) {
        bool needed = read.codePiece != kNone ? codes : false;
        for (int address : read.blocks)
            needed = needed || blocks.contains(address);
        if (needed)
            reads.push_back(read);
    }
    return reads;
}

bool FindingsAccepted(link::OperationView& view, const FormState& shown)
{
    const QList<WriteFinding> findings = CheckBeforeWrite(shown);
    if (findings.isEmpty())
        return true;
    const QString message =
        QStringLiteral("Замечаний к установкам: %1. Записать их в прибор все равно?").arg(findings.size());
    return view.ask({MessageKind::Confirmation, kCheckFindings, message, FindingsText(findings), kWriteAnyway,
                     kBackToSettings, false});
}

SafeWriteResult SafeWrite(link::PanelLink& link, link::OperationView& view, const SafeWriteRequest& request)
{
    const link::RunningOperation running(link, view);
    if (!running)
        return {Outcome::NotStarted};
    SafeWriteResult result;
    SafeWriteReport& report = result.data;
    link::Port& port = link.port();
    const auto ended = [&](Outcome outcome) {
        if (port.isOpen())
            port.close();
        result.outcome = outcome;
        return result;
    };

    if (!request.restoring && !request.codesOnly && !FindingsAccepted(view, request.shown))
        return ended(Outcome::Refused);

    // The panel as it is, read into an image of its own: the backup, and
    // what the write is compared with. The blocks a read does not bring in
    // are never written, so they compare equal.
    ConfigImage before = request.toWrite;
    bool compared = false;
    // The port opened once for the whole write (the reading before, the
    // units, the restart, the wait for the panel and the read-back): each
    // opening costs a lock file and the terminal's set-up. A port that
    // cannot be opened is told by the reading, which tries it again.
    (void)link::FailureToOpen(port);
    if (!request.full) {
        const Outcome read = ReadPanelUnits(link, view, before, kReadBeforeWriteCaption);
        if (read == Outcome::Cancelled)
            return ended(Outcome::Cancelled);
        if (read != Outcome::Succeeded) {
            // Nothing to keep and nothing to compare with: only the installer
            // can say that the whole write as it was made before is wanted.
            if (!view.ask({MessageKind::Error, kReadFailed, kWriteWithoutComparing, QString(), kYes, kNo, false}))
                return ended(Outcome::Failed);
        } else {
            compared = true;
        }
    }

    // A backup is a settings file: the blocks a file does not carry are
    // written back as the panel holds them now, not as some other image has them.
    ConfigImage toWrite = request.toWrite;
    if (request.restoring && compared) {
        for (const BlockInfo& info : Blocks()) {
            if (!info.inFile)
                toWrite.setBlock(info.address, before.block(info.address));
        }
    }

    std::vector<WriteUnit> units;
    if (compared) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto saved = SaveBackup(request.dataFolder, before, now, request.codesOnly);
        if (const QString* reason = std::get_if<QString>(&saved)) {
            view.showMessage(MessageKind::Error, kBackupSaveFailed, *reason);
            return ended(Outcome::Failed);
        }
        report.backup = std::get<Backup>(saved);
        PruneBackups(request.dataFolder, now);
        for (const WriteUnit& unit : Candidates(request.codesOnly)) {
            if (!UnitUnchanged(before, toWrite, unit))
                units.push_back(unit);
        }
        if (!units.empty())
            report.changes = Changes(before, toWrite, request.shown, units);
        if (units.empty()) {
            view.showMessage(MessageKind::Confirmation, QString(), kAlreadyEqual);
            return ended(Outcome::Succeeded);
        }
    } else {
        units = Candidates(request.codesOnly);
    }
    report.unitsChanged = int(units.size());

    if (const auto portError = link::FailureToOpen(port)) {
        view.showMessage(MessageKind::Error, kWriteFailed, *portError);
        return ended(Outcome::Failed);
    }
    link::WrittenBlocks marker(link);
    link::BusyHandle busy(link, view);
    const auto broke = [&](Outcome outcome) {
        busy.close();
        if (port.isOpen())
            port.close();
        link.partialWrite().clearMarker();
        if (report.unitsWritten == 0) {
            view.showMessage(MessageKind::Error, kWriteFailed, kNothingWritten);
            return ended(outcome);
        }
        const std::vector<WriteUnit> written(units.begin(), units.begin() + report.unitsWritten);
        WriteLedger ledger{report.unitsWritten, report.unitsChanged,
                           Changes(before, WithUnitsWritten(before, toWrite, written), request.shown, written)};
        report.restoreRequested = OfferRestore(view, report, ledger.summary(), ledger.details());
        report.ledger = ledger;
        return ended(outcome);
    };

    busy.show(request.restoring ? kRestoreCaption : request.writeCaption.isEmpty() ? kWriteCaption : request.writeCaption);
    if (link::CheckCancel(busy))
        return broke(Outcome::Cancelled);
    for (const WriteUnit& unit : units) {
        if (!link::WriteEeprom(link, AddressText(unit.address), WriteUnitData(toWrite, unit)))
            return broke(Outcome::Failed);
        ++report.unitsWritten;
        if (report.unitsWritten == 1)
            marker.firstBlockWritten();
        if (link::CheckCancel(busy))
            return broke(Outcome::Cancelled);
        busy.setProgress(100.0 * report.unitsWritten / double(units.size()));
    }

    // Still at the old address: the panel takes its new settings on restart,
    // and may restart without answering, so the link moves either way.
    report.restartAnswered = link::RestartPanel(link);
    if (!request.codesOnly) {
        view.showConnection(MoveLink(link, toWrite));
        report.linkMoved = true;
    }
    busy.close();

    // What was written, read back where the panel now listens.
    link::AwaitPanel(link);
    ConfigImage readBack = before;
    const Outcome back = ReadPanelUnits(link, view, readBack, kReadBackCaption, ReadUnitsFor(units), false);
    const QString restartNote = report.restartAnswered ? QString() : QLatin1Char('\n') + link::kRestartUnansweredText;
    if (back != Outcome::Succeeded) {
        view.showMessage(MessageKind::Error, QString(), kReadBackFailed + restartNote);
        return ended(back == Outcome::Cancelled ? Outcome::Cancelled : Outcome::Failed);
    }
    std::vector<WriteUnit> differing;
    for (const WriteUnit& unit : units) {
        if (!UnitUnchanged(readBack, toWrite, unit))
            differing.push_back(unit);
    }
    if (!differing.empty()) {
        const ConfigImage expected = WithUnitsWritten(before, toWrite, units);
        report.readBackDifferences = Changes(readBack, expected, request.shown, differing);
        QStringList lines;
        for (const SettingDifference& d : report.readBackDifferences)
            lines << ChangeLine(d);
        report.restoreRequested = OfferRestore(view, report, kReadBackDiffers, lines.join(QLatin1Char('\n')));
        return ended(Outcome::Failed);
    }
    const QString headline =
        request.restoring ? kRestored : request.doneHeadline.isEmpty() ? kWritten : request.doneHeadline;
    view.showMessage(MessageKind::Confirmation, headline, kVerified + restartNote);
    return ended(Outcome::Succeeded);
}

}  // namespace nodra::config
