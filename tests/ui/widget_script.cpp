/*
 * Turns short script texts into actions on controls and into checks of what they show. Perform and
 * Mismatch both split the text at its first dot: the part before it names a control, which Control
 * looks up in the root's own window. Perform then clicks the control or sets its value, while
 * Mismatch reads one property as text and compares it with what follows the "=". Mismatches runs
 * Mismatch over a row's expectations and joins the failures, so an empty result means the row
 * held. Errors come back as texts, not as test failures, and the caller reports them.
 */
#include "widget_script.h"

#include "ui/widgets/gradient_panel.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace nodra::test {

namespace {

constexpr int kMarkX = 6;  // inside the mark of a check box or radio button

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

QString textOf(QWidget* control)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* field = qobject_cast<QLineEdit*>(control))
        return field->text();
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentText();
    if (auto* box = qobject_cast<QAbstractSpinBox*>(control))
        return box->text();
    return control->windowTitle();
}

}  // namespace

QWidget* Control(QWidget* root, const QString& name)
{
    // Form names are unique within their window; the windows it opens have their own.
    QWidget* control = nullptr;
    // findChildren searches all descendants, so controls of dialogs parented to the root are found
    // too; comparing their window() with the root's window drops them.
    for (QWidget* found : root->findChildren<QWidget*>(name)) {
        if (found->window() != root->window())
            continue;
        // A second match makes the name ambiguous, so null is returned instead of acting on
        // whichever control came first.
        if (control)
            return nullptr;
        control = found;
    }
    return control;
}

QString Perform(QWidget* root, const QString& action)
{
    const qsizetype dot = action.indexOf(QLatin1Char('.'));
    QWidget* control = Control(root, action.left(dot));
    if (!control)
        return QStringLiteral("no one control named %1").arg(action.left(dot));
    const QString verb = action.mid(dot + 1);
    if (verb == QLatin1String("click")) {
        // A check box or radio button takes clicks on its mark and caption,
        // not on the rest of the width the layout gives it.
        const bool marked = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
        // The mark sits at the left edge, so a check box 200 by 17 pixels is clicked at (6, 8),
        // while any other control is clicked at its centre.
        const QPoint at = marked ? QPoint(kMarkX, control->height() / 2) : control->rect().center();
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
        return {};
    }
    if (verb.startsWith(QLatin1String("value="))) {
        // "value=15" yields 15; text that is not a number yields 0. A list takes the value as an
        // entry index, not as a text.
        const int value = verb.mid(6).toInt();
        if (auto* bar = qobject_cast<QAbstractSlider*>(control))
            bar->setValue(value);
        else if (auto* list = qobject_cast<QComboBox*>(control))
            list->setCurrentIndex(value);
        else
            return QStringLiteral("%1 takes no value").arg(action);
        return {};
    }
    return QStringLiteral("unknown action %1").arg(action);
}

QString Mismatch(QWidget* root, const QString& expectation)
{
    const qsizetype dot = expectation.indexOf(QLatin1Char('.'));
    // The "=" is searched for only after the dot. For "Label44.text=15 мин." the dot is at 7 and
    // the "=" at 12, so property is "text" and expected is "15 мин.".
    const qsizetype eq = expectation.indexOf(QLatin1Char('='), dot);
    QWidget* control = Control(root, expectation.left(dot));
    if (!control)
        return QStringLiteral("no one control named %1").arg(expectation.left(dot));
    const QString property = expectation.mid(dot + 1, eq - dot - 1);
    const QString expected = expectation.mid(eq + 1);
    QString shown;
    // The qobject_cast checks are tried in order: a list's value is its index, and a bar declared
    // in one condition stays in scope for the later min and max branches.
    if (property == QLatin1String("enabled"))
        shown = yesNo(control->isEnabled());
    else if (property == QLatin1String("checked"))
        shown = yesNo(qobject_cast<QAbstractButton*>(control) && static_cast<QAbstractButton*>(control)->isChecked());
    else if (property == QLatin1String("text"))
        shown = textOf(control);
    else if (property == QLatin1String("value") && qobject_cast<QComboBox*>(control))
        shown = QString::number(static_cast<QComboBox*>(control)->currentIndex());
    else if (auto* bar = qobject_cast<QAbstractSlider*>(control); bar && property == QLatin1String("value"))
        shown = QString::number(bar->value());
    else if (bar && property == QLatin1String("min"))
        shown = QString::number(bar->minimum());
    else if (bar && property == QLatin1String("max"))
        shown = QString::number(bar->maximum());
    else if (auto* panel = qobject_cast<ui::GradientPanel*>(control); panel && property == QLatin1String("colors"))
        shown = panel->top().name() + QLatin1Char(' ') + panel->bottom().name();
    else
        return QStringLiteral("unknown property in %1").arg(expectation);
    // The comparison is exact text, so colours must be written as name() gives them, "#rrggbb" in
    // lower case.
    return shown == expected ? QString() : QStringLiteral("%1, but shows \"%2\"").arg(expectation, shown);
}

QString Mismatches(QWidget* root, const QStringList& expected)
{
    QStringList mismatches;
    for (const QString& expectation : expected)
        if (const QString mismatch = Mismatch(root, expectation); !mismatch.isEmpty())
            mismatches << mismatch;
    // Each failing expectation keeps its own message, joined by "; ".
    return mismatches.join(QStringLiteral("; "));
}

}  // namespace nodra::test
