/*
 * Lays out a modal question window: a picture chosen by message kind, a bold headline, the
 * message, a read-only scrolling list with a save button, and accept and decline buttons.
 * setQuestion fills and sizes the reused window from a link::Question and centres it over the main
 * window. ask adds a beep and turns exec's result into a yes or no. keyPressEvent maps Esc to
 * decline and Enter to whichever button is the default. saveDetails writes the list as a UTF-8
 * text file and reports the outcome in a MessageWindow.
 */
#include "ui/question_window.h"

#include "base/whole_file.h"
#include "ui/file_dialogs.h"
#include "ui/message_window.h"
#include "ui/pictures.h"
#include "ui/window_support.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nodra::ui {

namespace {

// This is the picture label's fixed size and also the logical size the SVG is rendered at.
constexpr QSize kPictureSize{46, 45};
constexpr int kWidth = 640;           // a finding or a setting with both its values on one line
constexpr int kDetailsHeight = 180;   // about ten lines of the list before it scrolls
constexpr int kButtonMinWidth = 90;
constexpr int kSpacing = 9;

// A button is never narrower than kButtonMinWidth or its own text. autoDefault is off so that
// moving focus between buttons does not change which one Enter presses.
QPushButton* Button(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumWidth(std::max(kButtonMinWidth, button->sizeHint().width()));
    button->setAutoDefault(false);
    return button;
}

// Confirmation, and any value outside the three listed, falls out of the switch to the
// confirmation picture.
QString PictureOf(link::MessageKind kind)
{
    switch (kind) {
    case link::MessageKind::Information: return picture::kInformation;
    case link::MessageKind::Error: return picture::kError;
    case link::MessageKind::Confirmation: break;
    }
    return picture::kConfirmation;
}

}  // namespace

QuestionWindow::QuestionWindow(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("QuestionWindow"));
    setWindowTitle(kQuestionWindowCaption);
    setModal(true);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("QuestionPicture"));
    picture_->setFixedSize(kPictureSize);

    headline_ = new QLabel(this);
    headline_->setObjectName(QStringLiteral("QuestionHeadline"));
    QFont bold = headline_->font();
    bold.setBold(true);
    headline_->setFont(bold);
    headline_->setTextFormat(Qt::PlainText);
    headline_->setWordWrap(true);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("QuestionMessage"));
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    // The message is selectable with the mouse so the installer can copy it.
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    details_ = new QPlainTextEdit(this);
    details_->setObjectName(QStringLiteral("QuestionDetails"));
    details_->setReadOnly(true);
    details_->setMinimumHeight(kDetailsHeight);
    // Lines wrap at the widget width, so the list scrolls only vertically.
    details_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    details_->setAccessibleName(QStringLiteral("Список"));

    save_ = Button(QStringLiteral("Сохранить..."), QStringLiteral("SaveListButton"), this);
    save_->setToolTip(QStringLiteral("Сохранить список в текстовый файл"));
    // The accept and decline texts come with each question, so the buttons start empty.
    accept_ = Button(QString(), QStringLiteral("AcceptButton"), this);
    decline_ = Button(QString(), QStringLiteral("DeclineButton"), this);
    connect(save_, &QPushButton::clicked, this, &QuestionWindow::saveDetails);
    connect(accept_, &QPushButton::clicked, this, &QDialog::accept);
    connect(decline_, &QPushButton::clicked, this, &QDialog::reject);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(headline_);
    text->addWidget(message_);
    text->addStretch();
    auto* top = new QHBoxLayout;
    top->setSpacing(kSpacing);
    top->addWidget(picture_, 0, Qt::AlignTop);
    top->addLayout(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addStretch();
    buttons->addWidget(accept_);
    buttons->addWidget(decline_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(kSpacing);
    layout->addLayout(top);
    // Stretch factor 1 gives the list all extra height when the window grows.
    layout->addWidget(details_, 1);
    layout->addLayout(buttons);
    setMinimumWidth(kWidth);
}

void QuestionWindow::setQuestion(const link::Question& question)
{
    // A failure to act on is captioned as the message window captions one.
    setWindowTitle(question.kind == link::MessageKind::Error ? kMessageWindowCaption : kQuestionWindowCaption);
    picture_->setPixmap(SvgPixmap(PictureOf(question.kind), kPictureSize, devicePixelRatioF()));
    picture_->setAccessibleName(question.kind == link::MessageKind::Error ? QStringLiteral("Ошибка")
                                                                           : QStringLiteral("Подтверждение"));
    headline_->setText(question.headline);
    // An empty headline hides its label, so no blank bold line takes up space.
    headline_->setVisible(!question.headline.isEmpty());
    message_->setText(question.message);
    details_->setPlainText(question.details);
    // Without details, both the list and its save button are hidden.
    details_->setVisible(!question.details.isEmpty());
    save_->setVisible(!question.details.isEmpty());
    accept_->setText(question.accept);
    decline_->setText(question.decline);
    // Widths are recomputed because the window is reused with new texts. A label like "Да, создать
    // объект" can widen its button past 90 px.
    for (QPushButton* button : {accept_, decline_})
        button->setMinimumWidth(std::max(kButtonMinWidth, button->sizeHint().width()));
    QPushButton* byDefault = question.acceptByDefault ? accept_ : decline_;
    byDefault->setDefault(true);
    (question.acceptByDefault ? decline_ : accept_)->setDefault(false);
    byDefault->setFocus();
    adjustSize();
    // adjustSize fits the window to its contents, then the width is raised to 640 if the contents
    // were narrower. The adjusted height is kept.
    resize(std::max(width(), kWidth), height());
    // Centring comes after the final size is known, so the placement uses that size.
    CenterOver(this, mainWindow_);
}

bool QuestionWindow::ask(const link::Question& question)
{
    setQuestion(question);
    // The beep must come before exec, because exec blocks until the installer answers.
    QApplication::beep();
    return exec() == QDialog::Accepted;
}

void QuestionWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc always rejects, whichever button is the default.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses the default button, whichever has the focus.
        if (accept_->isDefault())
            accept();
        else
            reject();
        return;
    }
    // Every other key, such as Tab, gets the dialog's normal handling.
    QDialog::keyPressEvent(event);
}

void QuestionWindow::saveDetails()
{
    const std::optional<QString> chosen = ChooseListFileToSave(this);
    // A cancelled file dialog saves nothing and shows no message.
    if (!chosen)
        return;
    const QString path = base::WithExtension(*chosen, QStringLiteral(".txt"));
    // The message window is parented to this question window, so it stands centred over it rather
    // than over the main window.
    MessageWindow message(this);
    // The file holds the list as UTF-8 plus one trailing newline. A returned problem text becomes
    // the error message's second line; without one, the confirmation kListSaved is shown.
    if (const std::optional<QString> problem = base::SaveWholeFile(path, details_->toPlainText().toUtf8() + '\n'))
        message.showMessage(link::MessageKind::Error, kListNotSaved, *problem);
    else
        message.showMessage(link::MessageKind::Confirmation, QString(), kListSaved);
}

}  // namespace nodra::ui
