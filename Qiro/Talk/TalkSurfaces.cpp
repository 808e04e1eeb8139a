#include "Qiro/Talk/TalkSurfaces.h"

#include "Qiro/Roles/BriefOpener.h"
#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/Roles/StartFlowOpener.h"
#include "Qiro/Roles/TaskPaneOpener.h"
#include "Qiro/Talk/TalkSurfaceReach.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Base/SidePanes.h"

namespace qiro::TalkSurfaces {

void openBrief(const TalkSurfaceReach& reach, const QUuid& projectID) {
    reach.navigator.showPage(Destination::project(projectID));
    reach.briefs.setBriefOpen(projectID);
}

void openPageBrief(const TalkSurfaceReach& reach) {
    const Destination page = reach.navigator.page();
    if (page.kind() == Destination::Kind::project && reach.store.project(page.id())) {
        reach.briefs.setBriefOpen(page.id());
        return;
    }
    reach.navigator.showPage(Destination::fixed(Destination::Kind::inbox));
    reach.briefs.setBriefOpen(Project::inboxID());
}

void openSettingsSection(const TalkSurfaceReach& reach, SettingsSection section) {
    reach.pane.showSettingsPane();
    reach.requests.requestSettingsSection(section);
}

void openStartFlow(const TalkSurfaceReach& reach) {
    // The progress stays: the owner's finished onboarding is not undone by a visit.
    reach.navigator.showPage(Destination::fixed(Destination::Kind::start));
    reach.startFlow.openStartFlow();
}

bool rescheduleTask(Store& store, const QUuid& taskID, const std::optional<Due>& due, const QString& words) {
    const std::optional<TaskItem> before = store.task(taskID);
    if (!before)
        return false;
    if (!due) {
        if (!store.applyDue(taskID, QString()))
            return false;
    } else {
        if (!store.moveDueWithBlocks(taskID, due->date, due->hasTime, words))
            return false;
        // moveDueWithBlocks carries an old time of day over; the assistant's day has none.
        const Due exact = *due;
        store.update(taskID, [&](TaskItem& t) { t.setDue(exact); });
    }
    const std::optional<TaskItem> after = store.task(taskID);
    return after && !(after->fields() == before->fields());
}

}  // namespace qiro::TalkSurfaces
