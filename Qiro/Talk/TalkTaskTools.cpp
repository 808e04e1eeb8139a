#include "Qiro/Talk/TalkTaskTools.h"
#include "QiroCore/Assistant/TalkDayKey.h"

#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Roles/TaskLinkCopier.h"
#include "QiroCore/Assistant/AnswerNotes.h"
#include "QiroCore/Assistant/TalkFieldText.h"
#include "QiroCore/Assistant/TalkPreviews.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Persistence/TestDataIsolation.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"

#include <QThread>

#include <algorithm>
#include <QHash>
#include <QSet>

namespace qiro {

using Action = AppCommandRegistry::Action;

namespace {

QString cleaned(const QString& value) {
    return TalkFieldText::normalizeFieldText(value).text;
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// The strings that are not empty, unchanged and in order.
QStringList nonEmptyNames(const QStringList& names) {
    QStringList out;
    for (const QString& name : names)
        if (!name.isEmpty())
            out << name;
    return out;
}

// The subtask titles of the value, then of the values: the ones with text
// besides white space, untrimmed and in order.
QStringList subtaskTitles(const QString& value, const QStringList& values) {
    QStringList out;
    for (const QString& title : QStringList{value} + values)
        if (!isBlank(title))
            out << title;
    return out;
}

}  // namespace

TalkTaskTools::TalkTaskTools(Store& store, TaskLinkCopier& taskLinks, TalkHandoffRoute& handoffs)
    : m_store(store), m_taskLinks(taskLinks), m_handoffs(handoffs) {}

Store& TalkTaskTools::store() const {
    return m_store;
}

bool TalkTaskTools::isTaskAction(Action action) {
    switch (action) {
    case Action::taskComplete:
    case Action::taskCompleteForever:
    case Action::taskCompleteReset:
    case Action::taskUncomplete:
    case Action::taskDue:
    case Action::taskStartDate:
    case Action::taskRecurrence:
    case Action::taskPriority:
    case Action::taskRename:
    case Action::taskDescription:
    case Action::taskProject:
    case Action::taskSection:
    case Action::taskLabelsAdd:
    case Action::taskLabelsRemove:
    case Action::taskLabelsClear:
    case Action::taskSubtask:
    case Action::taskComment:
    case Action::taskDuplicate:
    case Action::taskDelete:
    case Action::taskReorder:
    case Action::taskCollapse:
    case Action::taskIndent:
    case Action::taskOutdent:
    case Action::taskCopyLink:
    case Action::taskDuration:
    case Action::taskPlace:
    case Action::taskUnplace:
    case Action::taskReminderAdd:
    case Action::taskReminderRemove:
    case Action::taskReminderDefault:
    case Action::agentStart:
    case Action::agentStop:
    case Action::agentAnswer:
    case Action::agentRetry:
    case Action::agentAccept:
    case Action::agentDismiss:
    case Action::agentEditResult:
    case Action::agentAddSuggestions:
    case Action::agentHoldSuggestions:
    case Action::agentCopyDraft:
    case Action::agentHoldDraft:
    case Action::agentKeepWatching:
    case Action::agentAnswerDefault:
    case Action::agentLearnAccept:
    case Action::agentLearnDecline:
    case Action::agentLearnUndo:
    case Action::agent_message:
        return true;
    default:
        return false;
    }
}

void TalkTaskTools::runTaskTool(const TalkOperation& operation, const QUuid& taskID, QMap<QUuid, QUuid>& started,
                                QList<QUuid>& stopped) {
    Q_ASSERT(QThread::currentThread() == m_store.thread());
    const auto found = store().task(taskID);
    if (!found)
        talkToolFailure(kNoTask);
    const TaskItem& task = *found;
    const QUuid id = task.id();

    switch (operation.action) {
    case Action::taskComplete:
    case Action::taskCompleteForever:
    case Action::taskCompleteReset:
        complete(task, operation.action);
        return;
    case Action::taskUncomplete:
        store().uncomplete(id);
        return;
    case Action::taskDue:
        if (!store().applyDue(id, cleaned(operation.value)))
            talkToolFailure(u"Which due date and time should I use?");
        return;
    case Action::taskStartDate:
        if (!store().setStartDate(id, cleaned(operation.value)))
            talkToolFailure(u"Which start date should I use?");
        return;
    case Action::taskRecurrence:
        setRecurrence(operation, task);
        return;
    case Action::taskPriority: {
        const auto priority = priorityFromRaw(operation.number);
        if (!priority)
            talkToolFailure(u"Which priority: P1, P2, P3 or P4?");
        store().update(id, [&](TaskItem& t) { t.setPriority(*priority); });
        return;
    }
    case Action::taskRename:
        if (isBlank(operation.value))
            talkToolFailure(u"What should the title be?");
        store().update(id, [&](TaskItem& t) { t.setContent(operation.value); });
        return;
    case Action::taskDescription:
        // The description as given (empty clears it); the answer notes are kept as the answer's.
        setTaskDescriptionKeepingAnswer(store(), operation.value, id);
        return;
    case Action::taskProject: {
        // The whole subtree moves and leaves its old section, so no tree spans two projects.
        const Project project = TalkResolution::resolveProject(operation.destination, false, store());
        store().moveTasksToProject({id}, project.id);
        return;
    }
    case Action::taskSection:
        setSection(operation, task);
        return;
    case Action::taskLabelsAdd:
    case Action::taskLabelsRemove:
    case Action::taskLabelsClear:
        editLabels(operation, task);
        return;
    case Action::taskSubtask:
        addSubtasks(operation, task);
        return;
    case Action::taskComment:
        if (operation.value.isEmpty())
            talkToolFailure(u"What comment should I add?");
        // The model's words are the assistant's, never the owner's.
        store().addComment(operation.value, id, std::nullopt, Comment::Author::agent);
        return;
    case Action::taskDuplicate:
        duplicate(task);
        return;
    case Action::taskDelete:
        deleteTask(task);
        return;
    case Action::taskReorder:
        reorder(operation, task);
        return;
    case Action::taskCollapse: {
        const bool collapsed = TalkResolution::resolveOnOff(operation.value);
        store().update(id, [&](TaskItem& t) { t.setIsCollapsed(collapsed); });
        return;
    }
    case Action::taskIndent:
        if (!store().indent(id))
            talkToolFailure(u"That task has no preceding sibling to indent under.");
        return;
    case Action::taskOutdent:
        if (!store().outdent(id))
            talkToolFailure(u"That task is already at the top level.");
        return;
    case Action::taskCopyLink:
        if (!TestDataIsolation::isolation())
            m_taskLinks.copyTaskLinks(id);
        return;
    case Action::taskUnplace:
        unplace(task);
        return;
    case Action::taskDuration:
        if (operation.number == 0)
            unplace(task);
        else
            place(operation, task, false);
        return;
    case Action::taskPlace:
        place(operation, task, true);
        return;
    case Action::taskReminderAdd:
        addReminder(operation, task);
        return;
    case Action::taskReminderRemove:
        removeReminders(operation, task);
        return;
    case Action::taskReminderDefault:
        store().setUsesDefaultReminder(TalkResolution::resolveOnOff(operation.value), id);
        return;
    default:
        if (isTaskAction(operation.action)) {
            runHandoffAction(operation, task, started, stopped);
            return;
        }
        talkToolFailure(kNotTaskAction);
    }
}

// A. Completion: the hand-offs the completion closes end first.
void TalkTaskTools::complete(const TaskItem& task, Action action) {
    const bool forever = action == Action::taskCompleteForever;
    m_handoffs.restoreAllForCompletion(task.id(), forever);
    std::optional<bool> reset;
    if (action == Action::taskCompleteReset)
        reset = true;
    store().complete(task.id(), reset, forever);
}

// B. Recurrence: the start date first; empty words end the repetition and keep the date.
void TalkTaskTools::setRecurrence(const TalkOperation& operation, const TaskItem& task) {
    if (!operation.start.isEmpty() && !store().setStartDate(task.id(), operation.start))
        talkToolFailure(u"Which start date should I use?");
    if (operation.value.isEmpty()) {
        const CivilCalendar& calendar = store().calendar();
        store().update(task.id(), [&](TaskItem& t) {
            if (!t.due())
                return;
            Due due = *t.due();
            due.isRecurring = false;
            due.string = talkDayKey(due.date, calendar);
            t.setDue(due);
        });
        return;
    }
    if (!store().applyRecurrence(task.id(), cleaned(operation.value)))
        talkToolFailure(u"What repeating schedule should I use?");
}

// C. Section: empty leaves the section; else a section of the task's own project.
void TalkTaskTools::setSection(const TalkOperation& operation, const TaskItem& task) {
    if (operation.destination.isEmpty()) {
        store().update(task.id(), [](TaskItem& t) { t.setSectionID(std::nullopt); });
        return;
    }
    TalkOperation lookup = operation;
    lookup.target = operation.destination;
    const auto project = store().project(task.projectID());
    lookup.project = project ? project->name : QString();
    const ProjectSection section = TalkResolution::resolveSection(lookup, store());
    static constexpr const char16_t* kActive = u"Choose an active section for a top-level task in this project.";
    if (section.isArchived())
        talkToolFailure(kActive);
    if (!store().moveTaskToSection(task.id(), section.id, std::max<std::int64_t>(0, operation.number - 1)))
        talkToolFailure(kActive);
}

// D. Labels, one bulk edit per name on the one task.
void TalkTaskTools::editLabels(const TalkOperation& operation, const TaskItem& task) {
    const QStringList names =
        nonEmptyNames(operation.values.isEmpty() ? QStringList{operation.value} : operation.values);
    const QSet<QUuid> ids{task.id()};
    if (operation.action == Action::taskLabelsClear)
        store().bulkEdit(ids, Store::BulkEdit{Store::BulkEdit::ClearLabels{}});
    else if (names.isEmpty())
        talkToolFailure(u"Which label should I use?");
    for (const QString& name : names) {
        if (operation.action == Action::taskLabelsAdd)
            store().bulkEdit(ids, Store::BulkEdit{Store::BulkEdit::AddLabel{name}});
        else
            store().bulkEdit(ids, Store::BulkEdit{Store::BulkEdit::RemoveLabel{name}});
    }
}

// E. Subtasks: one level only.
void TalkTaskTools::addSubtasks(const TalkOperation& operation, const TaskItem& task) {
    if (task.parentID())
        talkToolFailure(u"Subtasks cannot contain more subtasks.");
    const QStringList titles = subtaskTitles(operation.value, operation.values);
    if (titles.isEmpty())
        talkToolFailure(u"What should the subtask be called?");
    for (const QString& title : titles)
        store().quickAdd(title, std::nullopt, task.id());
}

// F. Duplicate: the copy half a step after the task, its subtasks under the copy.
void TalkTaskTools::duplicate(const TaskItem& task) {
    QList<TaskItem> originals{task};
    originals += store().children(task.id());
    QHash<QUuid, QUuid> copies;
    const Instant now = store().now();
    for (const TaskItem& original : originals) {
        TaskFields fields;
        fields.id = QUuid::createUuid();
        fields.content = original.content();
        fields.description = original.description();
        fields.priority = original.priority();
        fields.projectID = original.projectID();
        fields.labels = original.labels();
        fields.due = original.due();
        fields.createdAt = now;
        fields.childOrder = original.childOrder() + 0.5;
        fields.dayOrder = 0;
        fields.parentID = original.id() == task.id() ? task.parentID().toOptional()
                                                     : std::optional<QUuid>(copies.value(*original.parentID()));
        fields.startDate = original.startDate();
        fields.sectionID = original.sectionID();
        TaskItem copy(std::move(fields));
        store().insertTask(copy);
        copies.insert(original.id(), copy.id());
    }
}

// The task, its subtasks at any depth: none may have a running or waiting hand-off.
void TalkTaskTools::deleteTask(const TaskItem& task) {
    if (TalkPreviews::taskTreeHasOpenHandoff(task.id(), store(), m_handoffs.drafts()))
        talkToolFailure(u"Stop the agent before deleting this task.");
    store().deleteTasks(task.id());
}

// G. Reorder among the siblings by the 1-based position asked for.
void TalkTaskTools::reorder(const TalkOperation& operation, const TaskItem& task) {
    if (task.isCompleted())
        talkToolFailure(u"Reopen this task before changing its list position.");
    QList<TaskItem> siblings;
    if (task.parentID()) {
        for (const TaskItem& child : store().children(*task.parentID()))
            if (!child.isCompleted())
                siblings << child;
    } else {
        siblings = store().projectTasks(task.projectID());
    }
    qsizetype target = std::max<std::int64_t>(0, operation.number - 1);
    qsizetype current = 0;
    for (qsizetype i = 0; i < siblings.size(); ++i)
        if (siblings[i].id() == task.id()) {
            current = i;
            break;
        }
    if (current < target)
        ++target;
    store().moveTask({task.id()}, siblings, target, &TaskFields::childOrder);
}

}  // namespace qiro
