// Two figures of the account menu: the day's progress and what direct runs spent
// in a month. Reads only.

#include "QiroCore/Store/Store.h"

#include "QiroCore/Parsing/CheckedNumber.h"

#include <limits>

namespace qiro {

Store::DayProgress Store::todayProgress() const {
    requireMainThread();
    const Instant start = m_calendar.startOfDay(now());
    const std::optional<Instant> end = m_calendar.adding(CalendarUnit::Day, 1, start);
    const std::int64_t open = todayCount();
    if (!end)
        return {0, open};

    QHash<QUuid, const Due*> dues;
    dues.reserve(m_snapshot.tasks.size());
    for (const TaskItem& task : m_snapshot.tasks)
        if (const auto& due = task.due())
            dues.insert(task.id(), &*due);

    std::int64_t done = 0;
    for (const CompletionRecord& record : m_snapshot.completions) {
        if (record.at < start || record.at >= *end)
            continue;
        const Due* due = dues.value(record.taskID);
        if (due && (due->isRecurring || due->date < *end))
            ++done;
    }
    return {done, open + done};
}

std::int64_t Store::monthRunSpend(Instant date) const {
    requireMainThread();
    const CivilDate day = m_calendar.date(date);
    const CivilDate first{day.year, day.month, 1};
    const std::optional<CivilDate> next = CivilCalendar::adding(CalendarUnit::Month, 1, first);
    if (!next)
        return 0;
    const Instant start = m_calendar.startOfDay(first);
    const Instant end = m_calendar.startOfDay(*next);

    std::int64_t total = 0;
    for (const TaskItem& task : m_snapshot.tasks) {
        const std::optional<DirectRun>& run = task.directRun();
        if (!run || !run->startedAt || *run->startedAt < start || *run->startedAt >= end)
            continue;
        if (!run->spentMicros || *run->spentMicros < 0)
            continue;
        const std::optional<long long> sum = checked::add(total, *run->spentMicros);
        if (!sum)
            return std::numeric_limits<std::int64_t>::max();  // every amount is >= 0: only upwards
        total = *sum;
    }
    return total;
}

}  // namespace qiro
