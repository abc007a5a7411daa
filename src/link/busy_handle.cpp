/*
 * Drives the busy window and the cancel checks over a PanelLink, and guards each run with scope
 * objects. RunningOperation claims the link's running flag, BusyHandle tracks whether its window
 * is up, and WrittenBlocks resets the partial-write count. Both cancel checks go through
 * TakeRequest, which consumes a pending request.
 */
#include "link/busy_handle.h"

#include <algorithm>

namespace nodra::link {

inline constexpr double kFullBar = 100.0;

BusyHandle::BusyHandle(PanelLink& link, OperationView& view) : link_(link), view_(view) {}

BusyHandle::~BusyHandle()
{
    close();
}

void BusyHandle::show(const QString& caption)
{
    link_.pump();
    view_.showBusy(caption);
    shown_ = true;
    view_.setProgress(0);
    // The token is cleared after the window is up, so a request left from an earlier run cannot
    // stop this one at its first check.
    link_.cancelToken().clear();
}

void BusyHandle::setCaption(const QString& caption)
{
    view_.setBusyCaption(caption);
}

void BusyHandle::setProgress(double percent)
{
    view_.setProgress(std::clamp(percent, 0.0, kFullBar));
}

void BusyHandle::close()
{
    // This guard lets both the destructor and the sequences call close without closing the view a
    // second time.
    if (!shown_)
        return;
    shown_ = false;
    view_.closeBusy();
    view_.setProgress(0);
}

namespace {

// Pumps; when a request is pending, ends the operation's use of the line.
bool TakeRequest(BusyHandle& busy)
{
    PanelLink& link = busy.link();
    link.pump();
    if (!link.cancelToken().isRequested())
        return false;
    link.port().close();
    link.cancelToken().clear();
    busy.close();
    return true;
}

}  // namespace

bool CheckCancel(BusyHandle& busy)
{
    if (!TakeRequest(busy))
        return false;
    PartialWrite& partial = busy.link().partialWrite();
    // The marker is set only once write-all has reported its first block; a request taken before
    // that leaves no marker.
    if (partial.writtenBlocks() != 0)
        partial.mark();
    return true;
}

bool CancelRequested(BusyHandle& busy)
{
    return TakeRequest(busy);
}

RunningOperation::RunningOperation(PanelLink& link, OperationView& view) : link_(link), view_(view)
{
    // Leaves owner_ false, so the destructor neither resets the flag nor tells the view that an
    // operation ended.
    if (link_.operationRunning())
        return;
    link_.setOperationRunning(true);
    owner_ = true;
    view_.operationBegins(link_.cancelToken());
}

RunningOperation::~RunningOperation()
{
    if (!owner_)
        return;
    link_.setOperationRunning(false);
    view_.operationEnds();
}

WrittenBlocks::WrittenBlocks(PanelLink& link) : partialWrite_(link.partialWrite())
{
    partialWrite_.setWrittenBlocks(0);
    partialWrite_.clearMarker();
}

WrittenBlocks::~WrittenBlocks()
{
    partialWrite_.setWrittenBlocks(0);
}

void WrittenBlocks::firstBlockWritten()
{
    partialWrite_.setWrittenBlocks(1);
}

}  // namespace nodra::link
