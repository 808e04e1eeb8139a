// Answering an intent's task question from the store: the scopes, the task test
// in its order, the result order; the strict day parser and the selection of a
// previous result.

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Store/Store.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <limits>

namespace qiro {

namespace {

// A whole decimal integer with an optional sign, ASCII digits only.
std::optional<int> pieceNumber(QStringView piece) {
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(piece.size()));
    for (const QChar c : piece) {
        if (c.unicode() >= 0x80) return std::nullopt;
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    std::string_view v = ascii;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty()) return std::nullopt;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || ptr != v.data() + v.size()) return std::nullopt;
    return value;
}

Instant startOfDayAfter(Instant dayStart, const CivilCalendar& calendar) {
    const CivilDate day = calendar.date(dayStart);
    return calendar.startOfDay(CivilDate::fromDayNumber(day.dayNumber() + 1));
}

struct Sorted {
    double due;  // undated: +infinity
    int priority;
    double childOrder;
    TaskItem task;
};

}  // namespace

std::optional<Instant> TalkIntent::parseDay(const QString& text, const CivilCalendar& calendar) {
    const QList<QStringView> pieces = QStringView(text).split(QLatin1Char('-'));
    if (pieces.size() != 3 || pieces[0].size() != 4 || pieces[1].size() != 2 || pieces[2].size() != 2)
        return std::nullopt;
    const auto year = pieceNumber(pieces[0]);
    const auto month = pieceNumber(pieces[1]);
    const auto day = pieceNumber(pieces[2]);
    if (!year || !month || !day || *year < 1 || *year > 9999) return std::nullopt;
    // The day must exist: 2025-02-30 and 2025-13-01 are refused, not rolled over.
    const CivilDate wanted{*year, *month, *day};
    if (!wanted.isValid()) return std::nullopt;
    const Instant start = calendar.startOfDay(wanted);
    if (calendar.date(start) != wanted) return std::nullopt;
    return start;
}

QString TalkIntent::dayText(const CivilDate& day) {
    return QString::asprintf("%04d-%02d-%02d", day.year, day.month, day.day);
}

QString TalkIntent::dayText(Instant moment, const CivilCalendar& calendar) {
    return dayText(calendar.date(moment));
}

QList<QUuid> TalkIntent::selectedIDs(const std::optional<QList<QUuid>>& previous) const {
    if (!previous) throw Failure(Failure::Case::missingReference);
    const QList<QUuid>& ids = *previous;
    switch (selection) {
        case Selection::all:
            return ids;
        case Selection::first:
            return ids.isEmpty() ? QList<QUuid>{} : QList<QUuid>{ids.front()};
        case Selection::last:
            return ids.isEmpty() ? QList<QUuid>{} : QList<QUuid>{ids.back()};
        case Selection::index:
            if (index >= 1 && index <= ids.size()) return {ids.at(static_cast<qsizetype>(index - 1))};
            throw Failure(Failure::Case::missingReference);
    }
    return ids;
}

