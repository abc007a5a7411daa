/*
 * Wraps QMessageBox for plain captioned messages and go-on/cancel questions, and turns an
 * exception escaping a callable into such a message. Application routes every event delivery
 * through that wrapper.
 */
#include "ui/plain_message.h"

#include <QMessageBox>
#include <QPushButton>
#include <exception>

namespace nodra::ui {

namespace {
// Plain boxes carry the program's name as their caption.
const QString kPlainCaption = QStringLiteral("Нодра-1/2 Конфигуратор");
}

void ShowPlainMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, kPlainCaption, text, QMessageBox::Ok,
                    parent ? parent : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("PlainMessage"));
    box.exec();
}

bool AskPlain(QWidget* parent, const QString& text, const QString& goOn)
{
    QMessageBox box(QMessageBox::NoIcon, kPlainCaption, text, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("PlainQuestion"));
    QPushButton* yes = box.addButton(goOn, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // The answer is read from the clicked button, not from exec's result. Esc or closing the box
    // counts as clicking the escape button "Отмена", which gives false.
    return box.clickedButton() == yes;
}

bool DeliverReportingErrors(const std::function<bool()>& deliver)
{
    QString text;
    try {
        return deliver();
    } catch (const std::exception& error) {
        // Our own errors (a port's among them) carry UTF-8 texts.
        text = QString::fromUtf8(error.what());
    } catch (...) {
        text = QStringLiteral("Неизвестная ошибка");
    }
    // This is reached only after an exception. The null parent resolves to the active window
    // inside ShowPlainMessage.
    ShowPlainMessage(nullptr, text);
    return false;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Every event Qt delivers passes through here. If a slot or handler throws, its text is shown,
    // the event counts as not handled, and the event loop continues.
    return DeliverReportingErrors([&] { return QApplication::notify(receiver, event); });
}

}  // namespace nodra::ui
