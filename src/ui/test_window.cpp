/*
 * Builds the service window. It has two identical groups, EEPROM and RAM, each with a read line
 * (byte count, address, read button), a read-only field for the returned data, and a write line
 * (address, data, write button), plus restart and close buttons. makeGroup creates a group's five
 * fields and two buttons through out-parameters, and the constructor then assigns them to the
 * named members. Each button passes the field texts as typed, together with the shared view, to a
 * link service command. showRead puts a read's data into the group's third field.
 */
#include "ui/test_window.h"

#include "link/service_commands.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nodra::ui {

namespace {

constexpr int kShortFieldWidth = 70;  // a count or an address: a few hex digits
constexpr int kButtonWidth = 110;     // the widest caption, "Сброс Прибора", with room

// Calls in this file resolve to this overload by their parameter types; makeGroup passes an empty
// name, which the constructor replaces afterwards.
QPushButton* MakeButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setMinimumWidth(kButtonWidth);
    return button;
}

QLineEdit* MakeField(QWidget* parent)
{
    // Hex digits line up in a fixed-width font.
    auto* field = new QLineEdit(parent);
    // The Monospace style hint lets Qt fall back to another fixed-width face when this one is
    // absent; copying the point size means only the face changes.
    QFont hex(QStringLiteral("Liberation Mono"));
    hex.setStyleHint(QFont::Monospace);
    hex.setPointSize(field->font().pointSize());
    field->setFont(hex);
    return field;
}

// A caption in front of its field; the field is the caption's buddy.
void AddLabelled(QGridLayout* grid, int row, int column, const QString& caption, QLineEdit* field, int span = 1)
{
    // The label shares the field's parent, which is the group the field was created in.
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1, 1, span);
}

}  // namespace

TestWindow::TestWindow(link::PanelLink& link, link::OperationView& view, QWidget* parent)
    : QWidget(parent, Qt::Window), link_(link), view_(view)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(kTestWindowCaption);
    setFixedSize(kClientSize);

    // makeGroup fills these in this order: read count, read address, data read, write address,
    // write data.
    QLineEdit* eeprom[5];
    QLineEdit* ram[5];
    QGroupBox* eepromGroup = makeGroup(QStringLiteral("EEPROM"), eeprom, &AdvGlowButton1, &AdvGlowButton2);
    QGroupBox* ramGroup = makeGroup(QStringLiteral("RAM"), ram, &AdvGlowButton3, &AdvGlowButton4);
    // Edit1–Edit5 take the EEPROM fields and Edit6–Edit10 the RAM fields in the same order, so
    // Edit3 and Edit8 are the read-only results.
    QLineEdit** named[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9, &Edit10};
    for (int i = 0; i < 5; ++i) {
        *named[i] = eeprom[i];
        *named[i + 5] = ram[i];
    }
    for (int i = 0; i < 10; ++i)
        (*named[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    // makeGroup creates its buttons with empty object names; they are named here once the members
    // hold them.
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    AdvGlowButton2->setObjectName(QStringLiteral("AdvGlowButton2"));
    AdvGlowButton3->setObjectName(QStringLiteral("AdvGlowButton3"));
    AdvGlowButton4->setObjectName(QStringLiteral("AdvGlowButton4"));

    AdvGlowButton5 = MakeButton(QStringLiteral("Сброс Прибора"), QStringLiteral("AdvGlowButton5"), this);
    AdvGlowButton6 = MakeButton(QStringLiteral("Закрыть"), QStringLiteral("AdvGlowButton6"), this);

    using link::MemoryArea;
    // Reads hand their result to showRead for Edit3 or Edit8; the write handlers below only pass
    // the texts on and show nothing back.
    connect(AdvGlowButton1, &QPushButton::clicked, this,
            [this] { showRead(Edit3, link::ReadMemory(link_, view_, MemoryArea::Eeprom, Edit1->text(), Edit2->text())); });
    connect(AdvGlowButton2, &QPushButton::clicked, this,
            [this] { link::WriteMemory(link_, view_, MemoryArea::Eeprom, Edit4->text(), Edit5->text()); });
    connect(AdvGlowButton3, &QPushButton::clicked, this,
            [this] { showRead(Edit8, link::ReadMemory(link_, view_, MemoryArea::Ram, Edit6->text(), Edit7->text())); });
    connect(AdvGlowButton4, &QPushButton::clicked, this,
            [this] { link::WriteMemory(link_, view_, MemoryArea::Ram, Edit9->text(), Edit10->text()); });
    connect(AdvGlowButton5, &QPushButton::clicked, this, [this] { link::RestartFromService(link_, view_); });
    connect(AdvGlowButton6, &QPushButton::clicked, this, &QWidget::close);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(AdvGlowButton5);
    bottom->addStretch();
    bottom->addWidget(AdvGlowButton6);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(eepromGroup);
    layout->addWidget(ramGroup);
    layout->addStretch();
    layout->addLayout(bottom);
}

QGroupBox* TestWindow::makeGroup(const QString& title, QLineEdit** fields, QPushButton** read, QPushButton** write)
{
    auto* group = new QGroupBox(title, this);
    for (int i = 0; i < 5; ++i)
        fields[i] = MakeField(group);
    // Field 2 holds what a read returned, so it is not for typing.
    fields[2]->setReadOnly(true);
    *read = MakeButton(QStringLiteral("Читать"), {}, group);
    *write = MakeButton(QStringLiteral("Записать"), {}, group);

    // Byte count, address and the read button on one line, what came back
    // under them; the write on a line of its own.
    for (QLineEdit* shortField : {fields[0], fields[1], fields[3]})
        shortField->setFixedWidth(kShortFieldWidth);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    AddLabelled(grid, 0, 0, QStringLiteral("Байты"), fields[0]);
    AddLabelled(grid, 0, 2, QStringLiteral("Адрес"), fields[1]);
    grid->addWidget(*read, 0, 5);
    // The result field spans columns 1 to 5, so it reaches under the read button.
    AddLabelled(grid, 1, 0, QStringLiteral("Полученные данные"), fields[2], 5);
    AddLabelled(grid, 2, 0, QStringLiteral("Адрес"), fields[3]);
    AddLabelled(grid, 2, 2, QStringLiteral("Данные"), fields[4], 2);
    grid->addWidget(*write, 2, 5);
    // Only column 4 stretches, so the result and write-data fields take the spare width while the
    // short fields keep theirs.
    grid->setColumnStretch(4, 1);
    return group;
}

// A failed read empties the field, so data from an earlier read is not left standing beside the
// failure; only NotStarted leaves the text untouched.
void TestWindow::showRead(QLineEdit* target, const base::Result<QString>& read)
{
    // Another operation holding the line leaves the field as it was.
    if (read.outcome != base::Outcome::NotStarted)
        target->setText(read.succeeded() ? read.data : QString());
}

}  // namespace nodra::ui
