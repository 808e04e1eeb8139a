#pragma once
// The task tools: one task-level action of an assistant operation carried out
// on one existing task, through the store and the task actions. The
// dispatcher calls `runTaskTool` once per task id of an operation, after its
// payload, permission and confirmation checks; the entity tools call it for a
// new task's reminder and duration.
//
// A refusal or question is a thrown TalkToolFailure with one sentence for the
// owner, thrown before anything changes (a recurrence's start date, set first,
// stays). The tools record nothing for Undo: the dispatcher takes the store
// difference around the step. The hand-off actions add to the step's `started`
// (task id -> the draft's token after the action) and `stopped` lists.
//
// Main thread only.

#include "QiroCore/Assistant/TalkOperation.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

namespace qiro {

class Store;
class TaskLinkCopier;
class TalkHandoffRoute;
class TaskItem;

class TalkTaskTools {
public:
    TalkTaskTools(Store& store, TaskLinkCopier& taskLinks, TalkHandoffRoute& handoffs);

    // Runs the operation's action on the task. Throws TalkToolFailure:
    // "That task no longer exists." before anything else, "Please choose a task
    // action." for an action that is not a task action, and each action's own
    // refusals; the resolvers' failures pass through.
    void runTaskTool(const TalkOperation& operation, const QUuid& taskID, QMap<QUuid, QUuid>& started,
                     QList<QUuid>& stopped);

    // Whether the task tools take the action.
    static bool isTaskAction(AppCommandRegistry::Action action);

    // The sentences.
    static constexpr const char16_t* kNoTask = u"That task no longer exists.";
    static constexpr const char16_t* kNotTaskAction = u"Please choose a task action.";

private:
    using Action = AppCommandRegistry::Action;

    // Fields and structure (TalkTaskTools.cpp).
    void complete(const TaskItem& task, Action action);
    void setRecurrence(const TalkOperation& operation, const TaskItem& task);
    void setSection(const TalkOperation& operation, const TaskItem& task);
    void editLabels(const TalkOperation& operation, const TaskItem& task);
    void addSubtasks(const TalkOperation& operation, const TaskItem& task);
    void duplicate(const TaskItem& task);
    void deleteTask(const TaskItem& task);
    void reorder(const TalkOperation& operation, const TaskItem& task);

    // The day plan and reminders (TalkTaskTools+DayPlan.cpp).
    void unplace(const TaskItem& task);
    void place(const TalkOperation& operation, const TaskItem& task, bool exactTime);
    void addReminder(const TalkOperation& operation, const TaskItem& task);
    void removeReminders(const TalkOperation& operation, const TaskItem& task);

    // Hand-offs, results and proposed lines (TalkTaskTools+Handoff.cpp).
    void runHandoffAction(const TalkOperation& operation, const TaskItem& task, QMap<QUuid, QUuid>& started,
                          QList<QUuid>& stopped);
    void answer(const TalkOperation& operation, const TaskItem& task);
    void learnedLine(const TalkOperation& operation, const TaskItem& task);
    void recordStarted(const QUuid& taskID, QMap<QUuid, QUuid>& started) const;

    Store& store() const;

    Store& m_store;
    TaskLinkCopier& m_taskLinks;
    TalkHandoffRoute& m_handoffs;
};

}  // namespace qiro
