#pragma once
// The arrow keys' walk over the tasks of the conversation: the task rows and
// chips of every message, oldest first, as the sheet shows them. Repeats stay
// (a task listed twice is passed twice); the walk wraps at both ends and
// starts from the last candidate going up, from the first going down.
//
// A plain value; any thread.

#include <QList>
#include <QUuid>

#include <optional>

namespace qiro::TalkSelectionWalk {

// The candidate after `selected` by `delta` (-1 or +1); none without candidates.
std::optional<QUuid> step(const QList<QUuid>& candidates, const std::optional<QUuid>& selected, int delta);

}  // namespace qiro::TalkSelectionWalk
