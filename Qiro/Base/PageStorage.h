#pragma once
// Where a page keeps its view options and which layouts it offers.
//
// The storage key names a page in the view preferences ("options"):
// "inbox", "today", "upcoming", "labels", "completed", "search", "start",
// "filter.<ID>", "project.<ID>" (ids upper case) and "label.<name>" with the
// label's name exactly as stored. Keys are stored in the owner's file: they
// must not change. Pure; any thread.

#include "Qiro/Base/Destination.h"
#include "QiroCore/Model/Project.h"

#include <QList>
#include <QString>

namespace qiro {

QString pageStorageKey(const Destination& destination);

// The layouts the page offers, in the order the pickers list them: list,
// board, calendar on saved filter, label, Inbox and Today pages; roadmap too
// on project and Upcoming pages; none on Labels, Completed, Search and Start.
QList<ProjectLayout> layoutChoices(const Destination& destination);

}  // namespace qiro
