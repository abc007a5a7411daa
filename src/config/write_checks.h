#pragma once
// What an installer should hear before settings go into a panel: a site left
// open (user codes at their factory value, shared or too short) or a dialler
// that cannot report (an empty number, object number 0000). Findings only: the
// installer decides, and nothing the panel accepts is refused.

#include "config/form_state.h"

#include <QList>
#include <QString>

namespace nodra::config {

// Shorter user codes are guessed at the keypad in minutes.
inline constexpr int kShortestSafeUserCode = 4;

struct WriteFinding {
    QString tab;      // "Пользователи"
    QString caption;  // the setting as the comparisons name it: "Пользователь 1, Пароль"
    QString text;     // what is wrong, in words

    friend bool operator==(const WriteFinding&, const WriteFinding&) = default;
};

// Every finding, tab by tab in the order of the tabs; empty when none.
QList<WriteFinding> CheckBeforeWrite(const FormState& form);

// One line a finding: "Пользователи — Пользователь 1, Пароль: код не изменён ...".
QString FindingsText(const QList<WriteFinding>& findings);

}  // namespace nodra::config
