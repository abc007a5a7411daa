/*
 * Edits the extended settings of one loop, kept in a 29-byte block shared by the four loops and a
 * 4-byte record per loop. open checks both blocks and decodes them into ten slider bars. Each bar
 * keeps its stored byte, the position it first showed and its current position. Level bars sit on
 * a 0.2 mA scale converted from the byte, while the others use the byte itself. place and
 * setPosition re-run applyLimits, which keeps the norm and the two fire levels below the
 * short-circuit level and apart from each other. apply writes the bars back into the image, and
 * any bar left unmoved keeps its original byte.
 */
#include "base/conversion_error.h"
#include "base/hex.h"
#include "config/loop_extended.h"

#include <QByteArray>

namespace nodra::config {

namespace {

// The common block starts with one byte of loop kinds, with bit n set when loop n uses the
// alternating check. Seven groups of four bytes follow, and the byte at group + n − 1 belongs to
// loop n: 1 + 7 × 4 = 29.
constexpr int kCommonBytes = 29;
constexpr int kRecordBytes = 4;
// Offsets in the common block of the groups of four bytes, one per loop.
constexpr int kCheckPeriodGroup = 1;
// One byte serves both break counters. The alternating and resistive bars both read it, and apply
// writes back only the one that matches the loop's kind.
constexpr int kBreakCounterGroup = 5;
constexpr int kShortCounterGroup = 9;
constexpr int kFireCounterGroup = 13;
constexpr int kShortLevelGroup = 17;
constexpr int kBreakCurrentGroup = 21;
constexpr int kMaxNormGroup = 25;
// Bytes of a loop's extended record.
constexpr int kRecordShortLevel = 0;
constexpr int kRecordFireAgain = 1;
constexpr int kRecordFire = 2;
constexpr int kRecordFire2 = 3;

// Distances the dependent limits keep, in positions of 0.2 mA.
constexpr int kNormBelowShort = 5;   // 1 mA
constexpr int kFire2BelowNorm = 10;  // 2 mA
constexpr int kFireAboveFire2 = 10;  // 2 mA

struct BarForm {
    TrackRange range;
    bool level;  // scaled; the others store the position itself
};

// Ranges on the form, in the order of LoopBar.
constexpr std::array<BarForm, kLoopBarCount> kForm = {{
    {{1, 20}, false},    // check period, 0.4 s per step
    {{1, 3}, false},     // alternating break counter
    {{5, 25}, true},     // break current
    {{1, 100}, false},   // resistive break counter
    {{55, 140}, true},   // short-circuit level
    {{45, 135}, true},   // maximum norm
    {{15, 135}, true},   // "Пож.Р"
    {{5, 130}, true},    // "Пож.2"
    {{1, 100}, false},   // short-circuit counter
    {{1, 100}, false},   // fire counter
}};

// A value in units of 10^-decimals written with the locale's separator and
// no trailing zeros: 26 tenths give "2,6", 20 tenths "2".
QString decimalText(int units, int decimals, const QLocale& locale)
{
    // With two decimals, 1200 hundredths gives the fraction "00", which is stripped to empty, so
    // the text is "12". 60 hundredths gives "0" and "6", so "0,6" in a comma locale.
    int divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    QString fraction = QStringLiteral("%1").arg(units % divisor, decimals, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    const QString whole = QString::number(units / divisor);
    return fraction.isEmpty() ? whole : whole + locale.decimalPoint() + fraction;
}

constexpr int kLevelTenthsPerStep = 2;        // 0.2 mA
constexpr int kPeriodTenthsPerStep = 4;       // 0.4 s
constexpr int kCurrentHundredthsPerCount = 12;  // 0.12 mA

}  // namespace

int LevelPosition(int byte)
{
    // Byte 100 gives (600 + 5) / 10 = 60. Since 6 × byte is even, the fraction is never .5. A
    // round trip can drift: byte 1 gives position 1, which LevelByte turns into 2.
    return (6 * byte + 5) / 10;  // round(byte × 0.6); never exactly half way
}

int LevelByte(int position)
{
    // Position 60 gives 603 / 6 = 100, and position 55 gives 553 / 6 = 92.
    return (10 * position + 3) / 6;  // round(position / 0.6)
}

QString LevelText(int position, const QLocale& locale)
{
    // Position 13 is 26 tenths, shown as "2,6 мА" in a comma locale.
    return decimalText(kLevelTenthsPerStep * position, 1, locale) + QStringLiteral(" мА");
}

QString CheckPeriodText(int position, const QLocale& locale)
{
    return decimalText(kPeriodTenthsPerStep * position, 1, locale) + QStringLiteral(" c");
}

QString CounterText(int position)
{
    return QString::number(position) + QStringLiteral(" р.");
}

QString CurrentNormText(const QString& currentBlock, const QLocale& locale)
{
    const auto counts = base::HexNumber(currentBlock);
    // A count above 0xFF, or text that HexNumber rejects, is shown as needing a read. Otherwise
    // 100 counts give 1200 hundredths, shown as "12 мА".
    if (!counts || *counts > 0xFF)
        return QStringLiteral("Текущая норма  (необходимо прочитать)");
    return QStringLiteral("Текущая норма ") + decimalText(kCurrentHundredthsPerCount * int(*counts), 2, locale)
           + QStringLiteral(" мА");
}

LoopExtendedModel::LoopExtendedModel()
{
    // Every bar starts at its form minimum, and applyLimits then fits the dependent ranges. Short
    // 55 caps the norm at 50, norm 45 caps "Пож.2" at 35, and "Пож.Р" gets 15 to 45.
    for (size_t i = 0; i < bars_.size(); ++i)
        bars_[i] = {kForm[i].range, kForm[i].range.min, kForm[i].range.min, kForm[i].range.min};
    applyLimits();
}

QString LoopExtendedModel::caption() const
{
    return QStringLiteral("Расширенные установки для ШС %1").arg(loop_);
}

bool LoopExtendedModel::enabled(LoopBar bar) const
{
    switch (bar) {
    case LoopBar::CheckPeriod:
    case LoopBar::AlternatingBreaks:
        return alternating_;
    case LoopBar::BreakCurrent:
    case LoopBar::ResistiveBreaks:
        return !alternating_;
    case LoopBar::ShortCounter:
        return false;  // the panel fixes it; shown only
    default:
        return true;
    }
}

void LoopExtendedModel::place(LoopBar bar, int stored)
{
    Bar& b = bars_[index(bar)];
    b.stored = stored;
    // A stored value outside the bar's range is clamped, so its position differs from the one
    // shown and the bar counts as moved. apply then writes the clamped value instead of the stored
    // one.
    b.shown = kForm[index(bar)].level ? LevelPosition(stored) : stored;
    b.position = b.range.clamp(b.shown);
    applyLimits();
}

void LoopExtendedModel::applyLimits()
{
    // The order matters. The norm is clamped before its position bounds both fire levels, and
    // "Пож.2" is clamped before it sets the minimum of "Пож.Р". For example, short 100 gives a
    // norm max of 95, norm 95 gives a "Пож.2" max of 85, and "Пож.2" at 60 gives "Пож.Р" a range
    // of 70 to 95. The ranges are recomputed on each call, so raising the short level widens them
    // again.
    Bar& shortLevel = bars_[index(LoopBar::ShortLevel)];
    Bar& norm = bars_[index(LoopBar::MaxNorm)];
    Bar& fire = bars_[index(LoopBar::FireLevel)];
    Bar& fire2 = bars_[index(LoopBar::Fire2Level)];
    norm.range.max = shortLevel.position - kNormBelowShort;
    norm.position = norm.range.clamp(norm.position);
    fire2.range.max = norm.position - kFire2BelowNorm;
    fire2.position = fire2.range.clamp(fire2.position);
    fire.range.max = norm.position;
    fire.range.min = fire2.position + kFireAboveFire2;
    fire.position = fire.range.clamp(fire.position);
}

void LoopExtendedModel::setPosition(LoopBar bar, int position)
{
    Bar& b = bars_[index(bar)];
    b.position = b.range.clamp(position);
    applyLimits();
}

bool LoopExtendedModel::moved(LoopBar bar) const
{
    const Bar& b = bars_[index(bar)];
    return b.position != b.shown;
}

int LoopExtendedModel::value(LoopBar bar) const
{
    const Bar& b = bars_[index(bar)];
    if (!moved(bar))
        return b.stored;  // not moved since opening: no drift from the scale
    return kForm[index(bar)].level ? LevelByte(b.position) : b.position;
}

QString LoopExtendedModel::label(LoopBar bar, const QLocale& locale) const
{
    const int p = position(bar);
    if (bar == LoopBar::CheckPeriod)
        return CheckPeriodText(p, locale);
    return kForm[index(bar)].level ? LevelText(p, locale) : CounterText(p);
}

std::optional<base::ConversionError> LoopExtendedModel::open(const ConfigImage& image, int loop)
{
    const QString setting = QStringLiteral("Расширенные установки для ШС %1").arg(loop);
    const QString commonText = image.block(block::kLoopExtendedCommon);
    const QString recordText = image.block(block::LoopExtendedRecord(loop));
    // On a bad block, the error names the caption, the block address and its text. It returns
    // before any member changes, so the loop opened before stays as it was.
    if (!base::IsHexBytes(commonText) || commonText.size() < 2 * kCommonBytes)
        return base::ConversionError{setting, AddressText(block::kLoopExtendedCommon), commonText};
    if (!base::IsHexBytes(recordText) || recordText.size() < 2 * kRecordBytes)
        return base::ConversionError{setting, AddressText(block::LoopExtendedRecord(loop)), recordText};
    const QByteArray common = QByteArray::fromHex(commonText.toLatin1());
    const QByteArray record = QByteArray::fromHex(recordText.toLatin1());
    // The loop's byte within a group of the common block: group 25 for loop 3 is byte 27.
    const auto ofLoop = [&](int group) { return int(quint8(common[group + loop - 1])); };

    loop_ = loop;
    opened_ = true;
    alternating_ = (quint8(common[0]) >> loop) & 1;
    // Every limit starts from the form, so nothing is left over from the loop before.
    for (size_t i = 0; i < bars_.size(); ++i)
        bars_[i].range = kForm[i].range;
    // ShortLevel is placed before MaxNorm so that the norm's maximum is set before its position is
    // clamped. MaxNorm goes before the fire levels for the same reason.
    place(LoopBar::BreakCurrent, ofLoop(kBreakCurrentGroup));
    place(LoopBar::ResistiveBreaks, ofLoop(kBreakCounterGroup));
    place(LoopBar::CheckPeriod, ofLoop(kCheckPeriodGroup));
    place(LoopBar::AlternatingBreaks, ofLoop(kBreakCounterGroup));
    place(LoopBar::ShortCounter, ofLoop(kShortCounterGroup));
    place(LoopBar::FireCounter, ofLoop(kFireCounterGroup));
    place(LoopBar::ShortLevel, ofLoop(kShortLevelGroup));
    place(LoopBar::MaxNorm, ofLoop(kMaxNormGroup));
    // "Пож.2" first: its position sets the lower limit of "Пож.Р".
    place(LoopBar::Fire2Level, quint8(record[kRecordFire2]));
    place(LoopBar::FireLevel, quint8(record[kRecordFire]));
    // Kept as read. apply writes it back until the fire level is moved.
    fireAgain_ = quint8(record[kRecordFireAgain]);
    current_ = image.block(block::LoopCurrent(loop));
    return std::nullopt;
}

void LoopExtendedModel::apply(ConfigImage& image) const
{
    QByteArray common = QByteArray::fromHex(image.block(block::kLoopExtendedCommon).toLatin1());
    // Nothing is written before a successful open, or when the common block decodes to fewer than
    // 29 bytes.
    if (!opened_ || common.size() < kCommonBytes)
        return;
    const auto setOfLoop = [&](int group, int byte) { common[group + loop_ - 1] = char(byte); };
    const quint8 kinds = quint8(common[0]);
    // Only bit loop_ of the kinds byte changes; the bits of the other loops are kept.
    common[0] = char(alternating_ ? kinds | (1 << loop_) : kinds & ~(1 << loop_));
    // Only the bars of the chosen kind are written. The other kind's check-period or break-current
    // byte keeps its old value.
    if (alternating_) {
        setOfLoop(kCheckPeriodGroup, value(LoopBar::CheckPeriod));
        setOfLoop(kBreakCounterGroup, value(LoopBar::AlternatingBreaks));
    } else {
        setOfLoop(kBreakCurrentGroup, value(LoopBar::BreakCurrent));
        setOfLoop(kBreakCounterGroup, value(LoopBar::ResistiveBreaks));
    }
    setOfLoop(kShortCounterGroup, value(LoopBar::ShortCounter));
    setOfLoop(kFireCounterGroup, value(LoopBar::FireCounter));
    setOfLoop(kShortLevelGroup, value(LoopBar::ShortLevel));
    setOfLoop(kMaxNormGroup, value(LoopBar::MaxNorm));
    QByteArray record(kRecordBytes, '\0');
    record[kRecordShortLevel] = char(value(LoopBar::ShortLevel));
    // The panel keeps "Пож.Р" twice; the factory's copy differs by one count
    // and stays so until the installer moves the level.
    record[kRecordFireAgain] = char(moved(LoopBar::FireLevel) ? value(LoopBar::FireLevel) : fireAgain_);
    record[kRecordFire] = char(value(LoopBar::FireLevel));
    record[kRecordFire2] = char(value(LoopBar::Fire2Level));
    image.setBlock(block::kLoopExtendedCommon, QString::fromLatin1(common.toHex().toUpper()));
    image.setBlock(block::LoopExtendedRecord(loop_), QString::fromLatin1(record.toHex().toUpper()));
}

}  // namespace nodra::config
