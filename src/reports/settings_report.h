#pragma once
// The settings printout: two A4 pages of what the tabs show (loops and
// their measurement settings, outputs; users, telephone numbers,
// parameters), every value taken from the report variables.

#include "base/conversion_error.h"
#include "base/hex.h"
#include "config/form_state.h"
#include "config/image.h"
#include "reports/report_layout.h"
#include "reports/settings_variables.h"

#include <QDate>
#include <QLocale>
#include <optional>

namespace nodra::reports {

// The two pages for these variables. The auto-reset flag decides whether
// the reset hours are printed: the tab keeps showing hours while the reset
// is off, and a printout saying "5 ч." then would mislead.
Report SettingsReport(const ReportVariables& variables, bool autoReset, const QDate& date);

struct SettingsReportResult {
    Report report;
    std::optional<base::ConversionError> error;  // no report: a loop's extended settings cannot be loaded
};

// The printout of the tabs as they stand, dated `date`.
SettingsReportResult BuildSettingsReport(const config::FormState& form, const config::ConfigImage& image,
                                         const QLocale& locale, const QDate& date);

}  // namespace nodra::reports
