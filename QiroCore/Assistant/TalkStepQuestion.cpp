#include "QiroCore/Assistant/TalkStepQuestion.h"

#include "QiroCore/Assistant/AppCommandRegistry.h"
#include "QiroCore/Assistant/TalkPreviews.h"
#include "QiroCore/Assistant/TalkReplies.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"

#include <QSet>

namespace qiro::TalkStepQuestion {

namespace {

using A = AppCommandRegistry::Action;

QString counted(qsizetype n, const char* one) {
    return QString::number(n) + u' ' + QLatin1String(one) + (n == 1 ? QString() : QStringLiteral("s"));
}

QString quoted(const QString& title) {
    return QStringLiteral("\u201C") + title + QStringLiteral("\u201D");
}

// " with its N task(s)" (or "open task(s)"), nothing for none.
QString withIts(qsizetype n, const char* what) {
    return n == 0 ? QString() : QStringLiteral(" with its ") + counted(n, what);
}

QSet<QUuid> projectTreeTasks(const QUuid& projectID, const Store& store) {
    QSet<QUuid> projects{projectID};
    bool grew = true;
    while (grew) {
        grew = false;
        for (const Project& p : store.snapshot().projects)
            if (p.parentID && projects.contains(*p.parentID) && !projects.contains(p.id)) {
                projects.insert(p.id);
                grew = true;
            }
    }
    QSet<QUuid> tasks;
    for (const TaskItem& t : store.snapshot().tasks)
        if (projects.contains(t.projectID()))
            tasks.insert(t.id());
    return TalkPreviews::withSubtasks(tasks, store);
}

QSet<QUuid> sectionTasks(const QUuid& sectionID, const Store& store) {
    QSet<QUuid> tasks;
    for (const TaskItem& t : store.snapshot().tasks)
        if (TalkPreviews::taskInSection(t, sectionID))
            tasks.insert(t.id());
    return TalkPreviews::withSubtasks(tasks, store);
}

qsizetype openCount(const QSet<QUuid>& ids, const Store& store) {
    qsizetype n = 0;
    for (const QUuid& id : ids)
        if (const std::optional<TaskItem> t = store.task(id); t && !t->isCompleted())
            ++n;
    return n;
}

}  // namespace

QString destructiveClause(const TalkOperation& operation, const QList<TalkEntityRow>& rows, const Store& store) {
    const QString name = rows.isEmpty() ? operation.target.trimmed() : rows.front().title;
    const std::optional<QUuid> entity = rows.isEmpty() ? std::nullopt : std::optional<QUuid>(rows.front().id);
    switch (operation.action) {
    case A::taskDelete: {
        const QList<QUuid> ids = operation.ids.value_or(QList<QUuid>());
        const QSet<QUuid> gone = TalkPreviews::withSubtasks(QSet<QUuid>(ids.cbegin(), ids.cend()), store);
        const qsizetype below = gone.size() - ids.size();
        QString clause;
        if (ids.size() == 1)
            if (const std::optional<TaskItem> t = store.task(ids.front()))
                clause = QStringLiteral("delete ") + quoted(t->content());
        if (clause.isEmpty())
            clause = QStringLiteral("delete ") + counted(ids.size(), "task");
        if (below > 0)
            clause += QStringLiteral(" with ") + counted(below, "subtask");
        return clause;
    }
    case A::projectDelete:
        return QStringLiteral("delete the project ") + name +
               withIts(entity ? projectTreeTasks(*entity, store).size() : 0, "task");
    case A::projectArchive:
        return QStringLiteral("archive the project ") + name +
               withIts(entity ? openCount(projectTreeTasks(*entity, store), store) : 0, "open task");
    case A::sectionDelete:
        return QStringLiteral("delete the section ") + name;
    case A::sectionDeleteWithTasks:
        return QStringLiteral("delete the section ") + name +
               withIts(entity ? sectionTasks(*entity, store).size() : 0, "task");
    case A::sectionArchive:
        return QStringLiteral("archive the section ") + name +
               withIts(entity ? openCount(sectionTasks(*entity, store), store) : 0, "open task");
    case A::filterDelete:
        return QStringLiteral("delete the filter ") + name;
    case A::labelDelete: {
        QString label = name;
        while (label.startsWith(u'@'))
            label.remove(0, 1);
        qsizetype n = 0;
        for (const TaskItem& t : store.snapshot().tasks)
            n += TalkPreviews::taskHasLabel(t, label) ? 1 : 0;
        return QStringLiteral("delete the label @") + label +
               (n == 0 ? QString() : QStringLiteral(" from ") + counted(n, "task"));
    }
    case A::exportProject:
        return QStringLiteral("export ") + name;
    case A::taskCopyLink:
        return QStringLiteral("copy a task's link");
    case A::agentCopyDraft:
        return QStringLiteral("copy Kiv's draft");
    default:
        return QString();
    }
}

QString changeClause(const TalkOperation& operation) {
    const std::string_view raw = AppCommandRegistry::rawValue(operation.action);
    if (raw.starts_with("task") || raw.starts_with("agent") || TalkPreviews::isDestructive(operation) ||
        operation.action == A::place_many || operation.action == A::daySchedule || operation.action == A::edit_many)
        return QString();
    const QString name = (operation.target.isEmpty() ? operation.project : operation.target).trimmed();
    const QString value = operation.value.trimmed();
    const auto entity = [&](const char* kind) {
        return QLatin1String(kind) + (name.isEmpty() ? QString() : u' ' + name);
    };
    switch (operation.action) {
    case A::projectRename: return QStringLiteral("rename the ") + entity("project") + QStringLiteral(" to ") + value;
    case A::sectionRename: return QStringLiteral("rename the ") + entity("section") + QStringLiteral(" to ") + value;
    case A::filterRename: return QStringLiteral("rename the ") + entity("filter") + QStringLiteral(" to ") + value;
    case A::labelRename: return QStringLiteral("rename the label @") + name + QStringLiteral(" to @") + value;
    case A::projectCreate: return QStringLiteral("add the project ") + value;
    case A::sectionCreate: return QStringLiteral("add the section ") + value;
    case A::labelCreate: return QStringLiteral("add the label @") + value;
    case A::filterCreate: return QStringLiteral("add the filter ") + (value.isEmpty() ? name : value);
    default: break;
    }
    if (raw.starts_with("project"))
        return QStringLiteral("change the ") + entity("project");
    if (raw.starts_with("section"))
        return QStringLiteral("change the ") + entity("section");
    if (raw.starts_with("filter"))
        return QStringLiteral("change the ") + entity("filter");
    if (raw.starts_with("label"))
        return QStringLiteral("change the label @") + name;
    if (raw.starts_with("view"))
        return QStringLiteral("change the view");
    if (raw.starts_with("settings"))
        return QStringLiteral("change the setting ") + TalkReplies::actionLabel(operation.action);
    return QString();
}

QString question(qsizetype changedTasks, const QStringList& clauses) {
    QStringList named;
    for (const QString& clause : clauses)
        if (!clause.isEmpty())
            named.append(clause);
    QStringList parts;
    if (changedTasks > 0 || named.isEmpty())
        parts.append(QStringLiteral("apply this change to ") + counted(changedTasks, "task"));
    parts += named;
    QString text = parts.size() == 2 ? parts[0] + QStringLiteral(" and ") + parts[1] : text::formatList(parts);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + u'?';
}

}  // namespace qiro::TalkStepQuestion
