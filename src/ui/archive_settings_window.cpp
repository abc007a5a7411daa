/*
 * Builds the archive settings dialog: a check box that turns recording on, a labelled field for
 * the location whose placeholder shows the default file, a help text, and OK and Cancel. The
 * caller fills it with setSettings before showing it and reads location() and archiveOn() after it
 * is accepted; the dialog itself stores nothing. The field is enabled only while the box is
 * checked.
 */
#include "ui/archive_settings_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nodra::ui {

namespace {

constexpr int kFieldWidth = 420;  // a data folder's path and a server's URL whole

}  // namespace

ArchiveSettingsWindow::ArchiveSettingsWindow(const QString& defaultFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ArchiveSettingsWindow"));
    setWindowTitle(kArchiveSettingsCaption);
    // The check box and the field are public members; the accessors below read them.
    ArchiveOnCheck = new QCheckBox(QStringLiteral("Архив включён: записывать работу с приборами"), this);
    ArchiveOnCheck->setObjectName(QStringLiteral("ArchiveOnCheck"));
    auto* label = new QLabel(QStringLiteral("&Где хранится архив:"), this);
    LocationEdit = new QLineEdit(this);
    LocationEdit->setObjectName(QStringLiteral("LocationEdit"));
    LocationEdit->setPlaceholderText(defaultFile);
    LocationEdit->setMinimumWidth(kFieldWidth);
    // The '&' in the label's text marks its letter: Alt with it moves focus to the field.
    label->setBuddy(LocationEdit);
    auto* text = new QLabel(QStringLiteral("Пусто — файл в папке данных программы. Для общего архива бригады —\n"
                                           "сервер PostgreSQL: postgresql://пользователь@сервер/база\n"
                                           "(пароль — в файле ~/.pgpass или в переменной PGPASSWORD)."),
                            this);
    // Follows the box as the user ticks it; toggled fires only on a change, which is why
    // setSettings also sets the state itself.
    connect(ArchiveOnCheck, &QCheckBox::toggled, LocationEdit, &QWidget::setEnabled);

    auto* buttons = new QDialogButtonBox(this);
    // Added by role, so the platform's usual order places the two buttons; object names let them
    // be found.
    buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("OkButton"));
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(ArchiveOnCheck);
    layout->addWidget(label);
    layout->addWidget(LocationEdit);
    layout->addWidget(text);
    layout->addWidget(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString ArchiveSettingsWindow::location() const
{
    // Trimmed: a field of spaces reads as empty, which the help text says means the file in the
    // program's data folder.
    return LocationEdit->text().trimmed();
}

bool ArchiveSettingsWindow::archiveOn() const
{
    return ArchiveOnCheck->isChecked();
}

void ArchiveSettingsWindow::setSettings(const QString& location, bool on)
{
    LocationEdit->setText(location);
    ArchiveOnCheck->setChecked(on);
    // Needed because setChecked with an unchanged value emits nothing: a new dialog (box
    // unchecked, field enabled) given on = false would otherwise leave the field enabled.
    LocationEdit->setEnabled(on);
}

}  // namespace nodra::ui
