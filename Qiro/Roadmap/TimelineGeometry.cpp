#include "Qiro/Roadmap/TimelineGeometry.h"

#include "QiroCore/Rules/DayStartCache.h"
#include "QiroCore/Foundation/Text.h"

#include <QDate>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace qiro::TimelineGeometry {

namespace {

// Spans and day counts of many tasks through few calendar calls: tasks share
// their days, so each distinct instant is read from the calendar once. Gives
// exactly what RoadmapSpan::forTask and CivilCalendar::daysBetween give.
class Days {
public:
    explicit Days(const CivilCalendar& calendar) : m_calendar(calendar), m_starts(calendar) {}

    std::optional<RoadmapSpan> span(const TaskItem& task) {
        const std::optional<Instant> end = task.due() ? std::optional(task.due()->date) : task.startDate().toOptional();
        if (!end)
            return std::nullopt;
        const Instant endDay = m_starts.startOfDay(*end);
        const Instant startDay = m_starts.startOfDay(task.startDate().value_or(*end));
        return RoadmapSpan{startDay > endDay ? endDay : startDay, endDay};
    }
    std::int64_t between(Instant a, Instant b) { return dayNumber(b) - dayNumber(a); }
    PlacedBar place(const RoadmapSpan& span, Instant anchor) {
        return PlacedBar{span, kGutter + kDayWidth * double(between(anchor, span.start)),
                         kDayWidth * double(between(span.start, span.end) + 1)};
    }

private:
    std::int64_t dayNumber(Instant t) {
        const auto found = m_numbers.constFind(t.secondsSince2001);
        if (found != m_numbers.cend())
            return *found;
        const std::int64_t n = m_calendar.date(t).dayNumber();
        m_numbers.insert(t.secondsSince2001, n);
        return n;
    }

    const CivilCalendar& m_calendar;
    DayStartCache m_starts;
    QHash<double, std::int64_t> m_numbers;
};

}  // namespace

Instant anchorFor(const QList<RoadmapGroup>& groups, Instant now, const CivilCalendar& calendar) {
    std::optional<Instant> earliest;
    Days days(calendar);
    for (const RoadmapGroup& group : groups) {
        for (const TaskItem& task : group.tasks) {
            if (const std::optional<RoadmapSpan> span = days.span(task)) {
                if (!earliest || span->start < *earliest)
                    earliest = span->start;
            }
        }
    }
    const Instant twoWeeksBack = calendar.addingDays(calendar.startOfDay(now), -14);
    const Instant first = std::min(earliest.value_or(now), twoWeeksBack);
    return calendar.addingDays(calendar.startOfDay(first), -7);
}

double x(Instant anchor, Instant date, const CivilCalendar& calendar) {
    return kGutter + kDayWidth * double(RoadmapDate::dayCount(anchor, date, calendar));
}

QSizeF frameSize(const QList<RoadmapGroup>& groups, Instant anchor, Instant now, const CivilCalendar& calendar,
                 bool withUndoLine) {
    std::optional<Instant> last;
    double rows = 0;
    Days spans(calendar);
    for (const RoadmapGroup& group : groups) {
        rows += std::max<double>(double(group.tasks.size()), 2);
        for (const TaskItem& task : group.tasks) {
            if (const std::optional<RoadmapSpan> span = spans.span(task)) {
                if (!last || span->end > *last)
                    last = span->end;
            }
        }
    }
    const double days = double(RoadmapDate::dayCount(anchor, last.value_or(now), calendar) + 60);
    const double width = kGutter + kDayWidth * std::max(days, 180.0);
    const double height = std::max(kMinimumHeight, kFirstBandTop + kRowPitch * rows + kBandGap * double(groups.size()) +
                                                       (withUndoLine ? kUndoLine : 0));
    return {width, height};
}

double firstScrollX(Instant anchor, Instant now, const CivilCalendar& calendar) {
    const Instant start = calendar.addingDays(calendar.startOfDay(now), -14);
    return std::max(0.0, kDayWidth * double(RoadmapDate::dayCount(anchor, start, calendar)));
}

