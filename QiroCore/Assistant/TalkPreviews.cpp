#include "QiroCore/Assistant/TalkPreviews.h"

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/TalkReplies.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Store/Store.h"

#include <QHash>
#include <algorithm>

namespace qiro::TalkPreviews {

namespace {

using A = Action;
using Confirmation = AppCommandRegistry::Confirmation;

QList<Action> actionsConfirmedAs(Confirmation level) {
    QList<Action> out;
    for (const AppCommandRegistry::Tool& tool : AppCommandRegistry::tools())
        if (tool.confirmation == level)
            out.append(tool.action);
    return out;
}

bool openHandoffIn(const QSet<QUuid>& ids, const TalkHandoffs& drafts) {
    for (auto it = drafts.cbegin(); it != drafts.cend(); ++it)
        if (it->isOpen() && ids.contains(it.key()))
            return true;
    return false;
}

}  // namespace

QList<Action> destructiveActions() {
    return actionsConfirmedAs(Confirmation::destructive);
}

QList<Action> proposalActions() {
    return actionsConfirmedAs(Confirmation::proposal);
}

bool isDestructive(const TalkOperation& operation) {
    return AppCommandRegistry::tool(operation.action).confirmation == Confirmation::destructive;
}

QList<TalkEntityRow> subtaskPreviewRows(const QUuid& parentID, const TalkOperation& operation, const Store& store) {
    const std::optional<TaskItem> parent = store.task(parentID);
    const QString detail = parent ? parent->content() : QString();
    QList<TalkEntityRow> rows;
    for (const QString& title : operation.values)
        rows.append(TalkEntityRow::fresh(QStringLiteral("New subtask"), title, detail));
    return rows;
}

QList<TalkEntityRow> copyPreviewRows(const QUuid& taskID, const Store& store) {
    QList<TalkEntityRow> rows;
    const std::optional<TaskItem> task = store.task(taskID);
    if (!task)
        return rows;
    rows.append(TalkEntityRow::fresh(QStringLiteral("New copy"), task->content(), QStringLiteral("Duplicate")));
    for (const TaskItem& child : store.children(taskID))
        rows.append(TalkEntityRow::fresh(QStringLiteral("New copy"), child.content(), QStringLiteral("Duplicate")));
    return rows;
}

QList<TalkEntityRow> projectCopyPreviewRows(const Project& project, const QList<TaskItem>& tasks) {
    QList<TalkEntityRow> rows;
    for (const TaskItem& t : tasks)
        if (t.projectID() == project.id && !t.isCompleted())
            rows.append(TalkEntityRow::fresh(QStringLiteral("New copy"), t.content(), QStringLiteral("Copy of ") + project.name));
    return rows;
}

QList<TalkEntityRow> entityPreviewRows(const TalkOperation& op, const TalkToolContext& context) {
    const Store& store = context.store;
    if (op.action == A::taskDelete || op.action == A::agentCopyDraft || op.action == A::taskCopyLink)
        return {};
    const QString projectName = op.target.isEmpty() ? op.project : op.target;
    if (op.action == A::exportProject) {
        const Project project = TalkResolution::resolveProject(projectName, true, store);
        return {TalkEntityRow{project.id, QStringLiteral("Project"), project.name, QStringLiteral("Export")}};
    }
    if (op.action == A::labelDelete) {
        QString name = op.target;
        qsizetype start = 0;
        qsizetype end = name.size();
        while (start < end && name[start] == u'@')
            ++start;
        while (end > start && name[end - 1] == u'@')
            --end;
        name = name.mid(start, end - start);
        for (const QString& label : store.labels())
            if (sameNameIgnoringCase(label, name))
                return {TalkEntityRow::fresh(QStringLiteral("Label"), label, QStringLiteral("Delete"))};
        talkToolFailure(QStringLiteral("Which existing label do you mean?"));
    }
    const std::string_view raw = AppCommandRegistry::rawValue(op.action);
    if (raw.starts_with("project")) {
        const Project project = TalkResolution::resolveProject(projectName, true, store);
        if (project.isInbox)
            talkToolFailure(QStringLiteral("The Inbox cannot be deleted or archived."));
        if (op.action == A::projectDelete && projectTreeHasOpenHandoff(project.id, store, context.handoffDrafts))
            talkToolFailure(QString::fromUtf16(kStopProjectAgents));
        return {TalkEntityRow{project.id, QStringLiteral("Project"), project.name, AppCommandRegistry::title(op.action)}};
    }
    if (raw.starts_with("section")) {
        const ProjectSection section = TalkResolution::resolveSection(op, store);
        if (op.action == A::sectionArchive)
            for (const TaskItem& t : store.snapshot().tasks)
                if (sectionHasOpenHandoff(t, section.id, context.handoffDrafts))
                    talkToolFailure(QString::fromUtf16(kStopSectionAgentsArchiving));
        if (op.action == A::sectionDeleteWithTasks && sectionTreeHasOpenHandoff(section.id, store, context.handoffDrafts))
            talkToolFailure(QString::fromUtf16(kStopSectionAgentsDeleting));
        const std::optional<Project> project = store.project(section.projectID);
        return {TalkEntityRow{section.id, QStringLiteral("Section"), section.name, project ? project->name : QString()}};
    }
    QList<SavedFilter> found;
    for (const SavedFilter& f : context.savedFilters)
        if (sameNameIgnoringCase(f.name, op.target))
            found.append(f);
    if (found.size() != 1)
        talkToolFailure(QStringLiteral("Which saved filter do you mean?"));
    return {TalkEntityRow{found.front().id, QStringLiteral("Filter"), found.front().name, QStringLiteral("Delete")}};
}

std::optional<TalkEntityRow> changePreviewRow(const TalkOperation& op) {
    static const QSet<A> changes{A::taskDescription, A::taskComment,        A::taskRecurrence,   A::taskStartDate,
                                 A::taskDuration,    A::taskPlace,          A::taskReminderAdd,  A::taskReminderRemove,
                                 A::taskReminderDefault, A::agentAnswer,    A::agentEditResult};
    if (!changes.contains(op.action) && !AppCommandRegistry::rawValue(op.action).starts_with("settings"))
        return std::nullopt;
    const QString minutes = plural::counted(op.number, u"minute", u"minutes");
    QString detail;
    if (!op.value.isEmpty())
        detail = op.action == A::taskPlace ? op.value + QStringLiteral(" \u00B7 ") + minutes : op.value;
    else if (op.action == A::taskDuration || op.action == A::taskPlace)
        detail = op.number == 0 ? QStringLiteral("Cleared") : minutes;
    else if (op.action == A::taskReminderAdd || op.action == A::settingsDefaultReminder)
        detail = minutes + QStringLiteral(" before");
    else
        detail = QStringLiteral("Cleared");
    return TalkEntityRow::fresh(QStringLiteral("Change"), TalkReplies::actionLabel(op.action), detail);
}

QList<QUuid> sectionArchiveTaskIDs(const QList<TalkEntityRow>& rows, const Store& store) {
    if (rows.isEmpty())
        return {};
    QList<TaskItem> tasks;
    for (const TaskItem& t : store.snapshot().tasks)
        if (t.sectionID() == rows.front().id && !t.isCompleted())
            tasks.append(t);
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const TaskItem& a, const TaskItem& b) { return a.childOrder() < b.childOrder(); });
    QList<QUuid> out;
    for (const TaskItem& t : tasks)
        out.append(t.id());
    return out;
}

