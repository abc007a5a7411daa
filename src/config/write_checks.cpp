/*
 * Looks through the form before a write for settings worth a warning: every loop off, user codes
 * left at the factory value, too short or shared, and telephone reporting without a number or with
 * an object number of zeros. Each finding names its tab, its caption and its text.
 * CheckBeforeWrite collects them loops first, then users, then numbers, and FindingsText turns
 * them into lines.
 */
#include "config/write_checks.h"

#include "config/defaults.h"

#include <QStringList>

namespace nodra::config {

namespace {

const QString kUsersTab = QStringLiteral("Пользователи");
const QString kNumbersTab = QStringLiteral("Номера");
const QString kLoopsTab = QStringLiteral("Шлейфы");

QString UserCaption(int user)
{
    return QStringLiteral("Пользователь %1, Пароль").arg(user);
}

QString TelephoneName(int index)
{
    return index == 0 ? QStringLiteral("Первый номер телефона") : QStringLiteral("Второй номер телефона");
}

void CheckUsers(const UsersState& users, QList<WriteFinding>& findings)
{
    for (int u = 1; u <= kUserCount; ++u) {
        const QString& code = users.users[size_t(u - 1)].password;
        if (code.isEmpty())
            continue;  // no code: the user cannot arm or disarm at all
        // A factory code gets only this finding even when it is also short, since the length check
        // is the else branch.
        if (code == DefaultPassword(u)) {
            findings.push_back({kUsersTab, UserCaption(u),
                                QStringLiteral("код оставлен заводским (%1): его знает каждый, кто видел прибор").arg(code)});
        } else if (code.size() < kShortestSafeUserCode) {
            findings.push_back({kUsersTab, UserCaption(u),
                                QStringLiteral("код короче %1 цифр (%2): его легко подобрать")
                                    .arg(kShortestSafeUserCode)
                                    .arg(code.size())});
        }
        // Only earlier users are compared, so the finding goes on the later of two users, and
        // break keeps one finding per user naming the lowest-numbered match: users 1, 2 and 3
        // sharing a code give users 2 and 3 each a finding naming user 1. Empty codes never reach
        // this loop, so users without a code are never matched with each other.
        for (int other = 1; other < u; ++other) {
            if (users.users[size_t(other - 1)].password == code) {
                findings.push_back({kUsersTab, UserCaption(u),
                                    QStringLiteral("тот же код, что у пользователя %1: прибор не различит их").arg(other)});
                break;
            }
        }
    }
}

void CheckNumbers(const NumbersState& numbers, QList<WriteFinding>& findings)
{
    const auto& phones = numbers.telephones;
    const bool reports = !phones[0].number.isEmpty() || !phones[1].number.isEmpty();
    if (!reports)
        return;  // a panel without a station: nothing is reported, nothing to check
    for (int i = 0; i < 2; ++i) {
        const TelephoneSettings& phone = phones[size_t(i)];
        if (phone.number.isEmpty()) {
            findings.push_back({kNumbersTab, TelephoneName(i) + QStringLiteral(", Номер телефона"),
                                QStringLiteral("номер пуст, а прибор передаёт извещения: дозвон на этот номер не состоится")});
            continue;
        }
        // An empty object number, or one made of zeros only such as "00" or "0000", gives this
        // finding.
        if (phone.objectNumber.isEmpty() || phone.objectNumber.count(QLatin1Char('0')) == phone.objectNumber.size()) {
            findings.push_back({kNumbersTab, TelephoneName(i) + QStringLiteral(", Номер объекта"),
                                QStringLiteral("номер объекта 0000: пульт не узнает, с какого объекта пришло извещение")});
        }
    }
}

void CheckLoops(const LoopsState& loops, QList<WriteFinding>& findings)
{
    // The first enabled loop ends the check, so the finding is added only when every loop is off.
    for (const LoopSettings& loop : loops.loops) {
        if (loop.enabled)
            return;
    }
    findings.push_back({kLoopsTab, QStringLiteral("ШС 1 — ШС 4"),
                        QStringLiteral("все шлейфы отключены: прибор ничего не охраняет")});
}

}  // namespace

QList<WriteFinding> CheckBeforeWrite(const FormState& form)
{
    QList<WriteFinding> findings;
    CheckLoops(form.loops, findings);
    CheckUsers(form.users, findings);
    CheckNumbers(form.numbers, findings);
    return findings;
}

QString FindingsText(const QList<WriteFinding>& findings)
{
    QStringList lines;
    for (const WriteFinding& f : findings)
        lines << QStringLiteral("%1 — %2: %3").arg(f.tab, f.caption, f.text);
    // One line per finding, "tab — caption: text", joined with no line end after the last; no
    // findings give an empty string.
    return lines.join(QLatin1Char('\n'));
}

}  // namespace nodra::config
