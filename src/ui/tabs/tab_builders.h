#pragma once
// Small builders the tabs share: a button with its name and hint, a label
// that names its field for accessibility, a field with its hint.

#include <QPushButton>
#include <QString>
#include <initializer_list>
#include <optional>

class QGroupBox;
class QLabel;

namespace nodra::ui {

// The button column beside a grid ("Коды", "Журнал"), in pixels.
inline constexpr int kSideColumnWidth = 230;

// A push button whose hint is its tooltip (and its accessible description).
QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& caption, const QString& hint = {});

// A label standing beside `field`: the field's buddy, so that accessibility
// reads the label as the field's name.
QLabel* MakeBuddyLabel(const QString& text, QWidget* field);

// The hint of a control: its tooltip, and its accessible name where it has
// no caption or label of its own.
void SetHint(QWidget* control, const QString& hint, bool alsoName);

// A titled group of controls, one under the other.
QGroupBox* MakeStack(QWidget* parent, const QString& title, std::initializer_list<QWidget*> controls);

// A page of a grid with a column of groups beside it, at the grid's top.
void LayOutGridPage(QWidget* page, QWidget* grid, std::initializer_list<QWidget*> side);

// A button that asks for a file and hands the path chosen on as `signal`;
// a cancelled dialog hands on nothing.
template <typename Owner>
void HandOnChosenFile(QPushButton* button, std::optional<QString> (*choose)(QWidget*), Owner* owner,
                      void (Owner::*signal)(const QString&))
{
    QObject::connect(button, &QPushButton::clicked, owner, [=] {
        if (const auto path = choose(owner))
            Q_EMIT(owner->*signal)(*path);
    });
}

}  // namespace nodra::ui