bool sectionHasOpenHandoff(const TaskItem& task, const QUuid& sectionID, const TalkHandoffs& drafts) {
    if (task.sectionID() != sectionID || task.isCompleted())
        return false;
    const auto draft = drafts.constFind(task.id());
    return draft != drafts.cend() && draft->isOpen();
}

bool projectTaskHasOpenHandoff(const TaskItem& task, const QUuid& projectID, const TalkHandoffs& drafts) {
    if (task.projectID() != projectID)
        return false;
    const auto draft = drafts.constFind(task.id());
    return draft != drafts.cend() && draft->isOpen();
}

bool sectionTaskHasOpenHandoff(const TaskItem& task, const QUuid& sectionID, const TalkHandoffs& drafts) {
    if (task.sectionID() != sectionID)
        return false;
    const auto draft = drafts.constFind(task.id());
    return draft != drafts.cend() && draft->isOpen();
}

QSet<QUuid> withSubtasks(const QSet<QUuid>& ids, const Store& store) {
    QHash<QUuid, QList<QUuid>> children;
    for (const TaskItem& t : store.snapshot().tasks)
        if (t.parentID())
            children[*t.parentID()].append(t.id());
    QSet<QUuid> out = ids;
    QList<QUuid> queue(ids.cbegin(), ids.cend());
    while (!queue.isEmpty()) {
        const QUuid id = queue.takeLast();
        for (const QUuid& child : children.value(id))
            if (!out.contains(child)) {
                out.insert(child);
                queue.append(child);
            }
    }
    return out;
}

