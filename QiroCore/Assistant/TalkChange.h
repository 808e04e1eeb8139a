#pragma once
// The Undo record of a change the assistant made locally (complete, reschedule
// or start on up to three tasks), kept in the reply's message: the tasks before
// and right after, the run token of each started hand-off, and for a reschedule
// the day blocks of the tasks before and after.
//
// JSON: {"action": raw, "before": [task], "after": [task], "runs": {task id:
// token}, "blocksBefore"?: [block], "blocksAfter"?: [block]}. Reading needs the
// first four; the block lists may be missing or null (absent); other keys are
// ignored.
// A plain value; any thread.

#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Rules/DayPlan.h"

#include <QList>
#include <QMap>
#include <QUuid>
#include <optional>

namespace qiro {

struct TalkChange {
    TalkIntent::Action action = TalkIntent::Action::none;
    QList<TaskItem> before;  // in the order changed
    QList<TaskItem> after;   // the same tasks right after, same order
    QMap<QUuid, QUuid> runs; // start only: task id -> the draft's token right after the hand-off
    std::optional<QList<DayBlock>> blocksBefore;  // reschedule only
    std::optional<QList<DayBlock>> blocksAfter;   // reschedule only

    Json toJson() const;
    static TalkChange fromJson(const Json& value, const std::string& path = {});
};

}  // namespace qiro
