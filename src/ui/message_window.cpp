/*
 * A modal tool dialog that shows up to three plain-text lines beside one of three pictures chosen
 * by the message kind. setMessage fills the window, sizes it and centres it over the main window.
 * showMessage also beeps, focuses "Закрыть" and runs the dialog. fitText widens the window for
 * long lines up to the screen's width less a margin, then switches the lines to word wrap and lets
 * the height grow. Enter, Return and Escape all accept the dialog.
 */
#include "ui/message_window.h"

#include "ui/pictures.h"
#include "ui/window_support.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace nodra::ui {

namespace {

constexpr QSize kPictureSize{46, 45};
constexpr int kLineHeight = 16;          // the three lines stand 16 pixels apart
constexpr QMargins kMargins{7, 14, 9, 7};
constexpr int kTextIndent = 9;           // between the picture and the lines
constexpr QSize kButtonSize{60, 23};
constexpr int kScreenMargin = 40;        // a window grown for a long line keeps this off the screen's edges
const QColor kTextColour(33, 33, 33);

// The picture is rendered at the device pixel ratio and stays hidden until setMessage chooses it.
QLabel* MakePicture(QWidget* parent, const QString& resource, const QString& name, const QString& spoken)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(kPictureSize);
    label->setPixmap(SvgPixmap(resource, kPictureSize, parent->devicePixelRatioF()));
    label->setAccessibleName(spoken);
    label->hide();
    return label;
}

}  // namespace

MessageWindow::MessageWindow(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(kMessageWindowCaption);
    setModal(true);

    auto* pictures = new QGridLayout;
    information_ = MakePicture(this, picture::kInformation, QStringLiteral("InformationPicture"), QStringLiteral("Информация"));
    error_ = MakePicture(this, picture::kError, QStringLiteral("ErrorPicture"), QStringLiteral("Ошибка"));
    confirmation_ = MakePicture(this, picture::kConfirmation, QStringLiteral("ConfirmationPicture"), QStringLiteral("Подтверждение"));
    // All three pictures share cell (0, 0); setMessage keeps only one of them visible.
    for (QLabel* picture : {information_, error_, confirmation_})
        pictures->addWidget(picture, 0, 0, Qt::AlignTop);

    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, kTextColour);
    for (int i = 0; i < 3; ++i) {
        lines_[i] = new QLabel(this);
        lines_[i]->setObjectName(QStringLiteral("Line%1").arg(i + 1));
        lines_[i]->setMinimumHeight(kLineHeight);
        lines_[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Plain text, so that a port's error text is never read as rich text.
        lines_[i]->setTextFormat(Qt::PlainText);
        lines_[i]->setPalette(palette);
        lines_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->addWidget(lines_[i]);
    }
    text->addStretch();

    auto* body = new QHBoxLayout;
    body->setSpacing(kTextIndent);
    body->addLayout(pictures);
    body->addLayout(text, 1);

    close_ = new QPushButton(QStringLiteral("Закрыть"), this);
    close_->setObjectName(QStringLiteral("CloseButton"));
    close_->setFixedSize(kButtonSize);
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargins);
    layout->setSpacing(0);
    layout->addLayout(body, 1);
    layout->addWidget(close_, 0, Qt::AlignRight | Qt::AlignBottom);
    // This is only the starting size; fitText lifts the limits and sets the size again for every
    // message.
    setFixedSize(kClientSize);
}

void MessageWindow::setMessage(link::MessageKind kind, const QString& line1, const QString& line2, const QString& line3)
{
    QLabel* shown = nullptr;
    switch (kind) {
    case link::MessageKind::Information: shown = information_; break;
    case link::MessageKind::Error: shown = error_; break;
    case link::MessageKind::Confirmation: shown = confirmation_; break;
    }
    // A kind outside the three leaves the previous picture showing.
    if (shown) {
        for (QLabel* picture : {information_, error_, confirmation_})
            picture->setVisible(picture == shown);
    }
    lines_[0]->setText(line1);
    lines_[1]->setText(line2);
    lines_[2]->setText(line3);
    fitText();
    CenterOver(this, mainWindow_);
}

void MessageWindow::showMessage(link::MessageKind kind, const QString& line1, const QString& line2, const QString& line3)
{
    setMessage(kind, line1, line2, line3);
    // The platform's information, error and exclamation sounds are one beep here.
    if (kind == link::MessageKind::Information || kind == link::MessageKind::Error
        || kind == link::MessageKind::Confirmation)
        QApplication::beep();
    // Focus is put on the button so that a key press goes to it at once.
    close_->setFocus();
    exec();
}

QLabel* MessageWindow::picture(link::MessageKind kind) const
{
    switch (kind) {
    case link::MessageKind::Information: return information_;
    case link::MessageKind::Error: return error_;
    case link::MessageKind::Confirmation: return confirmation_;
    }
    return nullptr;
}

QLabel* MessageWindow::line(int number) const
{
    // Out-of-range numbers are clamped: line(0) gives the first line and line(7) the third.
    return lines_[std::clamp(number, 1, 3) - 1];
}

void MessageWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Escape accepts as well, not QDialog's reject, so exec returns Accepted however the
        // message is closed.
        accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void MessageWindow::fitText()
{
    // A port's error text can be long: the window grows instead of cutting
    // it off, up to the screen's width, and wraps the line beyond that.
    const QScreen* screen = mainWindow_ ? mainWindow_->screen() : this->screen();
    // If no screen is known, 1200 pixels is the upper width.
    const int widest = screen ? screen->availableGeometry().width() - 2 * kScreenMargin : 1200;
    int textWidth = 0;
    for (QLabel* label : lines_) {
        label->setWordWrap(false);
        // A line may be a list, one entry a line (the panels found on a line).
        for (const QString& part : label->text().split(QLatin1Char('\n')))
            textWidth = std::max(textWidth, label->fontMetrics().horizontalAdvance(part));
    }
    // The fixed parts add up to 7 + 46 + 9 + 9 + 2 = 73 pixels, so a widest line of 500 pixels
    // needs 573 pixels.
    const int needed = kMargins.left() + kPictureSize.width() + kTextIndent + textWidth + kMargins.right() + 2;
    // The upper bound is never below kClientSize's width, which std::clamp requires. A narrow
    // message keeps the standard width.
    const int width = std::clamp(needed, kClientSize.width(), std::max(kClientSize.width(), widest));
    // Only lines wider than the allowed width make all three labels wrap.
    if (needed > width) {
        for (QLabel* label : lines_)
            label->setWordWrap(true);
    }
    // The fixed size from the last message is lifted so the layout can report its natural height.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->activate();
    // Wrapped labels give a height that depends on the width, so the height is asked for at the
    // chosen width.
    const int wanted = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalSizeHint().height();
    // The window is never shorter than the standard height.
    const int height = std::max(kClientSize.height(), wanted);
    setFixedSize(width, height);
}

}  // namespace nodra::ui
