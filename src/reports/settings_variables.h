#pragma once
// The variables of the settings printout: named texts computed from what
// the tabs show and from the loop window as each loop's extended settings
// would fill it. Names are matched without regard to letter case.

#include "base/conversion_error.h"
#include "base/hex.h"
#include "config/form_state.h"
#include "config/image.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace nodra::reports {

class ReportVariables {
public:
    void set(const QString& name, const QString& value);
    // Nothing for a name the printout does not know.
    std::optional<QString> value(const QString& name) const;
    // The value, or an empty text for an unknown name.
    QString text(const QString& name) const { return value(name).value_or(QString()); }
    // The names in the order they were set, as written there.
    const QStringList& names() const { return names_; }

private:
    QHash<QString, QString> values_;  // by lower-case name
    QStringList names_;
};

struct SettingsVariablesResult {
    ReportVariables variables;
    // A loop whose extended settings the loop window cannot load; the
    // printout cannot be made then.
    std::optional<base::ConversionError> error;
};

// "normnorm": the loop window's current norm text without the caption
// "Текущая норма", or "неизвестно" for a text longer than 24 characters
// (the text shown before the panel has been read).
QString CurrentNormVariable(const QString& normText);

// All 148 variables. The locale gives the decimal separator of the loop
// window's labels and the time format of the test start times.
SettingsVariablesResult SettingsVariables(const config::FormState& form, const config::ConfigImage& image,
                                          const QLocale& locale = QLocale());

}  // namespace nodra::reports
