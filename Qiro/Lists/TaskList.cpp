#include "Qiro/Lists/TaskList.h"

#include "Qiro/PageViews/PageSources.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Page/PageProjector.h"
#include "Qiro/Rows/RowInputs.h"
#include "QiroCore/Rules/PageViewRules.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <algorithm>
#include <utility>
#include <vector>
#include <QSet>

namespace qiro {

namespace {

// The last outline worked out, and everything it was worked out from. Pages
// ask again for the same outline on changes that leave the store alone
// (selection, focus, the pane): a question with the same store revision, the
// same task records (the same boxes: a record is copied before it changes
// while another holds it, and the cache holds every one), the same sets,
// order and hand-off drafts gets the same list back without a walk.
struct EntriesCache {
    const Store* store = nullptr;
    const void* storedTasks = nullptr;
    quint64 revision = 0;
    QList<TaskItem> tasks;
    QSet<QUuid> matches;
    QSet<QUuid> display;
    PageViewOptions::Sort sort = PageViewOptions::Sort::manual;
    bool descending = false;
    bool sorted = false;
    QList<std::pair<QUuid, bool>> drafts;  // every draft question the walk asked, with its answer
    QList<TaskListEntry> entries;
};

EntriesCache& entriesCache() {
    static EntriesCache cache;
    return cache;
}

bool sameRecords(const QList<TaskItem>& a, const QList<TaskItem>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (&a.at(i).fields() != &b.at(i).fields())
            return false;
    }
    return true;
}

}  // namespace

QList<TaskListEntry> TaskList::entries(const PageSources& sources, const QList<TaskItem>& tasks, const QSet<QUuid>& matches,
                                       const QSet<QUuid>& display) {
    QList<TaskListEntry> result;
    if (display.isEmpty() || tasks.isEmpty())
        return result;
    const Store& store = sources.store;
    const StoreIndex& index = store.index();
    const QList<TaskItem>& stored = store.snapshot().tasks;
    const PageViewOptions order = sources.page.listOrderOptions();
    const bool sorted = sources.page.pageAllowsSorting();

    EntriesCache& cache = entriesCache();
    if (cache.store == &store && cache.storedTasks == stored.constData() && cache.revision == store.revision() &&
        cache.sort == order.sort && cache.descending == order.descending && cache.sorted == sorted &&
        sameRecords(cache.tasks, tasks) && cache.matches == matches && cache.display == display &&
        std::all_of(cache.drafts.cbegin(), cache.drafts.cend(),
                    [&](const auto& asked) { return sources.rows.hasHandoffDraft(asked.first) == asked.second; })) {
        return cache.entries;
    }
    QList<std::pair<QUuid, bool>> drafts;

    // Only the top level follows the page sort; children keep child order.
    const QList<TaskItem> roots = PageViewRules::tasks(sources.page.rootTasks(tasks), order, PageViewRules::TaskIDs{},
                                                       store.now(), sources.projector.calendar(), sorted);

    // Each root's outline is walked with an explicit stack (any depth, no
    // recursion) that points into `roots` and into the store's own task list:
    // children are read in place, never copied, so a task is copied once, into
    // the result. Only displayed tasks are pushed.
    struct Pending {
        const TaskItem* task;
        qsizetype position;  // in the store's task list; -1 for a root it does not hold
        int depth;
    };
    std::vector<Pending> stack;
    // Each task once, by its store position (a cycle of parents would repeat
    // one). Roots are unique already, and one the store does not hold is met
    // only as a root.
    std::vector<bool> seen(std::size_t(stored.size()), false);
    struct Child {
        double order;
        qsizetype position;
    };
    std::vector<Child> children;
    result.reserve(std::min(display.size(), stored.size() + roots.size()));
    for (const TaskItem& root : roots) {
        if (!display.contains(root.id()))
            continue;
        stack.push_back({&root, index.positionOf(root.id()).value_or(-1), 0});
        while (!stack.empty()) {
            const Pending next = stack.back();
            stack.pop_back();
            if (next.position >= 0) {
                if (seen[std::size_t(next.position)])
                    continue;
                seen[std::size_t(next.position)] = true;
            }
            result.append(TaskListEntry{*next.task, next.depth});
            // Only a task with subtasks can stay closed; most have none.
            const QUuid& id = next.task->id();
            const StoreIndex::Positions& below = index.childrenOf(id);
            if (below.empty() || (next.task->isCollapsed() && matches.contains(id)))
                continue;
            const bool draft = sources.rows.hasHandoffDraft(id);
            drafts.append({id, draft});
            if (draft)
                continue;
            // Child order, ties in stored order (positions are ascending).
            children.clear();
            for (const qsizetype pos : below) {
                if (display.contains(stored.at(pos).id()))
                    children.push_back({stored.at(pos).childOrder(), pos});
            }
            std::stable_sort(children.begin(), children.end(),
                             [](const Child& a, const Child& b) { return a.order < b.order; });
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                stack.push_back({&stored.at(it->position), it->position, next.depth + 1});
        }
    }

    cache = EntriesCache{&store, stored.constData(), store.revision(), tasks, matches, display, order.sort,
                         order.descending, sorted, std::move(drafts), result};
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

}  // namespace qiro
