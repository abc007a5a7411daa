#pragma once
// What the installer does with a snapshot the site archive keeps: compare
// two of them setting by setting, load one into the tabs as "Открыть" loads
// a file, write one into the panel as a safe write, save one as a settings,
// codes or communicator file, and keep a site's journal archive as CSV.
// Each tells its outcome through the view, as the other operations do.

#include "base/outcome.h"
#include "config/form_state.h"
#include "config/safe_write.h"
#include "session/operations.h"
#include "session/session.h"
#include "sites/archive.h"

namespace nodra::session {

inline const QString kSnapshotSaved = QStringLiteral("Снимок установок сохранен");
inline const QString kSnapshotNotSaved = QStringLiteral("Не удалось сохранить снимок установок");
inline const QString kNoCodesInSnapshot = QStringLiteral("В снимке нет кодов событий");
inline const QString kNoGprsInSnapshot = QStringLiteral("В снимке нет установок GPRS: коммуникатор тогда не читался");
inline const QString kSnapshotUnreadable = QStringLiteral("Снимок установок не читается");

// Two snapshots compared as `nodra-cli diff` compares two files, as a
// window that shows `shown` would show each: the differences, the first's
// value first; "Установки совпадают" said when there are none.
ComparisonResult CompareSnapshots(const sites::SnapshotData& first, const sites::SnapshotData& second,
                                  const config::FormState& shown, link::OperationView& view);

// "Открыть в окне": the snapshot's settings into the image and `form`, as
// "Открыть" takes a file (through a file in the data folder, removed after).
base::Done OpenSnapshot(Session& session, const sites::SnapshotData& data, link::OperationView& view,
                        config::FormState& form);

// "Записать в прибор": the snapshot's settings written back as "Вернуть
// прежние установки" writes a backup: the panel read and kept first, only
// what differs sent, read back.
config::SafeWriteResult WriteSnapshot(Session& session, const sites::SnapshotData& data, link::OperationView& view,
                                      const config::FormState& shown);

// "Сохранить как...": by the path's extension, the settings file (.cn2), the
// codes file (.cd2; taken from the settings when the codes were not read
// apart) or the communicator's INI (.ini); another extension is a .cn2.
base::Done SaveSnapshotAs(const sites::SnapshotData& data, const QString& path, link::OperationView& view);

// The site's journal archive as CSV (sites::SiteJournalCsv), UTF-8 with a
// byte-order mark: "Журнал сохранен", or why not and the old file as it was.
base::Done SaveSiteJournalCsv(const QString& path, const QList<sites::ArchivedEvent>& events,
                              link::OperationView& view);

}  // namespace nodra::session
