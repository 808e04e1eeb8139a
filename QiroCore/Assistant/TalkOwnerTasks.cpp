#include "QiroCore/Assistant/TalkOwnerTasks.h"

#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Assistant/TalkPermissions.h"
#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Rules/ProjectTree.h"
#include "QiroCore/Store/Store.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace qiro::TalkOwnerTasks {

namespace {

using Action = AppCommandRegistry::Action;

struct Candidate {
    qsizetype index;  // in the snapshot's task list
    QString folded;   // the folded title
};

bool asksForEverything(const QString& words) {
    const QString lower = words.toLower();
    for (QStringView w : TalkPermissions::letterWords(lower))
        if (w == u"all" || w == u"every" || w == u"each" || w == u"both" || w == u"everything")
            return true;
    return false;
}

// Words that point at a shown list or the open task: the reference words of the
// owner's local intents, and the all-words.
bool pointsAtShownTasks(const QString& words) {
    static const Regex reference(QStringLiteral(
        "\\b(?:it|that|them|those|these|one|ones|first|second|this(?!\\s+(?:week|month|year|morning|afternoon|"
        "evening))|last(?!\\s+(?:week|month|year)))\\b"));
    return reference.hasMatch(words.toLower()) || asksForEverything(words);
}

// The tasks filed in a project (or below it) or carrying a label whose name the
// words hold as whole words.
QSet<QUuid> describedTasks(const QString& foldedWords, const Store& store) {
    const Snapshot& snapshot = store.snapshot();
    QSet<QUuid> projects;
    for (const Project& project : snapshot.projects) {
        if (project.isArchived() || project.name.trimmed().isEmpty())
            continue;
        if (TalkQueries::containsWholePhrase(foldedWords, TalkMatch::folded(project.name)))
            projects.unite(ProjectTree::descendantIDs(project.id, snapshot.projects));
    }
    QHash<QString, bool> labelNamed;
    const auto named = [&](QString label) {
        while (label.startsWith(u'@'))
            label.remove(0, 1);
        const auto it = labelNamed.constFind(label);
        if (it != labelNamed.cend())
            return *it;
        const bool found = !label.trimmed().isEmpty() &&
                           TalkQueries::containsWholePhrase(foldedWords, TalkMatch::folded(label));
        labelNamed.insert(label, found);
        return found;
    };
    QSet<QUuid> ids;
    for (const TaskItem& task : snapshot.tasks) {
        const QStringList& labels = task.labels();
        if (projects.contains(task.projectID()) || std::any_of(labels.cbegin(), labels.cend(), named))
            ids.insert(task.id());
    }
    return ids;
}

// The chat's task and every subtask below it.
QSet<QUuid> taskTree(const QUuid& root, const Store& store) {
    QSet<QUuid> ids{root};
    QList<QUuid> queue{root};
    while (!queue.isEmpty()) {
        const QUuid id = queue.takeFirst();
        for (const TaskItem& child : store.children(id)) {
            if (!ids.contains(child.id())) {
                ids.insert(child.id());
                queue.append(child.id());
            }
        }
    }
    return ids;
}

}  // namespace

QList<QList<QUuid>> namedTaskGroups(const QString& words, Action action, const Store& store) {
    const QString foldedWords = TalkMatch::folded(words);
    const QList<TaskItem>& tasks = store.snapshot().tasks;
    const QStringList& titles = TalkQueries::foldedTitles(store);
    QList<Candidate> candidates;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const TaskItem& task = tasks[i];
        if (titles[i].trimmed().isEmpty() || store.isProjectArchived(task.projectID()) ||
            !TalkQueries::containsWholePhrase(foldedWords, titles[i]))
            continue;
        candidates.append(Candidate{i, titles[i]});
    }
    // The completion state the action wants, when some candidate has it.
    const bool wantCompleted = action == Action::taskUncomplete;
    QList<Candidate> kept;
    for (const Candidate& c : candidates)
        if (tasks[c.index].isCompleted() == wantCompleted)
            kept.append(c);
    if (kept.isEmpty())
        kept = candidates;
    // A title that stands only inside a longer named title was not named itself.
    QList<Candidate> named;
    for (const Candidate& c : kept) {
        const bool inside = std::any_of(kept.cbegin(), kept.cend(), [&](const Candidate& other) {
            return other.folded.size() > c.folded.size() && TalkQueries::containsWholePhrase(other.folded, c.folded);
        });
        if (!inside)
            named.append(c);
    }
    QList<QList<QUuid>> groups;
    QHash<QString, qsizetype> groupOf;
    for (const Candidate& c : named) {
        const QString key = c.folded.trimmed();
        const auto it = groupOf.constFind(key);
        if (it == groupOf.cend()) {
            groupOf.insert(key, groups.size());
            groups.append({tasks[c.index].id()});
        } else {
            groups[*it].append(tasks[c.index].id());
        }
    }
    return groups;
}

Verdict check(const QList<QUuid>& ids, const QString& words, Action action, const Pointed& pointed,
              const Store& store) {
    Verdict verdict;
    if (ids.isEmpty())
        return verdict;
    const QString foldedWords = TalkMatch::folded(words);
    const bool everything = asksForEverything(words);

    // Tasks named by title. A project the words name narrows a shared title to
    // that project's tasks ("Buy milk in Home").
    QSet<QUuid> allowed;
    QList<QList<QUuid>> shared;
    const QSet<QUuid> described = describedTasks(foldedWords, store);
    for (QList<QUuid> group : namedTaskGroups(words, action, store)) {
        if (group.size() >= 2) {
            QList<QUuid> narrowed;
            for (const QUuid& id : group)
                if (described.contains(id))
                    narrowed.append(id);
            if (!narrowed.isEmpty())
                group = narrowed;
        }
        for (const QUuid& id : group)
            allowed.insert(id);
        if (group.size() >= 2 && !everything)
            shared.append(group);
    }

    // Tasks pointed at without a title.
    if (pointed.chatTask)
        allowed.unite(taskTree(*pointed.chatTask, store));
    if (pointsAtShownTasks(words)) {
        if (pointed.lastResultIDs)
            for (const QUuid& id : *pointed.lastResultIDs)
                allowed.insert(id);
        if (pointed.openTask)
            allowed.insert(*pointed.openTask);
        for (const QUuid& id : pointed.chatReferences)
            allowed.insert(id);
    }
    if (everything)
        allowed.unite(described);

    for (const QUuid& id : ids)
        if (!allowed.contains(id)) {
            verdict.kind = Verdict::Kind::needsYes;
            return verdict;
        }
    for (const QList<QUuid>& group : shared) {
        const bool touched = std::any_of(ids.cbegin(), ids.cend(), [&](const QUuid& id) { return group.contains(id); });
        if (!touched)
            continue;
        verdict.kind = Verdict::Kind::whichTask;
        verdict.candidates = group;
        if (const std::optional<TaskItem> first = store.task(group.first()))
            verdict.title = first->content();
        return verdict;
    }
    return verdict;
}

}  // namespace qiro::TalkOwnerTasks
