#pragma once
// The activity log's rows: every task added, every completion and every
// comment of a task the store still holds, newest first (ties by row id),
// filtered to everything, one project or one task. Pure over one snapshot.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Store/Snapshot.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace qiro {

struct ActivityScope {
    enum class Kind { project, task, all };
    Kind kind = Kind::all;
    QUuid id;  // the project or task; null for `all`

    static ActivityScope all() { return {}; }
    static ActivityScope project(const QUuid& id) { return {Kind::project, id}; }
    static ActivityScope task(const QUuid& id) { return {Kind::task, id}; }
    // QML text: "all", "project:<id>", "task:<id>"; none for "" or bad text.
    static std::optional<ActivityScope> fromText(const QString& text);
    QString text() const;
    friend bool operator==(const ActivityScope&, const ActivityScope&) = default;
};

struct ActivityRow {
    QString id;  // "created-", "completed-" or "comment-" + an upper-case UUID
    QUuid task;
    QUuid project;
    Instant date;
    QString title;
    QString detail;
    friend bool operator==(const ActivityRow&, const ActivityRow&) = default;
};

QList<ActivityRow> activityRows(const Snapshot& snapshot, const ActivityScope& scope);

}  // namespace qiro
