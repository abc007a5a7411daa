#pragma once
// The communicator's own exchange on the panel's line. Unlike the panel
// transactions it always runs at 115200 baud, takes a request body that
// already carries the device address, accepts any reply that ends in ";",
// tries five times with 100 ms pauses, and reports a failure itself in the
// plain message box. There is no busy window and no cancelling.

#include "gprs/gprs_state.h"
#include "gprs/messages.h"
#include "link/operation_view.h"
#include "link/panel_link.h"
#include "link/port.h"

#include <QString>
#include <functional>

namespace nodra::gprs {

inline constexpr qint32 kCommunicatorBaud = 115200;  // whatever the link speed list shows
inline constexpr int kExchangeTries = 5;
inline constexpr int kPauseMs = 100;         // after the request, and after a try without reply
inline constexpr int kReplyLimit = 400;      // the longest reply, 48 bytes, is 106 characters
// After an exchange that needed several tries, the line is read until it has
// been quiet this long before the next request goes out. A communicator that
// answers late answers every try equally late, so the replies to the later
// tries follow the one taken a whole try (request, pause, read, pause) apart:
// starting the next exchange half a pause later puts each of them in the
// middle of a pause of the next exchange's tries, where the input is dropped,
// never in one of its reads. One that simply missed a request leaves the line
// quiet, and the next exchange follows at once.
inline constexpr qint64 kAfterRetriesQuietUs = qint64(kPauseMs) * 1000 / 2;

QString ExchangeFailedMessage();

// A reply whose data is not looked at (writes, the firmware probe).
inline constexpr int kAnyReply = -1;

enum class Quiet { No, Yes };

class CommunicatorLink {
public:
    // On the panel link's port; progress is the tab's progress bar, which
    // the link moves on.
    CommunicatorLink(link::PanelLink& panel, link::OperationView& view, GprsProgress& progress);

    // Called whenever the progress bar changes (the tab repaints it).
    void setProgressObserver(std::function<void(const GprsProgress&)> observer);

    link::PanelLink& panel() { return panel_; }
    link::OperationView& view() { return view_; }
    GprsProgress& progress() { return progress_; }
    void setProgressMaximum(int maximum);

    // Closes the port, sets the name and 115200 baud, opens it again.
    // Throws link::PortError.
    void preparePort(const QString& portName);

    // Frames the body and sends it until a reply ends in ";" (a read's reply
    // must also carry exactly `replyBytes` bytes of hex digits). After five
    // failed tries, unless quiet, the port is closed, the failure message
    // shown, the progress bar emptied and failed() set; a quiet failure
    // leaves the port open and failed() clear. A port that fails under the
    // exchange ends it at once, quiet or not, as a reported failure with the
    // port's reason. After an exchange that needed several tries, the line is
    // read until quiet for kAfterRetriesQuietUs before anything else is sent,
    // so that the replies to the other tries are not taken for the next
    // exchange's.
    bool exchange(const QString& body, Quiet quiet = Quiet::No, int replyBytes = kAnyReply);

    // Before each try the panel link pumps (the window stays drawn) and
    // looks at its cancel token; a request ends the exchange at once: the
    // port is closed, the bar emptied, failed() and stopped() set, and the
    // sequence tells the installer (nodra-cli's Ctrl+C; the tab has no cancel).
    bool stopped() const { return stopped_; }

    // Empties the progress bar and closes the port.
    void finish();

    // What the last try of the last exchange read, even after a failure.
    const QString& lastReply() const { return lastReply_; }
    // The last exchange failed and was reported.
    bool failed() const { return failed_; }

private:
    void setPosition(int position);
    // Closes the port, shows the message (if any), empties the bar and marks
    // the exchange failed.
    void fail(const QString& message);

    link::PanelLink& panel_;
    link::Port& port_;
    link::OperationView& view_;
    GprsProgress& progress_;
    std::function<void(const GprsProgress&)> observer_;
    QString lastReply_;
    bool failed_ = false;
    bool stopped_ = false;
};

// ":" + body + checksum + ";".
QString CommunicatorFrame(const QString& body);

}  // namespace nodra::gprs
