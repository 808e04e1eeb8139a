#include "QiroCore/Rules/PageSelection.h"

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Rules/RuleOrder.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qiro::PageViewRules {

namespace {

// The platform's most distant future date: where an undated task sorts by date.
constexpr double kDistantFuture = 63113904000.0;

struct DayBounds {
    double startOfToday;
    double startOfTomorrow;
    double endOfWeek;
};

DayBounds dayBounds(Instant now, const CivilCalendar& calendar) {
    const Instant today = calendar.startOfDay(now);
    const CivilDate todayDate = calendar.date(today);
    const Instant tomorrow = calendar.startOfNextDay(today);
    const CivilDate weekStart = CivilCalendar::startOfWeek(todayDate, calendar.firstWeekday());
    const Instant weekEnd = calendar.startOfDay(CivilDate::fromDayNumber(weekStart.dayNumber() + 7));
    return {today.secondsSince2001, tomorrow.secondsSince2001, weekEnd.secondsSince2001};
}

bool inToday(double t, const DayBounds& b) { return t >= b.startOfToday && t < b.startOfTomorrow; }

bool hasLabelKeyIn(const TaskItem& task, const QSet<QString>& keys) {
    for (const QString& label : task.labels())
        if (keys.contains(labelMatchKey(label)))
            return true;
    return false;
}

bool passesDate(const TaskItem& task, PageViewOptions::DateFilter filter, bool completed, Instant now,
                const DayBounds& b) {
    const auto& due = task.due();
    switch (filter) {
    case PageViewOptions::DateFilter::all:
        return true;
    case PageViewOptions::DateFilter::overdue: {
        if (completed || !due)
            return false;
        const double reference = due->hasTime ? now.secondsSince2001 : b.startOfToday;
        return due->date.secondsSince2001 < reference;
    }
    case PageViewOptions::DateFilter::today:
        if (!due || !(due->date.secondsSince2001 < b.startOfTomorrow))
            return false;
        return !completed || due->date.secondsSince2001 >= b.startOfToday;
    case PageViewOptions::DateFilter::week:
        return due && due->date.secondsSince2001 >= b.startOfToday && due->date.secondsSince2001 < b.endOfWeek;
    case PageViewOptions::DateFilter::undated:
        return !due;
    }
    return true;
}

// The numeric key of the date, priority and added sorts.
double sortKey(PageViewOptions::Sort sort, const TaskItem& task) {
    switch (sort) {
    case PageViewOptions::Sort::date:
        return task.due() ? task.due()->date.secondsSince2001 : kDistantFuture;
    case PageViewOptions::Sort::priority:
        return rawValue(task.priority());
    case PageViewOptions::Sort::added:
        return task.createdAt().secondsSince2001;
    case PageViewOptions::Sort::manual:
    case PageViewOptions::Sort::name:
        break;
    }
    return 0;
}

// -1, 0 or 1 by title: the shared collator (case ignored, digit runs by value).
int compareTitles(const TaskItem& a, const TaskItem& b) {
    const int c = text::localizedCompare(a.content(), b.content());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

QString labelMatchKey(const QString& name) {
    QString joined;
    joined.reserve(name.size());
    bool pendingSeparator = false;
    for (const QChar c : name) {
        if (c.isSpace()) {
            pendingSeparator = !joined.isEmpty();
            continue;
        }
        if (pendingSeparator) {
            joined.append(QLatin1Char('_'));
            pendingSeparator = false;
        }
        joined.append(c);
    }
    return joined.toCaseFolded();
}

QList<TaskItem> scopeTasks(const QList<TaskItem>& tasks, const PageTaskScope& scope, Instant now,
                           const CivilCalendar& calendar) {
    QList<TaskItem> out;
    out.reserve(tasks.size());
    const PageTaskScope::Value& value = scope.value();

    if (std::holds_alternative<PageTaskScope::All>(value))
        return tasks;

    if (const auto* project = std::get_if<PageTaskScope::Project>(&value)) {
        for (const TaskItem& task : tasks)
            if (task.projectID() == project->id)
                out.append(task);
        return out;
    }

    if (const auto* label = std::get_if<PageTaskScope::Label>(&value)) {
        const QString key = labelMatchKey(label->name);
        for (const TaskItem& task : tasks) {
            for (const QString& l : task.labels()) {
                if (labelMatchKey(l) == key) {
                    out.append(task);
                    break;
                }
            }
        }
        return out;
    }

    const DayBounds b = dayBounds(now, calendar);

    if (const auto* upcoming = std::get_if<PageTaskScope::Upcoming>(&value)) {
        if (upcoming->roadmap)
            return tasks;
        for (const TaskItem& task : tasks)
            if (task.due() && task.due()->date.secondsSince2001 >= b.startOfTomorrow)
                out.append(task);
        return out;
    }

    const auto& today = std::get<PageTaskScope::Today>(value);
    for (const TaskItem& task : tasks) {
        bool belongs = false;
        if (today.attention.contains(task.id())) {
            belongs = true;
        } else if (!task.completedAt()) {
            belongs = task.due() && task.due()->date.secondsSince2001 < b.startOfTomorrow;
        } else {
            belongs = (task.due() && inToday(task.due()->date.secondsSince2001, b)) ||
                      inToday(task.completedAt()->secondsSince2001, b);
        }
        if (belongs)
            out.append(task);
    }
    return out;
}

bool isKivWork(const TaskItem& task, const QSet<QUuid>& agentIDs, const QSet<QUuid>& pending,
               const QSet<QUuid>& ownerIDs) {
    if (task.isCompleted() || pending.contains(task.id()))
        return task.completedByOrlo().value_or(false);
    if (ownerIDs.contains(task.id()))
        return false;
    if (agentIDs.contains(task.id()))
        return true;
    if (task.unread().value_or(false))
        return false;
    if (task.result() && task.result()->handoff)
        return false;
    if (task.status() == TaskStatus::working || task.status() == TaskStatus::needsApproval)
        return true;
    if (task.result())
        return true;
    if (task.question() && !task.question()->answer)
        return true;
    return false;
}

namespace {

// The indices of the tasks that pass, in page order; `input[i]` is the i-th
// task of `count`.
template <typename At>
std::vector<qsizetype> keptOrder(qsizetype count, At&& input, const PageViewOptions& options, const TaskIDs& ids,
                                 Instant now, const CivilCalendar& calendar, bool sorted) {
    using Who = PageViewOptions::Who;
    const DayBounds b = dayBounds(now, calendar);

    QSet<QString> labelKeys;
    for (const QString& label : options.labels)
        labelKeys.insert(labelMatchKey(label));

    // Options that test nothing keep every task: the order alone is asked
    // (as an outline asks for its top level), with no test run per task.
    const bool keepsAll = options.mark == PageViewOptions::Mark::any && options.completed &&
                          options.who == Who::all && options.projects.empty() && options.priorities.empty() &&
                          labelKeys.isEmpty() && options.date == PageViewOptions::DateFilter::all;
    std::vector<qsizetype> kept;
    kept.reserve(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        if (keepsAll) {
            kept.push_back(i);
            continue;
        }
        const TaskItem& task = input(i);
        if (ids.retained.contains(task.id())) {
            kept.push_back(i);
            continue;
        }
        if (options.mark != PageViewOptions::Mark::any && !ids.markedIDs.contains(task.id()))
            continue;
        const bool completed = task.isCompleted() || ids.pending.contains(task.id());
        if (completed && !options.completed)
            continue;
        if (options.who != Who::all) {
            const bool kiv = isKivWork(task, ids.agentIDs, ids.pending, ids.ownerIDs);
            const bool passes = options.who == Who::mine  ? !kiv
                                : options.who == Who::kiv ? kiv
                                                          : (kiv || ids.needsYouIDs.contains(task.id()));
            if (!passes)
                continue;
        }
        if (!options.projects.empty() && !options.projects.contains(task.projectID()))
            continue;
        if (!options.priorities.empty() && !options.priorities.contains(task.priority()))
            continue;
        if (!labelKeys.isEmpty() && !hasLabelKeyIn(task, labelKeys))
            continue;
        if (!passesDate(task, options.date, completed, now, b))
            continue;
        kept.push_back(i);
    }

    if (sorted && options.sort == PageViewOptions::Sort::name) {
        // A stable sort keeps equal titles in input order in both directions.
        const bool descending = options.descending;
        std::stable_sort(kept.begin(), kept.end(), [&](qsizetype x, qsizetype y) {
            const int c = compareTitles(input(x), input(y));
            return descending ? c > 0 : c < 0;
        });
    } else if (sorted && options.sort != PageViewOptions::Sort::manual) {
        // Numeric keys are read once into one array, so the sort does not chase a
        // pointer per comparison; equal keys fall back to input position.
        struct Keyed {
            double key;
            qsizetype index;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(kept.size());
        for (qsizetype i : kept) {
            const double key = sortKey(options.sort, input(i));
            keyed.push_back({std::isnan(key) ? std::numeric_limits<double>::infinity() : key, i});
        }
        auto ascending = [](const Keyed& a, const Keyed& b) {
            return a.key < b.key || (a.key == b.key && a.index < b.index);
        };
        auto descending = [](const Keyed& a, const Keyed& b) {
            return a.key > b.key || (a.key == b.key && a.index < b.index);
        };
        if (options.descending)
            std::sort(keyed.begin(), keyed.end(), descending);
        else
            std::sort(keyed.begin(), keyed.end(), ascending);
        for (std::size_t k = 0; k < keyed.size(); ++k)
            kept[k] = keyed[k].index;
    }

    return kept;
}

}  // namespace

QList<TaskItem> tasks(const QList<TaskItem>& input, const PageViewOptions& options, const TaskIDs& ids, Instant now,
                      const CivilCalendar& calendar, bool sorted) {
    const std::vector<qsizetype> kept = keptOrder(
        input.size(), [&](qsizetype i) -> const TaskItem& { return input[i]; }, options, ids, now, calendar, sorted);
    QList<TaskItem> out;
    out.reserve(static_cast<qsizetype>(kept.size()));
    for (qsizetype i : kept)
        out.append(input[i]);
    return out;
}

std::vector<qsizetype> taskOrder(const std::vector<const TaskItem*>& input, const PageViewOptions& options,
                                 const TaskIDs& ids, Instant now, const CivilCalendar& calendar, bool sorted) {
    return keptOrder(
        qsizetype(input.size()), [&](qsizetype i) -> const TaskItem& { return *input[std::size_t(i)]; }, options, ids,
        now, calendar, sorted);
}

}  // namespace qiro::PageViewRules