bool projectTreeHasOpenHandoff(const QUuid& projectID, const Store& store, const TalkHandoffs& drafts) {
    const QSet<QUuid> projects = store.descendantProjectIDs(projectID);
    QSet<QUuid> tasks;
    for (const TaskItem& t : store.snapshot().tasks)
        if (projects.contains(t.projectID()))
            tasks.insert(t.id());
    return openHandoffIn(withSubtasks(tasks, store), drafts);
}

bool sectionTreeHasOpenHandoff(const QUuid& sectionID, const Store& store, const TalkHandoffs& drafts) {
    QSet<QUuid> tasks;
    for (const TaskItem& t : store.snapshot().tasks)
        if (t.sectionID() == sectionID)
            tasks.insert(t.id());
    return openHandoffIn(withSubtasks(tasks, store), drafts);
}

bool taskTreeHasOpenHandoff(const QUuid& taskID, const Store& store, const TalkHandoffs& drafts) {
    return openHandoffIn(withSubtasks({taskID}, store), drafts);
}

bool sectionUnchanged(const ProjectSection& section, const Store& store) {
    const std::optional<ProjectSection> stored = store.section(section.id);
    return stored && *stored == section;
}

bool taskHasLabel(const TaskItem& task, const QString& name) {
    return std::any_of(task.labels().cbegin(), task.labels().cend(),
                       [&](const QString& label) { return sameNameIgnoringCase(label, name); });
}

bool taskInSection(const TaskItem& task, const std::optional<QUuid>& sectionID) {
    return task.sectionID() == sectionID;
}

bool nameMatches(const Project& project, const QString& name) {
    return sameNameIgnoringCase(project.name, name);
}

bool nameMatches(const SavedFilter& filter, const QString& name) {
    return sameNameIgnoringCase(filter.name, name);
}

bool firstOccurrence(const QUuid& id, QSet<QUuid>& seen) {
    if (seen.contains(id))
        return false;
    seen.insert(id);
    return true;
}

bool existingFirstOccurrence(const QUuid& id, QSet<QUuid>& seen, const Store& store) {
    return firstOccurrence(id, seen) && store.task(id).has_value();
}

bool removedFromStore(const TaskItem& task, const QList<QUuid>& ids, const Store& store) {
    return ids.contains(task.id()) && !store.task(task.id());
}

bool taskNotListed(const TaskItem& task, const QList<TaskItem>& tasks) {
    return std::none_of(tasks.cbegin(), tasks.cend(), [&](const TaskItem& t) { return t.id() == task.id(); });
}

TalkApplied restrictIDs(const TalkApplied& applied, const QSet<QUuid>& keep) {
    if (applied.operation.action == A::taskDuplicate)
        return applied;
    TalkApplied out = applied;
    out.tasks.clear();
    for (const QUuid& id : applied.tasks)
        if (keep.contains(id))
            out.tasks.append(id);
    return out;
}

std::optional<QList<QUuid>> nonEmptyIDs(const QList<QUuid>& ids) {
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

QString operationLabel(const TalkOperation& operation) {
    return TalkReplies::actionLabel(operation.action);
}

}  // namespace qiro::TalkPreviews
