// The bounded expansion of a repeating event (IcsEvent.h).
//
// libical's own walk (icalcomponent_foreach_recurrence) cannot be stopped: a
// rule repeating every second is walked second by second to the end of the
// window, and a rule whose parts never match (every second of 30 February)
// makes one step of its iterator walk on for centuries. So each rule is
// walked here, with an UNTIL no later than the end of the stretch asked for
// and, for a rule whose steps are finer than the stretch can afford, no later
// than as many steps as the allowance has left: libical stops its search at
// UNTIL, so no single call can run away, and every occurrence it yields is
// counted against the allowance (CalendarBudget.h).

#include "Qiro/Platform/linux/IcsEvent.h"

#include <QHash>

#include <algorithm>

namespace qiro::ics {

namespace {

std::time_t asIfUtc(const icaltimetype& t) {
    if (!t.is_date && t.zone && !icaltime_is_utc(t))
        return icaltime_as_timet_with_zone(t, t.zone);
    return icaltime_as_timet(t);  // UTC, and floating times and dates read as if UTC
}

bool isFloating(const icaltimetype& t) {
    return !t.is_date && !icaltime_is_utc(t) && t.zone == nullptr;
}

// A moment in the frame of `like`: its zone, UTC, or a wall time as if UTC.
icaltimetype inFrame(std::time_t t, const icaltimetype& like) {
    if (like.is_date)
        return icaltime_from_timet_with_zone(t, 1, nullptr);
    if (icaltime_is_utc(like))
        return icaltime_from_timet_with_zone(t, 0, icaltimezone_get_utc_timezone());
    return icaltime_from_timet_with_zone(t, 0, like.zone);  // a null zone keeps the wall time
}

// The seconds of one step of the rule (its frequency times its interval), at
// their shortest (a month of 28 days), so an estimate of steps never falls short.
std::int64_t stepSeconds(const icalrecurrencetype& rule) {
    std::int64_t unit = 86400;
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE: unit = 1; break;
    case ICAL_MINUTELY_RECURRENCE: unit = 60; break;
    case ICAL_HOURLY_RECURRENCE: unit = 3600; break;
    case ICAL_DAILY_RECURRENCE: unit = 86400; break;
    case ICAL_WEEKLY_RECURRENCE: unit = 7 * 86400; break;
    case ICAL_MONTHLY_RECURRENCE: unit = 28 * 86400; break;
    case ICAL_YEARLY_RECURRENCE: unit = 365 * 86400; break;
    default: break;
    }
    return unit * std::max<std::int64_t>(rule.interval, 1);
}

int dayOf(const icaltimetype& t) {
    return t.year * 10000 + t.month * 100 + t.day;
}

}  // namespace

OccurrenceKey keyOf(const icaltimetype& t) {
    if (t.is_date)
        return {dayOf(t), true};
    return {std::int64_t(asIfUtc(t)), false};
}

std::optional<Instant> instantOf(const icaltimetype& t, const CivilCalendar& calendar) {
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t))
        return std::nullopt;
    if (t.is_date)
        return calendar.instant(CivilDate{t.year, t.month, t.day});
    if (icaltime_is_utc(t))
        return Instant::fromUnix(double(icaltime_as_timet(t)));
    if (t.zone)
        return Instant::fromUnix(double(icaltime_as_timet_with_zone(t, t.zone)));
    return calendar.instant(CivilDateTime{CivilDate{t.year, t.month, t.day}, t.hour, t.minute, double(t.second)});
}

