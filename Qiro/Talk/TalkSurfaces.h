#pragma once
// The surfaces the assistant opens by name, over the model's public page and
// pane state: the settings pane's sections, a project's brief and the
// start page; and the assistant's reschedule of a task on the store.
//
// Main thread only.

#include "Qiro/Base/SidePanes.h"
#include "QiroCore/Model/Due.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {
struct TalkSurfaceReach;
class Store;
}  // namespace qiro

namespace qiro::TalkSurfaces {

// The project's page with its brief open in the side pane.
void openBrief(const TalkSurfaceReach& reach, const QUuid& projectID);
// The brief of the project on the current page; elsewhere the Inbox's, on its page.
void openPageBrief(const TalkSurfaceReach& reach);
// The settings pane at one section.
void openSettingsSection(const TalkSurfaceReach& reach, SettingsSection section);
// The Start page with its flow from the beginning (the stored progress cleared).
void openStartFlow(const TalkSurfaceReach& reach);

// Sets exactly `due` (no time of day carried over) and moves the task's blocks
// to the new day as moveDueWithBlocks does; none clears the due through
// applyDue. True when the task changed; false (nothing changed) for a missing
// task or blocks that find no room on the new day.
bool rescheduleTask(Store& store, const QUuid& taskID, const std::optional<Due>& due, const QString& words);

}  // namespace qiro::TalkSurfaces
