#include "Qiro/Account/ActivityRows.h"

#include <QHash>

#include <algorithm>

namespace qiro {

namespace {

QString upperID(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

struct TaskFacts {
    QString title;
    QUuid project;
};

}  // namespace

std::optional<ActivityScope> ActivityScope::fromText(const QString& text) {
    if (text == QLatin1String("all"))
        return all();
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const QUuid id = QUuid::fromString(QStringView(text).mid(colon + 1));
    if (id.isNull())
        return std::nullopt;
    const QStringView kind = QStringView(text).left(colon);
    if (kind == QLatin1String("project"))
        return project(id);
    if (kind == QLatin1String("task"))
        return task(id);
    return std::nullopt;
}

QString ActivityScope::text() const {
    switch (kind) {
    case Kind::project: return QStringLiteral("project:") + upperID(id);
    case Kind::task: return QStringLiteral("task:") + upperID(id);
    case Kind::all: break;
    }
    return QStringLiteral("all");
}

QList<ActivityRow> activityRows(const Snapshot& snapshot, const ActivityScope& scope) {
    QHash<QUuid, TaskFacts> facts;
    facts.reserve(snapshot.tasks.size());
    for (const TaskItem& task : snapshot.tasks)
        if (!facts.contains(task.id()))  // the first one wins
            facts.insert(task.id(), TaskFacts{task.content(), task.projectID()});

    const auto kept = [&](const QUuid& task, const QUuid& project) {
        switch (scope.kind) {
        case ActivityScope::Kind::project: return project == scope.id;
        case ActivityScope::Kind::task: return task == scope.id;
        case ActivityScope::Kind::all: break;
        }
        return true;
    };

    QList<ActivityRow> rows;
    rows.reserve(snapshot.tasks.size() + snapshot.completions.size() + snapshot.comments.size());
    for (const TaskItem& task : snapshot.tasks) {
        if (kept(task.id(), task.projectID()))
            rows.append({QStringLiteral("created-") + upperID(task.id()), task.id(), task.projectID(),
                         task.createdAt(), task.content(), QStringLiteral("Task added")});
    }
    for (const CompletionRecord& record : snapshot.completions) {
        if (kept(record.taskID, record.projectID))
            rows.append({QStringLiteral("completed-") + upperID(record.id), record.taskID, record.projectID,
                         record.at, record.content, QStringLiteral("Task completed")});
    }
    for (const Comment& comment : snapshot.comments) {
        const auto it = facts.constFind(comment.taskID);
        if (it == facts.constEnd() || !kept(comment.taskID, it->project))
            continue;
        const QString who = comment.author == Comment::Author::agent ? QStringLiteral("Kiv") : QStringLiteral("You");
        rows.append({QStringLiteral("comment-") + upperID(comment.id), comment.taskID, it->project, comment.at,
                     it->title, who + QStringLiteral(": ") + comment.body});
    }
    std::sort(rows.begin(), rows.end(), [](const ActivityRow& a, const ActivityRow& b) {
        if (a.date.secondsSince2001 != b.date.secondsSince2001)
            return a.date.secondsSince2001 > b.date.secondsSince2001;
        return a.id < b.id;
    });
    return rows;
}

}  // namespace qiro
