#pragma once
// What the session records in the site archive: the panel's settings as read
// or written, under the site the installer works on, with a line in the
// site's history. A database that cannot be reached never changes what the
// panel's work came to: the recording says why it kept nothing, and the
// caller tells the installer so beside the operation's own message.

#include "config/form_state.h"
#include "session/session.h"

#include <QString>

namespace nodra::session {

inline const QString kNotArchived = QStringLiteral("Не записано в архив объектов: %1");

// Opens the archive the session records in: `database` names a PostgreSQL
// server (postgresql://user@host/db) or an SQLite file; empty is the file
// "sites.sqlite" in the session's data folder. With `off` (--no-archive,
// the window's setting) the session records nothing. Returns the message
// when the archive could not be opened; the session then works without it.
QString OpenSessionArchive(Session& session, const QString& database, bool off);

// The session's image, as a read-all has just taken it over (`form` is what
// the tabs show of it), kept under the current site as a "read" snapshot
// with an operation "read" that succeeded; the site's card takes the
// panel's object number, device code, address, speed and port. Empty when
// it was kept (or there is no site or no archive); otherwise the
// installer's line "Не записано в архив объектов: ...".
QString RecordReadAll(Session& session, const config::FormState& form, const QString& message = QString());

// What a site's card says of the panel the form shows: its object number
// (the first telephone number's) and its device code ("1.2.3.4").
QString ObjectNumberOf(const config::FormState& form);
QString DeviceCodeOf(const config::FormState& form);

}  // namespace nodra::session
