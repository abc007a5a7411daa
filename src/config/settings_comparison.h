#pragma once
// Two sets of settings compared setting by setting in the words the tabs
// use: what differs between a panel and the window, two settings files, a
// file and the factory defaults, or what was written and what the panel
// holds afterwards. Only the settings count (the panel's readings, such as
// its firmware version or a loop's current, are no settings).

#include "base/outcome.h"
#include "config/settings_words.h"
#include "link/operation_view.h"

#include <QList>
#include <QString>

namespace nodra::config {

// Shown where a side has no value: an empty field, or a setting that side
// does not have (the break current of an alternating loop).
inline const QString kNoValue = QStringLiteral("—");

struct SettingDifference {
    QString tab;      // "Шлейфы"
    QString caption;  // "ШС 1, Тип"
    QString first;    // the value on each side, in words; empty: none
    QString second;

    friend bool operator==(const SettingDifference&, const SettingDifference&) = default;
};

// Every setting whose words differ, in the order of the tabs and their
// controls; empty when the two agree.
QList<SettingDifference> CompareWords(const QList<SettingLine>& first, const QList<SettingLine>& second);

// A value as a comparison shows it: kNoValue for none.
QString ShownValue(const QString& value);

// The differences as text, grouped by tab, each side under its name:
//   Шлейфы
//     ШС 1, Тип
//       Прибор: Охранный тип
//       Окно:   Пожарный тип
QString ComparisonText(const QList<SettingDifference>& differences, const QString& firstName,
                       const QString& secondName);

// The comparison window's "Сохранить...": the text in UTF-8, "Сравнение
// сохранено"; or "Не удалось сохранить сравнение" with the system's reason,
// and the old file as it was.
base::Done SaveComparisonFile(const QString& path, const QString& text, link::OperationView& view);

}  // namespace nodra::config
