#include "QiroCore/Assistant/TalkFreeTime.h"

#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Rules/DayPlacement.h"
#include "QiroCore/Store/Store.h"

#include <QDateTime>
#include <cmath>

namespace qiro::TalkFreeTime {

Instant resolveToolDay(const QString& words, const Store& store) {
    const CivilCalendar& calendar = store.calendar();
    const Instant now = store.now();
    if (words.isEmpty())
        return calendar.startOfDay(now);
    if (const std::optional<Instant> day = TalkIntent::parseDay(words, calendar))
        return calendar.startOfDay(*day);
    if (const std::optional<ParsedDate> parsed = store.dateParser().parse(words, now))
        return calendar.startOfDay(parsed->date);
    talkToolFailure(QStringLiteral("Which day should I use?"));
}

double earliestPlanMinute(Instant dayStart, Instant now, const CivilCalendar& calendar) {
    if (calendar.isSameDay(dayStart, now)) {
        const CivilDateTime wall = calendar.components(now);
        return wall.hour * 60.0 + wall.minute + wall.second / 60.0;
    }
    return dayStart > calendar.startOfDay(now) ? 480 : 1080;
}

std::optional<DaySpan> calendarSpan(const CalendarEntry& entry, Instant dayStart, const CivilCalendar& calendar) {
    if (entry.allDay)
        return std::nullopt;
    const Instant start = calendar.startOfDay(dayStart);
    const Instant end = calendar.startOfNextDay(start);
    if (!(entry.start < end && entry.end > start))
        return std::nullopt;
    auto minute = [&](Instant t) {
        const CivilDateTime wall = calendar.components(t);
        return static_cast<std::int64_t>(wall.hour) * 60 + wall.minute;
    };
    const std::int64_t first = std::max<std::int64_t>(entry.start < start ? 0 : minute(entry.start), DayPlacement::dayStart);
    const std::int64_t last = std::min<std::int64_t>(entry.end >= end ? 1440 : minute(entry.end), DayPlacement::dayEnd);
    if (first >= last)
        return std::nullopt;
    return DaySpan{first, last};
}

QList<DaySpan> takenSpans(Instant dayStart, const Store& store, const QList<CalendarEntry>& entries) {
    QList<DaySpan> out;
    for (const DayBlock& block : store.dayBlocks(dayStart))
        out.append(block.span);
    for (const CalendarEntry& entry : entries)
        if (const std::optional<DaySpan> span = calendarSpan(entry, dayStart, store.calendar()))
            out.append(*span);
    return out;
}

QString timestamp(Instant moment) {
    const qint64 seconds = static_cast<qint64>(std::floor(moment.unixSeconds()));
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
}

std::optional<Json> calendarEventRow(const CalendarEntry& entry, Instant dayStart, const CivilCalendar& calendar) {
    const Instant start = calendar.startOfDay(dayStart);
    const Instant end = calendar.startOfNextDay(start);
    if (!(entry.start < end && entry.end > start))
        return std::nullopt;
    Json row = Json::object();
    row["title"] = toJson(entry.title);
    row["start"] = toJson(timestamp(entry.start));
    row["end"] = toJson(timestamp(entry.end));
    return row;
}

Json freeTime(const QString& dateWords, const Store& store, const QList<CalendarEntry>& entries, bool calendarEnabled) {
    const CivilCalendar& calendar = store.calendar();
    const Instant day = resolveToolDay(dateWords, store);
    const QList<DaySpan> taken = takenSpans(day, store, entries);
    const double earliest = earliestPlanMinute(day, store.now(), calendar);

    Json free = Json::array();
    std::optional<std::int64_t> open;
    for (std::int64_t s = DayPlacement::dayStart; s < DayPlacement::dayEnd; s += DayPlacement::step) {
        const bool isFree = static_cast<double>(s) >= earliest && DayPlacement::fits(DaySpan{s, s + 15}, taken);
        if (isFree && !open) {
            open = s;
        } else if (!isFree && open) {
            free.push_back(Json{{"startMinute", *open}, {"endMinute", s}});
            open.reset();
        }
    }
    if (open)
        free.push_back(Json{{"startMinute", *open}, {"endMinute", DayPlacement::dayEnd}});

    Json events = Json::array();
    for (const CalendarEntry& entry : entries)
        if (std::optional<Json> row = calendarEventRow(entry, day, calendar))
            events.push_back(std::move(*row));

    Json out = Json::object();
    out["tool"] = "free_time";
    out["day"] = toJson(TalkIntent::dayText(day, calendar));
    out["free"] = std::move(free);
    out["calendarEvents"] = std::move(events);
    out["calendarEnabled"] = calendarEnabled;
    return out;
}

}  // namespace qiro::TalkFreeTime
