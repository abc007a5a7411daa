#pragma once
// The message window ("Информация"): a picture for the kind, a beep, three
// short lines and "Закрыть". Every operation that talks to the panel or to a
// file tells its outcome here.

#include "link/operation_view.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace nodra::ui {

inline const QString kMessageWindowCaption = QStringLiteral("Информация");

class MessageWindow : public QDialog {
    Q_OBJECT
public:
    // Client area of the window; it grows for a longer line, never shrinks below.
    static constexpr QSize kClientSize{329, 97};

    // Stands centred over `mainWindow`.
    explicit MessageWindow(QWidget* mainWindow);

    // Beeps, shows the lines and waits modally until the installer closes
    // the window. A kind other than the three leaves the picture as it was
    // and makes no sound.
    void showMessage(link::MessageKind kind, const QString& line1, const QString& line2, const QString& line3 = {});

    // The picture and lines of a message, sized and placed, without showing.
    void setMessage(link::MessageKind kind, const QString& line1, const QString& line2, const QString& line3 = {});

    QLabel* picture(link::MessageKind kind) const;
    QLabel* line(int number) const;  // 1 to 3

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitText();

    QWidget* mainWindow_;
    QLabel* information_;
    QLabel* error_;
    QLabel* confirmation_;
    QLabel* lines_[3];
    QPushButton* close_;
};

}  // namespace nodra::ui
