/*
 * Turns stored settings and slider positions into the Russian captions the settings window shows.
 * Positions are multiplied by a fixed step, or shown as counts with a unit. The firmware version
 * and operating time are formatted from their block texts, and an empty block is shown as needing
 * a read. The two entry lists are built once, on first use, and then shared.
 */
#include "config/labels.h"

#include "base/conversion_error.h"
#include "base/hex.h"

namespace nodra::config {

namespace {

// Ready-wait position 3 gives 30 s, labelled "30 c ". The two wait labels differ only by the
// trailing space.
constexpr int kSecondsPerWaitStep = 10;
const QString kUnreadOperatingTime = QStringLiteral("FFFFFF");  // erased memory: the panel never counted

}  // namespace

QString ReadyWaitLabel1(int position)
{
    return QString::number(kSecondsPerWaitStep * position) + QStringLiteral(" c ");
}

QString ReadyWaitLabel2(int position)
{
    return QString::number(kSecondsPerWaitStep * position) + QStringLiteral(" c");
}

QString AttemptsLabel(int position)
{
    return QString::number(position) + QStringLiteral(" р.");
}

QString HoursLabel(int position)
{
    return QString::number(position) + QStringLiteral(" ч.");
}

QString MinutesLabel(int position)
{
    return QString::number(position) + QStringLiteral(" мин.");
}

QString FirmwareVersionText(const QString& block)
{
    if (block.isEmpty())
        return QStringLiteral("Версия программы прибора (необходимо прочитать)");
    // Only the first two characters are used, as major and minor digit: block "23" gives version
    // 2.3.
    return QStringLiteral("Версия программы прибора ") + block.left(1) + QLatin1Char('.') + block.mid(1, 1);
}

std::optional<QString> OperatingTimeText(const QString& block)
{
    if (block.isEmpty())
        return QStringLiteral("Время наработки прибора (необходимо прочитать)");
    // Compared ignoring case, so "ffffff" also counts as never counted.
    if (block.compare(kUnreadOperatingTime, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Время наработки прибора (неизвестно)");
    const auto hours = base::HexNumber(block);
    if (!hours)
        return std::nullopt;
    // Thousands are grouped with dots from the right: 1234567 gets inserts at 4 and then 1, giving
    // 1.234.567. Three digits or fewer get none.
    QString digits = QString::number(*hours);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return QStringLiteral("Время наработки прибора ") + digits + QStringLiteral(" ч. ");
}

const QStringList& DelayEntries()
{
    // Sixteen delays in 20-second steps, so entry i stands for 20·i seconds, from none up to 5
    // min.
    static const QStringList entries = {
        QStringLiteral("без задержки"),   QStringLiteral("20 сек."),
        QStringLiteral("40 сек."),        QStringLiteral("1 мин."),
        QStringLiteral("1 мин. 20 сек."), QStringLiteral("1 мин. 40 сек."),
        QStringLiteral("2 мин."),         QStringLiteral("2 мин. 20 сек."),
        QStringLiteral("2 мин. 40 сек."), QStringLiteral("3 мин."),
        QStringLiteral("3 мин. 20 сек."), QStringLiteral("3 мин. 40 сек."),
        QStringLiteral("4 мин."),         QStringLiteral("4 мин. 20 сек."),
        QStringLiteral("4 мин. 40 сек."), QStringLiteral("5 мин."),
    };
    return entries;
}

const QStringList& ReportingFormatEntries()
{
    static const QStringList entries = {
        QStringLiteral("Contact ID (4/1/3/2/3, DTMF, Dual Tone/1400 Hz)"),
        QStringLiteral("Ademco Express (4/2, DTMF, Dual Tone/1400 Hz)"),
        QStringLiteral("Franklin, Sescoa (4/2, 20pps/1800 Hz, 2300/2300 Hz)"),
        QStringLiteral("Radionics (4/2, 40 pps/1800 Hz, 2300/2300 Hz)"),
        QStringLiteral("\"Сирена\""),
        QStringLiteral("\"Сирена+Ответ\""),
    };
    return entries;
}

}  // namespace nodra::config