std::optional<QPointF> revealOffset(const QList<RoadmapGroup>& groups, Instant anchor, const CivilCalendar& calendar,
                                    const QUuid& taskID) {
    double y = kFirstBandTop;
    for (const RoadmapGroup& group : groups) {
        const double top = y;
        for (const TaskItem& task : group.tasks) {
            if (task.id() == taskID) {
                if (const std::optional<RoadmapSpan> span = RoadmapSpan::forTask(task, calendar))
                    return QPointF(std::max(0.0, x(anchor, span->start, calendar) - kGutter),
                                   std::max(0.0, y - kFirstBandTop));
            }
            y += kRowPitch;
        }
        y = std::max(y, top + kBandMinimum) + kBandGap;
    }
    return std::nullopt;
}

std::optional<RoadmapEdge> edgeAt(const QRectF& bar, double px) {
    if (std::abs(px - bar.left()) <= kEdgeZone)
        return RoadmapEdge::start;
    if (std::abs(px - bar.right()) <= kEdgeZone)
        return RoadmapEdge::end;
    return std::nullopt;
}

RoadmapSpan proposal(const RoadmapSpan& span, const std::optional<RoadmapEdge>& edge, double dx,
                     const CivilCalendar& calendar) {
    const std::int64_t days = RoadmapDate::daysForWidth(dx);
    if (!edge)
        return span.shifted(days, calendar);
    const Instant from = *edge == RoadmapEdge::start ? span.start : span.end;
    const Instant day = RoadmapDate::addingDays(days, calendar.startOfDay(from), calendar);
    return span.resized(*edge, day, calendar);
}

QList<QList<std::optional<PlacedBar>>> place(const QList<RoadmapGroup>& groups, Instant anchor,
                                             const CivilCalendar& calendar) {
    QList<QList<std::optional<PlacedBar>>> out;
    out.reserve(groups.size());
    Days days(calendar);
    for (const RoadmapGroup& group : groups) {
        QList<std::optional<PlacedBar>> bars;
        bars.reserve(group.tasks.size());
        for (const TaskItem& task : group.tasks) {
            const std::optional<RoadmapSpan> span = days.span(task);
            bars.append(span ? std::optional(days.place(*span, anchor)) : std::nullopt);
        }
        out.append(bars);
    }
    return out;
}

