#pragma once
// A write that loses nothing. Before anything is sent: the settings are
// checked for what leaves a site open (the installer decides), the panel is
// read into an image of its own and kept as a backup file. Then only the
// write units that differ from the panel go out, in the order of a full
// write (the panel's speed and address last), the panel is restarted, and
// what was written is read back at its new address and speed. A write that
// breaks names what it has changed and offers the way back: the backup
// written again, itself a write of this kind.

#include "base/outcome.h"
#include "config/backups.h"
#include "config/form_state.h"
#include "config/image.h"
#include "config/messages.h"
#include "config/settings_comparison.h"
#include "link/operation_view.h"
#include "link/panel_link.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace nodra::config {

// What a write that broke has done: how many of its units the panel took,
// and the settings they carry, in words (the panel's value before, the
// value written).
struct WriteLedger {
    int written = 0;
    int total = 0;
    QList<SettingDifference> settings;

    // "Записано 19 из 55 блоков: Шлейфы — ШС 1, Тип; ..." on one line.
    QString summary() const;
    // One setting a line, as the ledger window lists it and saves it.
    QString details() const;
};

struct SafeWriteRequest {
    ConfigImage toWrite;      // encoded, its block lengths checked
    FormState shown;          // what the tabs show: the words of both sides
    QString dataFolder;       // where backups/ lives
    bool codesOnly = false;   // the "Коды" tab's write: the five code pieces, the codes kept as a .cd2 too
    // Writing a backup back: nothing to ask (it is what the panel held), and
    // said as the way back.
    bool restoring = false;
    // Without comparing (asked when the reading before fails, or `nodra-cli
    // write --full`): every unit, no backup.
    bool full = false;
    QString writeCaption;     // the busy window while writing
    QString doneHeadline;     // the confirmation's first line; "Установки успешно записаны" when empty
};

struct SafeWriteReport {
    std::optional<Backup> backup;  // the panel as it was, once kept
    int unitsChanged = 0;          // units the write had to send
    int unitsWritten = 0;          // units the panel acknowledged
    bool linkMoved = false;        // the link follows the panel's new address and speed
    bool restartAnswered = false;
    std::optional<WriteLedger> ledger;          // a write that broke after some units
    QList<SettingDifference> readBackDifferences;  // first: the panel's value, second: the written one
    bool restoreRequested = false;  // the installer chose "Вернуть прежние установки"
    // What the write set out to change, in words (the panel's value before,
    // the value to write); empty when the panel already held it all, or for
    // a write that did not compare.
    QList<SettingDifference> changes;
};
using SafeWriteResult = base::Result<SafeWriteReport>;

// Succeeded: every changed unit written, the restart made, what was written
// read back equal (or nothing to write). Refused: the installer went back to
// the settings after the findings; nothing read or sent. Failed or
// cancelled: told, with the ledger when units were written, and the restore
// offered where a backup exists.
SafeWriteResult SafeWrite(link::PanelLink& link, link::OperationView& view, const SafeWriteRequest& request);

// "Шлейфы — ШС 1, Тип: Охранный → Пожарный": one change as the ledger lists it.
QString ChangeLine(const SettingDifference& difference);

// The findings of the checks before a write, asked about ("Записать все
// равно" / "Вернуться к установкам", the latter the default); true when
// there are none or the installer writes all the same.
bool FindingsAccepted(link::OperationView& view, const FormState& shown);

// The read units that bring in the blocks of `units` (all five code pieces
// when any piece is among them, as a piece is stored after the one before).
std::vector<ReadUnit> ReadUnitsFor(const std::vector<WriteUnit>& units);

}  // namespace nodra::config
