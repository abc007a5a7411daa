#pragma once
// "Прочитать журнал" and "Очистить журнал": the journal's two exchanges with
// the panel, with the busy window, reporting in the message window and
// filling the list.

#include "base/outcome.h"
#include "journal/journal_list.h"
#include "link/operation_view.h"
#include "link/panel_link.h"

#include <QByteArray>

namespace nodra::journal {

// What a read found: the rows, newest event first (none when the journal
// is empty), and the panel's journal as it held it, for the site archive.
struct JournalRead {
    QList<JournalRow> rows;
    int pointer = 0;     // the write pointer, 0 to 255
    QByteArray records;  // the 256 records, record 1 first, one event number a byte
};

// Succeeded: the list shows the rows.
using JournalReadResult = base::Result<JournalRead>;

// Reads the pointer, the eight blocks of records and the pointer again, and
// builds the list. The port is closed afterwards.
JournalReadResult ReadJournal(link::PanelLink& link, link::OperationView& view, JournalList& list);

// Succeeded: every record and the pointer are zero; the list is emptied.
using JournalClearResult = base::Done;

// Zeroes the eight blocks of records, then 0026 and the pointer word at 0032.
// Blocks written before a failure or a cancellation stay zero.
JournalClearResult ClearJournal(link::PanelLink& link, link::OperationView& view, JournalList& list);

}  // namespace nodra::journal
