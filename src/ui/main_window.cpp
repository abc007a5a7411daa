/*
 * Builds the main window: a fixed-size client with the command column on the left and the tab
 * widget Vkladki on the right. Each of the eight white tab sheets has an empty layout with no
 * margins, which setPage fills. The window plays a replaceable tab sound on tab changes, opens the
 * manual and the About window, and raises the busy window whenever it is activated. Fades run
 * through Fade: a fade-in at the first showing, counted from construction, and a fade-out on
 * "Выход" or on closing, after which endProgram closes the window and quits. leaving_ and ended_
 * let each of these paths run only once.
 */
#include "ui/main_window.h"

#include "ui/about_window.h"
#include "ui/busy_window.h"
#include "ui/command_column.h"
#include "ui/message_window.h"
#include "ui/tab_sound.h"
#include "ui/test_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QTabWidget>

namespace nodra::ui {

namespace {

struct TabSheet {
    const char* name;
    const char* word;
    int blanksBefore;  // the blanks widen the tabs
    int blanksAfter;
};

// The blanks widen each caption: for example, "Шлейфы" becomes eight blanks, the word and eight
// blanks. LookStyle then adds only a small padding.
constexpr TabSheet kSheets[kTabCount] = {
    {"TabSheet8", "Шлейфы", 8, 8},     {"TabSheet2", "Выходы", 8, 8}, {"TabSheet3", "Пользователи", 8, 7},
    {"TabSheet4", "Номера", 7, 7},     {"TabSheet6", "Коды", 7, 7},   {"TabSheet7", "Параметры", 6, 7},
    {"Journal", "Журнал", 6, 7},       {"TabSheet1", "GPRS", 5, 5},
};

QWidget* MakeSheet(const TabSheet& sheet)
{
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(sheet.name));
    page->setAccessibleName(QString::fromUtf8(sheet.word));
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return page;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      column_(new CommandColumn),
      Vkladki(new QTabWidget),
      message_(new MessageWindow(this)),
      busy_(new BusyWindow(this)),
      about_(new AboutWindow(this)),
      fade_(new Fade(this)),
      playTabSound_([sound = new TabSound(this)] { sound->play(); }),
      openDocument_([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    createdMs_ = fade_->nowMs();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kMainWindowCaption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientSize);

    Vkladki->setObjectName(QStringLiteral("Vkladki"));
    Vkladki->setFixedSize(kPagesSize);
    Vkladki->setDocumentMode(false);
    for (const TabSheet& sheet : kSheets) {
        const QString caption = QString(sheet.blanksBefore, u' ') + QString::fromUtf8(sheet.word)
                                + QString(sheet.blanksAfter, u' ');
        Vkladki->addTab(MakeSheet(sheet), caption);
    }
    // Selected before the currentChanged connection, so the starting tab plays no sound.
    Vkladki->setCurrentIndex(int(Tab::Gprs));
    connect(Vkladki, &QTabWidget::currentChanged, this, [this] {
        if (playTabSound_)
            playTabSound_();
    });

    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("Client"));
    central->setAutoFillBackground(true);
    QPalette white = central->palette();
    white.setColor(QPalette::Window, Qt::white);
    central->setPalette(white);
    auto* layout = new QHBoxLayout(central);
    // edge = (503 − 497) / 2 = 3, which centres the pages vertically and leaves 3 pixels on the
    // right. The spacing takes up the rest of the width: 906 − kWidth − 787 − 6.
    const int edge = (kClientSize.height() - kPagesSize.height()) / 2;
    layout->setContentsMargins(0, 0, edge, 0);
    layout->setSpacing(kClientSize.width() - CommandColumn::kWidth - kPagesSize.width() - 2 * edge);
    layout->addWidget(column_);
    layout->addWidget(Vkladki, 0, Qt::AlignVCenter);
    setCentralWidget(central);
    setTabOrder(column_->controls().constLast(), Vkladki);

    connect(column_, &CommandColumn::helpRequested, this, &MainWindow::openHelp);
    connect(column_, &CommandColumn::aboutRequested, this, &MainWindow::showAbout);
    connect(column_, &CommandColumn::exitRequested, this, &MainWindow::leave);

    // Transparent until the fade-in starts at the first showing.
    SetOpacityLevel(this, 0);
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::sheet(Tab tab) const
{
    return Vkladki->widget(int(tab));
}

void MainWindow::setPage(Tab tab, QWidget* page)
{
    QLayout* layout = sheet(tab)->layout();
    // Takes items until the layout is empty and deletes the widgets the sheet held before.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->addWidget(page);
}

void MainWindow::setTestWindow(TestWindow* window)
{
    test_ = window;
}

void MainWindow::showTestWindow()
{
    // Without a test window set, the call does nothing.
    if (!test_)
        return;
    test_->show();
    test_->raise();
    test_->activateWindow();
}

void MainWindow::openHelp()
{
    // The failure text goes to the second line of the message, with the first line left empty.
    if (const auto failure = OpenHelpFile(openDocument_, QCoreApplication::applicationDirPath()))
        message_->showMessage(link::MessageKind::Error, QString(), *failure);
}

void MainWindow::showAbout()
{
    about_->exec();
}

void MainWindow::leave()
{
    fadeOutAndEnd(fade_->level(), kFadeOut);
}

bool MainWindow::event(QEvent* event)
{
    // While an operation runs its busy window stays above the main window.
    if (event->type() == QEvent::WindowActivate && busy_->isVisible())
        busy_->raise();
    return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    column_->ComboBox1->setFocus();
    // Centring and the fade-in happen only once; later showings, for example after a minimise,
    // only move the focus.
    if (!shownOnce_) {
        shownOnce_ = true;
        CenterOver(this, nullptr);
        // Counted from the window's creation: the start-up steps and the
        // first paint of all the tabs' controls take part of the quarter
        // second, and the window is opaque on time all the same.
        fade_->start(0, kFadeIn, createdMs_);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing is always allowed; where the window can fade it does first.
    if (ended_ || !OpacitySupported()) {
        // Once ended_ is set, or where opacity cannot change, the close goes through at once.
        event->accept();
        endProgram();
        return;
    }
    // The first close is refused and the fade starts. endProgram later calls close() again, and
    // that call is accepted.
    event->ignore();
    fadeOutAndEnd(kClosingFadeStart, kClosingFade);
}

void MainWindow::fadeOutAndEnd(int fromLevel, const FadeRamp& ramp)
{
    // A second request, such as a close during the "Выход" fade, is ignored while one fade-out is
    // already running.
    if (leaving_)
        return;
    leaving_ = true;
    // Ended from the event loop: the fade may land at once, inside a handler.
    connect(fade_, &Fade::finished, this,
            [this] { QMetaObject::invokeMethod(this, &MainWindow::endProgram, Qt::QueuedConnection); },
            Qt::SingleShotConnection);
    // SingleShotConnection removes the handler after the first finished signal. The queued call
    // makes endProgram run from the event loop, even if the fade finishes inside start().
    fade_->start(fromLevel, ramp);
}

void MainWindow::endProgram()
{
    if (ended_)
        return;
    // Set before close(), so the closeEvent it triggers accepts at once and its own call here
    // returns immediately.
    ended_ = true;
    close();
    QCoreApplication::quit();
}

}  // namespace nodra::ui
