#include "QiroCore/Assistant/TalkStepQuestion.h"

#include "QiroCore/Assistant/AppCommandRegistry.h"
#include "QiroCore/Assistant/OwnerRequestVerdict.h"
#include "QiroCore/Assistant/TalkPreviews.h"
#include "QiroCore/Assistant/TalkReplies.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Foundation/Quoted.h"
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

qsizetype projectTaskCount(const QUuid& projectID, const Store& store) {
    return projectTreeTasks(projectID, store).size();
}

qsizetype sectionTaskCount(const QUuid& sectionID, const Store& store) {
    return sectionTasks(sectionID, store).size();
}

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
    case A::projectColor: return QStringLiteral("colour the ") + entity("project") + u' ' + value.toLower();
    case A::projectFavorite:
    case A::filterFavorite: {
        const std::optional<bool> on = TalkResolution::onOffValue(value);
        const char* kind = operation.action == A::projectFavorite ? "project" : "filter";
        return on.value_or(true) ? QStringLiteral("add the ") + entity(kind) + QStringLiteral(" to favorites")
                                 : QStringLiteral("take the ") + entity(kind) + QStringLiteral(" out of favorites");
    }
    case A::projectMove:
        return operation.destination.trimmed().isEmpty()
                   ? QStringLiteral("move the ") + entity("project") + QStringLiteral(" to the top level")
                   : QStringLiteral("move the ") + entity("project") + QStringLiteral(" into ") + operation.destination.trimmed();
    case A::projectRestore: return QStringLiteral("restore the ") + entity("project");
    case A::projectDuplicate: return QStringLiteral("copy the ") + entity("project");
    case A::sectionRestore: return QStringLiteral("restore the ") + entity("section");
    case A::sectionMove:
        return QStringLiteral("move the ") + entity("section") + QStringLiteral(" to ") + operation.destination.trimmed();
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

QString projectName(const TaskItem& task, const Store& store) {
    const std::optional<Project> project = store.project(task.projectID());
    return project ? project->name : QStringLiteral("Inbox");
}

QString cut(const QString& text, qsizetype most) {
    const QString trimmed = text.simplified();
    return trimmed.size() <= most ? trimmed : trimmed.left(most - 1).trimmed() + QChar(0x2026);
}

// The owner's words beside a task whose title differs from them, or nothing.
QString ownerNote(const TaskItem& task, const TalkOperation& operation, const OwnerRequest* request, const Store& store) {
    if (!request)
        return QString();
    const std::optional<QString> said = OwnerRequestVerdict::ownerWordsFor(operation, task.id(), *request, store);
    if (!said)
        return QString();
    if (OwnerRequestVerdict::looksAlike(task.content(), *said))
        return QStringLiteral(" (its title only looks like ") + quoted(*said) + u')';
    return QStringLiteral(" (you wrote ") + quoted(cut(*said, 60)) + u')';
}

// Up to three titles as a list with their projects (and the owner's words
// beside a title that differs from them), else the count and the projects.
QString tasksPhrase(const QList<QUuid>& ids, const Store& store, const TalkOperation& operation = {},
                    const OwnerRequest* request = nullptr) {
    QList<TaskItem> tasks;
    for (const QUuid& id : ids)
        if (const std::optional<TaskItem> t = store.task(id))
            tasks.append(*t);
    QStringList projects;
    for (const TaskItem& t : tasks)
        if (const QString name = projectName(t, store); !projects.contains(name))
            projects.append(name);
    if (tasks.isEmpty() || tasks.size() > 3 || tasks.size() != ids.size()) {
        QString phrase = counted(ids.size(), "task");
        if (projects.size() == 1)
            phrase += QStringLiteral(" in ") + projects.front();
        else if (projects.size() > 1)
            phrase += QStringLiteral(" in ") + counted(projects.size(), "project");
        return phrase;
    }
    QStringList notes;
    bool noted = false;
    for (const TaskItem& t : tasks) {
        notes.append(ownerNote(t, operation, request, store));
        noted = noted || !notes.last().isEmpty();
    }
    QStringList titles;
    if (projects.size() == 1 && !noted) {
        for (const TaskItem& t : tasks)
            titles.append(quoted(t.content()));
        return text::formatList(titles) + QStringLiteral(" in ") + projects.front();
    }
    for (qsizetype i = 0; i < tasks.size(); ++i)
        titles.append(quoted(tasks[i].content()) + QStringLiteral(" in ") + projectName(tasks[i], store) + notes[i]);
    return text::formatList(titles);
}

