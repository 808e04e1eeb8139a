// Revealing a task the owner points at from outside the list (a chip of the
// conversation, a task link): its row must exist on a page, be selected and be
// scrolled to. A page that already lists the task keeps its page, layout and
// retained rows untouched.

#include "Qiro/Talk/TalkSession.h"

#include "Qiro/Roles/DisplayCalendar.h"
#include "Qiro/Roles/PageListingControl.h"
#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/ViewRequests/ViewRequests.h"

#include "QiroCore/Rules/RoadmapLayout.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

void TalkSession::revealTalkTask(const TaskItem& task) {
    m_revealingTalkTask = true;
    // Open the way: every section and collapsed ancestor on the path.
    QSet<QUuid> visited;
    std::optional<TaskItem> current = task;
    while (current && !visited.contains(current->id())) {
        visited.insert(current->id());
        if (current->sectionID())
            m_store.setSectionCollapsed(*current->sectionID(), false);
        const std::optional<TaskItem> parent =
            current->parentID() ? m_store.task(*current->parentID()) : std::optional<TaskItem>();
        if (parent && parent->isCollapsed())
            m_store.update(parent->id(), [](TaskItem& t) { t.setIsCollapsed(false); });
        current = parent ? m_store.task(parent->id()) : std::nullopt;
    }

    const auto placeable = [&] { return RoadmapSpan::forTask(task, m_features.calendar.calendar()).has_value(); };
    const bool shownHere = m_navigator.pageTaskOrder().contains(task.id()) &&
                           (m_features.page.pageLayout() != ProjectLayout::roadmap || placeable());
    if (!shownHere) {
        const Destination home = task.projectID() == m_store.inbox().id ? Destination::fixed(Destination::Kind::inbox)
                                                                       : Destination::project(task.projectID());
        if (!(home == m_navigator.page()))
            m_navigator.showPage(home);
        if (m_features.page.pageLayout() == ProjectLayout::roadmap && !placeable())
            m_features.page.setShownPageLayout(ProjectLayout::list);
        if (task.sectionID()) {
            for (const ProjectSection& section : m_store.sectionsIncludingNone(task.projectID(), true)) {
                if (section.id == *task.sectionID() && section.isArchived()) {
                    // Everything on the page, so the archived section's task is listed.
                    m_features.page.showEverythingOnPage();
                    break;
                }
            }
        }
        m_features.page.keepListedOnPage(task.id());
    }
    m_selection.setSelectedTasks({});
    m_selection.setSelectionAnchor(task.id());
    m_selection.setSelectedTask(task.id());
    m_requests.revealTask(task.id());
    m_revealingTalkTask = false;
}

}  // namespace qiro
