#pragma once
// The tasks one assistant reply in a task's chat listed, valid while that
// reply is the task's latest. JSON {"commentID", "ids", "appWide"?}; "appWide"
// is written only when true.
//
// A plain value; any thread.

#include "QiroCore/Foundation/Json.h"

#include <QList>
#include <QUuid>

namespace qiro {

struct TaskToolReference {
    QUuid commentID;
    QList<QUuid> ids;
    bool appWide = false;

    Json toJson() const;
    static TaskToolReference fromJson(const Json& value, const std::string& path = {});

    friend bool operator==(const TaskToolReference&, const TaskToolReference&) = default;
};

}  // namespace qiro