TimelinePass layout(const PassInput& in) {
    TimelinePass pass;
    const CivilCalendar& calendar = *in.calendar;
    Days days(calendar);
    double y = kFirstBandTop;
    for (qsizetype b = 0; b < in.groups->size(); ++b) {
        const RoadmapGroup& group = in.groups->at(b);
        TimelineBand band{group.project, group.undated, y, y};
        for (qsizetype t = 0; t < group.tasks.size(); ++t) {
            const TaskItem& task = group.tasks.at(t);
            std::optional<PlacedBar> placed = in.placed ? in.placed->at(b).at(t) : std::nullopt;
            if (!in.placed) {
                if (const std::optional<RoadmapSpan> span = days.span(task))
                    placed = days.place(*span, in.anchor);
            }
            if (!placed)
                continue;
            TimelineBar bar;
            bar.task = task;
            bar.dragged = in.drag && in.drag->task.id() == task.id();
            bar.span = placed->span;
            bar.rect = QRectF(placed->x, y, placed->width, kBarHeight);
            if (bar.dragged) {
                bar.span = in.drag->proposal;
                bar.rect = QRectF(x(in.anchor, bar.span.start, calendar), y,
                                  kDayWidth * double(bar.span.days(calendar)), kBarHeight);
            }
            bar.hit = bar.rect;
            // Titles are measured only where they can be seen or hit.
            if (y + kBarHeight >= in.visible.top() && y <= in.visible.bottom()) {
                bar.kivWork = in.kivWork && in.kivWork(task);
                // The bar's label is a bounded part of the title (as drawn).
                const double width = in.titleWidth ? in.titleWidth(text::shownPart(task.content())) : 0;
                const double needed = width + (bar.kivWork ? 36 : 16);
                bar.outside = needed > bar.rect.width();
                const double lead = bar.kivWork ? 28 : 8;
                double labelX = bar.outside ? bar.rect.right() + 8 : bar.rect.left() + lead;
                // A label that would start behind the pinned gutter is held at
                // its edge, never cut there mid-word: inside its bar while it
                // still fits there, else beside the bar's end.
                const double edge = in.visible.left() + kGutter + 8;
                if (!in.visible.isNull() && labelX < edge) {
                    if (!bar.outside && edge + (lead - 8) + width + 8 <= bar.rect.right()) {
                        labelX = edge + (lead - 8);
                    } else {
                        bar.outside = true;
                        labelX = std::max(bar.rect.right() + 8, edge);
                    }
                }
                // Nor does it run past the track's end (the scroll bar's
                // edge): it is cut there, with "…" when drawn. One that fits
                // whole neither in its bar nor beside it goes where more of
                // it shows.
                double room = width + 8;
                if (!in.visible.isNull()) {
                    const double end = in.visible.right() - in.rightInset;
                    if (bar.outside && labelX + room > end) {
                        const double insideX = std::max(bar.rect.left() + lead, edge + (lead - 8));
                        const double inside = std::min(bar.rect.right() - 8, end) - insideX;
                        if (inside > end - labelX) {
                            bar.outside = false;
                            labelX = insideX;
                            room = inside;
                        }
                    }
                    room = std::clamp(end - labelX, 0.0, room);
                }
                bar.label = QRectF(labelX, y + 4, room, 20);
                bar.hit = bar.rect.united(bar.label);
            }
            pass.bars.append(bar);
            y += kRowPitch;
            if (in.undoTask && *in.undoTask == task.id()) {
                pass.undoRect = QRectF(bar.rect.left() + 6, y - 8, 290, 18);
                y += kUndoLine;
            }
        }
        band.end = std::max(y, band.top + kBandMinimum);
        y = band.end + kBandGap;
        pass.bands.append(band);
    }
    return pass;
}

double separatorBelow(double bandEnd) {
    return bandEnd + kBandGap - 9;
}

QList<TimelineMonthLabel> monthLabels(Instant anchor, const CivilCalendar& calendar, const QRectF& visible,
                                      double frameRight, const QRectF& todayRect, double rightInset,
                                      const std::function<double(const QString&)>& textWidth) {
    QList<TimelineMonthLabel> labels;
    const CivilDate anchorDate = calendar.date(anchor);
    const auto monthAfter = [&](Instant month) {
        return calendar.adding(CalendarUnit::Month, 1, month).value_or(calendar.addingDays(month, 31));
    };
    const double maxX = std::max(frameRight, visible.right());
    const double visibleEnd = visible.right() - rightInset;
    for (Instant m = calendar.startOfDay(CivilDate{anchorDate.year, anchorDate.month, 1}); x(anchor, m, calendar) < maxX;
         m = monthAfter(m)) {
        const double nextX = x(anchor, monthAfter(m), calendar);
        const CivilDate d = calendar.date(m);
        const QString text = QLocale().toString(QDate(d.year, d.month, d.day), QStringLiteral("MMMM yyyy"));
        const double width = textWidth(text);
        double lx = std::max(x(anchor, m, calendar) + 8, visible.left() + kGutter + 8);
        if (!todayRect.isNull() && lx < todayRect.right() + 8 && lx + width > todayRect.left() - 8)
            lx = todayRect.right() + 10;
        if (lx >= nextX - 60 || lx >= visibleEnd)
            continue;
        const double room = std::min(nextX, visibleEnd) - lx;
        if (room < width && room < kShortestLabel)
            continue;
        labels.append({text, QRectF(lx, visible.top() + 7, std::min(room, nextX - lx), 22)});
    }
    return labels;
}

}  // namespace qiro::TimelineGeometry

namespace qiro {

double TimelineBand::separator() const {
    return TimelineGeometry::separatorBelow(end);
}

}  // namespace qiro
