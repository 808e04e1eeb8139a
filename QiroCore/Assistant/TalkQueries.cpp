#include "QiroCore/Assistant/TalkQueries.h"

#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Store/Store.h"

namespace qiro::TalkQueries {

namespace {

using Status = TalkIntent::Status;
using Holder = TalkIntent::Holder;

}  // namespace

bool containsWholePhrase(QStringView text, QStringView phrase) {
    return TalkMatch::containsFoldedWord(text, phrase);
}

namespace {

struct KeptTitles {
    QList<TaskItem> tasks;  // held: while it is, its array cannot be another list's
    QStringList titles;
    quint64 version = 0;    // up by one whenever a title came or went
};

KeptTitles& keptTitles(const Store& store) {
    thread_local KeptTitles kept;
    const QList<TaskItem>& tasks = store.snapshot().tasks;
    if (kept.tasks.constData() == tasks.constData() && kept.tasks.size() == tasks.size() &&
        kept.titles.size() == tasks.size())
        return kept;
    // After an edit the list is new but nearly every title is the same shared
    // text as before, at the same place: only the others are folded again.
    const bool samePlaces = kept.tasks.size() == tasks.size() && kept.titles.size() == tasks.size();
    const auto sameText = [&](qsizetype i) {
        const QString& was = kept.tasks[i].content();
        const QString& now = tasks[i].content();
        return was.constData() == now.constData() && was.size() == now.size();
    };
    if (samePlaces) {
        qsizetype i = 0;
        while (i < tasks.size() && sameText(i))
            ++i;
        if (i == tasks.size()) {
            kept.tasks = tasks;  // every title as it was: the folded list stands
            return kept;
        }
    }
    bool titlesChanged = !samePlaces;
    QStringList titles;
    titles.reserve(tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const QString& content = tasks[i].content();
        if (samePlaces && sameText(i)) {
            titles.append(kept.titles[i]);
        } else {
            titles.append(TalkMatch::folded(content));
            titlesChanged = true;
        }
    }
    kept.tasks = tasks;
    kept.titles = std::move(titles);
    if (titlesChanged)
        ++kept.version;
    return kept;
}

}  // namespace

const QStringList& foldedTitles(const Store& store) {
    return keptTitles(store).titles;
}

QList<TaskItem> matchingTasks(const TalkIntent& intent, const TalkToolContext& context) {
    const QList<TaskItem>& tasks = context.store.snapshot().tasks;
    QSet<QUuid> needsYou;
    if (intent.status == Status::needsYou || intent.status == Status::waiting)
        for (const TaskItem& t : tasks)
            if (context.taskNeedsYou(t))
                needsYou.insert(t.id());

    QSet<QUuid> assistant;
    if (intent.holder == Holder::owner || intent.holder == Holder::kiv) {
        const QSet<QUuid> closed = closedHandoffIDs(context.handoffDrafts);
        for (const TaskItem& t : tasks)
            if (PageViewRules::isKivWork(t, context.agentTaskIDs, QSet<QUuid>(), closed))
                assistant.insert(t.id());
    } else if (intent.status == Status::withAgent || intent.status == Status::waiting) {
        for (auto it = context.handoffDrafts.cbegin(); it != context.handoffDrafts.cend(); ++it)
            if (it->isOpen())
                assistant.insert(it.key());
    }

    QSet<QUuid> ready;
    if (intent.status == Status::ready)
        for (const TaskItem& t : tasks)
            if (taskIsReady(t, context))
                ready.insert(t.id());

    return intent.matchingTasks(context.store, needsYou, assistant, ready);
}

QList<QUuid> matchingTaskIDs(const TalkIntent& intent, const TalkToolContext& context) {
    QList<QUuid> out;
    for (const TaskItem& t : matchingTasks(intent, context))
        out.append(t.id());
    return out;
}

std::optional<TaskItem> taskNamedIn(const QString& text, AppCommandRegistry::Action action, const Store& store) {
    const QString foldedText = TalkMatch::folded(text);
    struct Candidate {
        TaskItem task;
        QString folded;
    };
    QList<Candidate> candidates;
    const QList<TaskItem>& tasks = store.snapshot().tasks;
    const QStringList& titles = foldedTitles(store);
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const TaskItem& t = tasks[i];
        if (t.content().isEmpty() || !containsWholePhrase(foldedText, titles[i]) || store.isProjectArchived(t.projectID()))
            continue;
        candidates.append(Candidate{t, titles[i]});
    }
    const bool wantCompleted = action == AppCommandRegistry::Action::taskUncomplete;
    QList<Candidate> kept;
    for (const Candidate& c : candidates)
        if (c.task.isCompleted() == wantCompleted)
            kept.append(c);
    if (kept.isEmpty())
        kept = candidates;
    if (kept.isEmpty())
        return std::nullopt;
    qsizetype best = 0;
    for (qsizetype i = 1; i < kept.size(); ++i)
        if (text::graphemeCount(kept[i].task.content()) > text::graphemeCount(kept[best].task.content()))
            best = i;
    for (const Candidate& c : kept)
        if (!containsWholePhrase(kept[best].folded, c.folded))
            return std::nullopt;
    return kept[best].task;
}

bool isLiveTask(const QUuid& id, const Store& store) {
    const std::optional<TaskItem> task = store.task(id);
    return task && !store.isProjectArchived(task->projectID());
}

QList<DayBlock> dayBlocksOfTasks(const QList<QUuid>& ids, const Snapshot& snapshot) {
    const QSet<QUuid> wanted(ids.cbegin(), ids.cend());
    QList<DayBlock> out = snapshot.dayBlocks;
    out.removeIf([&](const DayBlock& block) {
        const std::optional<QUuid> id = block.taskID();
        return !id || !wanted.contains(*id);
    });
    return out;
}

bool blockBelongsToTasks(const DayBlock& block, const QList<TaskItem>& tasks) {
    const std::optional<QUuid> id = block.taskID();
    if (!id)
        return false;
    for (const TaskItem& t : tasks)
        if (t.id() == *id)
            return true;
    return false;
}

bool taskIsReady(const TaskItem& task, const TalkToolContext& context) {
    if (const TalkHandoff* draft = context.draft(task.id())) {
        const AgentHandoff::Outcome* outcome = draft->flow.outcome();
        return outcome && outcome->as<AgentHandoff::Outcome::Ready>();
    }
    if (const auto row = context.sampleRowReady.constFind(task.id()); row != context.sampleRowReady.cend())
        return row.value();
    return task.result() && task.result()->handoff && task.result()->handoff->as<AgentHandoff::Outcome::Ready>();
}

}  // namespace qiro::TalkQueries
