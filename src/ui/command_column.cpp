/*
 * Builds the fixed-width, tinted column of panel commands: port and speed, device address and
 * search, archive site, read, write, restore and compare, the two resets, open and save, then
 * help, print, exit and about. Controls are public members for the owner to connect; the column
 * wires only help, the print menu, exit and about to its own signals, plus keyboard shortcuts. The
 * owner feeds it through showPorts and showSite and greys out every command with
 * setCommandsEnabled. The port field's tooltip carries the whole path whenever it does not fit.
 */
#include "ui/command_column.h"

#include "ui/pictures.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace nodra::ui {

namespace {

// Used as the address field's maximum length.
constexpr int kAddressLength = 3;   // 000 to 254
constexpr QSize kIconSize{24, 24};
constexpr QSize kSmallIconSize{16, 16};
// Width of the site and restore buttons, each beside a control that takes the rest of its row.
constexpr int kBesideButtonWidth = 22;  // an icon button beside a text button in one row
constexpr int kRowHeight = 25;          // buttons, lists and the field: easy to hit
constexpr int kTwoLineHeight = 36;      // a caption too wide for the column, on two lines
constexpr int kIconButtonHeight = 30;
constexpr int kAddressFieldWidth = 44;  // three digits with room to spare
// gap() adds kGroupGap minus the layout spacing (5 − 4 = 1 pixel) on each side of a rule, besides
// the spacing the layout places between items.
constexpr int kGroupGap = 5;        // at least this around the rule between two groups
// Caps the minimum width showPorts gives the port drop-down.
constexpr int kPortListMaxWidth = 780;  // the drop-down stays inside the window
const QString kPortHint = QStringLiteral("Порт подключения");
const QColor kColumnColour(0xe9, 0xee, 0xf4);
const QColor kRuleColour(0xc9, 0xd2, 0xdc);

// Sets object name and tooltip and returns the same pointer, so a control is created, named and
// assigned in one expression.
template <class Control>
Control* Named(Control* control, const QString& name, const QString& hint)
{
    control->setObjectName(name);
    control->setToolTip(hint);
    return control;
}

// Same fixed height as lists and fields; the hint doubles as the accessible description.
QPushButton* TextButton(const QString& caption, const QString& name, const QString& hint, QWidget* parent)
{
    auto* button = Named(new QPushButton(caption, parent), name, hint);
    button->setAccessibleDescription(hint);
    button->setAutoDefault(false);
    button->setFixedHeight(kRowHeight);
    return button;
}

// A field without a caption of its own is found by its hint.
QComboBox* List(const QString& name, const QString& hint, QWidget* parent)
{
    auto* list = Named(new QComboBox(parent), name, hint);
    list->setAccessibleName(hint);
    list->setFixedHeight(kRowHeight);
    return list;
}

// An icon button has no caption: its hint is what a screen reader says.
QToolButton* IconButton(const QString& icon, const QString& name, const QString& hint, QWidget* parent)
{
    auto* button = Named(new QToolButton(parent), name, hint);
    button->setAccessibleName(hint);
    button->setIcon(QIcon(icon));
    button->setIconSize(kIconSize);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(kIconButtonHeight);
    return button;
}

// A one-pixel-high frame; autoFillBackground is what paints its palette colour.
QFrame* Rule(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, kRuleColour);
    rule->setPalette(palette);
    return rule;
}

}  // namespace

