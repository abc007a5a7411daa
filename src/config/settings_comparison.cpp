#include "config/settings_comparison.h"

#include "base/whole_file.h"

#include <QHash>
#include <algorithm>
#include <tuple>

namespace nodra::config {

namespace {

// A setting is the same setting on both sides when it stands under the same
// captions of the same tab.
QString Key(const SettingLine& line)
{
    return line.tab + QLatin1Char('\n') + line.captions.join(QLatin1Char('\n'));
}

QList<const SettingLine*> Settings(const QList<SettingLine>& lines)
{
    QList<const SettingLine*> settings;
    for (const SettingLine& line : lines)
        if (line.kind == WordsKind::Setting)
            settings << &line;
    return settings;
}

}  // namespace

QList<SettingDifference> CompareWords(const QList<SettingLine>& first, const QList<SettingLine>& second)
{
    const QList<const SettingLine*> a = Settings(first);
    const QList<const SettingLine*> b = Settings(second);
    QHash<QString, qsizetype> inFirst;
    for (qsizetype i = 0; i < a.size(); ++i)
        inFirst.insert(Key(*a[i]), i);

    // Each difference sorts where its setting stands in the first list; one
    // the first side lacks, just before the next setting both sides have, so
    // that what the first side has there comes before what the second has.
    struct Placed {
        std::tuple<qsizetype, int, qsizetype> order;
        SettingDifference difference;
    };
    QList<Placed> placed;
    QHash<QString, const SettingLine*> inSecond;
    qsizetype next = a.size();
    for (qsizetype j = b.size() - 1; j >= 0; --j) {
        const QString key = Key(*b[j]);
        inSecond.insert(key, b[j]);
        if (const auto found = inFirst.constFind(key); found != inFirst.cend()) {
            next = *found;
            continue;
        }
        placed.append({{next, -1, j}, {b[j]->tab, b[j]->caption(), QString(), b[j]->value}});
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        const SettingLine* other = inSecond.value(Key(*a[i]));
        const QString value = other ? other->value : QString();
        if (!other || value != a[i]->value)
            placed.append({{i, 0, 0}, {a[i]->tab, a[i]->caption(), a[i]->value, value}});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& x, const Placed& y) { return x.order < y.order; });

    QList<SettingDifference> differences;
    for (const Placed& p : placed)
        differences << p.difference;
    return differences;
}

QString ShownValue(const QString& value)
{
    return value.isEmpty() ? kNoValue : value;
}

QString ComparisonText(const QList<SettingDifference>& differences, const QString& firstName,
                       const QString& secondName)
{
    // The two values line up under the longer of the two names.
    const qsizetype width = std::max(firstName.size(), secondName.size()) + 1;
    const auto side = [width](const QString& name, const QString& value) -> QString {
        return QStringLiteral("    ") + QString(name + QLatin1Char(':')).leftJustified(width) + QLatin1Char(' ')
               + ShownValue(value) + QLatin1Char('\n');
    };
    QString text;
    QString tab;
    for (const SettingDifference& difference : differences) {
        if (difference.tab != tab) {
            tab = difference.tab;
            text += tab + QLatin1Char('\n');
        }
        text += QStringLiteral("  ") + difference.caption + QLatin1Char('\n');
        text += side(firstName, difference.first);
        text += side(secondName, difference.second);
    }
    return text;
}

base::Done SaveComparisonFile(const QString& path, const QString& text, link::OperationView& view)
{
    if (const auto reason = base::SaveWholeFile(path, text.toUtf8())) {
        view.showMessage(link::MessageKind::Error, QStringLiteral("Не удалось сохранить сравнение"), *reason);
        return {base::Outcome::Failed};
    }
    view.showMessage(link::MessageKind::Confirmation, QString(), QStringLiteral("Сравнение сохранено"));
    return {base::Outcome::Succeeded};
}

}  // namespace nodra::config
