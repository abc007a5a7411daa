/*
 * Simulates a serial line on a virtual clock. write logs each frame, moves the clock forward by
 * its sending time, passes it to the attached panel and queues every reply byte with the
 * microsecond it arrives. read takes bytes in arrival order until the read rule finishes or its
 * deadline passes, moving the clock instead of sleeping. Clearing and settling drop only bytes
 * that have already arrived.
 */
#include "sim/sim_port.h"

#include <algorithm>
#include <cmath>

namespace nodra::sim {

SimPort::SimPort(PanelSim* panel)
{
    attach(panel);
}

void SimPort::attach(PanelSim* panel)
{
    panel_ = panel;
    if (panel_)
        panel_->setTimeSource([this] { return clock_.nowUs() / 1000; });
}

void SimPort::unplug()
{
    unplugged_ = true;
}

void SimPort::ensureUsable()
{
    if (!open_)
        throw link::PortError(link::kPortNotOpen);
    // An unplugged port fails once here and is closed. Later calls then fail as not open, and
    // open() refuses it as missing because unplugged_ stays set.
    if (unplugged_) {
        open_ = false;
        input_.clear();
        throw link::PortError(QStringLiteral("Пристрій відключено"));
    }
}

void SimPort::open()
{
    if (open_)
        return;
    if (!present_ || unplugged_ || name_.isEmpty())
        throw link::PortError(link::kPortMissing);
    if (busy_)
        throw link::PortError(link::kPortBusy);
    open_ = true;
    ++opens_;
    // What came while the port was closed is lost; a reply still on its way
    // arrives after the opening, as on a real line.
    dropArrived();
}

void SimPort::close()
{
    open_ = false;
}

void SimPort::setRts(bool)
{
    ensureUsable();
    ++rtsChanges_;
}

void SimPort::write(const QByteArray& data)
{
    ensureUsable();
    written_.append(data);
    const double charUs = link::CharacterTimeUs(baud_);
    // Whole microseconds are rounded up. If a character takes 86.8 µs, a 10-byte frame moves the
    // clock forward by 868 µs.
    clock_.advanceUs(qint64(std::ceil(data.size() * charUs)));
    if (!panel_)
        return;
    // Each reply starts after the request has arrived; its characters follow
    // one another at line speed.
    qint64 atUs = clock_.nowUs();
    for (const Reply& reply : panel_->receive(data, baud_)) {
        for (const ReplyPiece& piece : reply) {
            // A piece's delay counts from where the previous piece ended, and each character adds
            // its rounded-up time. Later replies in the same batch start after the earlier ones
            // end.
            atUs += piece.delayUs;
            for (char c : piece.bytes) {
                atUs += qint64(std::ceil(charUs));
                input_.push_back({atUs, c});
            }
        }
    }
    // A late reply to an earlier request may still be on its way.
    std::stable_sort(input_.begin(), input_.end(),
                     [](const Arrival& a, const Arrival& b) { return a.atUs < b.atUs; });
}

QByteArray SimPort::read(int limit)
{
    ensureUsable();
    link::ReadRule rule(limit, baud_, replyMarginUs());
    const qint64 startUs = clock_.nowUs();
    while (!rule.finished()) {
        // The deadline is worked out again after each byte, because taking a byte can change the
        // rule's deadline.
        const qint64 deadlineUs = startUs + rule.deadlineUs();
        if (input_.empty() || input_.front().atUs > deadlineUs) {
            // With nothing due by the deadline, the clock still moves to it, as a real read would
            // wait that long.
            clock_.advanceToUs(deadlineUs);
            break;
        }
        const Arrival next = input_.front();
        clock_.advanceToUs(next.atUs);
        rule.take(next.byte, clock_.nowUs() - startUs);
        input_.pop_front();
    }
    return rule.text();
}

void SimPort::dropArrived()
{
    while (!input_.empty() && input_.front().atUs <= clock_.nowUs())
        input_.pop_front();
}

void SimPort::clearInput()
{
    dropArrived();
}

void SimPort::clearInputBeforeReply()
{
    QByteArray arrived;
    for (auto it = input_.begin(); it != input_.end() && it->atUs <= clock_.nowUs(); ++it)
        arrived.append(it->byte);
    // BegunReply's length counts from the end of the arrived bytes. Only those last `kept` arrived
    // bytes stay, together with everything still on its way.
    const qsizetype kept = link::BegunReply(arrived).size();
    input_.erase(input_.begin(), input_.begin() + (arrived.size() - kept));
}

void SimPort::settle(qint64 quietUs)
{
    ensureUsable();
    dropArrived();
    // Each byte that arrives restarts the quiet window. The wait ends at the earlier of the last
    // byte plus quietUs and the fixed limit.
    const qint64 limitUs = clock_.nowUs() + link::kSettleLimitFactor * quietUs;
    qint64 quietFromUs = clock_.nowUs();
    for (;;) {
        const qint64 endUs = std::min(quietFromUs + quietUs, limitUs);
        if (input_.empty() || input_.front().atUs > endUs) {
            clock_.advanceToUs(endUs);
            return;
        }
        quietFromUs = input_.front().atUs;
        clock_.advanceToUs(quietFromUs);
        input_.pop_front();
    }
}

}  // namespace nodra::sim
