/*
 * Builds the small pieces the tabs share: a named push button whose optional hint becomes its
 * tooltip and accessible description, a buddy label, a hinted control, a titled vertical group of
 * controls, and a page layout that puts a grid beside a fixed-width column of widgets. The
 * builders parent their widgets so that the page owns them. LayOutGridPage installs its layout on
 * the page itself, so each page calls it once.
 */
#include "ui/tabs/tab_builders.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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
    // The label takes the field's current parent; a field that has none yet yields a label with
    // none, which the layout it joins then reparents.
    auto* label = new QLabel(text, field->parentWidget());
    label->setBuddy(field);
    return label;
}

void SetHint(QWidget* control, const QString& hint, bool alsoName)
{
    control->setToolTip(hint);
    // With alsoName the hint becomes the accessible name, for controls with no caption; otherwise
    // it goes to the description and leaves a caption-derived name alone.
    if (alsoName)
        control->setAccessibleName(hint);
    else
        control->setAccessibleDescription(hint);
}

QGroupBox* MakeStack(QWidget* parent, const QString& title, std::initializer_list<QWidget*> controls)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    for (QWidget* control : controls)
        layout->addWidget(control);
    return group;
}

void LayOutGridPage(QWidget* page, QWidget* grid, std::initializer_list<QWidget*> side)
{
    constexpr int kGap = 12;  // pixels between the grid and its buttons
    auto* column = new QWidget(page);
    column->setFixedWidth(kSideColumnWidth);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : side)
        columnLayout->addWidget(widget);
    // The stretch keeps the side widgets together at the top of the column instead of spreading
    // them over the grid's height.
    columnLayout->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(grid);
    layout->addSpacing(kGap);
    layout->addWidget(column);
    // The trailing stretch takes any extra width, so the grid and its column stay at the left.
    layout->addStretch();
}

}  // namespace nodra::ui
