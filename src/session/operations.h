#pragma once
// The operations that work on what the session holds (the image, the device
// address, the communicator's settings) besides the line: read-all and
// write-all, the settings and codes files, the codes write and the
// communicator's sequences. Each tells the installer its outcome through the
// view and returns the common result; those that change what the tabs show
// take a copy of it, which they change only when they succeed (the caller
// then loads it into the tabs): a read or a file that fails, or that the
// tabs cannot show, leaves the image, the tabs and the device address as
// they were.

#include "base/outcome.h"
#include "codes/codes_transfer.h"
#include "config/form_state.h"
#include "config/panel_transfer.h"
#include "config/safe_write.h"
#include "config/settings_comparison.h"
#include "gprs/gprs_state.h"
#include "journal/journal_transfer.h"
#include "session/session.h"

#include <functional>

namespace nodra::session {

// Each operation on the panel is recorded in the site archive under the
// current site when there is one (see recording.h), failed and cancelled
// ones too; an archive that fails adds its line after the operation's own
// message and changes nothing of the outcome.

// "Прочитать все": the panel read into an image of its own and decoded over
// a copy of `form`; only when both are whole is the confirmation shown and,
// once the installer has closed it, the image taken over and `form`
// changed. A panel that was read but cannot be shown is told with the
// setting that failed ("Установки прочитаны, но не могут быть показаны").
base::Done ReadAll(Session& session, link::OperationView& view, config::FormState& form);

// How "Записать все" sends: the safe write (the panel read and kept first,
// only what differs sent, read back), or every block as it was always done
// (`nodra-cli write --full`: no reading before, no backup, no read-back).
enum class WriteMode { Safe, Full };

// "Записать все": `form` encoded into a copy of the image (a form that
// cannot be encoded, or a block of the wrong length, is refused and nothing
// is sent, not even the reading before the write), the findings asked
// about, then the safe write of the copy; the link follows the panel to the
// address and speed written. The copy becomes the session's image unless
// the write was refused. When the installer chooses "Вернуть прежние
// установки" in the failure message, the backup is written back at once.
config::SafeWriteResult WriteAll(Session& session, link::OperationView& view, const config::FormState& form,
                                 WriteMode mode = WriteMode::Safe);

// "Вернуть прежние установки": the backup (`backupPath`, or the newest in
// the session's data folder when empty) written back as a safe write of its
// own: the present state kept first, only what differs sent, read back. The
// tabs and the session's image stay as they are; `shown` only gives the
// words. "Нет сохранённой копии установок прибора" when there is none; a
// backup file that is refused sends nothing.
config::SafeWriteResult RestoreBackup(Session& session, link::OperationView& view, const config::FormState& shown,
                                      const QString& backupPath = QString());

inline const QString kCompareCaption = QStringLiteral("Сравнение установок...");
inline const QString kSettingsEqual = QStringLiteral("Установки совпадают");
inline const QString kCompareFailed = QStringLiteral("Не удалось сравнить установки");

// "Сравнить с прибором": the panel read into an image of its own (the
// session's image, the device address and the tabs stay as they are) and
// compared, setting by setting in words, with `form` as write-all would
// send it. Succeeded: the differences, the panel's value first; when there
// are none, "Установки совпадают" has been said. A form that cannot be
// encoded is refused, a panel whose settings cannot be put in words fails;
// both named.
using ComparisonResult = base::Result<QList<config::SettingDifference>>;
ComparisonResult ComparePanel(Session& session, link::OperationView& view, const config::FormState& form);

inline const QString& kVerifyFailed = config::kReadBackDiffers;

// After write-all: the panel read back at the address and speed the link
// has moved to, once it answers there again (a restarting panel is given a
// few seconds), and compared with `form`. Failed when anything differs:
// the differences, what was written first, and "Установки в приборе
// отличаются от записанных"; "Установки совпадают" when nothing does.
ComparisonResult VerifyWritten(Session& session, link::OperationView& view, const config::FormState& form);

// "Открыть": the file into an image of its own, decoded over a copy of
// `form`; both taken over only when whole: "Установки успешно загружены".
// A file that cannot be opened, is refused, or holds a setting the tabs
// cannot show (refused, naming it) changes nothing.
base::Done OpenSettings(Session& session, const QString& path, link::OperationView& view, config::FormState& form);

// "Сохранить": `form` into the image, the image into the chosen file.
base::Done SaveSettings(Session& session, const QString& chosen, link::OperationView& view,
                        const config::FormState& form);

// "Записать" of the "Коды" tab: the codes as typed become block 0208 and go
// to the panel as a safe write of the five code pieces (the panel's codes
// kept as a .cd2 beside the backup). A cell that is not hex digits is
// refused, nothing sent; block 0208 of the session's image takes the codes
// unless the write was refused.
config::SafeWriteResult WriteCodes(Session& session, link::OperationView& view, const codes::CodesState& codes,
                                   const config::FormState& shown);

// "Открыть" and "Сохранить" of the "Коды" tab: the file's codes into block
// 0208 and `form`'s code grid; the grid's codes into the file and block 0208.
base::Done OpenCodes(Session& session, const QString& path, link::OperationView& view, config::FormState& form);
base::Done SaveCodes(Session& session, const QString& chosen, link::OperationView& view,
                     const codes::CodesState& codes);

// The "GPRS" tab's two buttons on the port chosen in the port list, at the
// communicator's own speed; `state` is what the tab shows, `showProgress`
// its progress bar. Afterwards the port is back at the link speed chosen in
// the link baud list, so that the next panel operation finds the panel.
using ProgressShown = std::function<void(const gprs::GprsProgress&)>;
base::Done ReadCommunicator(Session& session, link::OperationView& view, gprs::GprsState& state,
                            const ProgressShown& showProgress = {});
base::Done WriteCommunicator(Session& session, link::OperationView& view, const gprs::GprsState& state,
                             const ProgressShown& showProgress = {});

// "Прочитать журнал" and "Очистить журнал": the journal sequences, the read
// merged into the current site's journal archive and a clear starting a new
// stretch of it; each with its line in the site's history.
journal::JournalReadResult ReadJournal(Session& session, link::OperationView& view, journal::JournalList& list);
journal::JournalClearResult ClearJournal(Session& session, link::OperationView& view, journal::JournalList& list);

}  // namespace nodra::session
