/*
 * Simulates one panel, and optionally a second one on the same line, answering configurator frames
 * from a PanelMemory. receive buffers raw bytes, cuts out each ":...;" frame and hands it to the
 * panel whose address it names. answer checks the line speed, checksum and address, applies the
 * configured faults, runs the command through execute and builds the reply frame. shape then turns
 * that reply into timed pieces. The clock in RAM is not stored as it ticks: it is kept as base
 * seconds plus the milliseconds elapsed on the time source, written into RAM before reads and
 * rebased after writes.
 */
#include "sim/panel_sim.h"

#include "base/hex.h"
#include "link/connection.h"
#include "link/frame.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace nodra::sim {

namespace {

// An empty text also matches, so isHex accepts an empty payload when no size is asked for.
const QRegularExpression kHex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));

// A size below zero means any even length.
bool isHex(const QString& text, int size = -1)
{
    return (size < 0 || text.size() == size) && kHex.match(text).hasMatch();
}

bool isJournalAddress(int address)
{
    // The range is half-open, covering the kJournalSize bytes that start at kJournal.
    return address >= address::kJournal && address < address::kJournal + address::kJournalSize;
}

}  // namespace

// The address and speed come from the factory EEPROM contents, and refreshClock puts the starting
// time into RAM.
PanelSim::PanelSim()
{
    msecs_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
    clockBaseAtMs_ = msecs_();
    applyStoredNetworkSettings();
    refreshClock();
}

void PanelSim::setAddress(int address)
{
    address_ = address;
    // The address is stored in EEPROM as well, so a later restart reloads the same one; only its
    // low byte is kept.
    memory_.write(Area::Eeprom, address::kPanelAddress, QByteArray(1, char(address)));
}

void PanelSim::setBaud(qint32 baud)
{
    // A speed with no panel code is ignored, and both the speed and the stored code stay as they
    // were.
    const int index = link::BaudIndex(baud);
    if (index < 0)
        return;
    baud_ = baud;
    memory_.writeHex(Area::Eeprom, address::kPanelBaudCode, link::PanelBaudCodes()[index]);
}

void PanelSim::applyStoredNetworkSettings()
{
    address_ = memory_.byte(Area::Eeprom, address::kPanelAddress);
    const int index = link::BaudIndexOfCode(memory_.read(Area::Eeprom, address::kPanelBaudCode, 1));
    if (index >= 0)  // an unknown code keeps the speed the panel runs at
        baud_ = link::kBauds[index];
}

void PanelSim::setLog(std::function<void(const QString&)> log)
{
    log_ = std::move(log);
    // The second panel shares the log so that both panels write to one trace.
    if (second_)
        second_->setLog(log_);
}

PanelSim& PanelSim::addSecondPanel(int address)
{
    // Each call replaces any earlier second panel, which then takes over this panel's speed, time
    // source and log.
    second_ = std::make_unique<PanelSim>();
    second_->setAddress(address);
    second_->setBaud(baud_);
    second_->setTimeSource(msecs_);
    second_->setLog(log_);
    return *second_;
}

PanelSim& PanelSim::addressee(const QByteArray& frame)
{
    bool ok = false;
    // Characters 1-2 hold the hex address. For example, ":05..." goes to a second panel at address
    // 5; an unparsable address, or no second panel, falls back to this one.
    const int address = QString::fromLatin1(frame.mid(1, 2)).toInt(&ok, 16);
    return second_ && ok && address == second_->address() ? *second_ : *this;
}

void PanelSim::setTimeSource(std::function<qint64()> msecs)
{
    if (second_)
        second_->setTimeSource(msecs);
    // The clock is refreshed with the old source first, so that the time read back continues
    // unbroken on the new source.
    refreshClock();
    const qint64 seconds = memory_.byte(Area::Ram, address::kClock) * 3600
        + memory_.byte(Area::Ram, address::kClock + 1) * 60 + memory_.byte(Area::Ram, address::kClock + 2);
    msecs_ = std::move(msecs);
    clockBaseSeconds_ = seconds;
    clockBaseAtMs_ = msecs_();
}

void PanelSim::refreshClock()
{
    // For example, a base of 3600 with 90500 ms elapsed gives 3690 s, which is 01:01:30; partial
    // seconds are dropped and the value wraps at midnight.
    const qint64 seconds = (clockBaseSeconds_ + (msecs_() - clockBaseAtMs_) / 1000) % 86400;
    const char hms[3] = {char(seconds / 3600), char(seconds / 60 % 60), char(seconds % 60)};
    memory_.write(Area::Ram, address::kClock, QByteArray(hms, 3));
}

void PanelSim::clockWritten()
{
    const int h = memory_.byte(Area::Ram, address::kClock);
    const int m = memory_.byte(Area::Ram, address::kClock + 1);
    const int s = memory_.byte(Area::Ram, address::kClock + 2);
    // Each byte can be up to 255, so the modulo folds the value back into one day: 25:00:00
    // becomes 01:00:00.
    clockBaseSeconds_ = (h * 3600 + m * 60 + s) % 86400;
    clockBaseAtMs_ = msecs_();
}

