#pragma once
// What the benchmarks print beside every figure: the median of its runs,
// the runs themselves, the machine's load while they ran and the times the
// machine stood still under them.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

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

// The times the machine stood still: a thread that asks to be woken every
// 5 ms and notes each wake-up that came 20 ms or more late. On a virtual
// machine whose host is busy, the whole guest (the simulated panel with it)
// is held up for tens, at times hundreds, of milliseconds, and the guest's
// own steal count does not show it. A simulated panel held up in the middle
// of a reply misses the program's time-out, which a real panel on a real
// line would not: such a figure tells of the host, not of the program.
class HoldUps {
public:
    struct Span {
        int count = 0;        // hold-ups of 20 ms or more
        qint64 longestUs = 0;
    };

    HoldUps()
        : thread_([this] { watch(); })
    {
    }
    ~HoldUps()
    {
        stop_ = true;
        thread_.join();
    }

    // Now on the watch's clock, to ask later what came since.
    static qint64 nowUs()
    {
        timespec t {};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
    }

    // The hold-ups that ended after `fromUs`.
    Span since(qint64 fromUs) const
    {
        const std::lock_guard lock(mutex_);
        Span span;
        for (const auto& [endUs, lengthUs] : seen_)
            if (endUs > fromUs) {
                ++span.count;
                span.longestUs = std::max(span.longestUs, lengthUs);
            }
        return span;
    }

    static QString describe(const Span& span)
    {
        if (span.count == 0)
            return QStringLiteral("none");
        return QStringLiteral("%1, longest %2 ms").arg(span.count).arg(span.longestUs / 1000);
    }

private:
    static constexpr qint64 kPeriodUs = 5000;
    static constexpr qint64 kHeldUpUs = 20000;

    void watch()
    {
        timespec at {};
        clock_gettime(CLOCK_MONOTONIC, &at);
        while (!stop_) {
            at.tv_nsec += kPeriodUs * 1000;
            if (at.tv_nsec >= 1000000000) {
                at.tv_nsec -= 1000000000;
                ++at.tv_sec;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
            const qint64 woken = nowUs();
            const qint64 lateUs = woken - (qint64(at.tv_sec) * 1000000 + at.tv_nsec / 1000);
            if (lateUs >= kHeldUpUs) {
                const std::lock_guard lock(mutex_);
                seen_.emplace_back(woken, lateUs);
                at.tv_sec = time_t(woken / 1000000);
                at.tv_nsec = long(woken % 1000000) * 1000;
            }
        }
    }

    std::atomic<bool> stop_ = false;
    mutable std::mutex mutex_;
    std::vector<std::pair<qint64, qint64>> seen_;  // (woken at, late by) in microseconds
    std::thread thread_;
};

}  // namespace nodra::bench
