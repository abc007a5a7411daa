// The results of show, diff and search as JSON for scripts (--json); the
// shapes are those of the help page's JSON OUTPUT.

#include "app/cli/json_output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace nodra::cli {

namespace {

// An empty text becomes JSON null, so a side that lacks the setting reads null, not "".
QJsonValue ValueOrNull(const QString& value)
{
    return value.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

}  // namespace

// One object per line, in the order given; captions stay an array, and the value is kept as text
// even when empty, unlike in DifferencesJson.
QByteArray SettingsJson(const QString& file, const QList<config::SettingLine>& lines)
{
    QJsonArray settings;
    for (const config::SettingLine& line : lines)
        settings.append(QJsonObject{{QStringLiteral("tab"), line.tab},
                                    {QStringLiteral("captions"), QJsonArray::fromStringList(line.captions)},
                                    {QStringLiteral("value"), line.value}});
    // Indented output ends with a line break, so the document is a complete line on standard
    // output.
    return QJsonDocument(QJsonObject{{QStringLiteral("file"), file}, {QStringLiteral("settings"), settings}})
        .toJson(QJsonDocument::Indented);
}

// The list stays in the order given; an empty list still prints both names and "differences": [].
QByteArray DifferencesJson(const QList<config::SettingDifference>& differences, const QString& left,
                           const QString& right)
{
    QJsonArray list;
    for (const config::SettingDifference& difference : differences)
        list.append(QJsonObject{{QStringLiteral("tab"), difference.tab},
                                {QStringLiteral("caption"), difference.caption},
                                {QStringLiteral("left"), ValueOrNull(difference.first)},
                                {QStringLiteral("right"), ValueOrNull(difference.second)}});
    // left and right name the sides exactly as the caller passed them, before any escaping.
    return QJsonDocument(QJsonObject{{QStringLiteral("left"), left},
                                     {QStringLiteral("right"), right},
                                     {QStringLiteral("differences"), list}})
        .toJson(QJsonDocument::Indented);
}

namespace {

// Shared by the single and the --all output, so both carry the same two keys.
QJsonObject Found(int address, qint32 baud)
{
    return QJsonObject{{QStringLiteral("address"), address}, {QStringLiteral("baud"), int(baud)}};
}

}  // namespace

QByteArray FoundJson(int address, qint32 baud)
{
    return QJsonDocument(Found(address, baud)).toJson(QJsonDocument::Indented);
}

// Each pair becomes one object in list order; an empty list gives [].
QByteArray PanelsJson(const QList<std::pair<int, qint32>>& panels)
{
    QJsonArray array;
    for (const auto& [address, baud] : panels)
        array.append(Found(address, baud));
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

}  // namespace nodra::cli