// The owner's words for a project, section, label or filter whose stored name
// only looks like them: " (its name only looks like “Work”)", else nothing.
QString entityNote(const QString& name, const OwnerRequest* request) {
    if (!request || name.trimmed().isEmpty())
        return QString();
    QString bareName = name.trimmed();
    while (bareName.startsWith(u'@') || bareName.startsWith(u'#'))
        bareName.remove(0, 1);
    for (const OwnerRequest::Ask* ask : request->requests()) {
        for (const OwnerRequest::Names* names : {&ask->object, &ask->valueNames}) {
            for (const QString& item : names->items) {
                QStringList words = item.simplified().split(u' ', Qt::SkipEmptyParts);
                static const QStringList kinds{QStringLiteral("the"),     QStringLiteral("my"),
                                               QStringLiteral("project"), QStringLiteral("section"),
                                               QStringLiteral("label"),   QStringLiteral("filter"),
                                               QStringLiteral("list"),    QStringLiteral("tag")};
                words.removeIf([](const QString& w) { return kinds.contains(w.toLower()); });
                QString said = words.join(u' ');
                while (said.startsWith(u'@') || said.startsWith(u'#'))
                    said.remove(0, 1);
                if (!said.isEmpty() && OwnerRequestVerdict::looksAlike(bareName, said))
                    return QStringLiteral(" (its name only looks like ") + quoted(said) + u')';
            }
        }
    }
    return QString();
}

QString onOff(const TalkOperation& operation) {
    const QString v = operation.value.trimmed().toLower();
    const bool off = v == u"false" || v == u"off" || v == u"no" || v == u"disable" || v == u"disabled";
    return off ? QStringLiteral("off") : QStringLiteral("on");
}

}  // namespace