QList<TaskItem> TalkIntent::matchingTasks(const Store& store, const QSet<QUuid>& ownerAttentionIDs,
                                          const QSet<QUuid>& agentWorkIDs, const QSet<QUuid>& readyIDs) const {
    const Snapshot& snapshot = store.snapshot();
    const CivilCalendar& calendar = store.calendar();
    const Instant now = store.now();
    const Instant startOfToday = calendar.startOfDay(now);
    const Instant startOfTomorrow = startOfDayAfter(startOfToday, calendar);

    // Scopes, before any task is visited.
    QSet<QUuid> projectScope;
    if (project.isEmpty()) {
        for (const Project& p : snapshot.projects)
            if (!p.isArchived()) projectScope.insert(p.id);
    } else {
        projectScope = TalkMatch::projectIDs(project, snapshot.projects);
    }
    std::optional<QSet<QUuid>> sectionScope;
    if (!section.isEmpty()) {
        sectionScope.emplace();
        for (const ProjectSection& s : snapshot.sections)
            if (projectScope.contains(s.projectID) && equalNames(s.name, section)) sectionScope->insert(s.id);
    }
    std::optional<QSet<QUuid>> parentScope;
    if (!parent.isEmpty()) {
        QList<TaskItem> candidates;
        for (const TaskItem& t : snapshot.tasks)
            if (projectScope.contains(t.projectID())) candidates.append(t);
        const QList<TaskItem> picked = TalkMatch::tasks(parent, candidates, snapshot);
        parentScope.emplace();
        if (!picked.isEmpty()) {
            QHash<QUuid, QList<QUuid>> childrenOf;
            for (const TaskItem& t : snapshot.tasks)
                if (t.parentID()) childrenOf[*t.parentID()].append(t.id());
            QSet<QUuid> frontier;
            for (const TaskItem& t : picked) frontier.insert(t.id());
            while (!frontier.isEmpty()) {
                QSet<QUuid> next;
                for (const QUuid& id : std::as_const(frontier))
                    for (const QUuid& child : childrenOf.value(id))
                        if (!parentScope->contains(child)) next.insert(child);
                parentScope->unite(next);
                frontier = std::move(next);
            }
        }
    }
    const TalkMatch::WordMatcher queryWords(TalkMatch::significantWords(text));
    QHash<QUuid, QString> projectNames;
    for (const Project& p : snapshot.projects)
        if (!projectNames.contains(p.id)) projectNames.insert(p.id, p.name);
    QHash<QUuid, QString> sectionNames;
    for (const ProjectSection& s : snapshot.sections)
        if (!sectionNames.contains(s.id)) sectionNames.insert(s.id, s.name);
    // A reminder counts when it fires after now; collected once.
    QSet<QUuid> remindedTasks;
    if (hasReminder)
        for (const ScheduledReminder& r : store.scheduledReminders(now)) remindedTasks.insert(r.task.id());

    const bool completionRange = !completedFrom.isEmpty() || !completedTo.isEmpty();
    std::optional<Instant> completedStart;
    std::optional<Instant> completedEnd;
    if (completionRange) {
        const auto first = parseDay(completedFrom, calendar);
        const auto last = parseDay(completedTo, calendar);
        if (status == Status::done && first && last && *first <= *last) {
            completedStart = first;
            completedEnd = startOfDayAfter(*last, calendar);
        }
    }
    std::optional<Instant> rangeStart;
    std::optional<Instant> rangeEnd;
    if (due == DateFilter::range) {
        const auto first = parseDay(from, calendar);
        const auto last = parseDay(to, calendar);
        if (first && last) {
            rangeStart = first;
            rangeEnd = startOfDayAfter(*last, calendar);
        }
    }

    const auto matches = [&](const TaskItem& task) {
        if (!projectScope.contains(task.projectID())) return false;
        if (priority != 0 && rawValue(task.priority()) != priority) return false;
        if (!label.isEmpty() && std::none_of(task.labels().begin(), task.labels().end(),
                                             [&](const QString& l) { return equalNames(l, label); }))
            return false;
        if (sectionScope && (!task.sectionID() || !sectionScope->contains(*task.sectionID()))) return false;
        if (parentScope && !parentScope->contains(task.id())) return false;
        if (hasReminder && !remindedTasks.contains(task.id())) return false;
        if (!text.isEmpty()) {
            const QString projectName = projectNames.value(task.projectID());
            const QString sectionName = task.sectionID() ? sectionNames.value(*task.sectionID()) : QString();
            if (!queryWords.matches({&task.content(), &task.description(), &projectName, &sectionName})) return false;
        }
        const bool needsOwner =
            ownerAttentionIDs.contains(task.id()) || task.needsYou() || task.status() == TaskStatus::blocked;
        const bool withAgent = agentWorkIDs.contains(task.id()) || task.status() == TaskStatus::working;
        if (holder == Holder::owner && withAgent) return false;
        if (holder == Holder::kiv && !withAgent) return false;
        const bool completed = task.isCompleted();
        switch (status) {
            case Status::open:
                if (completed) return false;
                break;
            case Status::any:
                break;
            case Status::needsYou:
                if (completed || !needsOwner) return false;
                break;
            case Status::withAgent:
                if (completed || !withAgent) return false;
                break;
            case Status::waiting:
                if (completed || needsOwner || withAgent) return false;
                break;
            case Status::done:
                if (!completed) return false;
                break;
            case Status::ready:
                if (completed || !readyIDs.contains(task.id())) return false;
                break;
        }
        if (completionRange) {
            if (!completedStart || !task.completedAt()) return false;
            const Instant t = *task.completedAt();
            if (t < *completedStart || !(t < *completedEnd)) return false;
        }
        const auto& taskDue = task.due();
        switch (due) {
            case DateFilter::any:
                return true;
            case DateFilter::today:
                return taskDue && taskDue->date < startOfTomorrow;
            case DateFilter::todayOnly:
                return taskDue && startOfToday <= taskDue->date && taskDue->date < startOfTomorrow;
            case DateFilter::overdue:
                return taskDue && taskDue->date < (taskDue->hasTime ? now : startOfToday);
            case DateFilter::upcoming:
                return taskDue && taskDue->date >= startOfTomorrow;
            case DateFilter::range:
                return taskDue && rangeStart && *rangeStart <= taskDue->date && taskDue->date < *rangeEnd;
            case DateFilter::undated:
                return !taskDue;
        }
        return false;
    };

    std::vector<Sorted> found;
    found.reserve(static_cast<std::size_t>(snapshot.tasks.size()));
    for (const TaskItem& task : snapshot.tasks) {
        if (!matches(task)) continue;
        found.push_back(Sorted{task.due() ? task.due()->date.secondsSince2001 : std::numeric_limits<double>::infinity(),
                               rawValue(task.priority()), task.childOrder(), task});
    }
    // The id text decides only the rare full ties, so it is written only for them.
    std::stable_sort(found.begin(), found.end(), [](const Sorted& a, const Sorted& b) {
        if (a.due != b.due) return a.due < b.due;
        if (a.priority != b.priority) return a.priority < b.priority;
        if (a.childOrder != b.childOrder) return a.childOrder < b.childOrder;
        return uuidString(a.task.id()) < uuidString(b.task.id());
    });
    QList<TaskItem> out;
    out.reserve(static_cast<qsizetype>(found.size()));
    for (Sorted& s : found) out.append(std::move(s.task));
    return out;
}

}  // namespace qiro
