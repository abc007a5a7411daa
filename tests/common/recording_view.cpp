/*
 * Records each call a sequence makes on its view in public lists and flags, which tests then
 * inspect.
 */
#include "recording_view.h"

namespace nodra::test {

void RecordingView::showBusy(const QString& caption)
{
    busyShown = true;
    captions << caption;
}

void RecordingView::setBusyCaption(const QString& caption)
{
    captions << caption;
}

void RecordingView::setProgress(double percent)
{
    bar = percent;
    // The bar always takes the value; the list records it only while the busy window is up.
    if (busyShown)
        progress << percent;
}

void RecordingView::closeBusy()
{
    busyShown = false;
}

void RecordingView::showMessage(link::MessageKind kind, const QString& headline, const QString& message)
{
    messages.append({kind, headline, message});
}

void RecordingView::showPlainMessage(const QString& text)
{
    plainMessages << text;
}

void RecordingView::showConnection(const link::ConnectionShown& shown)
{
    connections << shown;
}

void RecordingView::operationBegins(link::CancelToken& token)
{
    ++begun;
    // The token is held only between operationBegins and operationEnds.
    cancel = &token;
}

void RecordingView::operationEnds()
{
    ++ended;
    cancel = nullptr;
}

bool RecordingView::ask(const link::Question& question)
{
    asked << question;
    // The test's answerAsked function decides when it is set; otherwise the question's default
    // answer is taken.
    return answerAsked ? answerAsked(question) : question.acceptByDefault;
}

}  // namespace nodra::test