QString proposedClause(const TalkOperation& operation, const QList<TalkEntityRow>& rows, const Store& store,
                       const OwnerRequest* request) {
    // A project, section, label or filter named as it is, beside the owner's words it only looks like.
    const auto noted = [&](QString clause) {
        const QString name = operation.target.trimmed().isEmpty() ? operation.project.trimmed() : operation.target.trimmed();
        if (const QString note = entityNote(name, request); !note.isEmpty()) {
            QString bare = name;
            while (bare.startsWith(u'@') || bare.startsWith(u'#'))
                bare.remove(0, 1);
            const qsizetype at = clause.indexOf(bare);
            if (at >= 0)
                clause.insert(at + bare.size(), note);
        }
        return clause;
    };
    if (TalkPreviews::isDestructive(operation))
        return operation.action == A::taskDelete ? destructiveClause(operation, rows, store)
                                                 : noted(destructiveClause(operation, rows, store));
    const QList<QUuid> ids = operation.ids.value_or(QList<QUuid>());
    const QString tasks = tasksPhrase(ids, store, operation, request);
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
    case A::taskComment:
        return QStringLiteral("add the comment ") + quoted(cut(value, 80)) + QStringLiteral(" to ") + tasks;
    case A::taskSubtask: {
        QStringList titles;
        if (!value.isEmpty())
            titles.append(quoted(cut(value, 60)));
        for (const QString& v : operation.values)
            if (!v.trimmed().isEmpty())
                titles.append(quoted(cut(v, 60)));
        if (titles.isEmpty())
            return QStringLiteral("add a subtask to ") + tasks;
        if (titles.size() > 6)
            return QStringLiteral("add ") + counted(titles.size(), "subtask") + QStringLiteral(" to ") + tasks;
        return QStringLiteral("add the ") + (titles.size() == 1 ? QStringLiteral("subtask ") : QStringLiteral("subtasks ")) +
               text::formatList(titles) + QStringLiteral(" to ") + tasks;
    }
    case A::taskLabelsAdd:
    case A::taskLabelsRemove: {
        QStringList labels;
        for (const QString& v : QStringList{value} + operation.values) {
            QString bare = v.trimmed();
            while (bare.startsWith(u'@'))
                bare.remove(0, 1);
            if (!bare.isEmpty())
                labels.append(u'@' + bare);
        }
        const QString named = labels.isEmpty() ? QStringLiteral("labels") : text::formatList(labels);
        return operation.action == A::taskLabelsAdd ? QStringLiteral("add ") + named + QStringLiteral(" to ") + tasks
                                                    : QStringLiteral("remove ") + named + QStringLiteral(" from ") + tasks;
    }
    case A::taskLabelsClear: return QStringLiteral("clear the labels on ") + tasks;
    case A::taskDuplicate: return QStringLiteral("copy ") + tasks;
    case A::agentStart: return QStringLiteral("hand ") + tasks + QStringLiteral(" to Kiv");
    case A::agentRetry: return QStringLiteral("have Kiv try ") + tasks + QStringLiteral(" again");
    case A::agentStop: return QStringLiteral("take ") + tasks + QStringLiteral(" back from Kiv");
    case A::agentAccept: return QStringLiteral("accept Kiv's result on ") + tasks;
    case A::agentAnswer:
        return value.isEmpty() ? QStringLiteral("send Kiv an answer on ") + tasks
                               : QStringLiteral("answer Kiv ") + quoted(cut(value, 80)) + QStringLiteral(" on ") + tasks;
    case A::agentAnswerDefault: return QStringLiteral("give Kiv its suggested answer on ") + tasks;
    case A::agent_message:
        return value.isEmpty() ? QStringLiteral("send Kiv a message on ") + tasks
                               : QStringLiteral("tell Kiv ") + quoted(cut(value, 80)) + QStringLiteral(" on ") + tasks;
    case A::agentDismiss: return QStringLiteral("dismiss Kiv's result on ") + tasks;
    case A::agentAddSuggestions: return QStringLiteral("add Kiv's suggested subtasks to ") + tasks;
    case A::taskDuration:
        return operation.number == 0 ? QStringLiteral("take ") + tasks + QStringLiteral(" off the calendar")
                                     : QStringLiteral("give ") + tasks + u' ' + counted(operation.number, "minute");
    case A::taskStartDate:
        return value.isEmpty() ? QStringLiteral("take the start date off ") + tasks
                               : QStringLiteral("start ") + tasks + QStringLiteral(" on ") + value;
    case A::taskRecurrence:
        return value.isEmpty() ? QStringLiteral("stop ") + tasks + QStringLiteral(" repeating")
                               : QStringLiteral("repeat ") + tasks + u' ' + value;
    case A::taskReminderAdd:
        return QStringLiteral("remind you of ") + tasks +
               (operation.number > 0 ? u' ' + counted(operation.number, "minute") + QStringLiteral(" before")
                                     : (value.isEmpty() ? QString() : u' ' + value));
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
    case A::settingsDefaultReminder: {
        const std::optional<bool> on = TalkResolution::onOffValue(value);
        if (on && !*on)
            return QStringLiteral("turn the usual reminder off");
        return operation.number > 0 ? QStringLiteral("set the usual reminder to ") + counted(operation.number, "minute") +
                                          QStringLiteral(" before")
                                    : QStringLiteral("change the usual reminder");
    }
    case A::settingsResetSubtasks: return QStringLiteral("turn subtask reset on repeat ") + onOff(operation);
    case A::dataImport: return QStringLiteral("open the import dialog");
    case A::dataExport: return QStringLiteral("open the export dialog");
    case A::backupOpen: return QStringLiteral("open the backups");
    case A::taskCreate:
        return QStringLiteral("add the task ") + quoted(cut(value, 80)) +
               (operation.project.trimmed().isEmpty() ? QString() : QStringLiteral(" to ") + operation.project.trimmed());
    default: break;
    }
    if (const QString change = changeClause(operation); !change.isEmpty())
        return noted(change);
    // Never "change 0 tasks": an operation on no task is named by what it is.
    if (ids.isEmpty())
        return QStringLiteral("make the change ") + quoted(TalkReplies::actionLabel(operation.action));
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
