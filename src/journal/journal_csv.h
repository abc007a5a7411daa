#pragma once
// The journal list as the installer keeps it: a file of the rows read,
// newest event first, that a spreadsheet set up for Russian opens in two
// columns ("Сохранить журнал", nodra-cli journal --csv).

#include "base/outcome.h"
#include "journal/journal_list.h"
#include "link/operation_view.h"

#include <QList>
#include <QString>

namespace nodra::journal {

// The header "№;Событие", then one line per row, fields separated by ";";
// a name with a separator, a comma or a quotation mark is quoted.
QString JournalCsv(const QList<JournalRow>& rows);

// Writes the file (UTF-8 with a byte-order mark): "Журнал сохранен", or "Не удалось сохранить
// журнал" with the system's reason and the old file as it was.
base::Done SaveJournalCsv(const QString& path, const QList<JournalRow>& rows, link::OperationView& view);

}  // namespace nodra::journal
