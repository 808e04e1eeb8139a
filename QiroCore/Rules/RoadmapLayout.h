#pragma once
// The roadmap's day rules: which days a dated task covers, how bars move and
// stretch by whole days, how a span divides into Monday-based week pieces, and
// how tasks fall into project lanes. Days are reckoned in the calendar passed in
// (adding n days adds calendar days, so bars keep whole days across DST
// changes); weeks start on Monday whatever the calendar's first weekday.
// Pure functions; any thread, each with a calendar of its own (a CivilCalendar
// is used by one thread at a time).

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/TaskItem.h"

#include <QList>
#include <cstdint>
#include <optional>

namespace qiro {

enum class RoadmapEdge { start, end };

// The part of a span inside one Monday-to-Sunday week.
struct RoadmapPiece {
    Instant week;   // that week's Monday, at the start of the day
    Instant start;  // the piece's first day
    Instant end;    // the piece's last day
    bool isStart = false;  // begins where the span begins
    bool isEnd = false;    // ends where the span ends

    friend bool operator==(const RoadmapPiece&, const RoadmapPiece&) = default;
};

// The days a bar covers, inclusive: both ends at a start of day, start <= end.
struct RoadmapSpan {
    Instant start;
    Instant end;

    // From the due date (else the start date) back to the start date (else the
    // same day); a start after the end gives one day on the end day. None when
    // the task has neither date.
    static std::optional<RoadmapSpan> forTask(const TaskItem& task, const CivilCalendar& calendar);
    // The days of both dates; a start after the end collapses onto the end day.
    static RoadmapSpan between(Instant start, Instant end, const CivilCalendar& calendar);

    std::int64_t days(const CivilCalendar& calendar) const;
    RoadmapSpan shifted(std::int64_t days, const CivilCalendar& calendar) const;
    // Moves one edge to the day of `date`; an edge dragged past the other leaves
    // a one-day bar on the other edge's day.
    RoadmapSpan resized(RoadmapEdge edge, Instant date, const CivilCalendar& calendar) const;
    QList<RoadmapPiece> pieces(const CivilCalendar& calendar) const;

    friend bool operator==(const RoadmapSpan&, const RoadmapSpan&) = default;
};

// One project's lane: its dated tasks in roadmap order and how many had no date.
struct RoadmapGroup {
    Project project;
    QList<TaskItem> tasks;
    std::int64_t undated = 0;

    // Lanes in project order (stable by `childOrder`, nesting ignored). A lane is
    // made for a project with dated tasks, or with any task at all when
    // `includeUndatedProjects`; completed tasks count only with `includeCompleted`.
    // Inside a lane: by the span's first day, then `childOrder`, then input order.
    static QList<RoadmapGroup> groups(const QList<TaskItem>& tasks, const QList<Project>& projects,
                                      const CivilCalendar& calendar, bool includeCompleted,
                                      bool includeUndatedProjects);
};

namespace RoadmapDate {

// The roadmap's scale.
inline constexpr double kPointsPerDay = 12.0;

// The Monday on or before the date, at the start of its day.
Instant weekStart(Instant date, const CivilCalendar& calendar);
// The start of the date's day plus that many calendar days.
Instant addingDays(std::int64_t days, Instant date, const CivilCalendar& calendar);
// Whole days from the start of `from`'s day to the start of `to`'s day.
std::int64_t dayCount(Instant from, Instant to, const CivilCalendar& calendar);
// A drag width in points as whole days, halves away from zero (6 -> 1, 5.9 -> 0).
// A width that is not finite gives 0; the result saturates at the Int range.
std::int64_t daysForWidth(double width);

}  // namespace RoadmapDate

}  // namespace qiro