void PanelSim::addJournalEvent(int event)
{
    const int pointer = memory_.byte(Area::Ram, address::kJournalPointer);
    memory_.write(Area::Ram, address::kJournal + pointer, QByteArray(1, char(event)));
    // The journal is a ring: when the pointer is at the last slot it wraps to 0, so the next event
    // overwrites the oldest.
    memory_.write(Area::Ram, address::kJournalPointer, QByteArray(1, char((pointer + 1) % address::kJournalSize)));
}

void PanelSim::note(const QString& line) const
{
    if (log_)
        log_(line);
}

QList<Reply> PanelSim::receive(const QByteArray& bytes, qint32 lineBaud)
{
    input_.append(bytes);
    QList<Reply> replies;
    for (;;) {
        const qsizetype start = input_.indexOf(':');
        if (start < 0) {
            // With no ':' anywhere, every buffered byte is noise and is dropped.
            input_.clear();
            break;
        }
        const qsizetype end = input_.indexOf(';', start);
        if (end < 0) {
            // Bytes before the ':' are dropped, and the partial frame waits for more input.
            input_.remove(0, start);
            break;
        }
        const QByteArray frame = input_.mid(start, end - start + 1);
        input_.remove(0, end + 1);
        // Every complete frame is recorded, including those that get no answer; shape's delay
        // window counts these.
        requests_.append(frame);
        Reply reply = addressee(frame).answer(frame, lineBaud);
        if (!reply.isEmpty()) {
            ++answered_;
            replies.append(reply);
        }
    }
    return replies;
}

bool PanelSim::faultsApply(const QString& command) const
{
    return faults_.onlyCommand.isEmpty() || faults_.onlyCommand.compare(command, Qt::CaseInsensitive) == 0;
}

Reply PanelSim::answer(const QByteArray& frame, qint32 lineBaud)
{
    note(QStringLiteral("-> %1").arg(QString::fromLatin1(frame)));
    // A mismatched speed is treated as unreadable unless the faults list that line speed too.
    if (lineBaud != baud_ && !faults_.alsoAtBauds.contains(lineBaud)) {
        note(QStringLiteral("   line at %1, panel at %2: nothing understood").arg(lineBaud).arg(baud_));
        return {};
    }
    const QString text = QString::fromLatin1(frame);
    // ":" + address + command + checksum + ";" at the least.
    if (text.size() < 8 || !link::CheckReplyFrame(text, link::ChecksumCheck::Verify))
        return {};
    bool addressOk = false;
    // toInt returns 0 on failure, so addressOk stops an unparsable address from matching address
    // 0.
    if (text.mid(1, 2).toInt(&addressOk, 16) != address_ || !addressOk)
        return {};
    const QString command = text.mid(3, 2);
    const QString payload = text.mid(5, text.size() - 8);

    // This counts back-to-back identical frames. With answerFromTry at 3, the first two copies get
    // silence and the third gets an answer.
    sameRequestCount_ = frame == lastRequest_ ? sameRequestCount_ + 1 : 1;
    lastRequest_ = frame;
    const bool faulty = faultsApply(command);
    // silentAfter counts the answers this simulator has already sent across all frames; a negative
    // value switches it off.
    if (faulty && (faults_.noAnswer || sameRequestCount_ < faults_.answerFromTry
                   || (faults_.silentAfter >= 0 && answered_ >= faults_.silentAfter))) {
        note(QStringLiteral("   (no answer)"));
        return {};
    }
    // echo sends back the request frame itself, and fixedReply sends fixed bytes. Neither runs the
    // command.
    if (faulty && faults_.echo)
        return shape(frame, command);
    if (faulty && !faults_.fixedReply.isEmpty())
        return shape(faults_.fixedReply, command);

    bool understood = false;
    const QByteArray data = execute(command, payload, &understood);
    if (!understood) {
        note(QStringLiteral("   (not understood)"));
        return {};
    }
    // The restart still takes effect, but the reply is withheld.
    if (faulty && faults_.noRestartAnswer && restartPending_) {
        restartPending_ = false;
        applyStoredNetworkSettings();
        note(QStringLiteral("   (restarted without an answer)"));
        return {};
    }
    // The reply body is ':', the panel's address, "00", the upper-case command and the hex data;
    // the checksum and frame end follow.
    const QString body = QStringLiteral(":") + base::HexByte(address_) + QStringLiteral("00") + command.toUpper()
        + QString::fromLatin1(data);
    QString checksum = link::FrameChecksum(body);
    if (faulty && faults_.wrongChecksum)
        checksum = base::HexByte(checksum.toInt(nullptr, 16) + 1);
    Reply reply = shape((body + checksum + link::kFrameEnd).toLatin1(), command);
    if (restartPending_) {
        restartPending_ = false;
        applyStoredNetworkSettings();  // the reply still goes out at the old settings
    }
    return reply;
}

