#include "QiroCore/Assistant/TalkResolution.h"

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Assistant/TalkPermissions.h"
#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Store/Store.h"

#include <QVarLengthArray>

#include <algorithm>
#include <vector>

namespace qiro::TalkResolution {

namespace {

[[noreturn]] void fail(const char16_t* message) {
    talkToolFailure(QString::fromUtf16(message));
}

// Selected ids must name live tasks that are not completing.
void requireLive(const QList<QUuid>& ids, const TalkToolContext& context) {
    for (const QUuid& id : ids) {
        const std::optional<TaskItem> task = context.store.task(id);
        if (!task || context.store.isProjectArchived(task->projectID()) || context.pendingCompletions.contains(id))
            fail(kSetChanged);
    }
}

bool asciiOnly(QStringView s) {
    for (const QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// The hash of a title's name key (nameKey), without building the key for the
// common ASCII title.
std::size_t titleKeyHash(const QString& title) {
    if (!asciiOnly(title))
        return qHash(nameKey(title));
    QVarLengthArray<char16_t, 128> lower(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        const char16_t c = title[i].unicode();
        lower[i] = c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c;
    }
    return qHash(QStringView(lower.constData(), lower.size()));
}

// The store's tasks by the hash of their title's name key, in stored order
// within a hash; rebuilt when a title moves or changes. A named operation finds its
// exact-title tasks here instead of testing every title.
class TitleIndex {
public:
    // Positions in the store's task list whose title may equal the name.
    std::pair<const std::pair<std::size_t, qsizetype>*, const std::pair<std::size_t, qsizetype>*>
    candidates(const QString& name, const Store& store) {
        refresh(store);
        const std::size_t hash = qHash(nameKey(name));
        const auto range = std::equal_range(m_entries.cbegin(), m_entries.cend(), std::pair(hash, qsizetype(0)),
                                            [](const auto& a, const auto& b) { return a.first < b.first; });
        return {m_entries.data() + (range.first - m_entries.cbegin()),
                m_entries.data() + (range.second - m_entries.cbegin())};
    }

private:
    void refresh(const Store& store) {
        const QList<TaskItem>& tasks = store.snapshot().tasks;
        if (m_tasks.constData() == tasks.constData() && m_tasks.size() == tasks.size())
            return;
        // An edit that left every title where it was (the same shared text)
        // leaves the index as it is.
        bool sameTitles = m_tasks.size() == tasks.size();
        for (qsizetype i = 0; sameTitles && i < tasks.size(); ++i) {
            const QString& was = m_tasks[i].content();
            const QString& now = tasks[i].content();
            sameTitles = was.constData() == now.constData() && was.size() == now.size();
        }
        m_tasks = tasks;
        if (sameTitles)
            return;
        m_entries.clear();
        m_entries.reserve(static_cast<std::size_t>(tasks.size()));
        for (qsizetype i = 0; i < tasks.size(); ++i)
            m_entries.emplace_back(titleKeyHash(tasks[i].content()), i);
        std::sort(m_entries.begin(), m_entries.end());
    }

    // Held: while it is, its array and its titles cannot be another list's.
    QList<TaskItem> m_tasks;
    std::vector<std::pair<std::size_t, qsizetype>> m_entries;
};

// Two words or more: the exact titles decide when any fits (the first pass of
// TalkMatch::tasks over the state pool), found through the index. None when
// the slower passes must decide.
std::optional<QList<TaskItem>> exactTitleMatches(const QString& name, bool wantCompleted,
                                                 const std::optional<QSet<QUuid>>& projects, const Store& store) {
    qsizetype words = 0;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (!name[i].isSpace() && (i == 0 || name[i - 1].isSpace()))
            ++words;
    if (words < 2)
        return std::nullopt;
    static thread_local TitleIndex index;
    const bool asciiName = asciiOnly(name);
    const QString keyOfName = nameKey(name);
    const QList<TaskItem>& tasks = store.snapshot().tasks;
    const auto [begin, end] = index.candidates(name, store);
    QList<TaskItem> exact;
    for (auto it = begin; it != end; ++it) {
        const TaskItem& t = tasks[it->second];
        const bool same = asciiName && asciiOnly(t.content()) ? t.content().compare(name, Qt::CaseInsensitive) == 0
                                                               : hasNameKey(t.content(), keyOfName);
        if (!same || t.isCompleted() != wantCompleted)
            continue;
        if (store.isProjectArchived(t.projectID()) || (projects && !projects->contains(t.projectID())))
            continue;
        exact.append(t);
    }
    if (exact.isEmpty())
        return std::nullopt;
    return exact;
}

QList<QUuid> namedBase(const TalkOperation& operation, const Store& store) {
    const QString name = operation.target.trimmed();
    std::optional<QSet<QUuid>> projects;
    if (!operation.project.isEmpty())
        projects = TalkMatch::projectIDs(operation.project, store);
    const bool wantCompleted = operation.action == Action::taskUncomplete;
    // The pool: tasks outside archived projects (and inside the named project);
    // the state pool: those whose completion fits the action.
    auto poolOf = [&](bool byState) {
        const QList<TaskItem>& tasks = store.snapshot().tasks;
        QList<TaskItem> pool;
        pool.reserve(tasks.size());
        for (const TaskItem& t : tasks) {
            if (byState && t.isCompleted() != wantCompleted)
                continue;
            if (store.isProjectArchived(t.projectID()) || (projects && !projects->contains(t.projectID())))
                continue;
            pool.append(t);
        }
        return pool;
    };
    QList<TaskItem> matches;
    if (name.isEmpty()) {
        matches = poolOf(true);
    } else if (std::optional<QList<TaskItem>> exact = exactTitleMatches(name, wantCompleted, projects, store)) {
        matches = std::move(*exact);
    } else {
        matches = TalkMatch::tasks(name, poolOf(true), store);
        if (matches.isEmpty())
            matches = TalkMatch::tasks(name, poolOf(false), store);
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const TaskItem& a, const TaskItem& b) { return a.childOrder() < b.childOrder(); });
    QList<QUuid> out;
    for (const TaskItem& t : matches)
        out.append(t.id());
    return out;
}

}  // namespace

QList<QUuid> requireFreshSet(const QList<QUuid>& ids, const std::optional<QList<QUuid>>& candidates,
                             const TalkToolContext& context) {
    if (ids.isEmpty() || (!candidates && ids.size() > 100))
        fail(kStaleIDs);
    const QSet<QUuid> allowed = candidates ? QSet<QUuid>(candidates->cbegin(), candidates->cend())
                                           : context.resolvedToolIDs;
    QSet<QUuid> seen;
    for (const QUuid& id : ids) {
        if (seen.contains(id) || !allowed.contains(id))
            fail(kStaleIDs);
        seen.insert(id);
        const std::optional<TaskItem> task = context.store.task(id);
        if (!task || context.store.isProjectArchived(task->projectID()) || context.pendingCompletions.contains(id))
            fail(kStaleIDs);
    }
    return ids;
}

QList<QUuid> resolveTaskSet(const TalkOperation& operation, const TalkIntent& intent,
                            const std::optional<QList<QUuid>>& candidates, const std::optional<QUuid>& taskChatID,
                            const TalkToolContext& context) {
    if (operation.ids && !operation.ids->isEmpty())
        return requireFreshSet(*operation.ids, candidates, context);
    if (taskChatID)
        return resolveTaskChatSet(operation, intent, *taskChatID, candidates, context);
    if (candidates)
        return intent.selectedIDs(candidates);

    const Store& store = context.store;
    QList<QUuid> base;
    if (!operation.target.isEmpty() || operation.scope == TalkOperation::Scope::named) {
        base = namedBase(operation, store);
    } else if (operation.scope == TalkOperation::Scope::last) {
        if (!context.lastResultIDs)
            fail(kNoList);
        base = *context.lastResultIDs;
    } else if (operation.scope == TalkOperation::Scope::open) {
        if (context.openTask)
            base.append(*context.openTask);
    } else {
        base = TalkQueries::matchingTaskIDs(intent, context);
    }

    if (!operation.project.isEmpty()) {
        const QSet<QUuid> projects = TalkMatch::projectIDs(operation.project, store);
        QList<QUuid> kept;
        for (const QUuid& id : std::as_const(base))
            if (const std::optional<TaskItem> t = store.task(id); t && projects.contains(t->projectID()))
                kept.append(id);
        base = kept;
    }
    if (!operation.section.isEmpty()) {
        QSet<QUuid> sections;
        for (const ProjectSection& s : store.snapshot().sections)
            if (sameNameIgnoringCase(s.name, operation.section))
                sections.insert(s.id);
        QList<QUuid> kept;
        for (const QUuid& id : std::as_const(base))
            if (const std::optional<TaskItem> t = store.task(id); t && t->sectionID() && sections.contains(*t->sectionID()))
                kept.append(id);
        base = kept;
    }
    const QList<QUuid> selected = intent.selectedIDs(base);
    requireLive(selected, context);
    return selected;
}

QList<QUuid> resolveTaskChatSet(const TalkOperation& operation, const TalkIntent& intent, const QUuid& taskID,
                                const std::optional<QList<QUuid>>& candidates, const TalkToolContext& context) {
    const Store& store = context.store;
    const QList<TaskItem> children = store.children(taskID);
    const QList<QUuid> references = context.taskChatReferences.value(taskID);
    QList<QUuid> base;
    if (candidates) {
        base = *candidates;
    } else if (operation.scope == TalkOperation::Scope::named) {
        base.append(taskID);
        for (const TaskItem& child : children)
            if (sameNameIgnoringCase(child.content(), operation.target)) {
                base = {child.id()};
                break;
            }
    } else if (operation.scope == TalkOperation::Scope::last && !references.isEmpty()) {
        base = references;
    } else {
        base.append(taskID);
    }
    const QList<QUuid> selected = intent.selectedIDs(base);
    QSet<QUuid> belonging{taskID};
    for (const TaskItem& child : children)
        belonging.insert(child.id());
    for (const QUuid& id : references)
        belonging.insert(id);
    for (const QUuid& id : selected)
        if (!belonging.contains(id) || !store.task(id) || context.pendingCompletions.contains(id))
            talkToolFailure(QStringLiteral("That set has changed; please ask again."));
    return selected;
}

Project resolveProject(const QString& name, bool includeArchived, const Store& store) {
    QList<Project> found;
    for (const Project& p : store.snapshot().projects) {
        if (p.isArchived() && !includeArchived)
            continue;
        if (sameNameIgnoringCase(p.name, name))
            found.append(p);
    }
    if (found.isEmpty())
        talkToolFailure(QStringLiteral("No project named ") + name + QStringLiteral("; which project do you mean?"));
    if (found.size() > 1)
        talkToolFailure(QStringLiteral("Several projects have that name; please choose a unique project name."));
    return found.front();
}

ProjectSection resolveSection(const TalkOperation& operation, const Store& store) {
    const QString name = operation.target.isEmpty() ? operation.section : operation.target;
    QList<ProjectSection> found;
    for (const ProjectSection& s : store.snapshot().sections) {
        if (!sameNameIgnoringCase(s.name, name))
            continue;
        if (!operation.project.isEmpty()) {
            const std::optional<Project> project = store.project(s.projectID);
            if (!project || !sameNameIgnoringCase(project->name, operation.project))
                continue;
        }
        found.append(s);
    }
    if (found.size() != 1)
        talkToolFailure(QStringLiteral("Which section and project do you mean?"));
    return found.front();
}

std::optional<bool> onOffValue(const QString& value) {
    const QString lower = value.toLower();
    static const QStringList on{QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("on"),
                                QStringLiteral("enable"), QStringLiteral("enabled")};
    static const QStringList off{QStringLiteral("false"), QStringLiteral("no"), QStringLiteral("off"),
                                 QStringLiteral("disable"), QStringLiteral("disabled")};
    if (on.contains(lower))
        return true;
    if (off.contains(lower))
        return false;
    return std::nullopt;
}

bool resolveOnOff(const QString& value) {
    const std::optional<bool> answer = onOffValue(value);
    if (!answer)
        talkToolFailure(QStringLiteral("Should that be on or off?"));
    return *answer;
}

bool containsAnyWord(const QString& text, const QStringList& words) {
    const QString lower = text.toLower();
    for (QStringView w : TalkPermissions::letterWords(lower))
        if (words.contains(w))
            return true;
    return false;
}

bool asksForAll(const QString& text) {
    static const QStringList words{QStringLiteral("all"), QStringLiteral("every"), QStringLiteral("each"),
                                   QStringLiteral("both")};
    return containsAnyWord(text, words);
}

bool refersToThem(const QString& text) {
    static const QStringList words{QStringLiteral("them"), QStringLiteral("those"), QStringLiteral("these")};
    return containsAnyWord(text, words);
}

QList<Action> standaloneActions() {
    QList<Action> out;
    for (const AppCommandRegistry::Tool& tool : AppCommandRegistry::tools()) {
        if (tool.access == AppCommandRegistry::Access::history || tool.access == AppCommandRegistry::Access::control ||
            tool.confirmation == AppCommandRegistry::Confirmation::dialog)
            out.append(tool.action);
    }
    return out;
}

bool containsAction(const QList<TalkOperation>& operations, const QSet<Action>& actions) {
    return std::any_of(operations.cbegin(), operations.cend(),
                       [&](const TalkOperation& op) { return actions.contains(op.action); });
}

bool containsCopyOrMove(const QList<TalkOperation>& operations) {
    return containsAction(operations,
                          {Action::taskDuplicate, Action::projectDuplicate, Action::labelRename, Action::sectionMove});
}

bool onlyCreates(const QList<TalkOperation>& operations) {
    return std::all_of(operations.cbegin(), operations.cend(),
                       [](const TalkOperation& op) { return op.action == Action::taskCreate; });
}

QList<QUuid> plannedTaskIDs(const QList<DayBlock>& blocks) {
    QList<QUuid> out;
    for (const DayBlock& block : blocks)
        if (const std::optional<QUuid> id = block.taskID())
            out.append(*id);
    return out;
}

QList<QUuid> existingTaskIDs(const QList<QUuid>& ids, const Store& store) {
    QList<QUuid> out;
    for (const QUuid& id : ids)
        if (store.task(id))
            out.append(id);
    return out;
}

namespace {

template <typename Item>
QList<Item> namedByRows(const QList<Item>& items, const QList<TalkEntityRow>& rows) {
    QSet<QUuid> ids;
    for (const TalkEntityRow& row : rows)
        ids.insert(row.id);
    QList<Item> out;
    for (const Item& item : items)
        if (ids.contains(item.id))
            out.append(item);
    return out;
}

}  // namespace

QList<Project> itemsNamedByRows(const QList<Project>& projects, const QList<TalkEntityRow>& rows) {
    return namedByRows(projects, rows);
}

QList<ProjectSection> itemsNamedByRows(const QList<ProjectSection>& sections, const QList<TalkEntityRow>& rows) {
    return namedByRows(sections, rows);
}

}  // namespace qiro::TalkResolution
