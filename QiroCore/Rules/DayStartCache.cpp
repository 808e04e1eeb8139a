#include "QiroCore/Rules/DayStartCache.h"

#include <algorithm>
#include <cmath>

namespace qiro {

Instant DayStartCache::startOfDay(Instant t) {
    const double s = t.secondsSince2001;
    if (!std::isfinite(s))
        return m_calendar.startOfDay(t);
    if (m_last < m_days.size() && m_days[m_last].start <= s && s < m_days[m_last].next)
        return {m_days[m_last].start};

    auto it = std::upper_bound(m_days.begin(), m_days.end(), s, [](double v, const Day& d) { return v < d.start; });
    if (it != m_days.begin()) {
        const auto day = std::prev(it);
        if (s < day->next) {
            m_last = static_cast<std::size_t>(day - m_days.begin());
            return {day->start};
        }
    }
    const Instant start = m_calendar.startOfDay(t);
    const Instant next = m_calendar.startOfNextDay(t);
    // Only a well-formed interval that holds t is remembered; anything odd is
    // answered directly so a cached answer can never differ from the calendar's.
    if (start.secondsSince2001 <= s && s < next.secondsSince2001) {
        it = std::upper_bound(m_days.begin(), m_days.end(), start.secondsSince2001,
                              [](double v, const Day& d) { return v < d.start; });
        const bool overlapsBefore = it != m_days.begin() && std::prev(it)->next > start.secondsSince2001;
        const bool overlapsAfter = it != m_days.end() && it->start < next.secondsSince2001;
        if (!overlapsBefore && !overlapsAfter) {
            it = m_days.insert(it, Day{start.secondsSince2001, next.secondsSince2001});
            m_last = static_cast<std::size_t>(it - m_days.begin());
        }
    }
    return start;
}

}  // namespace qiro
