/*
 * Computes the named texts the settings printout reads, from the tab states in the form and from
 * each loop's extended settings as the loop window model shows them. SettingsVariables runs one
 * filler per tab through a Collector that writes into a ReportVariables. The order is loops, then
 * the loop measurements (which can stop the whole run with a conversion error), then outputs,
 * users, telephone numbers and parameters. ReportVariables keeps values under lower-case names and
 * remembers the order and spelling in which names were first set.
 */
#include "reports/settings_variables.h"

#include "base/conversion_error.h"
#include "clock/correction.h"
#include "config/labels.h"
#include "config/loop_extended.h"
#include "link/connection.h"

namespace nodra::reports {

namespace {

using namespace config;

// A current norm text longer than this is the "not read" text, which the
// printout replaces by one word.
constexpr int kLongestNormText = 24;
// "Текущая норма" is dropped from the norm text; the blank after it stays.
constexpr int kNormCaptionLength = 13;

QString YesNo(bool on)
{
    return on ? QStringLiteral("Да") : QStringLiteral("Нет");
}

QString Connected(bool on)
{
    return on ? QStringLiteral("Подкл.") : QStringLiteral("Откл.");
}

QString AllOrAny(const RelayRule& rule)
{
    return rule.all ? QStringLiteral("И") : QStringLiteral("ИЛИ");
}

// What a drop-down list shows: its selected entry, nothing without a selection.
QString Entry(const QStringList& entries, int index)
{
    // An index of -1, or one at or past the list's end, gives an empty text instead of an
    // out-of-range access.
    return index >= 0 && index < entries.size() ? entries[index] : QString();
}

// A thin writer over ReportVariables. Calling it sets one variable, and perLoop sets one Yes/No
// variable per loop.
class Collector {
public:
    explicit Collector(ReportVariables& variables) : variables_(variables) {}
    void operator()(const QString& name, const QString& value) { variables_.set(name, value); }
    // One variable per loop, "psh1" to "psh4".
    void perLoop(const QString& stem, const std::array<bool, kLoopCount>& on)
    {
        // Loop n reads element n - 1, e.g. perLoop("psh", on) sets "psh1" from on[0].
        for (int n = 1; n <= kLoopCount; ++n)
            variables_.set(stem + QString::number(n), YesNo(on[size_t(n - 1)]));
    }

private:
    ReportVariables& variables_;
};

void Loops(Collector& set, const LoopsState& loops)
{
    // The text printed in the intrusion-only columns of a fire loop.
    const QString notIntrusion = QStringLiteral(" - ");
    for (int n = 1; n <= kLoopCount; ++n) {
        const LoopSettings& loop = loops.loops[size_t(n - 1)];
        const QString number = QString::number(n);
        set(u"sost" + number, loop.enabled ? QStringLiteral("Вкл.") : QStringLiteral("Выкл."));
        set(u"type" + number, loop.intrusion ? QStringLiteral("Охранный") : QStringLiteral("Пожарный"));
        set(u"enter" + number, loop.intrusion ? Entry(DelayEntries(), loop.entryDelay) : notIntrusion);
        set(u"exit" + number, loop.intrusion ? Entry(DelayEntries(), loop.exitDelay) : notIntrusion);
        // The first loop's cell has always printed a bare hyphen.
        const QString fire = n == 1 ? QStringLiteral("-") : notIntrusion;
        set(u"halarm" + number, loop.intrusion ? YesNo(loop.silentAlarm) : fire);
    }
}

std::optional<base::ConversionError> LoopMeasurements(Collector& set, const ConfigImage& image, const QLocale& locale)
{
    for (int n = 1; n <= kLoopCount; ++n) {
        // A fresh model is opened for each loop on that loop's part of the image. The first loop
        // that fails ends the run and its error is returned, with the variables of earlier loops
        // already set.
        LoopExtendedModel window;
        if (auto error = window.open(image, n))
            return error;
        const QString number = QString::number(n);
        const auto label = [&](LoopBar bar) { return window.label(bar, locale); };
        // The type text names the loop kind with one label in brackets: the check period for an
        // alternating loop, the break current for a resistive one. The closing bracket is added
        // once for both, and the breaks counter below likewise follows the loop kind.
        const QString type = window.alternating() ? QString(u"Знакопеременный (" + label(LoopBar::CheckPeriod))
                                                  : QString(u"Резестивный (" + label(LoopBar::BreakCurrent));
        set(u"extype" + number, type + u')');
        set(u"count_obr" + number, label(window.alternating() ? LoopBar::AlternatingBreaks : LoopBar::ResistiveBreaks));
        set(u"cKZ" + number, label(LoopBar::ShortCounter));
        set(u"cPoj" + number, label(LoopBar::FireCounter));
        set(u"KZ" + number, label(LoopBar::ShortLevel));
        set(u"wKZ" + number, label(LoopBar::MaxNorm));
        set(u"poj1_" + number, label(LoopBar::FireLevel));
        set(u"poj2_" + number, label(LoopBar::Fire2Level));
        set(u"normnorm" + number, CurrentNormVariable(window.currentNorm(locale)));
    }
    return std::nullopt;
}

void Outputs(Collector& set, const OutputsState& outputs)
{
    // Rule indices 0, 1 and 2 are the states "Пожар", "Тревога" and "Неисправность". Suffix 1
    // marks the fire relay and 2 the fault relay, matching the numbers relayRow in the report
    // reads.
    const auto& fire = outputs.fireRelayRules;
    const auto& fault = outputs.faultRelayRules;
    set(u"sostPoj"_qs, Connected(outputs.fireRelay));
    set(u"sostNeispr"_qs, Connected(outputs.faultRelay));
    set(u"sostSZO"_qs, Connected(outputs.sirenOutput));
    set(u"sostKom"_qs, Connected(outputs.communicatorConnected));
    // Rows of each relay: "Пожар", "Тревога", "Неисправность".
    set(u"upoj1"_qs, AllOrAny(fire[0]));
    set(u"upoj2"_qs, AllOrAny(fault[0]));
    set(u"utrev1"_qs, AllOrAny(fire[1]));
    set(u"utrev2"_qs, AllOrAny(fault[1]));
    set(u"uneisp1"_qs, AllOrAny(fire[2]));
    set(u"uneisp2"_qs, AllOrAny(fault[2]));
    // Loop stems per state: the fire relay uses "psh", "tsh" and "nsh", and the fault relay uses
    // the same stems with a leading "n".
    set.perLoop(u"psh"_qs, fire[0].loops);
    set.perLoop(u"npsh"_qs, fault[0].loops);
    set.perLoop(u"tsh"_qs, fire[1].loops);
    set.perLoop(u"ntsh"_qs, fault[1].loops);
    set.perLoop(u"nsh"_qs, fire[2].loops);
    set.perLoop(u"nnsh"_qs, fault[2].loops);
    set(u"ogran_sost"_qs, YesNo(outputs.sirenLimited));
    set(u"vr_sost"_qs, MinutesLabel(outputs.sirenLimitMinutes));
}

void Users(Collector& set, const UsersState& users)
{
    // Every user gets a password variable. Only the first kUsersWithAccess users get loop-access
    // variables, named "u<u>sh<n>".
    for (int u = 1; u <= kUserCount; ++u)
        set(u"pass" + QString::number(u), users.users[size_t(u - 1)].password);
    for (int u = 1; u <= kUsersWithAccess; ++u)
        set.perLoop(QStringLiteral("u%1sh").arg(u), users.users[size_t(u - 1)].loopAccess);
}

void Numbers(Collector& set, const NumbersState& numbers, const QLocale& locale)
{
    for (int i = 1; i <= 2; ++i) {
        // Telephones 1 and 2 each set nine variables with the index appended. Only the ready-wait
        // label function differs between them, and the test start uses the locale's short time
        // format.
        const TelephoneSettings& t = numbers.telephones[size_t(i - 1)];
        const QString number = QString::number(i);
        set(u"nomer" + number, t.number);
        set(u"nobj" + number, t.objectNumber);
        set(u"svob" + number, YesNo(t.checkFree));
        set(u"zan" + number, YesNo(t.checkBusy));
        set(u"waitsign" + number, i == 1 ? ReadyWaitLabel1(t.readyWait) : ReadyWaitLabel2(t.readyWait));
        set(u"protocol" + number, Entry(ReportingFormatEntries(), t.format));
        set(u"txtcode" + number, t.testCode);
        set(u"begtest" + number, locale.toString(t.testStart, QLocale::ShortFormat));
        set(u"txtperiod" + number, HoursLabel(t.testPeriodHours));
    }
    set(u"pause"_qs, numbers.numberPause + u" c");  // a Latin c, as the label beside the field
    set(u"poputki"_qs, AttemptsLabel(numbers.diallingAttempts));
    set(u"sbrosvnorm"_qs, HoursLabel(numbers.autoResetHours));
}

void Parameters(Collector& set, const ParametersState& p, const clock::ClockCorrectionState& clock)
{
    set(u"id_obj"_qs, p.objectText);
    for (int n = 1; n <= kLoopCount; ++n)
        set(u"id_sh" + QString::number(n), p.loopTexts[size_t(n - 1)]);
    set(u"net"_qs, YesNo(p.networkConnection));
    set(u"vunosn"_qs, YesNo(p.remoteCommunicator));
    set(u"prover_opros"_qs, YesNo(p.pollCheck));
    set(u"period_opros"_qs, p.pollPeriod);
    set(u"speed"_qs, Entry(link::PanelBaudEntries(), p.panelBaud));
    set(u"adres"_qs, p.panelAddress);
    set(u"korekc"_qs, clock::CorrectionLabel(clock.position));
    // The device code parts are joined with dots, e.g. parts "12" and "34" give "12.34".
    QStringList code;
    for (const QString& part : p.deviceCode)
        code << part;
    set(u"nodracode"_qs, code.join(u'.'));
}

}  // namespace

// Keeps texts of up to 24 characters and drops the first 13, which is the caption. For example,
// "Текущая норма 1,25" (18 characters) gives " 1,25" with its leading blank, while any
// 25-character text gives "неизвестно".
QString CurrentNormVariable(const QString& normText)
{
    if (normText.size() > kLongestNormText)
        return QStringLiteral("неизвестно");
    return normText.mid(kNormCaptionLength);
}

// A later set with a name that differs only in case replaces the value under the same key. It
// keeps the spelling and position first recorded in names_.
void ReportVariables::set(const QString& name, const QString& value)
{
    const QString key = name.toLower();
    if (!values_.contains(key))
        names_ << name;
    values_.insert(key, value);
}

// The lookup lower-cases the name the same way, so "CKZ1" finds what was set as "cKZ1".
std::optional<QString> ReportVariables::value(const QString& name) const
{
    const auto found = values_.constFind(name.toLower());
    if (found == values_.constEnd())
        return std::nullopt;
    return *found;
}

// On a measurement error the result carries the error and only the variables set up to that point,
// and BuildSettingsReport discards them.
SettingsVariablesResult SettingsVariables(const FormState& form, const ConfigImage& image, const QLocale& locale)
{
    SettingsVariablesResult result;
    Collector set(result.variables);
    // Loops runs first and does not use the image, so its variables are present even when the
    // measurements fail.
    Loops(set, form.loops);
    if (auto error = LoopMeasurements(set, image, locale)) {
        result.error = error;
        return result;
    }
    Outputs(set, form.outputs);
    Users(set, form.users);
    Numbers(set, form.numbers, locale);
    Parameters(set, form.parameters, form.clock);
    return result;
}

}  // namespace nodra::reports
