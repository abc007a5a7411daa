#include "session/panel_search.h"

#include "link/busy_handle.h"
#include "sites/remembered_panels.h"

namespace nodra::session {

namespace {

// The spots the archive remembers for the port, or why it could not tell;
// the busy window stays up for the search that follows.
sites::Stored<QList<link::LineSpot>> AskArchive(Session& session, link::OperationView& view, const ArchiveToAsk& ask)
{
    view.showBusy(kAskingArchive);
    session.link().pump();
    const sites::Stored<sites::SiteArchive*> archive = ask();
    if (!archive.value)
        return sites::Stored<QList<link::LineSpot>>::failed(archive.error);
    return sites::RememberedPanels(*archive.value, session.port().portName());
}

}  // namespace

link::SearchResult SearchPanel(Session& session, link::OperationView& view, bool wholeLine, const ArchiveToAsk& ask)
{
    link::SearchPlan plan;
    plan.wholeLine = wholeLine;
    QString notAsked;
    if (!wholeLine && (ask || session.archive())) {
        link::PanelLink& link = session.link();
        const link::RunningOperation running(link, view);
        if (!running)
            return {base::Outcome::NotStarted};
        link.cancelToken().clear();
        const auto remembered = AskArchive(
            session, view, ask ? ask : [&session] {
                return sites::Stored<sites::SiteArchive*>{session.archive(), {}};
            });
        plan.remembered = remembered.value;
        notAsked = remembered.error;
        link.pump();
        if (link.cancelToken().isRequested()) {
            link.cancelToken().clear();
            view.closeBusy();
            return {base::Outcome::Cancelled};
        }
        // The operation ends here only to begin again in the search, with
        // no pump between: the busy window stays up, its caption the search's.
    }
    link::SearchResult result = link::SearchDevice(session.link(), view, plan);
    if (!notAsked.isEmpty())
        view.showMessage(link::MessageKind::Information, QString(), kArchiveNotAsked.arg(notAsked));
    return result;
}

}  // namespace nodra::session
