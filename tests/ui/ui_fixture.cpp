/*
 * Implements the window tests' helpers: applying the program look, running a callback on the next
 * modal window once its event loop runs, closing a plain message box after noting its text, and
 * reading accessible names.
 */
#include "ui_fixture.h"

#include "ui/look.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace nodra::test {

void ApplyProgramLook()
{
    ui::ApplyLook(*qApp);
}

void OnModal(const std::function<void(QWidget*)>& act, bool* seen)
{
    // Reset before the timer starts, so a result from an earlier call does not remain.
    if (seen)
        *seen = false;
    // A zero-delay timer fires only when an event loop runs, and that is the modal window's own
    // loop once the caller opens one.
    QTimer::singleShot(0, qApp, [act, seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (seen)
            *seen = modal != nullptr;
        if (modal)
            act(modal);
    });
}

void OnPlainMessage(QString* text, bool* seen)
{
    OnModal([text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        *text = box ? box->text() : QString();
        QTest::keyClick(modal, Qt::Key_Return);
    }, seen);
}

QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    // A widget with no accessible interface gives an empty name.
    return face ? face->text(QAccessible::Name) : QString();
}

}  // namespace nodra::test
