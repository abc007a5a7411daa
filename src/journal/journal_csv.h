#pragma once
// The journal list as the installer keeps it: a comma-separated file of the
// rows read, newest event first ("Сохранить журнал", nodra-cli journal --csv).

#include "base/outcome.h"
#include "journal/journal_list.h"
#include "link/operation_view.h"

#include <QList>
#include <QString>

namespace nodra::journal {

// The header "№,Событие", then one line per row; a name with a comma or a
// quotation mark is quoted.
QString JournalCsv(const QList<JournalRow>& rows);

// Writes the file (UTF-8): "Журнал сохранен", or "Не удалось сохранить
// журнал" with the system's reason and the old file as it was.
base::Done SaveJournalCsv(const QString& path, const QList<JournalRow>& rows, link::OperationView& view);

}  // namespace nodra::journal
