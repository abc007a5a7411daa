#pragma once
// nodra-configurator --screenshots DIR: the main window with each tab in
// front and every other window, rendered offscreen to PNG files for the
// manual and for review.

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace nodra::ui {

class MainWindow;

// One picture: its file name and what brings the window to show it; the
// window returned is rendered, then hidden again unless it is the main window.
struct Screenshot {
    QString file;
    std::function<QWidget*(MainWindow&)> prepare;
};

// Every picture of the program, in the order they are taken.
const QList<Screenshot>& Screenshots();

// Renders them into `dir` (made if missing); the files that could not be
// written, empty when all were.
QStringList SaveScreenshots(MainWindow& window, const QString& dir);

// The window's client area under a title bar that shows its caption.
QPixmap WindowPicture(QWidget* window);

}  // namespace nodra::ui
