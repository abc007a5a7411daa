#include "gprs/communicator_link.h"

#include "link/frame.h"

namespace nodra::gprs {

QString ExchangeFailedMessage()
{
    return kExchangeFailedMessage + QStringLiteral("\r\n") + kAdapterGone;
}

QString CommunicatorFrame(const QString& body)
{
    return link::kFrameStart + body + link::FrameChecksum(body) + link::kFrameEnd;
}

CommunicatorLink::CommunicatorLink(link::PanelLink& panel, link::OperationView& view, GprsProgress& progress)
    : panel_(panel), port_(panel.port()), view_(view), progress_(progress)
{
}

void CommunicatorLink::setProgressObserver(std::function<void(const GprsProgress&)> observer)
{
    observer_ = std::move(observer);
}

void CommunicatorLink::setProgressMaximum(int maximum)
{
    progress_.maximum = maximum;
    if (observer_)
        observer_(progress_);
}

void CommunicatorLink::setPosition(int position)
{
    progress_.position = position;
    if (observer_)
        observer_(progress_);
}

void CommunicatorLink::preparePort(const QString& portName)
{
    if (port_.isOpen())
        port_.close();
    port_.setPortName(portName);
    port_.setBaudRate(kCommunicatorBaud);
    port_.open();
}

bool CommunicatorLink::exchange(const QString& body, Quiet quiet, int replyBytes)
{
    failed_ = false;
    stopped_ = false;
    const QByteArray frame = CommunicatorFrame(body).toLatin1();
    try {
        for (int tries = 0; tries < kExchangeTries;) {
            panel_.pump();
            if (panel_.cancelToken().isRequested()) {
                panel_.cancelToken().clear();
                stopped_ = true;
                fail(QString());
                return false;
            }
            lastReply_.clear();
            // A reply that came too late for the previous try must not be taken
            // for the reply to this one.
            port_.clearInput();
            ++tries;
            port_.write(frame);
            port_.wait(kPauseMs);
            lastReply_ = QString::fromLatin1(port_.read(kReplyLimit));
            if (lastReply_.endsWith(link::kFrameEnd)
                && (replyBytes == kAnyReply || link::ReplyDataFits(lastReply_, replyBytes))) {
                // The replies to the other tries may still be on their way.
                if (tries > 1)
                    port_.settle(kAfterRetriesQuietUs);
                setPosition(progress_.position + 1);
                return true;
            }
            // The next try sends the same request, so a reply that comes late
            // for this one, during the next, is still the right one.
            port_.wait(kPauseMs);
        }
    } catch (const link::PortError&) {
        fail(ExchangeFailedMessage());
        return false;
    }
    if (quiet == Quiet::No)
        fail(kExchangeFailedMessage);
    return false;
}

void CommunicatorLink::fail(const QString& message)
{
    port_.close();
    if (!message.isEmpty())
        view_.showPlainMessage(message);
    setPosition(0);
    failed_ = true;
}

void CommunicatorLink::finish()
{
    setPosition(0);
    port_.close();
}

}  // namespace nodra::gprs