QList<std::pair<Instant, Instant>> expand(const Event& event, std::time_t from, std::time_t to,
                                          const CivilCalendar& calendar, Allowance& allowance) {
    QList<std::pair<Instant, Instant>> spans;
    const icaldurationtype length = icaltime_subtract(event.dtend, event.dtstart);
    const std::time_t lengthSeconds = std::max(0, icaldurationtype_as_int(length));
    const std::int64_t limit = std::min<std::int64_t>(allowance.budget.perEventWindow, allowance.poolLeft);
    const bool poolBinds = allowance.poolLeft < allowance.budget.perEventWindow;
    // One occurrence (or one rule) more, or false when the allowance is spent.
    const auto spend = [&]() {
        if (allowance.spent >= limit) {
            (poolBinds ? allowance.poolCut : allowance.cut) = true;
            return false;
        }
        ++allowance.spent;
        return true;
    };
    QHash<int, int> perDay;
    enum class Kept { kept, skipped, dayFull };
    const auto keep = [&](const icaltimetype& start) {
        const OccurrenceKey key = keyOf(start);
        if (event.excluded.contains(key) || (!start.is_date && event.excluded.contains({dayOf(start), true})))
            return Kept::skipped;
        if (event.overridden.contains(key))
            return Kept::skipped;  // its own VEVENT stands for this occurrence
        int& onDay = perDay[dayOf(start)];
        if (onDay >= allowance.budget.perEventPerDay) {
            allowance.cut = true;
            return Kept::dayFull;
        }
        const std::optional<Instant> begins = instantOf(start, calendar);
        if (!begins)
            return Kept::skipped;
        std::optional<Instant> ends = instantOf(icaltime_add(start, length), calendar);
        if (!ends || *ends < *begins)
            ends = begins;
        ++onDay;
        spans.append({*begins, *ends});
        return Kept::kept;
    };
    const auto inWindow = [&](std::time_t at) { return at < to && (at + lengthSeconds > from || at >= from); };

    const std::time_t first = asIfUtc(event.dtstart);
    for (icalproperty* p = icalcomponent_get_first_property(event.repeating, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(event.repeating, ICAL_RRULE_PROPERTY)) {
        if (!spend())
            break;  // a list of ten thousand rules costs at least one each
        icalrecurrencetype rule = icalproperty_get_rrule(p);
        const icaltimetype ruleUntil = rule.until;
        // A rule with COUNT counts from DTSTART: it cannot start later.
        const bool counted = rule.count > 0;
        const std::int64_t step = stepSeconds(rule);
        // One walk of the rule over [walkFrom, walkTo), no further than the
        // steps left can reach; false once the allowance is spent. Both what
        // the walk yields and the steps libical scans in between count: a rule
        // that never matches costs its scanned steps.
        const auto walk = [&](std::time_t walkFrom, std::time_t walkTo) {
            const std::int64_t stepsLeft = limit - allowance.spent;
            if (stepsLeft <= 0) {
                (poolBinds ? allowance.poolCut : allowance.cut) = true;
                return false;
            }
            bool shortened = false;
            if ((std::int64_t(walkTo) - std::int64_t(walkFrom)) / step >= stepsLeft) {
                walkTo = std::time_t(std::int64_t(walkFrom) + stepsLeft * step);
                shortened = true;
            }
            const icaltimetype until = inFrame(walkTo, event.dtstart);
            rule.until = icaltime_is_null_time(ruleUntil) || icaltime_compare(until, ruleUntil) < 0 ? until : ruleUntil;
            icalrecur_iterator* it = icalrecur_iterator_new(rule, event.dtstart);
            if (!it)
                return true;  // a rule libical refuses yields nothing
            if (!counted && walkFrom > first)
                icalrecur_iterator_set_start(it, inFrame(walkFrom, event.dtstart));
            bool more = true;
            bool ended = false;
            std::int64_t yielded = 0;
            std::time_t reached = walkFrom;
            for (;;) {
                const icaltimetype at = icalrecur_iterator_next(it);
                if (icaltime_is_null_time(at)) {
                    ended = true;
                    reached = walkTo;
                    break;
                }
                if (!spend()) {
                    more = false;
                    break;
                }
                ++yielded;
                const std::time_t seconds = asIfUtc(at);
                reached = std::max(reached, std::min(seconds, walkTo));
                if (seconds >= walkTo)
                    break;
                // A full day ends the walk of that day; a counted rule cannot
                // skip ahead and walks on.
                if (inWindow(seconds) && keep(at) == Kept::dayFull && !counted)
                    break;
            }
            icalrecur_iterator_free(it);
            const std::int64_t scanned = (std::int64_t(reached) - std::int64_t(walkFrom)) / step;
            if (scanned > yielded)
                allowance.spent = std::min(limit, allowance.spent + (scanned - yielded));
            if (shortened && ended)
                allowance.cut = true;  // the rule may go on past where the steps reached
            return more && allowance.spent < limit;
        };
        const std::time_t from0 = counted ? first : std::max<std::time_t>(first, from - lengthSeconds);
        if (from0 >= to)
            continue;
        if (counted || step >= 86400) {
            walk(from0, to);
            continue;
        }
        // A rule finer than a day walks day by day, so every day of the stretch
        // gets its share and a full day is skipped rather than walked through.
        for (std::time_t day = from0; day < to;) {
            const std::time_t next = std::min<std::time_t>((day / 86400 + 1) * 86400, to);
            if (!walk(day, next))
                break;
            day = next;
        }
    }
    for (icalproperty* p = icalcomponent_get_first_property(event.repeating, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event.repeating, ICAL_RDATE_PROPERTY)) {
        if (!spend())
            break;
        const icaldatetimeperiodtype date = icalproperty_get_rdate(p);
        icaltimetype at = icaltime_is_null_time(date.time) ? date.period.start : date.time;
        if (icaltime_is_null_time(at))
            continue;
        if (isFloating(at) && !isFloating(event.dtstart) && !event.dtstart.is_date)
            at.zone = event.dtstart.zone;  // an RDATE in DTSTART's zone
        if (inWindow(asIfUtc(at)))
            keep(at);
    }
    // DTSTART is the first occurrence even where the rule would not yield it
    // (as libical's own walk has it).
    if (inWindow(first)) {
        const std::optional<Instant> start = instantOf(event.dtstart, calendar);
        const bool yielded = start && std::any_of(spans.cbegin(), spans.cend(),
                                                  [&](const auto& span) { return span.first == *start; });
        if (!yielded && spend())
            keep(event.dtstart);
    }
    std::sort(spans.begin(), spans.end());
    spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
    return spans;
}

}  // namespace qiro::ics
