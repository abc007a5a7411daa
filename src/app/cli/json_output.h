#pragma once
// show, diff and search as JSON (--json): one object each (search --all an
// array), UTF-8, ending with a line break. JSON escapes what it must itself;
// texts are the window's own, as they stand.

#include "config/settings_comparison.h"
#include "config/settings_words.h"

#include <QByteArray>

namespace nodra::cli {

// {"file": PATH, "settings": [{"tab", "captions": [...], "value"}, ...]}
QByteArray SettingsJson(const QString& file, const QList<config::SettingLine>& lines);
// {"left": NAME, "right": NAME, "differences": [{"tab", "caption", "left", "right"}, ...]};
// a side without the setting is null.
QByteArray DifferencesJson(const QList<config::SettingDifference>& differences, const QString& left,
                           const QString& right);
// {"address": 0-254, "baud": N}
QByteArray FoundJson(int address, qint32 baud);
// [{"address": 0-254, "baud": N}, ...]: every panel on the line.
QByteArray PanelsJson(const QList<std::pair<int, qint32>>& panels);

}  // namespace nodra::cli
