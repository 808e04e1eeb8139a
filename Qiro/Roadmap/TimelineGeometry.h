#pragma once
// Where everything of the roadmap lies: 12 points a day right of a 190-point
// gutter, bands from y = 48, one 24-high bar every 34 points, an Undo line
// adding 18, bands at least 68 high and 18 apart. Days come from the store's
// calendar and clock, the same ones Store::setSpan uses, so a bar's day is
// the day the store writes. Pure; coordinates are the timeline's content
// coordinates in points.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Rules/RoadmapLayout.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace qiro {

// A bar drag in progress: the task and its span at the press, where the
// press was, the edge held (none: the whole bar) and the span it would give.
struct TimelineDrag {
    TaskItem task;
    RoadmapSpan span;
    QPointF point;
    std::optional<RoadmapEdge> edge;
    RoadmapSpan proposal;
};

struct TimelineBar {
    TaskItem task;
    RoadmapSpan span;  // the drawn span (the proposal while dragged)
    QRectF rect;
    QRectF label;      // empty when the title was not measured (off screen)
    QRectF hit;
    bool outside = false;
    bool kivWork = false;
    bool dragged = false;
};

struct TimelineBand {
    Project project;
    std::int64_t undated = 0;
    double top = 0;
    double end = 0;  // the band's rows end; the separator lies 9 above end + 18

    // The line under the band, across the grid and the gutter alike: halfway
    // through the gap before the next band.
    double separator() const;
};

// A month's name and year in the date header, where it is drawn.
struct TimelineMonthLabel {
    QString text;
    QRectF rect;
};

// A dated task's span and where its bar lies, worked out once per data change.
struct PlacedBar {
    RoadmapSpan span;
    double x = 0;
    double width = 0;
};

struct TimelinePass {
    QList<TimelineBar> bars;
    QList<TimelineBand> bands;
    QRectF undoRect;  // null when no Undo line is drawn
};

namespace TimelineGeometry {

inline constexpr double kGutter = 190;
inline constexpr double kDayWidth = 12;
inline constexpr double kFirstBandTop = 48;
inline constexpr double kRowPitch = 34;
inline constexpr double kBarHeight = 24;
inline constexpr double kUndoLine = 18;
inline constexpr double kBandMinimum = 68;
inline constexpr double kBandGap = 18;
inline constexpr double kHeaderBand = 36;
inline constexpr double kEdgeZone = 4;
inline constexpr double kMarkArea = 22;
inline constexpr double kMinimumHeight = 750;
inline constexpr double kViewHeight = 760;
// A band's dot in the gutter stands under the page's title; its name 18 right.
inline constexpr double kBandDotX = 28;
constexpr double bandNameX() { return kBandDotX + 18; }
// A month label cut shorter than this is left out rather than shown as a stub.
inline constexpr double kShortestLabel = 48;

// The first day of the axis: the earlier of the earliest span start (else
// now) and today minus 14 days, minus 7 days.
Instant anchorFor(const QList<RoadmapGroup>& groups, Instant now, const CivilCalendar& calendar);
double x(Instant anchor, Instant date, const CivilCalendar& calendar);
QSizeF frameSize(const QList<RoadmapGroup>& groups, Instant anchor, Instant now, const CivilCalendar& calendar,
                 bool withUndoLine);
// 14 days before today, at least 0.
double firstScrollX(Instant anchor, Instant now, const CivilCalendar& calendar);
// The scroll position that puts the task's bar at the gutter edge, 48 below the top.
std::optional<QPointF> revealOffset(const QList<RoadmapGroup>& groups, Instant anchor, const CivilCalendar& calendar,
                                    const QUuid& taskID);
// The edge a press at `px` holds: start within 4 points of the bar's start
// (tested first), end within 4 of its end, none (move) elsewhere.
std::optional<RoadmapEdge> edgeAt(const QRectF& bar, double px);
// The span a drag gives: whole days from the press point, halves away from zero.
RoadmapSpan proposal(const RoadmapSpan& span, const std::optional<RoadmapEdge>& edge, double dx,
                     const CivilCalendar& calendar);

// Every band's bars in task order (tasks without a span get none), so a
// drawing pass does no calendar work for bars it only positions.
QList<QList<std::optional<PlacedBar>>> place(const QList<RoadmapGroup>& groups, Instant anchor,
                                             const CivilCalendar& calendar);

struct PassInput {
    const QList<RoadmapGroup>* groups = nullptr;
    Instant anchor;
    const CivilCalendar* calendar = nullptr;
    std::optional<QUuid> undoTask;  // the task whose Undo line shows
    const TimelineDrag* drag = nullptr;
    // From `place` for the same groups and anchor; none: worked out here.
    const QList<QList<std::optional<PlacedBar>>>* placed = nullptr;
    QRectF visible;  // titles are measured only for rows that meet it
    double rightInset = 0;  // at the visible area's right, where titles end
    std::function<double(const QString&)> titleWidth;
    std::function<bool(const TaskItem&)> kivWork;
};

// Bars, bands and the Undo line of one drawing pass, in drawing order.
TimelinePass layout(const PassInput& input);

// The line under a band whose rows end at `bandEnd`: halfway through the gap
// before the next band, across the grid and the gutter alike.
double separatorBelow(double bandEnd);

// The month labels of the date header over the visible area `visible`, for a
// frame `frameRight` wide: each "MMMM yyyy" 8 right of its month line (held at
// the gutter's edge while the month is partly behind the gutter), moved right
// of the "Today" label when `todayRect` (null: not shown) would overlap it.
// A label is kept whole when it fits before the next month and inside the
// visible area (less `rightInset`, where the scroll bar runs); else it is
// given the room up to the nearer of the two, to be elided there, and left
// out when that room would not hold a few letters.
QList<TimelineMonthLabel> monthLabels(Instant anchor, const CivilCalendar& calendar, const QRectF& visible,
                                      double frameRight, const QRectF& todayRect, double rightInset,
                                      const std::function<double(const QString&)>& textWidth);

}  // namespace TimelineGeometry

}  // namespace qiro
