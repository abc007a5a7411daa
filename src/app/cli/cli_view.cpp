/*
 * Turns an operation's busy caption, percentage, messages and questions into text on the error
 * stream. On a terminal the percentage line is redrawn in place and left open, so each message and
 * each new busy caption first closes it through endProgressLine. Questions are never read from
 * input: they are answered from a flag or answers registered beforehand, or take their default.
 */
#include "app/cli/cli_view.h"

#include "base/printable.h"

#include <QStringList>
#include <QtMath>

#include <cstdio>
#include <unistd.h>

namespace nodra::cli {

CliView::CliView(QTextStream& err) : err_(err), terminal_(isatty(fileno(stderr)) != 0) {}

void CliView::showBusy(const QString& caption)
{
    endProgressLine();
    shown_ = true;
    caption_ = caption;
    // -1 matches no rounded percentage, so the first setProgress after a new caption prints even
    // when it is 0.
    shownPercent_ = -1;
}

void CliView::setBusyCaption(const QString& caption)
{
    caption_ = caption;
}

void CliView::setProgress(double percent)
{
    // Whole percents only: 42.4 and 42.6 give 42 and 43, and repeated calls that round to the
    // shown value print nothing, so there is at most one line per percent.
    const int whole = qRound(percent);
    if (!shown_ || quiet_ || whole == shownPercent_)
        return;
    shownPercent_ = whole;
    const QString line = QStringLiteral("%1 %2%").arg(caption_).arg(whole);
    if (terminal_) {
        // "\r" returns to the start of the line and "\x1b[K" erases what a longer previous line
        // left; the flush is needed because no line break follows.
        err_ << '\r' << line << "\x1b[K";
        err_.flush();
        lineOpen_ = true;
    } else {
        err_ << line << Qt::endl;
    }
}

void CliView::closeBusy()
{
    shown_ = false;
    endProgressLine();
}

void CliView::endProgressLine()
{
    if (lineOpen_)
        err_ << Qt::endl;
    lineOpen_ = false;
}

void CliView::showMessage(link::MessageKind kind, const QString& headline, const QString& message)
{
    endProgressLine();
    // A message may quote a file's or the panel's text.
    QString prefix = kind == link::MessageKind::Error && !file_.isEmpty()
        ? QStringLiteral("nodra-cli: %1: ").arg(base::EscapeControls(file_))
        : QString();
    for (const QString& line : {headline, message}) {
        if (line.isEmpty())
            continue;
        err_ << prefix << base::EscapeControls(line, base::LineBreaks::Kept) << Qt::endl;
        prefix.clear();
    }
}

void CliView::showPlainMessage(const QString& text)
{
    endProgressLine();
    // The communicator's failure message is one text of CR LF lines.
    const QString lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    err_ << base::EscapeControls(lines, base::LineBreaks::Kept) << Qt::endl;
}

bool CliView::askPlain(const QString& question, const QString& goOn)
{
    (void)goOn;
    if (goOn_)
        return true;
    endProgressLine();
    // The question's own last line asks; here it is answered no, and how to say yes.
    QStringList lines = question.split(QLatin1String("\r\n"));
    // "A\r\nB\r\nContinue?" prints A and B; a one-line question is printed whole.
    if (lines.size() > 1)
        lines.removeLast();
    err_ << base::EscapeControls(lines.join(u'\n'), base::LineBreaks::Kept) << Qt::endl;
    if (!goOnFlag_.isEmpty())
        err_ << QStringLiteral("Ничего не записано: чтобы записать так, добавьте %1").arg(goOnFlag_) << Qt::endl;
    return false;
}

bool CliView::ask(const link::Question& question)
{
    endProgressLine();
    for (const QString& line : {question.headline, question.message, question.details})
        if (!line.isEmpty())
            err_ << base::EscapeControls(line, base::LineBreaks::Kept) << Qt::endl;
    // The first registered answer whose key equals the accept button or the message wins.
    for (const Answer& answer : answers_) {
        if (answer.key != question.accept && answer.key != question.message)
            continue;
        if (!answer.given && !answer.hint.isEmpty())
            err_ << answer.hint << Qt::endl;
        return answer.given;
    }
    return question.acceptByDefault;
}

}  // namespace nodra::cli
