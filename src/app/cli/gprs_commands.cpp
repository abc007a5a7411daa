// The "GPRS" tab's operations: read the communicator's settings from the
// panel into a communicator settings file, and write such a file into the
// panel. The messages the tab shows in its message box go to standard error.

#include "app/cli/cli.h"

#include "base/whole_file.h"
#include "gprs/gprs_sequences.h"
#include "gprs/settings_file.h"

#include <QFileInfo>

#include <algorithm>

namespace nodra::cli {

namespace {

const QString kNoFile = QStringLiteral("Файл %1 не удалось прочитать");
const QString kNeedOut = QStringLiteral("gprs-read: нужен параметр --out FILE.ini");
// What the progress on standard error is about; the tab shows only its bar.
const QString kReadCaption = QStringLiteral("Чтение настроек GPRS...");
const QString kWriteCaption = QStringLiteral("Запись настроек GPRS...");

// Runs a sequence with its progress on standard error; Ctrl+C stops it
// before its next try. Port errors are told and count as a failed operation.
template <typename Sequence>
int RunSequence(Context& context, const QString& caption, gprs::GprsState& state, Sequence sequence)
{
    if (!context.preparePort())
        return kFailed;
    const QString portName = context.port().portName();
    CliView& view = context.view();
    gprs::CommunicatorLink link(context.port(), view, state.progress);
    link.setProgressObserver([&view](const gprs::GprsProgress& progress) {
        // The bar is emptied at the end; the line already shows how far it got.
        if (progress.maximum > 0 && progress.position > 0)
            view.setProgress(std::min(100.0, 100.0 * progress.position / progress.maximum));
    });
    CatchInterrupt();
    link.setStopRequest(TakeInterrupt);
    view.showBusy(caption);
    int status = kFailed;
    QString portError;
    try {
        switch (sequence(link, portName, state)) {
        case gprs::Outcome::Done: status = kSuccess; break;
        case gprs::Outcome::Failed: status = kFailed; break;
        case gprs::Outcome::Refused: status = kUsage; break;
        }
    } catch (const link::PortError& error) {
        portError = error.message();
    }
    view.closeBusy();
    if (!portError.isEmpty())
        context.err() << portError << Qt::endl;
    return status;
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
    gprs::GprsState state;
    const int result = RunSequence(context, kReadCaption, state, gprs::ReadCommunicatorSettings);
    if (result != kSuccess)
        return result;
    if (const QString problem = gprs::SaveCommunicatorSettings(out, state); !problem.isEmpty()) {
        context.err() << problem << Qt::endl;
        return kFailed;
    }
    return kSuccess;
}

int RunGprsWrite(Context& context)
{
    const QString path = context.args()[0];
    gprs::GprsState state;
    if (!QFileInfo(path).isFile()) {
        context.err() << kNoFile.arg(path) << Qt::endl;
        return kUsage;
    }
    switch (gprs::LoadCommunicatorSettings(path, state)) {
    case gprs::LoadOutcome::Loaded: break;
    case gprs::LoadOutcome::Unreadable:
        context.err() << kNoFile.arg(path) << Qt::endl;
        return kUsage;
    case gprs::LoadOutcome::TooLarge:
        context.err() << kNoFile.arg(path) << Qt::endl << base::kFileTooLarge << Qt::endl;
        return kUsage;
    }
    return RunSequence(context, kWriteCaption, state, gprs::WriteCommunicatorSettings);
}

}  // namespace nodra::cli
