/*
 * Puts a form state into words, one SettingLine per caption. A Describer walks the tabs in a fixed
 * order (loops, outputs, users, numbers, codes, parameters), keeping the current tab and a stack
 * of captions so that each line carries the full path down to it. The loops' extended values come
 * from the image through a LoopExtendedModel, and the first error it reports is kept beside the
 * lines. DescribeImage decodes an image over a copy of the shown form and then describes that
 * copy.
 */
#include "config/settings_words.h"

#include "clock/correction.h"
#include "config/codec.h"
#include "config/labels.h"
#include "config/loop_extended.h"
#include "journal/event_table.h"
#include "link/connection.h"

#include <QLocale>

namespace nodra::config {

namespace {

// The tabs' own language: decimal commas as on a Russian desktop ("0,4 c"),
// whatever the machine's locale.
const QLocale kWordsLocale(QLocale::Russian);

QString YesNo(bool on)
{
    return on ? QStringLiteral("да") : QStringLiteral("нет");
}
// As the settings printout words them.
QString OnOff(bool on)
{
    return on ? QStringLiteral("Вкл.") : QStringLiteral("Выкл.");
}
QString Connected(bool on)
{
    return on ? QStringLiteral("Подкл.") : QStringLiteral("Откл.");
}
// An index outside the list, such as -1 for nothing chosen, gives "не выбрано".
QString Entry(const QStringList& entries, int index)
{
    return index >= 0 && index < entries.size() ? entries[index] : QStringLiteral("не выбрано");
}
// Names the loops that are set, in order: with only the first and third set this gives "ШС 1, ШС
// 3".
QString LoopList(const std::array<bool, kLoopCount>& loops)
{
    QStringList names;
    for (int n = 0; n < kLoopCount; ++n)
        if (loops[size_t(n)])
            names << QStringLiteral("ШС %1").arg(n + 1);
    return names.isEmpty() ? QStringLiteral("ни одного шлейфа") : names.join(QStringLiteral(", "));
}

class Describer {
public:
    Describer(const FormState& form, const ConfigImage& image) : form_(form), image_(image) {}

    // The order of these calls is the order of the lines, and so the order in which a comparison
    // lists its differences. words_ is moved out, so each Describer yields its words once;
    // DescribeSettings builds a fresh one for every call.
    SettingsWords describe()
    {
        loops();
        outputs();
        users();
        numbers();
        codes();
        parameters();
        return std::move(words_);
    }

private:
    // A line `depth` captions below the tab: the captions above it are those
    // of the last lines of smaller depth.
    void line(int depth, const QString& caption, const QString& value, WordsKind kind)
    {
        // Keeps the depth - 1 captions above this line and drops any deeper ones. After "ШС 1" at
        // depth 1, "Дополнительно" at 2 and "Ток обрыва" at 3, the path is {"ШС 1",
        // "Дополнительно", "Ток обрыва"}; the next loop's "ШС 2" at depth 1 cuts it back to {"ШС
        // 2"}. Depth starts at 1 and rises by at most one from the line before.
        path_.resize(depth - 1);
        path_ << caption;
        words_.lines.append({tab_, path_, value, kind});
    }
    void setting(int depth, const QString& caption, const QString& value)
    {
        line(depth, caption, value, WordsKind::Setting);
    }
    void heading(int depth, const QString& caption) { line(depth, caption, QString(), WordsKind::Heading); }
    void reading(int depth, const QString& text) { line(depth, text, QString(), WordsKind::Reading); }
    void tab(const QString& name)
    {
        tab_ = name;
        // A new tab starts with no captions above its first line.
        path_.clear();
    }

    void loops()
    {
        tab(QStringLiteral("Шлейфы"));
        for (int n = 1; n <= kLoopCount; ++n) {
            const LoopSettings& loop = form_.loops.loops[size_t(n - 1)];
            setting(1, QStringLiteral("ШС %1").arg(n), OnOff(loop.enabled));
            setting(2, QStringLiteral("Тип"), loop.intrusion ? QStringLiteral("Охранный тип") : QStringLiteral("Пожарный тип"));
            setting(2, QStringLiteral("\"Тихая\" тревога"), YesNo(loop.silentAlarm));
            setting(2, QStringLiteral("Вход в помещение"), Entry(DelayEntries(), loop.entryDelay));
            setting(2, QStringLiteral("Выход из помещения"), Entry(DelayEntries(), loop.exitDelay));
            extended(n);
        }
    }

