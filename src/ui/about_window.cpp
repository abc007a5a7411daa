/*
 * Builds a modal "О программе" tool window of fixed size: the logo beside a heading of title and
 * version, then the maker's lines, then a close button that accepts the dialog. Two of the maker's
 * lines are rich-text links; the others are plain labels. The main window passed in is kept only
 * so that each show can centre the dialog over it and start the fade again from its beginning.
 */
#include "ui/about_window.h"

#include "ui/pictures.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nodra::ui {

namespace {

// Used both as the label's fixed size and as the size the SVG logo is rendered at, so the two
// agree.
constexpr QSize kLogoSize{100, 83};

// The maker's lines. Links open in the desktop's browser and mail program.
const QString kMaker = QStringLiteral("ООО «Северный контур», Томск");
// Rich text: it goes through MakeLink, unlike the plain lines beside it.
const QString kContacts = QStringLiteral(
    "<a href=\"https://www.nodra.example\">www.nodra.example</a>"
    " &nbsp; <a href=\"mailto:info@nodra.example\">info@nodra.example</a>");
const QString kProgrammers = QStringLiteral("Программисты: А. Лазарев, М. Осипова");
const QString kProgrammerMail = QStringLiteral(
    "<a href=\"mailto:lazarev@nodra.example\">lazarev@nodra.example</a>,"
    " <a href=\"mailto:osipova@nodra.example\">osipova@nodra.example</a>");

// Rich text with external links on hands a clicked link to the desktop; TextBrowserInteraction
// also lets the links be reached and followed from the keyboard.
QLabel* MakeLink(const QString& html, QWidget* parent)
{
    auto* label = new QLabel(html, parent);
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return label;
}

}  // namespace

// Tool window with only a title and a close button: CustomizeWindowHint drops the other title-bar
// buttons.
AboutWindow::AboutWindow(QWidget* mainWindow, bool animated)
    : QDialog(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow),
      fade_(new Fade(this, animated))
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(kAboutWindowCaption);
    setModal(true);
    setFixedSize(kClientSize);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Logo"));
    logo->setFixedSize(kLogoSize);
    logo->setPixmap(SvgPixmap(picture::kLogo, kLogoSize, devicePixelRatioF()));
    logo->setAccessibleName(QStringLiteral("Логотип"));

    auto* title = new QLabel(QStringLiteral("Нодра-1/2 Конфигуратор"), this);
    title->setObjectName(QStringLiteral("Title"));
    title->setWordWrap(true);
    QFont titleFont = title->font();
    // Four points above the inherited size and bold; the colour goes through the palette's
    // WindowText, which a label's text is drawn in.
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    title->setFont(titleFont);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(0x1d, 0x4f, 0x8c));
    title->setPalette(titlePalette);
    // The widget takes ownership of the effect set on it; a 1.5-pixel offset and an alpha of 90 of
    // 255 give a faint shadow.
    auto* shadow = new QGraphicsDropShadowEffect(title);
    shadow->setOffset(1.5, 1.5);
    shadow->setBlurRadius(3);
    shadow->setColor(QColor(0, 0, 0, 90));
    title->setGraphicsEffect(shadow);

    auto* version = new QLabel(QStringLiteral("(Версия 1.3.1)"), this);
    version->setObjectName(QStringLiteral("Version"));

    // Stretches above and below centre the title and version vertically beside the top-aligned
    // logo.
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addStretch();
    heading->addWidget(title);
    heading->addWidget(version);
    heading->addStretch();

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(logo, 0, Qt::AlignTop);
    // Stretch 1 gives the heading all the width the logo leaves, which the word-wrapped title
    // uses.
    top->addLayout(heading, 1);

    auto* maker = new QVBoxLayout;
    maker->setSpacing(2);
    maker->addWidget(new QLabel(kMaker, this));
    maker->addWidget(MakeLink(kContacts, this));
    maker->addWidget(new QLabel(kProgrammers, this));
    maker->addWidget(MakeLink(kProgrammerMail, this));

    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    // Default button: Enter closes the dialog.
    close->setDefault(true);
    close->setMinimumWidth(80);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addLayout(maker);
    // Pushes the close button to the bottom of the fixed-size window.
    layout->addStretch();
    layout->addWidget(close, 0, Qt::AlignHCenter);
}

// The base class runs first; the window is then placed and the fade restarted, so every opening is
// centred afresh and fades in.
void AboutWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CenterOver(this, mainWindow_);
    fade_->start(0, kFadeIn);
}

}  // namespace nodra::ui
