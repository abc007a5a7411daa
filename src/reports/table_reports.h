#pragma once
// The codes and journal printouts: the print table as three columns, the
// third ("Примечание") left empty for handwritten remarks, breaking across
// pages with the header row on each. The comparison's list prints the same way.

#include "config/settings_comparison.h"
#include "reports/print_table.h"
#include "reports/report_layout.h"

#include <QDate>

namespace nodra::reports {

// "Событие", "Код", "Примечание": 300, 80 and 300 units wide.
Report CodesReport(const PrintTable& table, const QDate& date);
// "№", "Событие", "Примечание": 80, 300 and 300 units wide.
Report JournalReport(const PrintTable& table, const QDate& date);

// The comparison window's list: a grey row for each tab, then one row per
// setting that differs, "Установка" and each side's value under its name.
Report ComparisonReport(const QList<config::SettingDifference>& differences, const QString& firstName,
                        const QString& secondName, const QDate& date);

}  // namespace nodra::reports
