#include "Qiro/ActivityLog/ActivityRows.h"

#include <QHash>

#include <algorithm>

namespace qiro {

namespace {

// The prefix and the UUID as upper-case text, made in one allocation (the
// log makes one for each of its tens of thousands of rows).
QString prefixedID(QLatin1String prefix, const QUuid& id) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    QString text(prefix.size() + 36, Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : prefix)
        *out++ = QLatin1Char(c);
    const auto put = [&out](quint64 value, int digits) {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
            *out++ = QChar(kHex[(value >> shift) & 0xF]);
    };
    put(id.data1, 8);
    *out++ = u'-';
    put(id.data2, 4);
    *out++ = u'-';
    put(id.data3, 4);
    *out++ = u'-';
    put(id.data4[0], 2);
    put(id.data4[1], 2);
    *out++ = u'-';
    for (int i = 2; i < 8; ++i)
        put(id.data4[i], 2);
    return text;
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
    case Kind::project: return prefixedID(QLatin1String("project:"), id);
    case Kind::task: return prefixedID(QLatin1String("task:"), id);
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
            rows.append({prefixedID(QLatin1String("created-"), task.id()), task.id(), task.projectID(),
                         task.createdAt(), task.content(), QStringLiteral("Task added")});
    }
    for (const CompletionRecord& record : snapshot.completions) {
        if (kept(record.taskID, record.projectID))
            rows.append({prefixedID(QLatin1String("completed-"), record.id), record.taskID, record.projectID,
                         record.at, record.content, QStringLiteral("Task completed")});
    }
    for (const Comment& comment : snapshot.comments) {
        const auto it = facts.constFind(comment.taskID);
        if (it == facts.constEnd() || !kept(comment.taskID, it->project))
            continue;
        const QString who = comment.author == Comment::Author::agent ? QStringLiteral("Kiv") : QStringLiteral("You");
        rows.append({prefixedID(QLatin1String("comment-"), comment.id), comment.taskID, it->project, comment.at,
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
