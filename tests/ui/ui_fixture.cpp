#include "ui_fixture.h"

#include "ui/look.h"

#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace nodra::test {

void ApplyProgramLook()
{
    ui::ApplyLook(*qApp);
}

void OnModal(const std::function<void(QWidget*)>& act, bool* seen)
{
    if (seen)
        *seen = false;
    QTimer::singleShot(0, qApp, [act, seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (seen)
            *seen = modal != nullptr;
        if (modal)
            act(modal);
    });
}

QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

}  // namespace nodra::test
