#include "ui/tabs/tab_builders.h"

#include <QLabel>
#include <QPushButton>

namespace nodra::ui {

QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& caption, const QString& hint)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(objectName));
    if (!hint.isEmpty()) {
        button->setToolTip(hint);
        button->setAccessibleDescription(hint);
    }
    return button;
}

QLabel* MakeBuddyLabel(const QString& text, QWidget* field)
{
    auto* label = new QLabel(text, field->parentWidget());
    label->setBuddy(field);
    return label;
}

void SetHint(QWidget* control, const QString& hint, bool alsoName)
{
    control->setToolTip(hint);
    if (alsoName)
        control->setAccessibleName(hint);
    else
        control->setAccessibleDescription(hint);
}

}  // namespace nodra::ui
