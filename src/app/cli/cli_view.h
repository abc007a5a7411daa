#pragma once
// The operation view of nodra-cli: the busy window becomes its caption and a
// percentage on standard error, the message window its lines.

#include "link/operation_view.h"

#include <QList>
#include <QTextStream>

namespace nodra::cli {

class CliView final : public link::OperationView {
public:
    explicit CliView(QTextStream& err);
    // --quiet: the caption and percentage are not shown; messages are.
    void setQuiet(bool quiet) { quiet_ = quiet; }

    void showBusy(const QString& caption) override;
    void setBusyCaption(const QString& caption) override;
    void setProgress(double percent) override;
    void closeBusy() override;
    void showMessage(link::MessageKind kind, const QString& headline, const QString& message) override;
    void showPlainMessage(const QString& text) override;
    // Nobody is asked on the command line: a flag given beforehand answers.
    // Without it the question is printed with the flag that would go on.
    bool askPlain(const QString& question, const QString& goOn) override;
    void answerWithFlag(const QString& flag, bool given)
    {
        goOnFlag_ = flag;
        goOn_ = given;
    }
    // The window's question, its list included, on standard error. The
    // question whose accept button or message is `key` is answered
    // `given`; when that is no, `hint` says how to go on. Any other
    // question takes its default, the safe side.
    bool ask(const link::Question& question) override;
    void answerQuestion(const QString& key, bool given, const QString& hint)
    {
        answers_.push_back({key, given, hint});
    }

    // While one lives, an error message is about this file and names it
    // ("nodra-cli: site.cn2: Файл не найден").
    class FileScope {
    public:
        FileScope(CliView& view, const QString& path) : view_(view), previous_(view.file_) { view.file_ = path; }
        ~FileScope() { view_.file_ = previous_; }
        FileScope(const FileScope&) = delete;
        FileScope& operator=(const FileScope&) = delete;

    private:
        CliView& view_;
        QString previous_;
    };

private:
    void endProgressLine();

    QTextStream& err_;
    // On a terminal the percentage is redrawn in place; into a file or a
    // pipe every step is a line of its own.
    bool terminal_ = false;
    bool quiet_ = false;
    bool shown_ = false;
    bool lineOpen_ = false;
    QString caption_;
    QString file_;  // the file an error is about, see FileScope
    int shownPercent_ = -1;
    QString goOnFlag_;
    bool goOn_ = false;
    struct Answer {
        QString key;
        bool given;
        QString hint;
    };
    QList<Answer> answers_;
};

}  // namespace nodra::cli
