// Dates of a recurrence: the first due date of a newly typed phrase, the
// occurrence after a given moment, and the next due date when a recurring task
// is completed. Searches are bounded: a day-by-day search looks at most 1830
// days (five years) ahead, a week rhythm at most 7·N + 7 days, and the
// catch-up of a task left overdue jumps over the occurrences it misses instead
// of visiting each one, giving the same date.

#include "QiroCore/Parsing/DateParser.h"

#include "QiroCore/Foundation/Logging.h"
#include "QiroCore/Parsing/CheckedNumber.h"
#include "QiroCore/Parsing/DateParserText.h"

#include <algorithm>
#include <cmath>

namespace qiro {

namespace {

constexpr int kMatchingDaySpan = 1830;

// After the jumps below only month and year intervals still visit each missed
// occurrence: at most 12 a year across the supported years. This guard is
// never reached by such input; it only keeps a future rule from looping.
constexpr long long kMaxCatchUpPasses = 500'000;

bool isSubDayUnit(Grammar::Unit u) { return u == Grammar::Unit::minute || u == Grammar::Unit::hour; }

// A day with the two facts every rule reads, advanced without going through day numbers.
struct DayCursor {
    CivilDate date;
    int weekday = 1;  // 1 = Monday ... 7 = Sunday
    int lastDay = 31;

    explicit DayCursor(const CivilDate& d)
        : date(d), weekday(civil::mondayWeekday(d)), lastDay(CivilCalendar::daysInMonth(d.year, d.month)) {}

