#include "Qiro/Lists/TaskList.h"

#include "Qiro/Model/AppModel.h"
#include "QiroCore/Rules/PageViewRules.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>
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

    // An explicit stack: outlines of any depth without recursion.
    // At most the displayed tasks are listed: room for all of them at once.
    std::vector<std::pair<TaskItem, int>> stack;
    stack.reserve(roots.size());
    for (auto it = roots.crbegin(); it != roots.crend(); ++it)
        stack.emplace_back(*it, 0);
    QSet<QUuid> seen;
    seen.reserve(display.size());
    result.reserve(display.size());
    while (!stack.empty()) {
        auto [task, depth] = std::move(stack.back());
        stack.pop_back();
        const QUuid id = task.id();
        if (!display.contains(id) || seen.contains(id))
            continue;
        seen.insert(id);
        // Only a task with subtasks can stay closed; most have none.
        const bool hasChildren = !store.index().childrenOf(id).empty();
        const bool closed =
            hasChildren && ((task.isCollapsed() && matches.contains(id)) || model.hasHandoffDraft(id));
        result.append(TaskListEntry{std::move(task), depth});
        if (!hasChildren || closed)
            continue;
        const QList<TaskItem> children = store.children(id);
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            if (display.contains(it->id()))
                stack.emplace_back(*it, depth + 1);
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
