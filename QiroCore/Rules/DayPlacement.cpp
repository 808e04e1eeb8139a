#include "QiroCore/Rules/DayPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qiro::DayPlacement {

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Taken spans as this day sees them: clamped to [0, 1440), empty ones dropped, a
// span written across midnight split into its evening and morning ends.
std::vector<DaySpan> onThisDay(const QList<DaySpan>& taken) {
    std::vector<DaySpan> out;
    out.reserve(static_cast<std::size_t>(taken.size()));
    auto keep = [&out](std::int64_t s, std::int64_t e) {
        s = std::clamp<std::int64_t>(s, 0, minutesPerDay);
        e = std::clamp<std::int64_t>(e, 0, minutesPerDay);
        if (s < e)
            out.push_back({s, e});
    };
    for (const DaySpan& span : taken) {
        if (span.end < span.start) {
            keep(span.start, minutesPerDay);
            keep(0, span.end);
        } else {
            keep(span.start, span.end);
        }
    }
    return out;
}

bool overlapsAny(const DaySpan& span, const std::vector<DaySpan>& taken) {
    for (const DaySpan& t : taken)
        if (span.overlaps(t))
            return true;
    return false;
}

bool fitsClamped(const DaySpan& span, const std::vector<DaySpan>& taken) {
    if (span.start < dayStart || span.end > dayEnd)
        return false;
    if (span.start % step != 0 || span.end % step != 0)
        return false;
    if (span.end - span.start < step)
        return false;
    return !overlapsAny(span, taken);
}

bool validLength(std::int64_t length) { return length >= step && length <= dayEnd - dayStart && length % step == 0; }

}  // namespace

std::int64_t floorToStep(std::int64_t minutes) { return floorDiv(minutes, step) * step; }

std::int64_t ceilToStep(std::int64_t minutes) { return -floorDiv(-minutes, step) * step; }

bool fits(const DaySpan& span, const QList<DaySpan>& taken) { return fitsClamped(span, onThisDay(taken)); }

std::int64_t snap(double minutes) {
    if (std::isnan(minutes))
        return 0;
    constexpr double kLimit = 1e12;
    const double steps = std::round(std::clamp(minutes, -kLimit, kLimit) / static_cast<double>(step));
    return static_cast<std::int64_t>(steps) * step;
}

std::optional<DaySpan> firstFreeSpan(std::int64_t length, const QList<DaySpan>& taken, double preferredStart) {
    if (!validLength(length))
        return std::nullopt;
    const std::vector<DaySpan> clamped = onThisDay(taken);
    const std::int64_t p = snap(preferredStart);
    std::optional<DaySpan> best;
    std::int64_t bestDistance = 0;
    for (std::int64_t s = dayStart; s <= dayEnd - length; s += step) {
        const DaySpan candidate{s, s + length};
        if (!fitsClamped(candidate, clamped))
            continue;
        const std::int64_t distance = s > p ? s - p : p - s;
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<DaySpan> earliestFreeSpanFrom(std::int64_t length, const QList<DaySpan>& taken, double from) {
    if (!validLength(length) || std::isnan(from))
        return std::nullopt;
    if (from > static_cast<double>(dayEnd))
        return std::nullopt;
    const double rounded = static_cast<double>(step) * std::ceil(from / static_cast<double>(step));
    const std::int64_t first = std::max<std::int64_t>(dayStart, static_cast<std::int64_t>(std::max(rounded, 0.0)));
    const std::vector<DaySpan> clamped = onThisDay(taken);
    for (std::int64_t s = first; s <= dayEnd - length; s += step) {
        const DaySpan candidate{s, s + length};
        if (!overlapsAny(candidate, clamped))
            return candidate;
    }
    return std::nullopt;
}

std::optional<DaySpan> drawnSpan(double anchor, double pointer, bool useDefaultLength, const QList<DaySpan>& taken) {
    const std::vector<DaySpan> clamped = onThisDay(taken);
    const std::int64_t a = std::clamp<std::int64_t>(snap(anchor), dayStart, dayEnd - step);
    for (const DaySpan& t : clamped)
        if (t.start <= a && a < t.end)
            return std::nullopt;

    // Neighbours outside the window never pull the bounds past 08:00 or 18:00.
    std::int64_t lower = dayStart;
    std::int64_t upper = dayEnd;
    for (const DaySpan& t : clamped) {
        if (t.end <= a)
            lower = std::max(lower, ceilToStep(t.end));
        if (t.start > a)
            upper = std::min(upper, floorToStep(t.start));
    }

    const std::int64_t q = useDefaultLength ? a + defaultLength : snap(pointer);
    const DaySpan span{std::max(std::min(q, a), lower), std::min(std::max(q, a + step), upper)};
    if (!fitsClamped(span, clamped))
        return std::nullopt;
    return span;
}

DaySpan resizedSpan(const DaySpan& span, double pointer, const QList<DaySpan>& taken) {
    std::int64_t limit = dayEnd;
    for (const DaySpan& t : onThisDay(taken))
        if (t.start >= span.end)
            limit = std::min(limit, t.start);
    limit = floorToStep(limit);

    // Saturate so a corrupt stored start cannot overflow.
    const std::int64_t minimumEnd =
        span.start > std::numeric_limits<std::int64_t>::max() - step ? span.start : span.start + step;
    const std::int64_t newEnd = std::max(std::min(snap(pointer), limit), minimumEnd);
    return {span.start, newEnd};
}

std::int64_t minuteOfDay(Instant t, Instant day, const CivilCalendar& calendar) {
    const CivilDateTime wall = calendar.components(t);
    const long long days = wall.date.dayNumber() - calendar.date(day).dayNumber();
    return static_cast<std::int64_t>(days) * minutesPerDay + wall.hour * 60 + wall.minute;
}

Instant instantOfMinute(std::int64_t minute, Instant day, const CivilCalendar& calendar) {
    const std::int64_t dayOffset = floorDiv(minute, minutesPerDay);
    const std::int64_t within = minute - dayOffset * minutesPerDay;
    const CivilDate date = CivilDate::fromDayNumber(calendar.date(day).dayNumber() + dayOffset);
    return calendar.instant(date, static_cast<int>(within / 60), static_cast<int>(within % 60));
}

std::optional<DaySpan> spanOnDay(Instant start, Instant end, Instant day, const CivilCalendar& calendar) {
    if (!(start < end))
        return std::nullopt;
    std::int64_t s = minuteOfDay(start, day, calendar);
    std::int64_t e = minuteOfDay(end, day, calendar);
    if (calendar.components(end).second > 0)
        ++e;  // a partial minute is still taken
    // Across the repeated hour of a DST change the wall clock runs backwards;
    // fall back to elapsed time so the span keeps its length.
    if (e <= s)
        e = s + static_cast<std::int64_t>(std::ceil(end.secondsSince(start) / 60.0));
    s = std::clamp<std::int64_t>(s, 0, minutesPerDay);
    e = std::clamp<std::int64_t>(e, 0, minutesPerDay);
    if (s >= e)
        return std::nullopt;
    return DaySpan{s, e};
}

}  // namespace qiro::DayPlacement
