// Setting a recurring due from words. A task whose start date lies ahead
// begins its recurrence there: the first due is the first occurrence on or
// after the start day and the roadmap span runs from the start day to it. The
// stored words stay the ones given, so the phrase read again at completion is
// the owner's own; the start anchor lives in the first due date.

#include "QiroCore/Parsing/DateParser.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/StoreDays.h"

#include <algorithm>

namespace qiro {

bool Store::applyRecurrence(const QUuid& id, const QString& words) {
    requireMainThread();
    const QString trimmed = words.trimmed();
    const std::optional<TaskItem> current = task(id);
    if (!current)
        return false;
    const DateParser parser(m_calendar);
    const Instant moment = now();
    const std::optional<ParsedDate> parsed = parser.parse(trimmed, moment);
    if (!parsed || !parsed->isRecurring)
        return false;

    const auto plain = [&] { return applyDue(id, trimmed); };
    const Instant today = m_calendar.startOfDay(moment);
    if (!current->startDate())
        return plain();
    const Instant startDay = m_calendar.startOfDay(*current->startDate());
    static const Regex kNamesStart(QStringLiteral(R"(\bstart)"));
    if (!(startDay > today) || kNamesStart.hasMatch(trimmed))
        return plain();

    const QString anchored = trimmed + QStringLiteral(" starting ") + storedays::numericDate(startDay, m_calendar);
    const std::optional<ParsedDate> first = parser.parse(anchored, moment);
    if (!first || !first->isRecurring)
        return plain();
    const Instant firstDay = m_calendar.startOfDay(first->date);
    if (!setSpan(id, RoadmapSpan{std::min(startDay, firstDay), std::max(startDay, firstDay)}, false))
        return plain();

    const QString stored = rewriteRecurrenceEnd(trimmed);
    update(id, [&](TaskItem& t) { t.setDue(Due(first->date, first->hasTime, stored, true)); });
    return true;
}

}  // namespace qiro
