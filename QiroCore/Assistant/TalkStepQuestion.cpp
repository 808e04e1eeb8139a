#include "QiroCore/Assistant/TalkStepQuestion.h"

#include "QiroCore/Assistant/AppCommandRegistry.h"
#include "QiroCore/Assistant/TalkPreviews.h"
#include "QiroCore/Assistant/TalkReplies.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"

#include <QSet>

namespace qiro::TalkStepQuestion {

namespace {

using A = AppCommandRegistry::Action;

QString counted(qsizetype n, const char* one) {
    const QString single = QLatin1String(one);
    return plural::counted(n, single, single + u's');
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

namespace {

// Up to three titles as a list, else the count.
QString tasksPhrase(const QList<QUuid>& ids, const Store& store) {
    QStringList titles;
    for (const QUuid& id : ids)
        if (const std::optional<TaskItem> t = store.task(id))
            titles.append(quoted(t->content()));
    if (titles.isEmpty() || titles.size() > 3)
        return counted(ids.size(), "task");
    return text::formatList(titles);
}

QString onOff(const TalkOperation& operation) {
    const QString v = operation.value.trimmed().toLower();
    const bool off = v == u"false" || v == u"off" || v == u"no" || v == u"disable" || v == u"disabled";
    return off ? QStringLiteral("off") : QStringLiteral("on");
}

}  // namespace

QString proposedClause(const TalkOperation& operation, const QList<TalkEntityRow>& rows, const Store& store) {
    if (TalkPreviews::isDestructive(operation))
        return destructiveClause(operation, rows, store);
    const QList<QUuid> ids = operation.ids.value_or(QList<QUuid>());
    const QString tasks = tasksPhrase(ids, store);
    const QString value = operation.value.trimmed();
    const QString dest = operation.destination.trimmed();
    switch (operation.action) {
    case A::taskComplete: return QStringLiteral("complete ") + tasks;
    case A::taskCompleteForever: return QStringLiteral("complete ") + tasks + QStringLiteral(" for good");
    case A::taskCompleteReset: return QStringLiteral("complete ") + tasks + QStringLiteral(" and reset its subtasks");
    case A::taskUncomplete: return QStringLiteral("reopen ") + tasks;
    case A::taskRename: return QStringLiteral("rename ") + tasks + QStringLiteral(" to ") + quoted(value);
    case A::taskPriority:
        return QStringLiteral("set ") + tasks + QStringLiteral(" to priority ") +
               QString::number(operation.number >= 1 && operation.number <= 4 ? operation.number : 4);
    case A::taskDue:
        return value.isEmpty() ? QStringLiteral("take the date off ") + tasks
                               : QStringLiteral("move ") + tasks + QStringLiteral(" to ") + value;
    case A::taskProject:
    case A::taskSection:
        return dest.isEmpty() ? QStringLiteral("move ") + tasks : QStringLiteral("move ") + tasks + QStringLiteral(" to ") + dest;
    case A::taskComment: return QStringLiteral("add a comment to ") + tasks;
    case A::taskSubtask: {
        const qsizetype n = std::max<qsizetype>(1, operation.values.size() + (value.isEmpty() ? 0 : 1));
        return QStringLiteral("add ") + (n == 1 ? QStringLiteral("a subtask") : counted(n, "subtask")) +
               QStringLiteral(" to ") + tasks;
    }
    case A::taskLabelsAdd: return QStringLiteral("add labels to ") + tasks;
    case A::taskLabelsRemove: return QStringLiteral("remove labels from ") + tasks;
    case A::taskLabelsClear: return QStringLiteral("clear the labels on ") + tasks;
    case A::taskDuplicate: return QStringLiteral("copy ") + tasks;
    case A::agentStart: return QStringLiteral("hand ") + tasks + QStringLiteral(" to Kiv");
    case A::agentRetry: return QStringLiteral("have Kiv try ") + tasks + QStringLiteral(" again");
    case A::agentStop: return QStringLiteral("take ") + tasks + QStringLiteral(" back from Kiv");
    case A::agentAccept: return QStringLiteral("accept Kiv's result on ") + tasks;
    case A::agentAnswer:
    case A::agentAnswerDefault: return QStringLiteral("send Kiv an answer on ") + tasks;
    case A::agent_message: return QStringLiteral("send Kiv a message on ") + tasks;
    case A::settingsOpenAtLogin: return QStringLiteral("turn open at login ") + onOff(operation);
    case A::settingsAppearance: return QStringLiteral("switch the appearance to ") + value;
    case A::settingsTimeZone: return QStringLiteral("move your time zone to ") + value;
    case A::settingsWeekStart: return QStringLiteral("start the week on ") + value;
    case A::settingsTextSize: {
        static const char* const sizes[] = {"Standard", "Larger", "Extra large", "Largest"};
        const std::int64_t n = operation.number;
        return QStringLiteral("set the text size to ") +
               (n >= 0 && n <= 3 ? QLatin1String(sizes[n]) : QLatin1String("another size"));
    }
    case A::settingsDefaultReminder: return QStringLiteral("change the usual reminder");
    case A::settingsResetSubtasks: return QStringLiteral("turn subtask reset on repeat ") + onOff(operation);
    case A::dataImport: return QStringLiteral("open the import dialog");
    case A::dataExport: return QStringLiteral("open the export dialog");
    case A::backupOpen: return QStringLiteral("open the backups");
    default: break;
    }
    if (const QString change = changeClause(operation); !change.isEmpty())
        return change;
    return QStringLiteral("change ") + tasks + QStringLiteral(" (") + TalkReplies::actionLabel(operation.action).toLower() + u')';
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
