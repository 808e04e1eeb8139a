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
#include <cstdint>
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
    bool ofShown = false;  // asked by `shownEntries`: the sets are the tasks' own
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

// What the walk knows of a task: whether the page lists it, and whether it
// is a match or only the context of one.
enum Flag : std::uint8_t { kDisplayed = 1, kMatch = 2, kRoot = 4 };

// A top-level task of the outline: a record of the tasks asked about or of
// the store's own list, and its store position (-1 when the store has none).
struct Root {
    const TaskItem* task;
    qsizetype position;
};

// The question as the walk asks it, and whether the cache answers it.
struct Question {
    const PageSources& sources;
    const QList<TaskItem>& tasks;
    const QSet<QUuid>* matches;  // none: asked by `shownEntries`
    const QSet<QUuid>* display;
    PageViewOptions order;
    bool sorted;

    bool cached(const EntriesCache& cache) const {
        const Store& store = sources.store;
        const bool sameSets = matches ? !cache.ofShown && cache.matches == *matches && cache.display == *display
                                      : cache.ofShown;
        return cache.store == &store && cache.storedTasks == store.snapshot().tasks.constData() &&
               cache.revision == store.revision() && cache.sort == order.sort &&
               cache.descending == order.descending && cache.sorted == sorted && sameSets &&
               sameRecords(cache.tasks, tasks) &&
               std::all_of(cache.drafts.cbegin(), cache.drafts.cend(), [&](const auto& asked) {
                   return sources.rows.hasHandoffDraft(asked.first) == asked.second;
               });
    }
};

// The outline below `roots` (in the page's order once sorted), listing each
// task whose `flagsOf(task, position)` has kDisplayed. Each root's outline is
// walked with an explicit stack (any depth, no recursion) that points into
// the roots and into the store's own task list: children are read in place,
// never copied, so a task is copied once, into the result.
template <typename FlagsOf>
QList<TaskListEntry> walk(const Question& question, const std::vector<Root>& roots, FlagsOf&& flagsOf,
                          qsizetype room) {
    const PageSources& sources = question.sources;
    const Store& store = sources.store;
    const StoreIndex& index = store.index();
    const QList<TaskItem>& stored = store.snapshot().tasks;
    QList<std::pair<QUuid, bool>> drafts;

    // Only the top level follows the page sort; children keep child order.
    std::vector<const TaskItem*> rootTasks;
    rootTasks.reserve(roots.size());
    for (const Root& root : roots)
        rootTasks.push_back(root.task);
    const std::vector<qsizetype> order = PageViewRules::taskOrder(
        rootTasks, question.order, PageViewRules::TaskIDs{}, store.now(), sources.projector.calendar(), question.sorted);

    struct Pending {
        const TaskItem* task;
        qsizetype position;  // in the store's task list; -1 for a root it does not hold
        int depth;
        std::uint8_t flags;
    };
    std::vector<Pending> stack;
    // Each task once, by its store position (a cycle of parents would repeat
    // one). Roots are unique already, and one the store does not hold is met
    // only as a root.
    std::vector<bool> seen(std::size_t(stored.size()), false);
    struct Child {
        double order;
        qsizetype position;
        std::uint8_t flags;
    };
    std::vector<Child> children;
    // Child order, ties in stored order (positions come ascending). Most
    // families are a few tasks: those are sorted in place, with no buffer.
    const auto sortChildren = [](std::vector<Child>& family) {
        const auto before = [](const Child& a, const Child& b) { return a.order < b.order; };
        if (family.size() > 16) {
            std::stable_sort(family.begin(), family.end(), before);
            return;
        }
        for (std::size_t i = 1; i < family.size(); ++i) {
            const Child next = family[i];
            std::size_t j = i;
            for (; j > 0 && before(next, family[j - 1]); --j)
                family[j] = family[j - 1];
            family[j] = next;
        }
    };
    QList<TaskListEntry> result;
    result.reserve(room);
    for (const qsizetype k : order) {
        const Root& root = roots[std::size_t(k)];
        const std::uint8_t rootFlags = flagsOf(*root.task, root.position);
        if (!(rootFlags & kDisplayed))
            continue;
        stack.push_back({root.task, root.position, 0, rootFlags});
        while (!stack.empty()) {
            const Pending next = stack.back();
            stack.pop_back();
            if (next.position >= 0) {
                if (seen[std::size_t(next.position)])
                    continue;
                seen[std::size_t(next.position)] = true;
            }
            const bool match = next.flags & kMatch;
            result.append(TaskListEntry{*next.task, next.depth, match});
            // Only a task with subtasks can stay closed; most have none.
            const QUuid& id = next.task->id();
            const StoreIndex::Positions& below = index.childrenOf(id);
            if (below.empty() || (next.task->isCollapsed() && match))
                continue;
            const bool draft = sources.rows.hasHandoffDraft(id);
            drafts.append({id, draft});
            if (draft)
                continue;
            children.clear();
            for (const qsizetype pos : below) {
                const TaskItem& child = stored.at(pos);
                const std::uint8_t flags = flagsOf(child, pos);
                if (flags & kDisplayed)
                    children.push_back({child.childOrder(), pos, flags});
            }
            sortChildren(children);
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                stack.push_back({&stored.at(it->position), it->position, next.depth + 1, it->flags});
        }
    }

    EntriesCache& cache = entriesCache();
    cache = EntriesCache{&store,
                         stored.constData(),
                         store.revision(),
                         question.tasks,
                         !question.matches,
                         question.matches ? *question.matches : QSet<QUuid>(),
                         question.display ? *question.display : QSet<QUuid>(),
                         question.order.sort,
                         question.order.descending,
                         question.sorted,
                         std::move(drafts),
                         result};
    return result;
}

}  // namespace

