#pragma once
// "Найти прибор" with the site archive: the spots where panels answered on
// this port before are asked of the archive while the busy window already
// says so, then the line is searched, those spots first.

#include "link/device_search.h"
#include "link/operation_view.h"
#include "session/session.h"
#include "sites/archive.h"

#include <QString>

#include <functional>

namespace nodra::session {

inline const QString kAskingArchive = QStringLiteral("Поиск в архиве объектов...");
// %1 why the archive could not tell.
inline const QString kArchiveNotAsked = QStringLiteral("Архив объектов не ответил, прибор искали без него: %1");

// The archive the search asks, opened when it is needed (nodra-cli opens
// it only for the search), or why it could not be.
using ArchiveToAsk = std::function<sites::Stored<sites::SiteArchive*>()>;

// Searches the session's line (link::SearchDevice). Unless `wholeLine`,
// the archive is asked first (`ask`, or the session's own when it has one)
// for the spots of the sites last met on the port, with the busy window up
// ("Поиск в архиве объектов...") before the first call into it: a database
// slow to answer keeps the installer waiting in sight, not at a dead
// window, and "Отмена" then stops the search before its first probe. An
// archive that cannot answer is said once, as information after the
// search's own message, and the search sweeps as it does without one.
link::SearchResult SearchPanel(Session& session, link::OperationView& view, bool wholeLine,
                               const ArchiveToAsk& ask = {});

}  // namespace nodra::session