    void extended(int n)
    {
        LoopExtendedModel window;
        // On an error the loop gets one line carrying the message and none of its bars; only the
        // first error across all loops is kept in words_.error.
        if (const auto error = window.open(image_, n)) {
            setting(2, QStringLiteral("Дополнительно"), error->message());
            if (!words_.error)
                words_.error = *error;
            return;
        }
        const auto bar = [&](LoopBar which, const QString& caption) {
            setting(3, caption, window.label(which, kWordsLocale));
        };
        // The kind decides which bars follow: an alternating loop has "Период импульса проверки",
        // a resistive one "Ток обрыва". Both kinds use the caption "Счетчик обрыва", so comparing
        // an alternating loop with a resistive one treats the two counters as one setting.
        setting(2, QStringLiteral("Дополнительно"),
                window.alternating() ? QStringLiteral("Знакопеременный") : QStringLiteral("Резестивный"));
        if (window.alternating()) {
            bar(LoopBar::CheckPeriod, QStringLiteral("Период импульса проверки"));
            bar(LoopBar::AlternatingBreaks, QStringLiteral("Счетчик обрыва"));
        } else {
            bar(LoopBar::BreakCurrent, QStringLiteral("Ток обрыва"));
            bar(LoopBar::ResistiveBreaks, QStringLiteral("Счетчик обрыва"));
        }
        bar(LoopBar::ShortLevel, QStringLiteral("Уровни состояний, КЗ"));
        bar(LoopBar::MaxNorm, QStringLiteral("Уровни состояний, Максимальная норма"));
        bar(LoopBar::FireLevel, QStringLiteral("Уровни состояний, Пож.Р"));
        bar(LoopBar::Fire2Level, QStringLiteral("Уровни состояний, Пож.2"));
        bar(LoopBar::ShortCounter, QStringLiteral("Счетчики, КЗ"));
        bar(LoopBar::FireCounter, QStringLiteral("Счетчики, Пож.Р и/или Пож.2"));
        // The measured current is a reading: its text is the caption, and comparisons skip it.
        reading(3, window.currentNorm(kWordsLocale));
    }

    void outputs()
    {
        const OutputsState& o = form_.outputs;
        tab(QStringLiteral("Выходы"));
        const QString states[kRelayStates] = {QStringLiteral("Состояние \"Пожар\""), QStringLiteral("Состояние \"Тревога\""),
                                              QStringLiteral("Состояние \"Неисправность\"")};
        const auto relay = [&](const QString& caption, bool on, const std::array<RelayRule, kRelayStates>& rules) {
            setting(1, caption, Connected(on));
            for (int s = 0; s < kRelayStates; ++s) {
                const RelayRule& rule = rules[size_t(s)];
                // Each state reads "И: " or "ИЛИ: " by rule.all, then its loops, such as "ИЛИ: ШС
                // 2" or "И: ни одного шлейфа".
                setting(2, states[s], (rule.all ? QStringLiteral("И: ") : QStringLiteral("ИЛИ: ")) + LoopList(rule.loops));
            }
        };
        relay(QStringLiteral("Реле \"Пожар\""), o.fireRelay, o.fireRelayRules);
        relay(QStringLiteral("Реле \"Неисправность\""), o.faultRelay, o.faultRelayRules);
        setting(1, QStringLiteral("Выход \"СЗО\""), Connected(o.sirenOutput));
        // Without the limit the value is "нет"; with it, the minutes as MinutesLabel words them.
        setting(2, QStringLiteral("Ограничение активного состояния"),
                o.sirenLimited ? MinutesLabel(o.sirenLimitMinutes) : QStringLiteral("нет"));
        setting(1, QStringLiteral("Коммуникатор"), o.communicatorConnected ? QStringLiteral("Подключен") : QStringLiteral("Отключен"));
        setting(1, QStringLiteral("Исполнение с коммуникатором"), YesNo(o.builtWithCommunicator));
    }

    void users()
    {
        tab(QStringLiteral("Пользователи"));
        for (int u = 1; u <= kUserCount; ++u) {
            const UserSettings& user = form_.users.users[size_t(u - 1)];
            heading(1, QStringLiteral("Пользователь %1").arg(u));
            setting(2, QStringLiteral("Пароль"), user.password.isEmpty() ? QStringLiteral("нет") : user.password);
            // Only users up to kUsersWithAccess have loop access to show; later users get a fixed
            // text and their loopAccess is not looked at.
            setting(2, QStringLiteral("Доступ"), u <= kUsersWithAccess ? LoopList(user.loopAccess)
                                                                     : QStringLiteral("неограниченный (третий уровень)"));
        }
    }

