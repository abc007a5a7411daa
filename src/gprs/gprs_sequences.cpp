#include "gprs/gprs_sequences.h"

#include "base/hex.h"
#include "base/win1251.h"
#include "gprs/parameter_map.h"
#include "gprs/settings_file.h"
#include "gprs/write_plan.h"
#include "link/busy_handle.h"
#include "link/frame.h"

#include <functional>

namespace nodra::gprs {

namespace {

// Reply header characters 6-7 (from 1) carry the command; version at 10-13.
constexpr int kReplyCommandAt = 5;
constexpr int kFirmwareVersionAt = 9;
constexpr int kFirmwareVersionDigits = 4;

// One read: where and how many bytes, and what its reply puts into the fields.
struct ReadStep {
    Memory memory;
    int count;
    int address;
    std::function<void(const QString& reply, GprsState& state)> decode;
};

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A firmware that knows the probe answers it with the probe's command in
// the reply header.
bool Probe(CommunicatorLink& link)
{
    return link.exchange(kFirmwareProbeBody, Quiet::Yes)
        && link.lastReply().mid(kReplyCommandAt, 2) == kFirmwareProbeCommand;
}

// Asks for the version and warns about an outdated one; false when the
// exchange failed.
bool CheckVersion(CommunicatorLink& link)
{
    if (!link.exchange(kFirmwareProbeBody))
        return false;
    if (ReplyNumber(link.lastReply().mid(kFirmwareVersionAt, kFirmwareVersionDigits)) <= kOutdatedFirmware)
        link.view().showPlainMessage(kUpdateFirmware);
    return true;
}

bool Run(CommunicatorLink& link, const QList<ReadStep>& steps, GprsState& state)
{
    for (const ReadStep& step : steps) {
        // Only a reply of exactly the bytes asked for is this field's.
        if (!link.exchange(ReadBody(step.memory, step.count, step.address), Quiet::No, step.count))
            return false;
        step.decode(link.lastReply(), state);
    }
    return true;
}

bool Run(CommunicatorLink& link, const QStringList& bodies)
{
    for (const QString& body : bodies)
        if (!link.exchange(body))
            return false;
    return true;
}

// Reads that only a firmware answering the probe serves.
QList<ReadStep> ProbedReads()
{
    return {
        {Memory::Communicator, kAlternativeNumberReadBytes, address::kAlternativeNumber,
         [](const QString& reply, GprsState& s) { s.alternativeNumber = ReplyDigits(reply); }},
        {Memory::Panel, 1, address::kProtocol,
         [](const QString& reply, GprsState& s) {
             const QString code = ReplyByteText(reply, 0);
             if (code == QLatin1String("10"))
                 s.protocolIndex = 0;
             else if (code == QLatin1String("20"))
                 s.protocolIndex = 1;
         }},
    };
}

void DecodeConnection(const QString& reply, GprsState& s)
{
    s.keepAliveEnabled = true;
    s.checkConnection = true;
    const QString code = ReplyByteText(reply, 0);
    if (code == QLatin1String("00"))
        s.keepAliveEnabled = false;
    else if (code == QLatin1String("01"))
        s.keepAliveEnabled = s.checkConnection = false;
    else
        s.keepAlivePeriod = QString::number(ReplyByte(reply, 0));
}

// The message, then its last character as the suffix byte when that is no
// letter or digit.
void DecodeKeepAlive(const QString& reply, GprsState& s)
{
    QByteArray message = ReplyText(reply, kTextEnd, kKeepAliveReadBytes);
    if (!message.isEmpty() && !IsAsciiLetterOrDigit(message.back())) {
        s.keepAliveSuffix = base::HexByte(quint8(message.back()));
        message.chop(1);
    }
    s.keepAliveMessage = base::DecodeWin1251(message);
}

QList<ReadStep> SettingsReads()
{
    QList<ReadStep> steps = {
        {Memory::Panel, kObjectBytes, address::kObject,
         [](const QString& reply, GprsState& s) {
             s.setObjectNumber(link::ReplyPayload(reply).left(2 * kObjectBytes));
         }},
        {Memory::Panel, 1, address::kConnection, DecodeConnection},
        {Memory::Panel, kKeepAliveReadBytes, address::kKeepAlive, DecodeKeepAlive},
    };
    for (int sim = 0; sim < kSimCount; ++sim)
        steps.append({Memory::Panel, kAccessPointReadBytes, address::kAccessPoints[sim],
                      [sim](const QString& reply, GprsState& s) {
                          s.accessPoints[size_t(sim)] = base::DecodeWin1251(ReplyText(reply, kAccessPointEnd));
                      }});
    steps.append({Memory::Panel, kTestReportBytes, address::kTestReport,
                  [](const QString& reply, GprsState& s) {
                      s.testPeriodHours = TwoDigits(ReplyByte(reply, 0));
                      s.testStartHour = TwoDigits(ReplyByte(reply, 1));
                      s.testStartMinute = TwoDigits(ReplyByte(reply, 2));
                  }});
    for (int sim = 0; sim < kSimCount; ++sim)
        for (int server = 0; server < kServersPerSim; ++server)
            steps.append({Memory::Communicator, kLocalPortBytes, ServerRecordAddress(sim, server),
                          [sim, server](const QString& reply, GprsState& s) {
                              s.servers[size_t(sim)][size_t(server)].localPort =
                                  base::DecodeWin1251(ReplyText(reply, kTextEnd, kLocalPortBytes));
                          }});
    for (int sim = 0; sim < kSimCount; ++sim)
        for (int server = 0; server < kServersPerSim; ++server)
            steps.append({Memory::Communicator, kServerEntryReadBytes,
                          ServerRecordAddress(sim, server) + address::kServerEntryOffset,
                          [sim, server](const QString& reply, GprsState& s) {
                              s.servers[size_t(sim)][size_t(server)].entry = base::DecodeWin1251(ReplyText(reply, kTextEnd));
                          }});
    return steps;
}

// The outcome of a sequence on a prepared port, and its message.
struct Messages {
    QString done;
    QString stopped;  // the installer stopped it (nodra-cli's Ctrl+C)
};

// Runs a sequence while it holds the line: a reply that makes no sense ends
// it with its message, a port that cannot be opened with the port's reason;
// either way the port is closed.
base::Done Guarded(CommunicatorLink& link, const std::function<bool()>& sequence, const Messages& messages)
{
    const link::RunningOperation running(link.panel(), link.view());
    if (!running)
        return {base::Outcome::NotStarted};
    try {
        if (!sequence()) {
            if (link.stopped())
                link.view().showPlainMessage(messages.stopped);
            return {link.stopped() ? base::Outcome::Cancelled : base::Outcome::Failed};
        }
    } catch (const ReplyDataError& error) {
        link.finish();
        link.view().showPlainMessage(error.message());
        return {base::Outcome::Failed};
    } catch (const link::PortError& error) {
        link.finish();
        link.view().showPlainMessage(error.message());
        return {base::Outcome::Failed};
    }
    link.finish();
    link.view().showPlainMessage(messages.done);
    return {base::Outcome::Succeeded};
}

}  // namespace

base::Done ReadCommunicatorSettings(CommunicatorLink& link, const QString& portName, GprsState& shown)
{
    // Read into a copy: the tab changes only once every field has come.
    GprsState state = shown;
    const base::Done done = Guarded(
        link,
        [&] {
            link.preparePort(portName);
            link.setProgressMaximum(kReadProgressMaximum);
            state.checkConnection = state.keepAliveEnabled = false;
            for (QString* field : {&state.keepAliveMessage, &state.keepAliveSuffix, &state.keepAlivePeriod,
                                   &state.accessPoints[0], &state.accessPoints[1], &state.alternativeNumber})
                field->clear();
            if (!Probe(link)) {
                if (link.failed())  // the port failed, or the installer stopped it
                    return false;
                link.view().showPlainMessage(kUpdateFirmware);
            } else if (!Run(link, ProbedReads(), state)) {
                return false;
            }
            return CheckVersion(link) && Run(link, SettingsReads(), state);
        },
        {kReadDone, kReadStopped});
    if (done.succeeded()) {
        state.progress = shown.progress;  // the bar is the link's, not the read's
        shown = state;
    }
    return done;
}

base::Done WriteCommunicatorSettings(CommunicatorLink& link, const QString& portName, const GprsState& state)
{
    const auto plan = BuildWritePlan(state);
    if (const QString* refusal = std::get_if<QString>(&plan)) {
        link.view().showPlainMessage(*refusal);
        return {base::Outcome::Refused};
    }
    // An empty server entry stops the communicator's channel to that
    // server: only when the installer says so.
    if (const QStringList empty = EmptyServerEntries(state);
        !empty.isEmpty() && !link.view().askPlain(EmptyServersQuestion(empty), kWriteAnyway))
        return {base::Outcome::Refused};
    const WritePlan& bodies = std::get<WritePlan>(plan);
    return Guarded(
        link,
        [&] {
            link.preparePort(portName);
            link.setProgressMaximum(kWriteProgressMaximum);
            if (!Probe(link)) {
                if (link.failed())
                    return false;
                link.view().showPlainMessage(kUpdateFirmwareUk);
            } else if (!link.exchange(bodies.alternativeNumber)) {
                return false;
            }
            return CheckVersion(link) && Run(link, bodies.settings);
        },
        {kWriteDone, kWriteStopped});
}

}  // namespace nodra::gprs
