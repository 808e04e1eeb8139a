#include "Qiro/Lists/TaskList.h"

#include "Qiro/Model/AppModel.h"
#include "QiroCore/Rules/PageViewRules.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace qiro {

QList<TaskListEntry> TaskList::entries(AppModel& model, const QList<TaskItem>& tasks, const QSet<QUuid>& matches,
                                       const QSet<QUuid>& display) {
    QList<TaskListEntry> result;
    if (display.isEmpty() || tasks.isEmpty())
        return result;
    const Store& store = model.store();

    // Only the top level follows the page sort; children keep child order.
    const QList<TaskItem> roots = PageViewRules::tasks(model.rootTasks(tasks), model.listOrderOptions(),
                                                       PageViewRules::TaskIDs{}, store.now(), model.calendar(),
                                                       model.pageAllowsSorting());

    // An explicit stack: outlines of any depth without recursion. It points
    // into `roots` and into the children lists kept alive in `childLists`, so
    // a task is copied once, into the result. Only displayed tasks are pushed:
    // at most the displayed tasks are listed, room for all of them at once.
    std::vector<std::pair<const TaskItem*, int>> stack;
    stack.reserve(roots.size());
    for (auto it = roots.crbegin(); it != roots.crend(); ++it) {
        if (display.contains(it->id()))
            stack.emplace_back(&*it, 0);
    }
    std::deque<QList<TaskItem>> childLists;
    QSet<QUuid> seen;
    seen.reserve(display.size());
    result.reserve(display.size());
    while (!stack.empty()) {
        const auto [task, depth] = stack.back();
        stack.pop_back();
        const QUuid id = task->id();
        // Each task once (one hash operation: the insert tells).
        const qsizetype before = seen.size();
        seen.insert(id);
        if (seen.size() == before)
            continue;
        // Only a task with subtasks can stay closed; most have none.
        const bool hasChildren = !store.index().childrenOf(id).empty();
        const bool closed =
            hasChildren && ((task->isCollapsed() && matches.contains(id)) || model.hasHandoffDraft(id));
        result.append(TaskListEntry{*task, depth});
        if (!hasChildren || closed)
            continue;
        const QList<TaskItem>& children = childLists.emplace_back(store.children(id));
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            if (display.contains(it->id()))
                stack.emplace_back(&*it, depth + 1);
        }
    }
    return result;
}

QList<QUuid> TaskList::matchingIDs(const QList<TaskListEntry>& entries, const QSet<QUuid>& ids) {
    QList<QUuid> order;
    if (ids.isEmpty())
        return order;
    order.reserve(entries.size());
    for (const TaskListEntry& entry : entries) {
        if (ids.contains(entry.task.id()))
            order.append(entry.task.id());
    }
    return order;
}

QList<TaskItem> TaskList::rowPeers(AppModel& model, const TaskItem& task, const QList<TaskItem>& listed) {
    const std::optional<QUuid> parent = task.parentID();
    if (!parent)
        return listed;
    const QSet<QUuid>& display = model.currentProjection()->display();
    QList<TaskItem> peers;
    for (const TaskItem& child : model.store().children(*parent)) {
        if (display.contains(child.id()))
            peers.append(child);
    }
    return peers;
}

}  // namespace qiro
