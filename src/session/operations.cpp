#include "session/operations.h"

#include "codes/codes_file.h"
#include "config/settings_file.h"
#include "gprs/communicator_link.h"
#include "gprs/gprs_sequences.h"
#include "link/device_search.h"

namespace nodra::session {

namespace {

using link::MessageKind;

// A panel takes a moment to start again after a restart; the search's short
// probes, about 70 ms each without an answer, cover a few seconds of it.
constexpr int kRestartProbes = 40;

// Until the panel answers a probe at the link's address and speed, or the
// probes are spent; the read that follows tells what came of it.
void AwaitPanel(link::PanelLink& link)
{
    link::Port& port = link.port();
    if (link::FailureToOpen(port))
        return;
    for (int probe = 0; probe < kRestartProbes; ++probe)
        if (link::ProbePanel(link))
            break;
    port.close();
}

// The image into the form through the session (which moves the device
// address along); a conversion that fails is told.
base::Done Decoded(Session& session, link::OperationView& view, config::FormState& form)
{
    const config::DecodeResult decoded = session.decodeInto(form, view);
    if (decoded.error) {
        view.showMessage(MessageKind::Error, QString(), decoded.error->message());
        return {base::Outcome::Failed};
    }
    return {base::Outcome::Succeeded};
}

// A communicator sequence on the session's port, which returns to the link
// speed afterwards.
template <class Sequence>
base::Done OnCommunicator(Session& session, link::OperationView& view, const ProgressShown& showProgress,
                          Sequence sequence)
{
    gprs::GprsProgress progress;
    gprs::CommunicatorLink communicator(session.link(), view, progress);
    if (showProgress)
        communicator.setProgressObserver(showProgress);
    link::Port& port = session.port();
    const qint32 linkBaud = port.baudRate();
    const base::Done done = sequence(communicator, port.portName());
    if (port.isOpen())
        port.close();
    port.setBaudRate(linkBaud);
    return done;
}

}  // namespace

base::Done ReadAll(Session& session, link::OperationView& view, config::FormState& form)
{
    const base::Done read = config::ReadAll(session.link(), view, session.image());
    if (!read.succeeded())
        return read;
    return Decoded(session, view, form);
}

config::WriteAllResult WriteAll(Session& session, link::OperationView& view, const config::FormState& form)
{
    return config::WriteAll(session.link(), view, form, session.image());
}

ComparisonResult ComparePanel(Session& session, link::OperationView& view, const config::FormState& form)
{
    using base::Outcome;
    // The window as the panel would get it: what the tabs show encoded over
    // the image, which also holds the loops' extended settings.
    config::ConfigImage window = session.image();
    if (const config::EncodeResult encoded = config::EncodeForm(form, window); !encoded.ok()) {
        view.showMessage(MessageKind::Error, kCompareFailed, encoded.error->message());
        return {Outcome::Refused};
    }
    config::ConfigImage panel = window;
    const base::Done read = config::ReadPanel(session.link(), view, panel, kCompareCaption);
    if (!read.succeeded())
        return {read.outcome};

    // Both sides decoded over the tabs, so that what an image leaves open
    // (a format nibble of 0, an unknown speed code) reads the same on both.
    const config::SettingsWords panelWords = config::DescribeImage(panel, form);
    const config::SettingsWords windowWords = config::DescribeImage(window, form);
    if (const auto& error = panelWords.error ? panelWords.error : windowWords.error) {
        view.showMessage(MessageKind::Error, kCompareFailed, error->message());
        return {Outcome::Failed};
    }
    ComparisonResult result{Outcome::Succeeded, config::CompareWords(panelWords.lines, windowWords.lines)};
    if (result.data.isEmpty())
        view.showMessage(MessageKind::Confirmation, QString(), kSettingsEqual);
    return result;
}

ComparisonResult VerifyWritten(Session& session, link::OperationView& view, const config::FormState& form)
{
    AwaitPanel(session.link());
    ComparisonResult compared = ComparePanel(session, view, form);
    if (compared.succeeded() && !compared.data.isEmpty()) {
        for (config::SettingDifference& difference : compared.data)
            std::swap(difference.first, difference.second);
        view.showMessage(MessageKind::Error, QString(), kVerifyFailed);
        compared.outcome = base::Outcome::Failed;
    }
    return compared;
}

base::Done OpenSettings(Session& session, const QString& path, link::OperationView& view, config::FormState& form)
{
    if (const auto problem = config::ReadSettingsFile(path, session.image())) {
        view.showMessage(MessageKind::Error, problem->headline, problem->message);
        return {problem->refused ? base::Outcome::Refused : base::Outcome::Failed};
    }
    const base::Done decoded = Decoded(session, view, form);
    if (decoded.succeeded())
        view.showMessage(MessageKind::Confirmation, QString(), config::kSettingsLoaded);
    return decoded;
}

base::Done SaveSettings(Session& session, const QString& chosen, link::OperationView& view,
                        const config::FormState& form)
{
    return config::SaveSettings(chosen, form, session.image(), view);
}

codes::CodesWriteResult WriteCodes(Session& session, link::OperationView& view, const codes::CodesState& codes)
{
    codes::CodesWriteResult written = codes::WriteCodes(session.link(), view, codes);
    if (!written.data.codesText.isEmpty())
        session.image().setBlock(config::block::kCodes, written.data.codesText);
    return written;
}

base::Done OpenCodes(Session& session, const QString& path, link::OperationView& view, config::FormState& form)
{
    const base::Result<QString> loaded = codes::LoadCodesFile(path, view);
    if (loaded.succeeded()) {
        session.image().setBlock(config::block::kCodes, loaded.data);
        form.codes.cells = codes::GridFromCodesText(loaded.data);
    }
    return {loaded.outcome};
}

base::Done SaveCodes(Session& session, const QString& chosen, link::OperationView& view,
                     const codes::CodesState& codes)
{
    const base::Result<QString> saved = codes::SaveCodesFile(chosen, codes, view);
    if (saved.succeeded())
        session.image().setBlock(config::block::kCodes, saved.data);
    return {saved.outcome};
}

base::Done ReadCommunicator(Session& session, link::OperationView& view, gprs::GprsState& state,
                            const ProgressShown& showProgress)
{
    return OnCommunicator(session, view, showProgress, [&](gprs::CommunicatorLink& link, const QString& port) {
        return gprs::ReadCommunicatorSettings(link, port, state);
    });
}

base::Done WriteCommunicator(Session& session, link::OperationView& view, const gprs::GprsState& state,
                             const ProgressShown& showProgress)
{
    return OnCommunicator(session, view, showProgress, [&](gprs::CommunicatorLink& link, const QString& port) {
        return gprs::WriteCommunicatorSettings(link, port, state);
    });
}

}  // namespace nodra::session
