// The task creation tool: the title line read like the capture palette, then
// the fields the operation names. Everything that can be checked is checked
// before the task is made; a later refusal takes the whole creation back.

#include "Qiro/Talk/TalkEntityTools.h"
#include "Qiro/Talk/TalkTaskTools.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/Snapshot.h"

#include <algorithm>

namespace qiro {

using Action = AppCommandRegistry::Action;

namespace {

bool parsesAsDate(const QString& text, const Store& store) {
    return !text.isEmpty() && store.dateParser().parse(text, store.now()).has_value();
}

// The first text that reads as a date; empty when none does.
QString firstParsableDate(const QStringList& texts, const Store& store) {
    for (const QString& text : texts)
        if (parsesAsDate(text, store))
            return text;
    return {};
}

// The description, section, priority and labels the operation gives the new task.
void applyCreatedTaskFields(TaskItem& task, const TalkOperation& operation, const std::optional<QUuid>& sectionID,
                            const std::optional<Priority>& priority) {
    task.setDescription(operation.notes.isEmpty() ? operation.destination : operation.notes);
    task.setSectionID(sectionID);
    if (priority)
        task.setPriority(*priority);
    QStringList labels = task.labels();
    for (const QString& label : operation.values) {
        if (label.isEmpty())
            continue;
        const bool present = std::any_of(labels.cbegin(), labels.cend(),
                                         [&](const QString& have) { return sameNameIgnoringCase(have, label); });
        if (!present)
            labels << label;
    }
    task.setLabels(labels);
}

}  // namespace

void TalkEntityTools::createTask(const TalkOperation& operation, const TalkIntent& intent,
                                 QList<QUuid>& touchedTasks) {
    Store& store = this->store();
    const Project project = operation.project.isEmpty() ? store.inbox()
                                                        : TalkResolution::resolveProject(operation.project, false, store);
    if (operation.value.trimmed().isEmpty())
        talkToolFailure(QStringLiteral("What should the task be called?"));

    std::optional<QUuid> sectionID;
    if (!operation.section.isEmpty()) {
        TalkOperation lookup = operation;
        lookup.target = operation.section;
        lookup.project = project.name;
        const ProjectSection section = TalkResolution::resolveSection(lookup, store);
        if (section.isArchived())
            talkToolFailure(QStringLiteral("Choose an active section."));
        sectionID = section.id;
    }

    QString dueWords = operation.recurrence;
    if (dueWords.isEmpty())
        dueWords = operation.due;
    if (dueWords.isEmpty())
        dueWords = firstParsableDate({intent.label, intent.date}, store);
    if (!dueWords.isEmpty() && !parsesAsDate(dueWords, store))
        talkToolFailure(QStringLiteral("Which due date should I use?"));

    std::optional<Priority> priority;
    if (operation.number != 0) {
        priority = priorityFromRaw(operation.number);
        if (!priority)
            talkToolFailure(QStringLiteral("Which priority: P1–P4?"));
    }

    const QString startWords = operation.start.isEmpty() ? intent.from : operation.start;
    QString reminderWords = operation.reminder;
    if (reminderWords.isEmpty() && !intent.to.isEmpty())
        reminderWords = intent.to + QStringLiteral(" 9am");
    const std::int64_t duration = operation.duration != 0 ? operation.duration : intent.index;

    const Snapshot before = store.snapshot();
    const auto created = store.quickAdd(operation.value, project.id);
    if (!created)
        talkToolFailure(QStringLiteral("What should the task be called?"));
    const QUuid id = created->id();

    try {
        store.update(id, [&](TaskItem& task) { applyCreatedTaskFields(task, operation, sectionID, priority); });
        if (!dueWords.isEmpty() && !store.applyDue(id, dueWords))
            talkToolFailure(QStringLiteral("Which due date should I use?"));
        if (!startWords.isEmpty() && !store.setStartDate(id, startWords))
            talkToolFailure(QStringLiteral("Which start date should I use?"));
        QMap<QUuid, QUuid> started;
        QList<QUuid> stopped;
        if (!reminderWords.isEmpty() || operation.reminderOffset >= 0) {
            TalkOperation reminder(Action::taskReminderAdd, TalkOperation::Scope::last, QString(), reminderWords);
            reminder.number = std::max<std::int64_t>(operation.reminderOffset, 0);
            m_taskTools.runTaskTool(reminder, id, started, stopped);
        }
        if (duration != 0) {
            TalkOperation placing(Action::taskDuration, TalkOperation::Scope::last, QString(), QString());
            placing.number = duration;
            m_taskTools.runTaskTool(placing, id, started, stopped);
        }
    } catch (...) {
        // Nothing of the half-made task stays.
        store.restore(TalkStoreDelta::between(before, store.snapshot()), std::nullopt);
        throw;
    }

    touchedTasks << id;
    if (const std::optional<TaskItem> made = store.task(id)) {
        m_reach.requests.showLandingTask(id);
        // A "#name" of a project no one had made it: the sidebar shows it.
        const bool madeProject = std::none_of(before.projects.cbegin(), before.projects.cend(),
                                              [&](const Project& p) { return p.id == made->projectID(); });
        if (madeProject)
            m_reach.requests.revealProject(made->projectID());
    }
}

}  // namespace qiro
