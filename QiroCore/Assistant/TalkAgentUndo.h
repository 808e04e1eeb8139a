#pragma once
// The hand-off side of Undo of one assistant change, kept in memory by the
// conversation under the change's runtime key: the tasks it covers, their
// drafts before and after, and completions held back while a hand-off can
// still be restored (task id -> when the completion was ticked).
//
// `combined` folds the entries of one turn's steps into one: ids united, each
// task's `before` from the first entry that covers it, completions from the
// first entry that holds them, `after` the drafts handed in (taken now).
//
// A plain value; any thread.

#include "QiroCore/Assistant/TalkHandoff.h"
#include "QiroCore/Foundation/Instant.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

namespace qiro {

struct TalkAgentUndo {
    QSet<QUuid> ids;
    TalkHandoffs before;  // no entry: the task had no draft
    TalkHandoffs after;
    QHash<QUuid, Instant> completions;

    static TalkAgentUndo combined(const QList<TalkAgentUndo>& entries, const TalkHandoffs& draftsNow);

    friend bool operator==(const TalkAgentUndo&, const TalkAgentUndo&) = default;
};

}  // namespace qiro
