#include "Qiro/FieldEdits/FieldRestValues.h"

#include "Qiro/FieldEdits/FieldTexts.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

bool FieldRestValues::showsNothing() const {
    return !due && !start && priority == Priority::p4 && labels.isEmpty() && !reminder && !duration;
}

std::optional<QString> FieldRestValues::sectionName(const QUuid& sectionID, const Store& store) {
    const std::optional<ProjectSection> section = store.section(sectionID);
    return section ? std::optional(section->name) : std::nullopt;
}

std::optional<Project> FieldRestValues::projectNamed(const QString& name, const Store& store) {
    for (const Project& project : store.activeProjects()) {
        if (project.name.compare(name, Qt::CaseInsensitive) == 0)
            return project;
    }
    return std::nullopt;
}

FieldRestValues FieldRestValues::fromParse(const QuickAddResult& result, const Store& store,
                                           const std::optional<QUuid>& defaultProject) {
    FieldRestValues values;
    values.due = result.explicitNoDate ? std::nullopt : result.due;
    values.start = result.startDate;
    values.priority = result.priority.value_or(Priority::p4);
    values.labels = result.labels;
    if (!result.explicitNoReminder) {
        // What the task will be reminded of once added: the typed reminders,
        // after the default one when it applies (the store's own rule), so
        // the chip never leaves out a reminder that will ring.
        TaskItem added;
        added.setDue(values.due);
        QList<Reminder> typed;
        for (const Reminder::Kind& kind : result.reminders)
            typed.append(Reminder(QUuid(), added.id(), kind));
        QList<Reminder::Kind> kinds;
        for (const Reminder& reminder : store.snapshot().reminderSettings.effectiveReminders(added, typed))
            kinds << reminder.kind;
        if (!kinds.isEmpty())
            values.reminder = FieldTexts::remindersText(kinds, values.due, store.now(), store.calendar());
    }
    values.duration = result.duration;
    if (result.projectName) {
        if (const std::optional<Project> project = projectNamed(*result.projectName, store))
            values.project = ProjectChip{project->name, project->color};
        else
            values.project = ProjectChip{*result.projectName, std::nullopt};
    } else if (defaultProject) {
        if (const std::optional<Project> project = store.project(*defaultProject))
            values.project = ProjectChip{project->name, project->color};
    }
    values.section = result.sectionName;
    return values;
}

FieldRestValues FieldRestValues::fromTask(const TaskItem& task, const Store& store) {
    FieldRestValues values;
    values.due = task.due();
    values.start = task.startDate();
    values.priority = task.priority();
    values.labels = task.labels();
    values.overdue = store.isOverdue(task);
    // Every reminder that will ring, the default one included: the field
    // line writes the same list and the notifications fire for each.
    QList<Reminder::Kind> kinds;
    for (const Reminder& reminder : store.upcomingReminders(task.id())) {
        if (!reminder.isSnooze.value_or(false))
            kinds << reminder.kind;
    }
    if (!kinds.isEmpty())
        values.reminder = FieldTexts::remindersText(kinds, task.due(), store.now(), store.calendar());
    values.duration = store.duration(task.id());
    if (task.sectionID())
        values.section = sectionName(*task.sectionID(), store);
    return values;
}

}  // namespace qiro
