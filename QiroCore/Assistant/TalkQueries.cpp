#include "QiroCore/Assistant/TalkQueries.h"

#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Store/Store.h"

namespace qiro::TalkQueries {

namespace {

using Status = TalkIntent::Status;
using Holder = TalkIntent::Holder;

bool isWordChar(char32_t c) {
    return QChar::isLetter(c) || QChar::isNumber(c) || c == u'_';
}

char32_t codePointBefore(QStringView text, qsizetype at) {
    if (at <= 0)
        return 0;
    const QChar low = text[at - 1];
    if (low.isLowSurrogate() && at >= 2 && text[at - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[at - 2], low);
    return low.unicode();
}

char32_t codePointAt(QStringView text, qsizetype at) {
    if (at >= text.size())
        return 0;
    const QChar high = text[at];
    if (high.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(high, text[at + 1]);
    return high.unicode();
}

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

bool holdsAnyTitle(QStringView foldedText, const Store& store) {
    const KeptTitles& kept = keptTitles(store);
    // Where a whole phrase may start (no word character before) and end (none after).
    QList<qsizetype> starts;
    QList<qsizetype> ends;
    for (qsizetype at = 0; at <= foldedText.size(); ++at) {
        if (at < foldedText.size() && !isWordChar(codePointBefore(foldedText, at)))
            starts.append(at);
        if (at > 0 && !isWordChar(codePointAt(foldedText, at)))
            ends.append(at);
    }
    if (starts.size() * ends.size() > 4096) {
        // A long text: every title tested in it.
        for (const QString& title : kept.titles)
            if (containsWholePhrase(foldedText, title))
                return true;
        return false;
    }
    // The titles as a set, made again only when a title came or went.
    struct TitleSet {
        quint64 version = 0;
        bool made = false;
        QSet<QString> titles;
    };
    thread_local TitleSet set;
    if (!set.made || set.version != kept.version) {
        set.titles = QSet<QString>(kept.titles.cbegin(), kept.titles.cend());
        set.titles.remove(QString());
        set.version = kept.version;
        set.made = true;
    }
    for (const qsizetype start : std::as_const(starts))
        for (const qsizetype end : std::as_const(ends))
            if (end > start && set.titles.contains(foldedText.mid(start, end - start).toString()))
                return true;
    return false;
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
