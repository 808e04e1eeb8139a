#pragma once
// What one applied assistant operation touched, for wording the reply: the
// operation as applied, the ids of the tasks it touched (old and new side by
// side after a duplicate or new subtasks), the rows of the projects, sections,
// labels and filters it touched, and the whole document before it. Lives only
// while the dispatcher words one step; neither stored nor compared.
// A plain value; any thread.

#include "QiroCore/Assistant/TalkEntityRow.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Store/Snapshot.h"

#include <QList>
#include <QUuid>

namespace qiro {

struct TalkApplied {
    TalkOperation operation;
    QList<QUuid> tasks;
    QList<TalkEntityRow> entities;
    Snapshot before;
};

inline TalkApplied makeTalkApplied(TalkOperation operation, QList<QUuid> tasks, QList<TalkEntityRow> entities,
                                   Snapshot before) {
    return TalkApplied{std::move(operation), std::move(tasks), std::move(entities), std::move(before)};
}

}  // namespace qiro