Reply PanelSim::shape(QByteArray reply, const QString& command) const
{
    // Truncation comes before the log line, so the trace shows the cut reply.
    if (faultsApply(command) && faults_.cutReplyTo > 0)
        reply.truncate(faults_.cutReplyTo);
    note(QStringLiteral("<- %1").arg(QString::fromLatin1(reply)));
    // The window is measured in frames received, including this one. A delayUntil of 0 or less
    // leaves it open-ended. The delays in pieces are in microseconds.
    const bool late = faultsApply(command) && requests_.size() >= faults_.delayFrom
        && (faults_.delayUntil <= 0 || requests_.size() <= faults_.delayUntil);
    const qint64 delay = late ? qint64(faults_.delayMs) * 1000 : 0;
    Reply pieces;
    qint64 firstDelay = delay;
    // answered_ does not yet count this reply, so noiseEvery 3 puts noise before the 3rd, 6th, and
    // so on. The noise takes the delay, and the reply follows after the noise gap.
    if (faultsApply(command) && faults_.noiseEvery > 0 && (answered_ + 1) % faults_.noiseEvery == 0) {
        pieces.append({delay, kLineNoise});
        firstDelay = kLineNoiseGapUs;
    }
    // A split happens only strictly inside the reply; the second part follows after splitPauseMs.
    if (faultsApply(command) && faults_.splitAt > 0 && faults_.splitAt < reply.size()) {
        pieces.append({firstDelay, reply.left(faults_.splitAt)});
        pieces.append({qint64(faults_.splitPauseMs) * 1000, reply.mid(faults_.splitAt)});
    } else {
        pieces.append({firstDelay, reply});
    }
    return pieces;
}

QByteArray PanelSim::execute(const QString& command, const QString& payload, bool* understood)
{
    *understood = false;
    const auto readArea = [&](Area area) -> QByteArray {
        // A read payload is a count byte and then a 4-digit address. For example, "0A0100" reads
        // 10 bytes from 0x0100. readDataDelta shifts the count, but never below 0.
        if (!isHex(payload, 6))
            return {};
        int count = payload.left(2).toInt(nullptr, 16);
        if (faultsApply(command))
            count = std::max(count + faults_.readDataDelta, 0);
        const int address = payload.mid(2, 4).toInt(nullptr, 16);
        // The clock is refreshed only if the read range overlaps its three bytes at kClock.
        if (area == Area::Ram && address <= address::kClock + 2 && address + count > address::kClock)
            refreshClock();
        *understood = true;
        const QByteArray data = memory_.read(area, address, count).toLatin1();
        // An event is logged while the journal is being read, so the journal changes under the
        // reader; journalEventLimit caps how many times this happens.
        if (area == Area::Ram && isJournalAddress(address) && faults_.eventDuringJournalRead > 0
            && (faults_.journalEventLimit <= 0 || journalEventsLogged_ < faults_.journalEventLimit)) {
            addJournalEvent(faults_.eventDuringJournalRead);
            ++journalEventsLogged_;
        }
        return data;
    };
    const auto writeArea = [&](Area area) -> QByteArray {
        // A write payload is a 4-digit address followed by the data bytes, all as hex pairs.
        if (payload.size() < 4 || !isHex(payload))
            return {};
        const int address = payload.left(4).toInt(nullptr, 16);
        *understood = true;
        // This write is acknowledged but not stored.
        if (area == Area::Eeprom && address == faults_.ignoreWriteAt)
            return {};
        memory_.writeHex(area, address, payload.mid(4));
        // payload.size() / 2 - 2 is the number of data bytes after the two address bytes, which
        // gives the overlap test with the clock.
        if (area == Area::Ram && address <= address::kClock + 2 && address + payload.size() / 2 - 2 > address::kClock)
            clockWritten();
        return {};
    };

    const QString code = command.toUpper();
    if (code == QLatin1String("01"))
        return readArea(Area::Eeprom);
    if (code == QLatin1String("02"))
        return writeArea(Area::Eeprom);
    if (code == QLatin1String("03"))
        return readArea(Area::Ram);
    if (code == QLatin1String("04"))
        return writeArea(Area::Ram);
    // Both commands are acknowledged with no data and no effect.
    if (code == QLatin1String("05") || code == QLatin1String("07")) {
        *understood = true;
        return {};
    }
    if (code == QLatin1String("08")) {
        *understood = true;
        // The restart is deferred until answer has built the reply.
        restartPending_ = true;
        return {};
    }
    // The communicator's own memory, and the firmware probe: a byte the
    // configurator does not look at, then the version.
    if (code == QLatin1String("11"))
        return readArea(Area::Communicator);
    if (code == QLatin1String("12"))
        return writeArea(Area::Communicator);
    if (code == QLatin1String("39") && payload.isEmpty() && !firmware_.isEmpty()) {
        *understood = true;
        return "00" + firmware_.toLatin1();
    }
    // Unknown commands leave understood false, so answer stays silent.
    return {};
}

}  // namespace nodra::sim
