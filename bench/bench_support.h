#pragma once
// What the benchmarks print beside every figure: the median of its runs,
// the runs themselves and the machine's load while they ran.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace nodra::bench {

inline double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline QString Runs(const QList<double>& values, int decimals)
{
    QStringList texts;
    for (double v : values)
        texts << QString::number(v, 'f', decimals);
    return texts.join(QStringLiteral(", "));
}

inline QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

}  // namespace nodra::bench
