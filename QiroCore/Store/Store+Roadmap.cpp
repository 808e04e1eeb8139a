// Moving a task's roadmap span: the task's day blocks move into the new span
// first (all or nothing), then the span is written onto the task, its start date
// becoming the first day and its due moving to the last day.

#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/StoreDays.h"

#include <algorithm>

namespace qiro {

bool Store::setSpan(const QUuid& id, const RoadmapSpan& given, bool moveBlocks) {
    requireMainThread();
    const std::optional<TaskItem> current = task(id);
    if (!current)
        return false;

    // Callers hand starts of days in order; hold to that whatever they pass.
    RoadmapSpan span{m_calendar.startOfDay(given.start), m_calendar.startOfDay(given.end)};
    if (span.end < span.start)
        std::swap(span.start, span.end);

    const std::optional<RoadmapSpan> old = RoadmapSpan::forTask(*current, m_calendar);
    const std::int64_t shift = old ? RoadmapDate::dayCount(old->start, span.start, m_calendar) : 0;
    const bool relocated = relocateBlocks(id, [&](Instant day) {
        const Instant candidate = moveBlocks ? RoadmapDate::addingDays(shift, day, m_calendar) : day;
        return std::clamp(candidate, span.start, span.end);
    });
    if (!relocated)
        return false;

    update(id, [&](TaskItem& t) {
        t.setStartDate(span.start);
        const Due due = t.due().value_or(Due(span.end, false, QString(), false));
        t.setDue(storedays::dueMovedToDay(due, span.end, m_calendar));
    });
    return true;
}

}  // namespace qiro
