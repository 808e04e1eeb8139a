#pragma once
// How a project's tasks fall into the columns of its board, where a dragged card
// lands, how fast the board scrolls at its edges, and the order of sections.
// The project page, the board's drop target and the store's move into a section
// all build columns here, so they agree on which card stands where.
//
// The "No section" placeholder is recognised only by its id being the project's
// id. Pure functions; any thread, each with a calendar of its own (a
// CivilCalendar is used by one thread at a time).

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Model/ProjectSection.h"
#include "QiroCore/Model/TaskItem.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QUuid>
#include <cstdint>
#include <optional>

namespace qiro::BoardRules {

// Section a before b: smaller `order`, then smaller id text. Stable sorts use it.
bool sectionOrder(const ProjectSection& a, const ProjectSection& b);
// Card a before b: smaller `childOrder`, then smaller id text.
bool cardOrder(const TaskItem& a, const TaskItem& b);

// One entry per section of `sections` (empty lists included), each in card order.
// Only top-level tasks of the first section's project become cards; a task whose
// section is absent or not in the list goes to the fallback column: the
// placeholder's when present, else the first section in section order. An empty
// section list gives an empty map.
QHash<QUuid, QList<TaskItem>> sectionColumns(const QList<ProjectSection>& sections, const QList<TaskItem>& tasks);

// The cards of one column in card order; empty when the section is not listed.
QList<TaskItem> columnTasks(const QUuid& section, const QList<ProjectSection>& sections, const QList<TaskItem>& tasks);

// The position among the column's cards other than the dragged one at which the
// dragged card would be inserted, for a pointer at `y`. Cards lie in order at
// increasing y; a card without a frame before the first framed card counts as
// above the pointer, and the first one after a framed card ends the scan.
std::int64_t landingIndex(const QList<TaskItem>& tasks, const std::optional<QUuid>& dragging,
                          const QHash<QUuid, QRectF>& frames, double y);

// Signed scroll step: negative inside the start zone, positive inside the end
// zone, growing linearly to `maxSpeed` at the edge; 0 elsewhere. When the zones
// overlap, the start zone wins.
double autoscrollSpeed(double position, double visibleStart, double visibleLength, double zone, double maxSpeed);

// The same sections in section order.
QList<ProjectSection> orderedSections(const QList<ProjectSection>& sections);

struct RecentSplit {
    QList<TaskItem> recent;    // the first five
    QList<TaskItem> lastWeek;  // of the rest, completed in the Monday-based week before this one
    QList<TaskItem> earlier;   // the rest of the rest
};

// Weeks start on Monday whatever the calendar's first weekday; a task without a
// completion time counts as completed now.
RecentSplit recentSplit(const QList<TaskItem>& tasks, Instant now, const CivilCalendar& calendar);

}  // namespace qiro::BoardRules
