#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkSurfaces.h"

#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
#include "Qiro/StartFlow/Onboarding.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Model/Destination.h"
#include "Qiro/Model/SidePanes.h"

namespace qiro::TalkSurfaces {

void openBrief(AppModel& model, const QUuid& projectID) {
    model.page()->setDestination(Destination::project(projectID));
    model.briefs()->setBriefOpen(projectID);
}

void openPageBrief(AppModel& model) {
    const Destination& page = model.page()->destination();
    if (page.kind() == Destination::Kind::project && model.store().project(page.id())) {
        model.briefs()->setBriefOpen(page.id());
        return;
    }
    model.page()->setDestination(Destination::fixed(Destination::Kind::inbox));
    model.briefs()->setBriefOpen(Project::inboxID());
}

void openSettingsSection(AppModel& model, SettingsSection section) {
    model.sidePane()->showSettingsPane();
    model.requests()->requestSettingsSection(section);
}

void openStartFlow(AppModel& model) {
    // The progress stays: the owner's finished onboarding is not undone by a visit.
    model.page()->setDestination(Destination::fixed(Destination::Kind::start));
    model.onboarding()->openStartFlow();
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
