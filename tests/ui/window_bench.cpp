/*
 * MessageCloser polls on a zero timer and, each time, inspects the active modal widget. It notes
 * what the window says in seen and then closes or answers it, so the code that opened the window
 * carries on.
 */
#include "window_bench.h"

#include "ui/message_window.h"
#include "ui/question_window.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>

namespace nodra::test {

MessageCloser::MessageCloser()
{
    // A zero interval runs whenever the event loop is idle: inside a modal
    // window's loop, or when a running operation lets events through.
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, this, &MessageCloser::closeModal);
    timer_.start();
}

void MessageCloser::closeModal()
{
    // With no modal window, or one of another kind, nothing is noted and the timer simply fires
    // again.
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* message = qobject_cast<ui::MessageWindow*>(modal)) {
        QString kind;
        // The kind is the number of the last visible picture; when none is visible, the noted line
        // starts with "|".
        for (auto k : {link::MessageKind::Information, link::MessageKind::Error, link::MessageKind::Confirmation})
            if (message->picture(k)->isVisible())
                kind = QString::number(int(k));
        seen << kind + QLatin1Char('|') + message->line(1)->text() + QLatin1Char('|') + message->line(2)->text();
        message->accept();
    } else if (auto* question = qobject_cast<ui::QuestionWindow*>(modal)) {
        const QString accept = question->acceptButton()->text();
        seen << QStringLiteral("question|%1|%2").arg(accept, question->declineButton()->text());
        if (answer(accept))
            question->acceptButton()->click();
        else
            question->declineButton()->click();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen << QStringLiteral("plain|") + box->text();
        box->accept();
    } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
        // A preview is noted with its page count and then rejected, so nothing is printed.
        seen << QStringLiteral("preview|%1").arg(preview->findChild<QPrintPreviewWidget*>()->pageCount());
        preview->reject();
    }
}

}  // namespace nodra::test
