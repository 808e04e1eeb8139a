#pragma once
// A board column's drop target: it decides from the application model's drag
// state alone (the dragged card's id), never from the dragged data.
//   - valid: a card is dragged, the column is not archived, and the task
//     exists, is top-level (the store moves only top-level tasks) and belongs
//     to the column's project;
//   - land: the landing for a pointer y over the recorded card frames;
//   - perform: "Move task" to the landing's place in the column's full task
//     list (hidden tasks included); a refused or empty move changes nothing,
//     registers nothing and leaves the landing until the drag ends.
// Main thread only.

#include "QiroCore/Model/ProjectSection.h"
#include "QiroCore/Model/TaskItem.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QUuid>

namespace qiro {

class PageViews;

namespace BoardDrop {

bool valid(const PageViews& views, const ProjectSection& section);
// Sets the landing when it differs; `shown` are the column's cards top to bottom.
void land(PageViews& views, const ProjectSection& section, const QList<TaskItem>& shown,
          const QHash<QUuid, QRectF>& frames, double y);
// Clears a landing of this column (another column's is left alone).
void exit(PageViews& views, const ProjectSection& section);
bool perform(PageViews& views, const ProjectSection& section, const QList<TaskItem>& shown);

}  // namespace BoardDrop

}  // namespace qiro