    // Moves within the month, or at most to the first day of the next one.
    void advance(int days) {
        weekday = (weekday - 1 + days) % 7 + 1;
        date.day += days;
        if (date.day > lastDay) {
            date.day -= lastDay;
            if (++date.month > 12) {
                date.month = 1;
                ++date.year;
            }
            lastDay = CivilCalendar::daysInMonth(date.year, date.month);
        }
    }
};

bool cursorMatches(const Recurrence::Rule& rule, const DayCursor& c) {
    const CivilDate& day = c.date;
    struct Visitor {
        const DayCursor& c;
        const CivilDate& day;
        bool operator()(const Recurrence::Interval&) const { return true; }
        bool operator()(const Recurrence::Workdays&) const { return c.weekday <= 5; }
        bool operator()(const Recurrence::Weekdays& r) const { return r.days.contains(c.weekday); }
        bool operator()(const Recurrence::List& r) const {
            return r.weekdays.contains(c.weekday) || r.days.contains(day.day) ||
                   (day.day == c.lastDay && r.days.containsGreaterThan(day.day));
        }
        bool operator()(const Recurrence::NthWeekday& r) const {
            if (r.month && *r.month != day.month) return false;
            return civil::nthWeekday(r.n, r.weekday, day.year, day.month) == std::optional<CivilDate>(day);
        }
        bool operator()(const Recurrence::NthWorkday& r) const {
            return civil::nthWorkday(r.n, day.year, day.month) == std::optional<CivilDate>(day);
        }
        bool operator()(const Recurrence::LastWorkday& r) const {
            if (r.month && *r.month != day.month) return false;
            return civil::nthWorkday(-1, day.year, day.month) == std::optional<CivilDate>(day);
        }
        bool operator()(const Recurrence::LastDay& r) const {
            if (r.month && *r.month != day.month) return false;
            return day.day == c.lastDay;
        }
        bool operator()(const Recurrence::Yearly& r) const { return day.month == r.month && day.day == r.day; }
    };
    return std::visit(Visitor{c, day}, rule);
}

bool civilDayMatches(const Recurrence::Rule& rule, const CivilDate& day) { return cursorMatches(rule, DayCursor(day)); }

// For rules that match at most one day a month: that day in the given month
// (none when the month has no such day). Other rules give no answer.
std::optional<std::optional<int>> onlyDayOfMonth(const Recurrence::Rule& rule, int year, int month) {
    using Day = std::optional<int>;
    auto dayOf = [](const std::optional<CivilDate>& d) { return d ? Day(d->day) : Day(); };
    if (const auto* r = std::get_if<Recurrence::NthWeekday>(&rule)) {
        if (r->month && *r->month != month) return Day();
        return dayOf(civil::nthWeekday(r->n, r->weekday, year, month));
    }
    if (const auto* r = std::get_if<Recurrence::NthWorkday>(&rule)) return dayOf(civil::nthWorkday(r->n, year, month));
    if (const auto* r = std::get_if<Recurrence::LastWorkday>(&rule)) {
        if (r->month && *r->month != month) return Day();
        return dayOf(civil::nthWorkday(-1, year, month));
    }
    if (const auto* r = std::get_if<Recurrence::LastDay>(&rule)) {
        if (r->month && *r->month != month) return Day();
        return Day(CivilCalendar::daysInMonth(year, month));
    }
    if (const auto* r = std::get_if<Recurrence::Yearly>(&rule)) {
        if (r->month != month || r->day > CivilCalendar::daysInMonth(year, month)) return Day();
        return Day(r->day);
    }
    return std::nullopt;
}

// The n-th working day after `day` (not counting it); `day` itself for n = 0.
std::optional<CivilDate> advanceWorkdays(const CivilDate& day, long long n) {
    if (n <= 0) return day;
    // Any seven days in a row hold exactly five working days.
    const long long weeks = (n - 1) / 5;
    const auto days = checked::multiply(weeks, 7);
    if (!days) return std::nullopt;
    std::optional<CivilDate> cursor = civil::addDays(day, *days);
    long long remaining = n - weeks * 5;  // 1 ... 5
    while (cursor && remaining > 0) {
        cursor = civil::addDays(*cursor, 1);
        if (cursor && civil::isWorkday(*cursor)) --remaining;
    }
    return cursor;
}

long long daysBetween(const CivilDate& a, const CivilDate& b) { return b.dayNumber() - a.dayNumber(); }

CivilDate mondayOf(const CivilDate& d) { return CivilDate::fromDayNumber(d.dayNumber() - (civil::mondayWeekday(d) - 1)); }

// Whether a rule's days repeat every week, so consecutive matches are never
// more than seven days apart.
bool isWeekly(const Recurrence::Rule& rule) {
    if (const auto* w = std::get_if<Recurrence::Weekdays>(&rule)) return w->everyWeeks <= 1 && !w->days.isEmpty();
    if (const auto* l = std::get_if<Recurrence::List>(&rule)) return l->days.isEmpty() && !l->weekdays.isEmpty();
    return std::holds_alternative<Recurrence::Workdays>(rule);
}

}  // namespace

bool DateParser::dayMatches(const Recurrence::Rule& rule, Instant day) const {
    const auto d = civilDay(day);
    return d && civilDayMatches(rule, *d);
}

std::optional<Instant> DateParser::nextMatchingCivilDay(const Recurrence& r, CivilDate from,
                                                         std::optional<Instant> reference) const {
    if (!civil::inRange(from)) return std::nullopt;
    // Day by day over at most 1830 days; rules with one day a month jump
    // straight to it (or past the month), which visits the same days in order.
    DayCursor cursor(from);
    int remaining = kMatchingDaySpan;
    while (remaining > 0 && cursor.date.year <= kMaxYear) {
        const int restOfMonth = cursor.lastDay - cursor.date.day + 1;
        if (const auto only = onlyDayOfMonth(r.rule, cursor.date.year, cursor.date.month)) {
            if (!*only || **only < cursor.date.day) {
                const int skip = std::min(restOfMonth, remaining);
                cursor.advance(skip);
                remaining -= skip;
                continue;
            }
            const int offset = **only - cursor.date.day;
            if (offset >= remaining) return std::nullopt;
            cursor.advance(offset);
            remaining -= offset;
        } else if (!cursorMatches(r.rule, cursor)) {
            cursor.advance(1);
            --remaining;
            continue;
        }
        const auto candidate = atDay(r.time, cursor.date);
        if (!candidate) return std::nullopt;
        if (!reference || *candidate >= *reference) return candidate;
        cursor.advance(1);
        --remaining;
    }
    return std::nullopt;
}

std::optional<Instant> DateParser::nextMatchingDay(const Recurrence& r, Instant from,
                                                   std::optional<Instant> reference) const {
    const auto day = civilDay(from);
    if (!day) return std::nullopt;
    return nextMatchingCivilDay(r, *day, reference);
}

std::optional<Instant> DateParser::firstOccurrence(const Recurrence& r, Instant now) const {
    const auto anchor = r.start ? r.start : startOfDay(now);
    if (!anchor) return std::nullopt;
    const std::optional<Instant> reference = !r.start && r.time ? std::optional<Instant>(now) : std::nullopt;

    std::optional<Instant> candidate;
    if (const auto* interval = std::get_if<Recurrence::Interval>(&r.rule)) {
        if (isSubDayUnit(interval->unit)) {
            // The next whole clock hour, or this one when the base lies on it.
            const Instant base = r.start.value_or(now);
            const auto wall = civilTime(base);
            if (!wall) return std::nullopt;
            const Instant hour = base.adding(-(wall->minute * 60.0 + wall->second));
            candidate = hour == base ? hour : hour.adding(3600);
        } else {
            candidate = at(r.time, *anchor);
            if (candidate && reference && *candidate < *reference) {
                candidate = add(interval->count, interval->unit, *candidate);
            }
        }
    } else {
        candidate = nextMatchingDay(r, *anchor, reference);
    }
    if (!candidate || !civilDay(*candidate)) return std::nullopt;
    if (r.end && *candidate > *r.end) return std::nullopt;
    return candidate;
}

std::optional<Instant> DateParser::occurrenceAfter(const Recurrence& r, Instant from) const {
    const auto fromDay = civilDay(from);
    if (!fromDay) return std::nullopt;

    std::optional<Instant> candidate;
    if (const auto* interval = std::get_if<Recurrence::Interval>(&r.rule)) {
        std::optional<CivilDate> day;
        switch (interval->unit) {
        case Grammar::Unit::minute:
        case Grammar::Unit::hour:
            candidate = add(interval->count, interval->unit, from);
            break;
        case Grammar::Unit::day:
            day = civil::addDays(*fromDay, interval->count);
            break;
        case Grammar::Unit::week:
            if (const auto days = checked::multiply(interval->count, 7)) day = civil::addDays(*fromDay, *days);
            break;
        case Grammar::Unit::month:
            day = civil::addMonths(*fromDay, interval->count);
            break;
        case Grammar::Unit::year:
            if (const auto months = checked::multiply(interval->count, 12)) day = civil::addMonths(*fromDay, *months);
            break;
        }
        // Stepped from the previous date: a monthly 31st becomes the 30th or
        // 28th after a short month and stays there.
        if (day) candidate = atDay(r.time, *day);
    } else if (const auto* workdays = std::get_if<Recurrence::Workdays>(&r.rule)) {
        if (const auto day = advanceWorkdays(*fromDay, workdays->count)) candidate = atDay(r.time, *day);
    } else if (const auto* weekdays = std::get_if<Recurrence::Weekdays>(&r.rule); weekdays && weekdays->everyWeeks >= 2) {
        // The rest of this week, then the week N weeks on: the weeks between
        // are off the rhythm, which counts from the previous date's week.
        const CivilDate week0 = mondayOf(*fromDay);
        for (long long d = daysBetween(week0, *fromDay) + 1; d <= 6 && !candidate; ++d) {
            const CivilDate day = CivilDate::fromDayNumber(week0.dayNumber() + d);
            if (weekdays->days.contains(civil::mondayWeekday(day))) candidate = atDay(r.time, day);
        }
        const auto offset = checked::multiply(weekdays->everyWeeks, 7);
        const auto weekN = offset ? civil::addDays(week0, *offset) : std::nullopt;
        for (int d = 0; d < 7 && !candidate && weekN; ++d) {
            const auto day = civil::addDays(*weekN, d);
            if (day && weekdays->days.contains(d + 1)) candidate = atDay(r.time, *day);
        }
    } else {
        const auto next = civil::addDays(*fromDay, 1);
        if (next) candidate = nextMatchingCivilDay(r, *next, std::nullopt);
    }
    if (!candidate) return std::nullopt;

    if (r.start && *candidate < *r.start) {
        if (const auto first = firstOccurrence(r, *r.start)) candidate = first;
    }
    if (*candidate <= from) return std::nullopt;
    if (r.end && *candidate > *r.end) return std::nullopt;
    return candidate;
}

// MARK: Completing a recurring task

std::optional<ParsedDate> DateParser::nextOccurrence(const QString& dueString, Instant dueDate, Instant completedAt) const {
    const QString text = normalize(dueString);
    static const Regex every(QStringLiteral("\\bevery\\b"));
    if (!mayMatch(isPlainAscii(text), text, u"every")) return std::nullopt;
    if (!every.hasMatch(text)) return std::nullopt;

    const auto r = parseRecurrence(text, dueDate);
    if (!r) return std::nullopt;
    const bool subDay = r->isSubDay();

    std::optional<Instant> next;
    if (r->fromCompletion) {
        next = occurrenceAfter(*r, completedAt);
    } else {
        Instant after = completedAt;
        if (!subDay && !r->time) {
            // A date-only recurrence may fall again on the day of completion.
            const auto start = startOfDay(completedAt);
            if (!start) return std::nullopt;
            after = start->adding(-1);
        }
        Instant from = dueDate;
        if (subDay) {
            // Stay on the due date's grid: jump to its last point before `after`.
            const auto& interval = std::get<Recurrence::Interval>(r->rule);
            const auto step = checked::multiply(interval.count, interval.unit == Grammar::Unit::hour ? 3600 : 60);
            if (!step || *step <= 0) return std::nullopt;
            const double k = std::max(0.0, std::floor(after.secondsSince(dueDate) / static_cast<double>(*step)));
            from = dueDate.adding(k * static_cast<double>(*step));
        }
        next = catchUp(*r, from, after);
    }
    if (!next) return std::nullopt;
    return ParsedDate{*next, r->hasTime(), true};
}

std::optional<Instant> DateParser::catchUp(const Recurrence& r, Instant from, Instant after) const {
    const auto afterDay = civilDay(after);
    if (!afterDay) return std::nullopt;
    // Occurrences on days up to this one all lie before `after`, whatever their time of day.
    const auto limit = civil::addDays(*afterDay, -2);

    // Moves `from` to a later occurrence (or the start of its day, which the
    // rules read the same way) that the step-by-step loop would also have
    // passed through, skipping the occurrences in between. Only once the series
    // has reached its start: before that, a candidate is pulled up to the start.
    auto jump = [&](Instant current) -> Instant {
        if (!limit || (r.start && current < *r.start)) return current;
        const auto day = civilDay(current);
        if (!day || daysBetween(*day, *limit) < 7) return current;
        std::optional<CivilDate> target;

        if (const auto* interval = std::get_if<Recurrence::Interval>(&r.rule)) {
            const long long unitDays = interval->unit == Grammar::Unit::day ? 1 : interval->unit == Grammar::Unit::week ? 7 : 0;
            const auto step = unitDays ? checked::multiply(interval->count, unitDays) : std::nullopt;
            if (step && *step > 0) {
                const long long k = daysBetween(*day, *limit) / *step;
                if (k >= 1) target = civil::addDays(*day, k * *step);
            }
        } else if (const auto* workdays = std::get_if<Recurrence::Workdays>(&r.rule)) {
            if (workdays->count >= 1) {
                const long long span = daysBetween(*day, *limit);
                long long available = (span / 7) * 5;  // working days in (day, limit]
                for (long long d = (span / 7) * 7 + 1; d <= span; ++d) {
                    if (civil::isWorkday(CivilDate::fromDayNumber(day->dayNumber() + d))) ++available;
                }
                const long long k = available / workdays->count;
                if (k >= 1) target = advanceWorkdays(*day, k * workdays->count);
            }
        } else if (const auto* weekdays = std::get_if<Recurrence::Weekdays>(&r.rule); weekdays && weekdays->everyWeeks >= 2) {
            // The Sunday of the last week on the rhythm that ends before `limit`'s week.
            const long long weeks = daysBetween(mondayOf(*day), mondayOf(*limit)) / 7 - 1;
            const long long j = weeks / weekdays->everyWeeks;
            if (j >= 1) target = civil::addDays(mondayOf(*day), j * weekdays->everyWeeks * 7 + 6);
        } else if (!std::holds_alternative<Recurrence::Interval>(r.rule)) {
            // A day-by-day rule: its last matching day up to `limit`, checking that
            // no stretch without a match exceeds the five-year search.
            if (isWeekly(r.rule)) {
                for (int back = 0; back < 7 && !target; ++back) {
                    const auto d = civil::addDays(*limit, -back);
                    if (d && *d > *day && civilDayMatches(r.rule, *d)) target = d;
                }
            } else {
                CivilDate last = *day;
                long long sinceLast = 0;
                DayCursor cursor(*day);
                for (long long n = day->dayNumber() + 1; n <= limit->dayNumber(); ++n) {
                    cursor.advance(1);
                    if (cursorMatches(r.rule, cursor)) {
                        last = cursor.date;
                        sinceLast = 0;
                    } else if (++sinceLast >= kMatchingDaySpan) {
                        break;  // the series ends here; the step below finds nothing either
                    }
                }
                if (last > *day) target = last;
            }
        }
        if (!target || *target > *limit) return current;
        return startOf(*target).value_or(current);
    };

    for (long long pass = 0; pass < kMaxCatchUpPasses; ++pass) {
        from = jump(from);
        const auto next = occurrenceAfter(r, from);
        if (!next) return std::nullopt;
        if (*next > after) return next;
        from = *next;
    }
    qCWarning(lcParser) << "recurrence catch-up gave up after" << kMaxCatchUpPasses << "occurrences";
    return std::nullopt;
}

}  // namespace qiro