QList<TaskListEntry> TaskList::entries(const PageSources& sources, const QList<TaskItem>& tasks, const QSet<QUuid>& matches,
                                       const QSet<QUuid>& display) {
    if (display.isEmpty() || tasks.isEmpty())
        return {};
    const Question question{sources, tasks, &matches, &display, sources.page.listOrderOptions(),
                            sources.page.pageAllowsSorting()};
    if (question.cached(entriesCache()))
        return entriesCache().entries;

    const StoreIndex& index = sources.store.index();
    const QList<TaskItem> roots = sources.page.rootTasks(tasks);
    std::vector<Root> placed;
    placed.reserve(std::size_t(roots.size()));
    for (const TaskItem& root : roots)
        placed.push_back({&root, index.positionOf(root.id()).value_or(-1)});
    const auto flagsOf = [&](const TaskItem& task, qsizetype) -> std::uint8_t {
        if (!display.contains(task.id()))
            return 0;
        return matches.contains(task.id()) ? kDisplayed | kMatch : kDisplayed;
    };
    return walk(question, placed, flagsOf,
                std::min(display.size(), sources.store.snapshot().tasks.size() + roots.size()));
}

QList<TaskListEntry> TaskList::shownEntries(const PageSources& sources, const QList<TaskItem>& shown) {
    if (shown.isEmpty())
        return {};
    const Question question{sources, shown, nullptr, nullptr, sources.page.listOrderOptions(),
                            sources.page.pageAllowsSorting()};
    if (question.cached(entriesCache()))
        return entriesCache().entries;

    const StoreIndex& index = sources.store.index();
    const QList<TaskItem>& stored = sources.store.snapshot().tasks;
    // Flags by store position, where the index files each id: a shown task
    // is a match, every ancestor of a shown subtask is displayed (as its
    // context line unless it matches too).
    std::vector<std::uint8_t> flags(std::size_t(stored.size()), 0);
    std::vector<Root> roots;
    roots.reserve(std::size_t(shown.size()));
    // Shown top-level tasks the store does not hold, told apart by id.
    QSet<QUuid> strays;
    // The ids met on one climb (outlines are shallow: a short list, no hashing).
    std::vector<QUuid> visited;
    qsizetype contexts = 0;  // ancestors displayed that are not shown: room for their lines
    for (const TaskItem& task : shown) {
        const std::optional<qsizetype> at = index.positionOf(task.id());
        if (at)
            flags[std::size_t(*at)] |= kDisplayed | kMatch;
        // Its outline's top: up through the store's own list, as far as a
        // parent is held and no id repeats (a cycle stops before the repeat).
        const TaskItem* root = &task;
        qsizetype rootAt = at.value_or(-1);
        if (task.parentID()) {
            visited.assign(1, task.id());
            while (const std::optional<QUuid> parent = root->parentID()) {
                if (std::find(visited.cbegin(), visited.cend(), *parent) != visited.cend())
                    break;
                const std::optional<qsizetype> up = index.positionOf(*parent);
                if (!up)
                    break;
                visited.push_back(*parent);
                root = &stored.at(*up);
                rootAt = *up;
                contexts += !(flags[std::size_t(rootAt)] & kDisplayed);
                flags[std::size_t(rootAt)] |= kDisplayed;
            }
        }
        if (rootAt >= 0) {
            if (flags[std::size_t(rootAt)] & kRoot)
                continue;
            flags[std::size_t(rootAt)] |= kRoot;
        } else {
            if (strays.contains(root->id()))
                continue;
            strays.insert(root->id());
        }
        roots.push_back({root, rootAt});
    }

    // A record the index files under another position (a repeated id) has
    // its id's flags, as a set of ids would give it.
    const auto flagsOf = [&](const TaskItem& task, qsizetype position) -> std::uint8_t {
        if (position < 0)
            return kDisplayed | kMatch;  // only a shown task is met without a position
        const std::uint8_t own = flags[std::size_t(position)] & (kDisplayed | kMatch);
        if (own)
            return own;
        const std::optional<qsizetype> filed = index.positionOf(task.id());
        return filed && *filed != position ? flags[std::size_t(*filed)] & (kDisplayed | kMatch) : 0;
    };
    return walk(question, roots, flagsOf, shown.size() + contexts);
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