CommandColumn::CommandColumn(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("CommandColumn"));
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kColumnColour);
    setPalette(palette);

    AdvGlowButton1 = TextButton(QStringLiteral("Обновить порт"), QStringLiteral("AdvGlowButton1"),
                                QStringLiteral("Обновление списка портов"), this);
    ComboBox1 = List(QStringLiteral("ComboBox1"), kPortHint, this);
    // An adapter the system does not list can be typed by its device path.
    ComboBox1->setEditable(true);
    // A typed path stays as edit text and is not added as a list item.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // The hint is refreshed on every change of the text, typed or chosen.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &CommandColumn::hintPortPath);
    ComboBox2 = List(QStringLiteral("ComboBox2"), QStringLiteral("Скорость обмена данными (бод)"), this);
    AddressLabel = new QLabel(QStringLiteral("Адрес прибора"), this);
    AddressLabel->setObjectName(QStringLiteral("AddressLabel"));
    Edit17 = Named(new QLineEdit(QStringLiteral("00"), this), QStringLiteral("Edit17"), QStringLiteral("Адрес прибора"));
    Edit17->setMaxLength(kAddressLength);
    // Lets the label's text name the address field.
    AddressLabel->setBuddy(Edit17);
    Button2 = TextButton(QStringLiteral("ОК"), QStringLiteral("Button2"), QStringLiteral("Установить текущий адрес"), this);
    AdvGlowButton5 = TextButton(QStringLiteral("Найти прибор"), QStringLiteral("AdvGlowButton5"),
                                QStringLiteral("Автоматический поиск прибора"), this);
    SiteField = Named(new QLineEdit(this), QStringLiteral("SiteField"), QStringLiteral("Объект архива"));
    SiteField->setReadOnly(true);
    SiteField->setAccessibleName(QStringLiteral("Объект"));
    SiteField->setFixedHeight(kRowHeight);
    // Beside the field, as the way back beside "Записать все": the column is full.
    SitesButton = Named(new QPushButton(QIcon(picture::kSites), QString(), this), QStringLiteral("SitesButton"),
                        QStringLiteral("Выбрать объект архива, в который записывается работа с прибором"));
    SitesButton->setAccessibleName(QStringLiteral("Выбрать объект..."));
    SitesButton->setAutoDefault(false);
    SitesButton->setIconSize(kSmallIconSize);
    SitesButton->setFixedSize(kBesideButtonWidth, kRowHeight);
    AdvGlowButton18 = TextButton(QStringLiteral("Прочитать все"), QStringLiteral("AdvGlowButton18"),
                                 QStringLiteral("Чтение всех установок прибора"), this);
    AdvGlowButton19 = TextButton(QStringLiteral("Записать все"), QStringLiteral("AdvGlowButton19"),
                                 QStringLiteral("Запись всех установок прибора"), this);
    // The way back after a write, beside it: our own undo arrow, named by
    // its hint and read out by it.
    RestoreButton = Named(new QPushButton(QIcon(picture::kRestore), QString(), this), QStringLiteral("RestoreButton"),
                          QStringLiteral("Вернуть прежние установки: записать в прибор копию, сохранённую перед "
                                         "последней записью"));
    RestoreButton->setAccessibleName(QStringLiteral("Вернуть прежние установки"));
    RestoreButton->setAutoDefault(false);
    RestoreButton->setIconSize(kSmallIconSize);
    RestoreButton->setFixedSize(kBesideButtonWidth, kRowHeight);
    // "Сравнить с прибором" is wider than the column: on two lines, read out as one.
    CompareButton = TextButton(QStringLiteral("Сравнить\nс прибором"), QStringLiteral("CompareButton"),
                               QStringLiteral("Сравнить установки окна с прибором"), this);
    CompareButton->setAccessibleName(QStringLiteral("Сравнить с прибором"));
    CompareButton->setFixedHeight(kTwoLineHeight);
    RzBmpButton5 = IconButton(picture::kSoundReset, QStringLiteral("RzBmpButton5"), QStringLiteral("Сброс звука"), this);
    RzBmpButton6 = IconButton(picture::kDeviceReset, QStringLiteral("RzBmpButton6"), QStringLiteral("Сброс прибора"), this);
    AdvGlowButton7 = TextButton(QStringLiteral("Открыть"), QStringLiteral("AdvGlowButton7"),
                                QStringLiteral("Открыть файл с установками"), this);
    AdvGlowButton8 = TextButton(QStringLiteral("Сохранить"), QStringLiteral("AdvGlowButton8"),
                                QStringLiteral("Сохранить текущие установки"), this);
    RzBmpButton1 = IconButton(picture::kHelp, QStringLiteral("RzBmpButton1"), QStringLiteral("Справка"), this);
    RzBmpButton4 = IconButton(picture::kPrint, QStringLiteral("RzBmpButton4"), QStringLiteral("Печать"), this);
    RzBmpButton3 = IconButton(picture::kExit, QStringLiteral("RzBmpButton3"), QStringLiteral("Выход"), this);
    RzBmpButton2 = IconButton(picture::kAbout, QStringLiteral("RzBmpButton2"), QStringLiteral("О программе"), this);

    // The print menu, opened by the print button, and the help button's context menu; their
    // actions are public for the owner to connect.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    printSettingsAction = PopupMenu1->addAction(QStringLiteral("Печать установок"));
    printCodesAction = PopupMenu1->addAction(QStringLiteral("Печать кодов"));
    printJournalAction = PopupMenu1->addAction(QStringLiteral("Печать журнала"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    manualAction = PopupMenu2->addAction(QStringLiteral("Руководство"));

    // The keys an installer expects of desktop software, shown in the hints.
    // None writes to the panel: a stray key never does.
    const std::pair<QAbstractButton*, QKeySequence> shortcuts[] = {
        {RzBmpButton1, QKeySequence(Qt::Key_F1)},
        {AdvGlowButton7, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {AdvGlowButton8, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {RzBmpButton4, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {AdvGlowButton18, QKeySequence(Qt::CTRL | Qt::Key_R)},
    };
    for (const auto& [button, key] : shortcuts) {
        // A click at once (a button's own shortcut clicks a moment later);
        // a command held while an operation runs stays held.
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
        // Each hint ends with the key in the platform's own spelling, for example "Справка (F1)".
        button->setToolTip(button->toolTip() + QStringLiteral(" (%1)").arg(key.toString(QKeySequence::NativeText)));
    }

    connect(RzBmpButton1, &QToolButton::clicked, this, &CommandColumn::helpRequested);
    connect(manualAction, &QAction::triggered, this, &CommandColumn::helpRequested);
    // A right click on the help button opens the menu with "Руководство" at the click, mapped from
    // button to screen coordinates.
    RzBmpButton1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RzBmpButton1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(RzBmpButton1->mapToGlobal(at)); });
    // The print button only opens the menu; the choice of what to print is made there.
    connect(RzBmpButton4, &QToolButton::clicked, this, &CommandColumn::showPrintMenu);
    connect(RzBmpButton3, &QToolButton::clicked, this, &CommandColumn::exitRequested);
    connect(RzBmpButton2, &QToolButton::clicked, this, &CommandColumn::aboutRequested);

    // The field keeps its width; the OK button beside it takes the rest of the row.
    Edit17->setFixedSize(kAddressFieldWidth, kRowHeight);
    auto* address = new QHBoxLayout;
    address->setSpacing(4);
    address->addWidget(Edit17);
    address->addWidget(Button2, 1);

    auto* service = new QHBoxLayout;
    service->setSpacing(4);
    service->addWidget(RzBmpButton5);
    service->addWidget(RzBmpButton6);

    // Help and print on the first row, exit and about on the second.
    auto* program = new QGridLayout;
    program->setSpacing(4);
    program->addWidget(RzBmpButton1, 0, 0);
    program->addWidget(RzBmpButton4, 0, 1);
    program->addWidget(RzBmpButton3, 1, 0);
    program->addWidget(RzBmpButton2, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 6, 5, 6);
    layout->setSpacing(4);
    // The groups share the column's height evenly, a rule between two.
    const auto gap = [&] {
        // Equal stretches on both sides of every rule spread spare height evenly across all five
        // gaps.
        layout->addSpacing(kGroupGap - layout->spacing());
        layout->addStretch(1);
        layout->addWidget(Rule(this));
        layout->addSpacing(kGroupGap - layout->spacing());
        layout->addStretch(1);
    };
    layout->addWidget(AdvGlowButton1);
    layout->addWidget(ComboBox1);
    gap();
    layout->addWidget(ComboBox2);
    layout->addSpacing(2);
    layout->addWidget(AddressLabel);
    layout->addLayout(address);
    layout->addWidget(AdvGlowButton5);
    gap();
    auto* site = new QHBoxLayout;
    site->setSpacing(2);
    site->addWidget(SiteField, 1);
    site->addWidget(SitesButton);
    layout->addLayout(site);
    layout->addWidget(AdvGlowButton18);
    auto* write = new QHBoxLayout;
    write->setSpacing(2);
    write->addWidget(AdvGlowButton19, 1);
    write->addWidget(RestoreButton);
    layout->addLayout(write);
    layout->addWidget(CompareButton);
    gap();
    layout->addLayout(service);
    gap();
    layout->addWidget(AdvGlowButton7);
    layout->addWidget(AdvGlowButton8);
    gap();
    layout->addLayout(program);
}

// Every interactive control, twenty of them; the label and the menus are not in it. A control left
// out stays enabled when the others are greyed.
QList<QWidget*> CommandColumn::controls() const
{
    return {AdvGlowButton1,  ComboBox1,      ComboBox2,       Edit17,         Button2,
            AdvGlowButton5,  SiteField,      SitesButton,     AdvGlowButton18, AdvGlowButton19,
            RestoreButton,   CompareButton,  RzBmpButton5,    RzBmpButton6,   AdvGlowButton7,
            AdvGlowButton8,  RzBmpButton1,   RzBmpButton4,    RzBmpButton3,   RzBmpButton2};
}

void CommandColumn::setCommandsEnabled(bool enabled)
{
    // All of them, exit, help and about included.
    for (QWidget* control : controls())
        control->setEnabled(enabled);
}

void CommandColumn::showPorts(const QStringList& ports, const QString& current)
{
    ComboBox1->clear();
    int widest = 0;
    for (const QString& port : ports) {
        ComboBox1->addItem(port);
        // Each item's tooltip carries the full port name.
        ComboBox1->setItemData(ComboBox1->count() - 1, port, Qt::ToolTipRole);
        // Measured with the drop-down list's own font.
        widest = std::max(widest, ComboBox1->view()->fontMetrics().horizontalAdvance(port));
    }
    // The drop-down may be wider than the column, up to the whole window.
    constexpr int kItemPadding = 32;
    // Only a minimum: widest 600 gives 632 pixels, widest 900 is capped at 780.
    ComboBox1->view()->setMinimumWidth(std::min(widest + kItemPadding, kPortListMaxWidth));
    // On an editable list this sets the edit text, so a current port missing from the list is
    // still shown.
    ComboBox1->setCurrentText(current);
    // Called directly as well, since the text may not have changed and then no signal fires.
    hintPortPath();
}

void CommandColumn::showSite(const QString& name, const QString& none, const QString& hint)
{
    // An empty name leaves the field blank, showing `none` as its placeholder.
    SiteField->setText(name);
    SiteField->setPlaceholderText(none);
    // Cursor at the start, so a long name shows its beginning.
    SiteField->setCursorPosition(0);
    SiteField->setToolTip(hint);
}

void CommandColumn::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    hintPortPath();  // the field has its width now
}

void CommandColumn::hintPortPath()
{
    const QString path = ComboBox1->currentText();
    // Compares the text's pixel width with the width of the combo's inner line edit, which is only
    // final once the column is shown.
    const bool cut = ComboBox1->fontMetrics().horizontalAdvance(path) > ComboBox1->lineEdit()->width();
    ComboBox1->setToolTip(cut ? kPortHint + QLatin1Char('\n') + path : kPortHint);
}

void CommandColumn::showPrintMenu()
{
    // At the mouse when the mouse pressed the button, under it otherwise.
    const QPoint mouse = QCursor::pos();
    // The cursor lies on the button when the mouse clicked it; after Ctrl+P it usually does not,
    // and the menu opens at the button's bottom-left corner.
    const bool byMouse = RzBmpButton4->rect().contains(RzBmpButton4->mapFromGlobal(mouse));
    PopupMenu1->popup(byMouse ? mouse : RzBmpButton4->mapToGlobal(QPoint(0, RzBmpButton4->height())));
}

}  // namespace nodra::ui
