// The "GPRS" tab's operations: read the communicator's settings from the
// panel into a communicator settings file, and write such a file into the
// panel. The messages the tab shows in its message box go to standard error.

#include "app/cli/cli.h"

#include "gprs/settings_file.h"
#include "session/operations.h"

#include <algorithm>

namespace nodra::cli {

namespace {

const QString kNeedOut = QStringLiteral("gprs-read: нужен параметр --out FILE.ini");
// What the progress on standard error is about; the tab shows only its bar.
const QString kReadCaption = QStringLiteral("Чтение настроек GPRS...");
const QString kWriteCaption = QStringLiteral("Запись настроек GPRS...");

// Runs a communicator sequence with its progress on standard error; Ctrl+C
// stops it before its next try.
template <typename Sequence>
base::Done RunSequence(Context& context, const QString& caption, Sequence sequence)
{
    if (!context.preparePort())
        return {base::Outcome::Failed};
    CliView& view = context.view();
    const session::ProgressShown showProgress = [&view](const gprs::GprsProgress& progress) {
        // The bar is emptied at the end; the line already shows how far it got.
        if (progress.maximum > 0 && progress.position > 0)
            view.setProgress(std::min(100.0, 100.0 * progress.position / progress.maximum));
    };
    CancelOnInterrupt(context);
    view.showBusy(caption);
    const base::Done done = sequence(showProgress);
    view.closeBusy();
    return done;
}

}  // namespace

int RunGprsRead(Context& context)
{
    const QString out = context.options().out;
    if (out.isEmpty()) {
        context.err() << kNeedOut << Qt::endl;
        return kUsage;
    }
    if (!CanCreate(context, out))
        return kUsage;
    gprs::GprsState& state = context.session().gprs();
    const base::Done read = RunSequence(context, kReadCaption, [&](const session::ProgressShown& shown) {
        return session::ReadCommunicator(context.session(), context.view(), state, shown);
    });
    if (!read.succeeded())
        return ExitFor(read.outcome);
    const CliView::FileScope file(context.view(), out);
    return ExitFor(gprs::SaveCommunicatorSettingsFile(out, state, context.view()).outcome);
}

int RunGprsWrite(Context& context)
{
    context.view().answerWithFlag(QStringLiteral("--allow-empty-servers"), context.options().allowEmptyServers);
    gprs::GprsState& state = context.session().gprs();
    const base::Done opened = gprs::OpenCommunicatorSettings(context.args()[0], state, context.view());
    if (!opened.succeeded())
        return InputExit(opened.outcome);
    return ExitFor(RunSequence(context, kWriteCaption, [&](const session::ProgressShown& shown) {
                       return session::WriteCommunicator(context.session(), context.view(), state, shown);
                   }).outcome);
}

}  // namespace nodra::cli