    void numbers()
    {
        const NumbersState& n = form_.numbers;
        tab(QStringLiteral("Номера"));
        const QString names[2] = {QStringLiteral("Первый номер телефона"), QStringLiteral("Второй номер телефона")};
        for (int i = 0; i < 2; ++i) {
            const TelephoneSettings& t = n.telephones[size_t(i)];
            heading(1, names[i]);
            setting(2, QStringLiteral("Номер телефона"), t.number.isEmpty() ? QStringLiteral("нет") : t.number);
            setting(2, QStringLiteral("Проверка сигнала \"Свободно\" перед началом набора"), YesNo(t.checkFree));
            setting(2, QStringLiteral("Проверка сигнала \"Занято\" после окончания набора"), YesNo(t.checkBusy));
            setting(2, QStringLiteral("Номер объекта"), t.objectNumber);
            setting(2, QStringLiteral("Время ожидания сигнала готовности от ПЦП"),
                    (i == 0 ? ReadyWaitLabel1(t.readyWait) : ReadyWaitLabel2(t.readyWait)).trimmed());
            setting(2, QStringLiteral("Протокол передачи данных"), Entry(ReportingFormatEntries(), t.format));
            setting(2, QStringLiteral("Код тестового сообщения"), t.testCode);
            // Hours on the 24-hour clock and minutes, each with a leading zero, such as "07:05".
            setting(2, QStringLiteral("Время начала теста"), t.testStart.toString(QStringLiteral("HH:mm")));
            setting(2, QStringLiteral("Период передачи тестового сообщения"), HoursLabel(t.testPeriodHours));
        }
        setting(1, QStringLiteral("Количество попыток дозвона"), AttemptsLabel(n.diallingAttempts));
        setting(1, QStringLiteral("Пауза между номерами"), n.numberPause + QStringLiteral(" с"));
        setting(1, QStringLiteral("Часы до автосброса коммуникатора в норму"),
                n.autoReset ? HoursLabel(n.autoResetHours) : QStringLiteral("нет"));
    }

    void codes()
    {
        tab(QStringLiteral("Коды"));
        for (int row = 1; row <= codes::kRowCount; ++row)
            setting(1, journal::EventName(journal::EventOfCodeRow(row)), form_.codes.cells.value(row - 1));
    }

    void parameters()
    {
        const ParametersState& p = form_.parameters;
        tab(QStringLiteral("Параметры"));
        heading(1, QStringLiteral("Текстовые идентификаторы"));
        setting(2, QStringLiteral("Объект"), p.objectText);
        for (int n = 1; n <= kLoopCount; ++n)
            setting(2, QStringLiteral("ШС %1").arg(n), p.loopTexts[size_t(n - 1)]);
        heading(1, QStringLiteral("Подключение"));
        setting(2, QStringLiteral("Разрешить сетевое подключение"), YesNo(p.networkConnection));
        setting(2, QStringLiteral("Разрешить выносной коммуникатор"), YesNo(p.remoteCommunicator));
        setting(2, QStringLiteral("Разрешить проверку опроса ведущим"), YesNo(p.pollCheck));
        setting(2, QStringLiteral("Максимальный период опроса"), p.pollPeriod + QStringLiteral(" с"));
        // A baud index outside the list gives "не выбрано"; trimmed drops the spaces around the
        // entry.
        setting(2, QStringLiteral("Скорость обмена"), Entry(link::PanelBaudEntries(), p.panelBaud).trimmed());
        setting(2, QStringLiteral("Адрес прибора"), p.panelAddress);
        QStringList code;
        for (const QString& part : p.deviceCode)
            code << part;
        // The device code's parts joined with dots, in the order deviceCode holds them.
        setting(1, QStringLiteral("Код прибора"), code.join(QLatin1Char('.')));
        heading(1, QStringLiteral("Время"));
        setting(2, QStringLiteral("Коррекция хода часов за 30 дней"), clock::CorrectionLabel(form_.clock.position));
        // The firmware version and the operating time are readings directly under the tab: their
        // text is the caption and they carry no value.
        reading(1, p.firmwareVersion);
        reading(1, p.operatingTime.trimmed());
    }

    const FormState& form_;
    const ConfigImage& image_;
    SettingsWords words_;
    QString tab_;
    QStringList path_;
};

}  // namespace

QString SettingLine::caption() const
{
    // Joins the captions with ", "; the tab is not part of it.
    return captions.join(QStringLiteral(", "));
}

SettingsWords DescribeSettings(const FormState& form, const ConfigImage& image)
{
    return Describer(form, image).describe();
}

SettingsWords DescribeImage(const ConfigImage& image, const FormState& shown)
{
    // The copy keeps what shown holds wherever decoding leaves a field alone, and the caller's
    // form is not touched.
    FormState form = shown;
    const DecodeResult decoded = DecodeImage(image, form);
    if (!decoded.ok())
        return {{}, decoded.error};
    // The extended settings are read from the same image that was just decoded.
    return DescribeSettings(form, image);
}

}  // namespace nodra::config
