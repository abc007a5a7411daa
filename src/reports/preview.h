#pragma once
// The print menu's printouts ("Печать установок", "Печать кодов", "Печать
// журнала"; the journal tab's "Печать" is the last one again). Each opens
// Qt's print preview over the window, from which the installer prints to
// any printer or saves a PDF, and returns once the preview is closed. A
// printout that cannot be made shows "Произошла ошибка" (kind 2) through
// the view instead, and the function returns false.

#include "codes/code_table.h"
#include "config/form_state.h"
#include "config/image.h"
#include "config/settings_comparison.h"
#include "journal/journal_list.h"
#include "link/operation_view.h"
#include "reports/print_table.h"

#include <QList>

class QWidget;

namespace nodra::reports {

inline const QString kPrintFailedMessage = QStringLiteral("Произошла ошибка");

// The tabs as they stand, and the image for the loops' extended settings.
bool PreviewSettings(QWidget* parent, link::OperationView& view, const config::FormState& form,
                     const config::ConfigImage& image);
// CodeGrid, through the window's print table.
bool PreviewCodes(QWidget* parent, link::OperationView& view, PrintTable& table, const codes::CodesState& codes);
// StringGrid1's rows, through the window's print table.
bool PreviewJournal(QWidget* parent, link::OperationView& view, PrintTable& table,
                    const QList<journal::JournalRow>& rows);

// The comparison window's "Печать...": the differences, each side under its name.
bool PreviewComparison(QWidget* parent, link::OperationView& view, const QList<config::SettingDifference>& differences,
                       const QString& firstName, const QString& secondName);

}  // namespace nodra::reports
