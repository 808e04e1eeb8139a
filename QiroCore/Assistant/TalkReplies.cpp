#include "QiroCore/Assistant/TalkReplies.h"

#include "QiroCore/Assistant/TalkStepQuestion.h"

#include "QiroCore/Assistant/TalkReplyText.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace qiro::TalkReplies {

namespace {

using A = AppCommandRegistry::Action;

QString number(std::int64_t n) {
    return QString::number(n);
}

std::optional<TaskItem> taskIn(const QUuid& id, const Snapshot& snapshot) {
    for (const TaskItem& t : snapshot.tasks)
        if (t.id() == id)
            return t;
    return std::nullopt;
}

// The values of one sentence, worked out once.
struct Context {
    const TalkOperation& op;
    const QList<QUuid>& tasks;
    const QList<TalkEntityRow>& entities;
    const Snapshot& before;
    const Store& store;

    QString TASKS;
    QString ENTITY;
    std::optional<TaskItem> theTask;
    std::optional<TaskItem> theTaskBefore;
    QString LABELS;
    bool ON = true;
    QString VALUE;
    QString LOWER;
    QString DEST;
    QString MINUTES;

    Context(const TalkOperation& op, const QList<QUuid>& tasks, const QList<TalkEntityRow>& entities,
            const Snapshot& before, const Store& store)
        : op(op), tasks(tasks), entities(entities), before(before), store(store) {
        TASKS = taskPhrase(tasks, before, store);
        if (!entities.isEmpty())
            ENTITY = entities.front().title;
        else
            ENTITY = trimmedText(op.target.isEmpty() ? op.project : op.target);
        if (tasks.size() == 1) {
            theTask = store.task(tasks.front());
            theTaskBefore = taskIn(tasks.front(), before);
        }
        QStringList names;
        for (const QString& n : QStringList{op.value} + op.values) {
            const QString t = trimmedText(n);
            if (!t.isEmpty())
                names.append(t);
        }
        LABELS = names.isEmpty() ? QString() : labelPhrase(names);
        ON = TalkResolution::onOffValue(op.value).value_or(true);
        VALUE = trimmedText(op.value);
        LOWER = op.value.toLower();
        DEST = trimmedText(op.destination);
        MINUTES = durationWords(op.number);
    }

    bool matchesFirstEntity(const QUuid& id) const { return !entities.isEmpty() && entities.front().id == id; }

    QString oldProjectName() const {
        for (const Project& p : before.projects)
            if (matchesFirstEntity(p.id))
                return p.name;
        return trimmedText(op.target);
    }

    QString oldSectionName() const {
        for (const ProjectSection& s : before.sections)
            if (matchesFirstEntity(s.id))
                return s.name;
        return trimmedText(op.target);
    }
};

QString taskSentence(const Context& c) {
    const Store& store = c.store;
    const TalkOperation& op = c.op;
    const QString& TASKS = c.TASKS;
    switch (op.action) {
    case A::taskComplete: return "Completed " + TASKS + ".";
    case A::taskCompleteForever: return "Completed " + TASKS + " for good.";
    case A::taskCompleteReset: return "Completed " + TASKS + " and reset its subtasks.";
    case A::taskUncomplete: return "Reopened " + TASKS + ".";
    case A::taskDue:
        if (c.theTask && c.theTask->due())
            return "Moved " + TASKS + " to " + dueWords(*c.theTask->due(), store) + ".";
        if (c.theTask || op.value.isEmpty())
            return "Took the date off " + TASKS + ".";
        return "Moved " + TASKS + " to " + c.VALUE + ".";
    case A::taskStartDate:
        if (c.theTask && c.theTask->startDate())
            return capitalizedFirst(TASKS) + " starts " +
                   TalkReplyText::relativeDayName(*c.theTask->startDate(), store.now(), store.calendar()) + ".";
        if (op.value.isEmpty())
            return "Took the start date off " + TASKS + ".";
        return "Set when " + TASKS + " starts.";
    case A::taskRecurrence:
        if (c.theTask && c.theTask->due()) {
            if (c.theTask->due()->isRecurring)
                return capitalizedFirst(TASKS) + " now repeats " + c.theTask->due()->string + ".";
            return capitalizedFirst(TASKS) + " no longer repeats.";
        }
        if (op.value.isEmpty())
            return capitalizedFirst(TASKS) + " no longer repeats.";
        return capitalizedFirst(TASKS) + " now repeats.";
    case A::taskPriority:
        if (c.theTask)
            return "Set " + TASKS + " to priority " + number(rawValue(c.theTask->priority())) + ".";
        return "Set " + TASKS + " to priority " + number(op.number > 1 ? op.number : 1) + ".";
    case A::taskRename:
        if (c.theTask && c.theTaskBefore)
            return "Renamed " + c.theTaskBefore->content() + " to " + c.theTask->content() + ".";
        return "Renamed " + TASKS + ".";
    case A::taskDescription:
        if (op.value.isEmpty())
            return "Cleared the description of " + TASKS + ".";
        return "Updated the description of " + TASKS + ".";
    case A::taskProject:
        if (c.theTask)
            if (const std::optional<Project> project = store.project(c.theTask->projectID()))
                return "Moved " + TASKS + " to " + project->name + ".";
        return "Moved " + TASKS + " to " + c.DEST + ".";
    case A::taskSection:
        if (c.theTask && c.theTask->sectionID())
            if (const std::optional<ProjectSection> s = store.section(*c.theTask->sectionID()))
                return "Moved " + TASKS + " to " + s->name + ".";
        if (op.destination.isEmpty())
            return "Took " + TASKS + " out of its section.";
        return "Moved " + TASKS + " to " + c.DEST + ".";
    case A::taskLabelsAdd:
        if (c.LABELS.isEmpty())
            return "Labelled " + TASKS + ".";
        return "Added " + c.LABELS + " to " + TASKS + ".";
    case A::taskLabelsRemove:
        if (c.LABELS.isEmpty())
            return "Removed labels from " + TASKS + ".";
        return "Removed " + c.LABELS + " from " + TASKS + ".";
    case A::taskLabelsClear: return "Cleared the labels on " + TASKS + ".";
    case A::taskDuration:
        if (op.number == 0)
            return "Cleared how long " + TASKS + " takes.";
        return capitalizedFirst(TASKS) + " now takes " + c.MINUTES + ".";
    case A::taskPlace: return "Blocked out " + c.MINUTES + " for " + TASKS + ".";
    case A::taskUnplace: return "Took " + TASKS + " off the calendar.";
    case A::taskReminderAdd:
        if (c.VALUE.isEmpty())
            return "I'll remind you " + c.MINUTES + " before " + TASKS + ".";
        return "I'll remind you about " + TASKS + " " + c.VALUE + ".";
    case A::taskReminderRemove: return "Removed the reminder on " + TASKS + ".";
    case A::taskReminderDefault:
        return c.ON ? "Added the usual reminder to " + TASKS + "." : "Took the usual reminder off " + TASKS + ".";
    case A::taskCreate:
        if (c.tasks.size() == 1 && c.theTask) {
            const std::optional<Project> project = store.project(c.theTask->projectID());
            const bool madeProject = project && std::none_of(c.before.projects.cbegin(), c.before.projects.cend(),
                                                             [&](const Project& p) { return p.id == project->id; });
            if (madeProject)
                return "Added " + c.theTask->content() + " to the new project " + project->name + ".";
            if (project && !project->isInbox)
                return "Added " + c.theTask->content() + " to " + project->name + ".";
            return "Added " + c.theTask->content() + ".";
        }
        if (c.tasks.size() < 4)
            return "Added " + TASKS + ".";
        return "Added " + number(c.tasks.size()) + " tasks.";
    case A::taskSubtask: {
        QSet<QUuid> existed;
        for (const TaskItem& t : c.before.tasks)
            existed.insert(t.id());
        QList<QUuid> fresh;
        QList<QUuid> parents;
        for (const QUuid& id : c.tasks) {
            if (existed.contains(id))
                continue;
            fresh.append(id);
            if (const std::optional<TaskItem> t = store.task(id); t && t->parentID() && !parents.contains(*t->parentID()))
                parents.append(*t->parentID());
        }
        const QString parentPhrase = taskPhrase(parents, c.before, store);
        if (fresh.size() == 1)
            return "Added the subtask " + taskPhrase(fresh, c.before, store) + " to " + parentPhrase + ".";
        return "Added " + number(fresh.size()) + " subtasks to " + parentPhrase + ".";
    }
    case A::taskComment: return "Added a comment to " + TASKS + ".";
    case A::taskDuplicate: {
        QSet<QUuid> existed;
        for (const TaskItem& t : c.before.tasks)
            existed.insert(t.id());
        QList<QUuid> sources;
        for (const QUuid& id : c.tasks)
            if (existed.contains(id))
                sources.append(id);
        return "Duplicated " + taskPhrase(sources, c.before, store) + ".";
    }
    case A::taskDelete: return "Deleted " + TASKS + ".";
    case A::taskReorder: return "Moved " + TASKS + ".";
    case A::taskCollapse: {
        const bool folded = c.theTask ? c.theTask->isCollapsed() : c.ON;
        return folded ? "Folded the subtasks of " + TASKS + "." : "Unfolded the subtasks of " + TASKS + ".";
    }
    case A::taskIndent: return "Indented " + TASKS + ".";
    case A::taskOutdent: return "Outdented " + TASKS + ".";
    case A::taskCopyLink: return QStringLiteral("Task link copied.");
    default: return {};
    }
}

QString agentSentence(const Context& c) {
    const QString& TASKS = c.TASKS;
    switch (c.op.action) {
    case A::agentStart: return "Kiv started on " + TASKS + ".";
    case A::agentStop: return "Stopped Kiv on " + TASKS + ". It's yours again.";
    case A::agentAnswer: return "Sent your answer to Kiv on " + TASKS + ".";
    case A::agentRetry: return "Kiv is trying " + TASKS + " again.";
    case A::agentAccept: return "Accepted Kiv's result on " + TASKS + ".";
    case A::agentDismiss: return "Dismissed Kiv's result on " + TASKS + ".";
    case A::agentEditResult: return "Updated Kiv's result on " + TASKS + ".";
    case A::agentAddSuggestions: return "Added Kiv's suggested subtasks to " + TASKS + ".";
    case A::agentHoldSuggestions: return "Kept Kiv's suggestions on " + TASKS + " for later.";
    case A::agentCopyDraft: return "Copied Kiv's draft from " + TASKS + ".";
    case A::agentHoldDraft: return "Kept Kiv's draft on " + TASKS + " for later.";
    case A::agentKeepWatching: return "Kiv is watching " + TASKS + " again.";
    case A::agentAnswerDefault: return "Sent Kiv the suggested answer on " + TASKS + ".";
    case A::agentLearnAccept: return "Added what Kiv learned from " + TASKS + ".";
    case A::agentLearnDecline: return "Left out what Kiv learned from " + TASKS + ".";
    case A::agentLearnUndo: return "Removed what Kiv learned from " + TASKS + ".";
    case A::agent_message: return "Sent your message to Kiv on " + TASKS + ".";
    default: return {};
    }
}

QString entitySentence(const Context& c) {
    const QString& ENTITY = c.ENTITY;
    const TalkOperation& op = c.op;
    switch (op.action) {
    case A::projectCreate: return "Created the project " + ENTITY + ".";
    case A::projectRename: return "Renamed " + c.oldProjectName() + " to " + ENTITY + ".";
    case A::projectArchive: return "Archived " + ENTITY + ".";
    case A::projectRestore: return "Restored " + ENTITY + ".";
    case A::projectDelete: return "Deleted the project " + ENTITY + ".";
    case A::projectDuplicate: return "Made a copy: " + ENTITY + ".";
    case A::projectMove:
        if (op.destination.isEmpty())
            return "Moved " + ENTITY + " to the top level.";
        return "Moved " + ENTITY + " into " + c.DEST + ".";
    case A::projectFavorite:
        return c.ON ? "Added " + ENTITY + " to Favorites." : "Took " + ENTITY + " out of Favorites.";
    case A::projectColor: return "Made " + ENTITY + " " + c.LOWER + ".";
    case A::projectBrief: return "Updated the " + ENTITY + " brief.";
    case A::projectLayout: return "Switched " + ENTITY + " to " + c.LOWER + " view.";
    case A::projectCollapse: return c.ON ? "Folded " + ENTITY + "." : "Unfolded " + ENTITY + ".";
    case A::projectReorder: return "Moved " + ENTITY + ".";
    case A::sectionCreate: {
        const QString project = c.entities.isEmpty() ? trimmedText(op.project) : c.entities.front().detail;
        if (project.isEmpty())
            return "Added the section " + ENTITY + ".";
        return "Added the section " + ENTITY + " to " + project + ".";
    }
    case A::sectionRename: return "Renamed the section " + c.oldSectionName() + " to " + ENTITY + ".";
    case A::sectionArchive: return "Archived the section " + ENTITY + ".";
    case A::sectionRestore: return "Restored the section " + ENTITY + ".";
    case A::sectionDelete: return "Deleted the section " + ENTITY + ".";
    case A::sectionDeleteWithTasks: return "Deleted the section " + ENTITY + " and its tasks.";
    case A::sectionReorder: return "Moved the section " + ENTITY + ".";
    case A::sectionCollapse:
        return c.ON ? "Folded the section " + ENTITY + "." : "Unfolded the section " + ENTITY + ".";
    case A::sectionMove: return "Moved the section " + ENTITY + " to " + c.DEST + ".";
    case A::labelCreate: return "Created the label @" + c.VALUE + ".";
    case A::labelRename: return "Renamed the label to @" + c.VALUE + ".";
    case A::labelDelete: return "Deleted the label @" + ENTITY + ".";
    case A::filterCreate: return "Saved the filter " + ENTITY + ".";
    case A::filterRename: return "Renamed the filter " + trimmedText(op.target) + " to " + ENTITY + ".";
    case A::filterEdit: return "Updated the filter " + ENTITY + ".";
    case A::filterDelete: return "Deleted the filter " + ENTITY + ".";
    case A::filterFavorite:
        return c.ON ? "Added the filter " + ENTITY + " to Favorites." : "Took the filter " + ENTITY + " out of Favorites.";
    default: return {};
    }
}

QString otherSentence(const Context& c) {
    const TalkOperation& op = c.op;
    switch (op.action) {
    case A::viewOpen:
    case A::open_page:
    case A::activityOpen: return QStringLiteral("Opened.");
    case A::viewSort: return "Sorted by " + c.LOWER + ".";
    case A::viewGroup: return c.LOWER == u"none" ? QStringLiteral("Stopped grouping.") : "Grouped by " + c.LOWER + ".";
    case A::viewCompleted: return c.ON ? QStringLiteral("Showing completed tasks.") : QStringLiteral("Hiding completed tasks.");
    case A::viewLayout: return "Switched to " + c.LOWER + " view.";
    case A::viewFilter:
        return op.value.isEmpty() && op.values.isEmpty() ? QStringLiteral("Cleared that filter.")
                                                         : QStringLiteral("Filtered the view.");
    case A::viewDescending: return c.ON ? QStringLiteral("Reversed the order.") : QStringLiteral("Back to the usual order.");
    case A::viewReset: return QStringLiteral("Reset the view.");
    case A::settingsDefaultReminder:
        return c.ON ? "New timed tasks get a reminder " + c.MINUTES + " before."
                    : QStringLiteral("Turned off the usual reminder.");
    case A::settingsResetSubtasks:
        return c.ON ? QStringLiteral("Repeating tasks now reset their subtasks.")
                    : QStringLiteral("Repeating tasks now keep their subtasks checked.");
    case A::settingsTimeZone: return "Your time zone is now " + c.VALUE + ".";
    case A::settingsAbout: return QStringLiteral("Updated About me.");
    case A::settingsAppearance: return "Appearance is now " + c.VALUE + ".";
    case A::settingsWeekStart: return "Week starts on " + c.VALUE + ".";
    case A::settingsTextSize: return QStringLiteral("Text size updated.");
    case A::settingsOpenAtLogin: return c.ON ? QStringLiteral("Open at login is on.") : QStringLiteral("Open at login is off.");
    case A::place_many:
    case A::daySchedule: return QStringLiteral("Planned today.");
    case A::edit_many: return QStringLiteral("Updated the tasks.");
    case A::exportProject: return QStringLiteral("Export dialog opened.");
    case A::dataImport:
    case A::dataExport:
    case A::backupOpen: return QStringLiteral("File dialog opened.");
    case A::undo: return QStringLiteral("Undone.");
    case A::redo: return QStringLiteral("Redone.");
    case A::confirm:
    case A::cancel: return QStringLiteral("Done.");
    default: return {};
    }
}

QStringList valueList(const TalkOperation& op) {
    return QStringList{op.value} + op.values;
}

}  // namespace

QString trimmedText(const QString& text) {
    return text.trimmed();
}

QString capitalizedFirst(const QString& text) {
    if (text.isEmpty())
        return text;
    const char32_t first = text.at(0).isHighSurrogate() && text.size() > 1
                               ? QChar::surrogateToUcs4(text[0], text[1])
                               : static_cast<char32_t>(text[0].unicode());
    const int width = first > 0xFFFF ? 2 : 1;
    return QString::fromUcs4(&first, 1).toUpper() + text.mid(width);
}

QString durationWords(std::int64_t minutes) {
    if (minutes > 0 && minutes % 60 == 0)
        return minutes == 60 ? QStringLiteral("an hour") : number(minutes / 60) + QStringLiteral(" hours");
    if (minutes == 1)
        return QStringLiteral("1 minute");
    return number(minutes) + QStringLiteral(" minutes");
}

QString labelPhrase(const QStringList& names) {
    QStringList out;
    for (const QString& name : names) {
        QString t = trimmedText(name);
        qsizetype start = 0;
        qsizetype end = t.size();
        while (start < end && t[start] == u'@')
            ++start;
        while (end > start && t[end - 1] == u'@')
            --end;
        out.append(QLatin1Char('@') + t.mid(start, end - start));
    }
    return text::formatList(out);
}

QString taskPhrase(const QList<QUuid>& ids, const Snapshot& before, const Store& store) {
    QStringList titles;
    for (const QUuid& id : ids) {
        if (const std::optional<TaskItem> t = store.task(id))
            titles.append(t->content());
        else if (const std::optional<TaskItem> old = taskIn(id, before))
            titles.append(old->content());
    }
    if (titles.isEmpty())
        return ids.size() == 1 ? QStringLiteral("that task") : number(ids.size()) + QStringLiteral(" tasks");
    if (titles.size() <= 3)
        return text::formatList(titles);
    return number(titles.size()) + QStringLiteral(" tasks");
}

QString dueWords(const Due& due, const Store& store) {
    QString words = TalkReplyText::relativeDayName(due.date, store.now(), store.calendar());
    if (due.hasTime)
        words += QStringLiteral(" at ") + TalkReplyText::timeText(due.date, store.calendar());
    return words;
}

QString replySentence(const TalkOperation& operation, const QList<QUuid>& tasks, const QList<TalkEntityRow>& entities,
                      const Snapshot& before, const Store& store) {
    const Context context(operation, tasks, entities, before, store);
    const std::string_view raw = AppCommandRegistry::rawValue(operation.action);
    if (raw.starts_with("task"))
        return taskSentence(context);
    if (raw.starts_with("agent"))
        return agentSentence(context);
    if (QString sentence = entitySentence(context); !sentence.isEmpty())
        return sentence;
    return otherSentence(context);
}

QString replyText(const QList<TalkApplied>& applied, const Store& store) {
    if (applied.isEmpty())
        return QStringLiteral("Updated.");
    if (applied.size() >= 2) {
        const A action = applied.front().operation.action;
        const std::string_view raw = AppCommandRegistry::rawValue(action);
        bool sameAction = true;
        bool sameValues = true;
        for (const TalkApplied& a : applied) {
            sameAction = sameAction && a.operation.action == action;
            sameValues = sameValues && valueList(a.operation) == valueList(applied.front().operation);
        }
        if (sameAction && (sameValues || action == A::taskCreate) && (raw.starts_with("task") || raw.starts_with("agent"))) {
            QList<QUuid> ids;
            QSet<QUuid> seen;
            for (const TalkApplied& a : applied)
                for (const QUuid& id : a.tasks)
                    if (!seen.contains(id)) {
                        seen.insert(id);
                        ids.append(id);
                    }
            return replySentence(applied.back().operation, ids, {}, applied.front().before, store);
        }
    }
    QStringList sentences;
    for (const TalkApplied& a : applied) {
        const QString s = replySentence(a.operation, a.tasks, a.entities, a.before, store);
        if (!sentences.contains(s))
            sentences.append(s);
    }
    if (sentences.size() <= 3)
        return sentences.join(u' ');
    return sentences[0] + u' ' + sentences[1] + QStringLiteral(" And ") + number(sentences.size() - 2) +
           QStringLiteral(" more changes.");
}

QString confirmationQuestion(const TalkOperation& operation, const QList<QUuid>& tasks,
                             const QList<TalkEntityRow>& entities, const Store& store) {
    const QString NAME = entities.isEmpty() ? trimmedText(operation.target) : entities.front().title;
    switch (operation.action) {
    case A::taskDelete:
        return tasks.size() == 1 ? QStringLiteral("Delete this task?")
                                 : "Delete these " + number(tasks.size()) + " tasks?";
    case A::sectionArchive: return "Archive the section " + NAME + "?";
    case A::sectionDelete: return "Delete the section " + NAME + "?";
    case A::sectionDeleteWithTasks: {
        if (entities.isEmpty())
            return "Delete the section " + NAME + " and its tasks?";
        const qsizetype n = TalkStepQuestion::sectionTaskCount(entities.front().id, store);
        return "Delete the section " + NAME + (n == 0 ? QStringLiteral("?") : " and its " + number(n) + (n == 1 ? " task?" : " tasks?"));
    }
    case A::projectArchive: return "Archive the project " + NAME + "?";
    case A::projectDelete: {
        // Counted when the project is known; its tasks go with it.
        if (entities.isEmpty())
            return "Delete the project " + NAME + " and its tasks?";
        const qsizetype n = TalkStepQuestion::projectTaskCount(entities.front().id, store);
        return "Delete the project " + NAME + (n == 0 ? QStringLiteral("?") : " and its " + number(n) + (n == 1 ? " task?" : " tasks?"));
    }
    case A::filterDelete: return "Delete the filter " + NAME + "?";
    case A::labelDelete: return "Delete the label @" + NAME + " from all tasks?";
    case A::exportProject: return "Export " + NAME + "?";
    case A::taskCopyLink: return QStringLiteral("Copy this task's link?");
    case A::agentCopyDraft: return QStringLiteral("Copy Kiv's draft?");
    default: break;
    }
    QString sentence = replySentence(operation, tasks, entities, store.snapshot(), store);
    sentence.chop(1);
    return QStringLiteral("Confirm: ") + sentence + u'?';
}

QString actionLabel(AppCommandRegistry::Action action) {
    switch (action) {
    case A::taskStartDate: return QStringLiteral("Starts");
    case A::taskRecurrence: return QStringLiteral("Repeats");
    case A::taskDescription: return QStringLiteral("Description");
    case A::taskDuration: return QStringLiteral("Takes");
    case A::taskPlace: return QStringLiteral("On the calendar");
    case A::taskReminderAdd: return QStringLiteral("Reminder");
    case A::taskReminderRemove: return QStringLiteral("Reminder removed");
    case A::taskReminderDefault: return QStringLiteral("Usual reminder");
    case A::taskComment: return QStringLiteral("Comment");
    case A::agentAnswer: return QStringLiteral("Your answer");
    case A::agentEditResult: return QStringLiteral("Kiv's result");
    case A::settingsDefaultReminder: return QStringLiteral("Usual reminder");
    case A::settingsResetSubtasks: return QStringLiteral("Reset subtasks on repeat");
    case A::settingsTimeZone: return QStringLiteral("Time zone");
    case A::settingsAbout: return QStringLiteral("About me");
    default: break;
    }
    const QString title = AppCommandRegistry::title(action);
    for (const char* word : {"Task ", "Agent ", "Settings ", "View ", "Project ", "Section ", "Filter "})
        if (title.startsWith(QLatin1String(word)))
            return title.mid(static_cast<qsizetype>(qstrlen(word)));
    return title;
}

std::optional<AppCommandRegistry::Action> actionTitled(const QString& text) {
    // The first action of each title, in catalogue order; built once.
    static const QHash<QString, A> byTitle = [] {
        QHash<QString, A> map;
        for (A action : AppCommandRegistry::allActions()) {
            const QString title = AppCommandRegistry::title(action);
            if (!map.contains(title))
                map.insert(title, action);
        }
        return map;
    }();
    const auto it = byTitle.constFind(text);
    if (it == byTitle.cend())
        return std::nullopt;
    return it.value();
}

QString entityChangeLabel(const QString& text) {
    if (const std::optional<A> found = actionTitled(text)) {
        const A action = *found;
        switch (action) {
        case A::projectRename:
        case A::sectionRename:
        case A::filterRename: return QStringLiteral("Renamed");
        case A::projectArchive:
        case A::sectionArchive: return QStringLiteral("Archived");
        case A::projectRestore:
        case A::sectionRestore: return QStringLiteral("Restored");
        case A::projectDelete:
        case A::sectionDelete:
        case A::filterDelete: return QStringLiteral("Deleted");
        case A::sectionDeleteWithTasks: return QStringLiteral("Deleted with its tasks");
        case A::projectDuplicate: return QStringLiteral("Copied");
        case A::projectMove:
        case A::projectReorder:
        case A::sectionReorder: return QStringLiteral("Moved");
        case A::projectFavorite:
        case A::filterFavorite: return QStringLiteral("Favorites");
        case A::projectColor: return QStringLiteral("Color");
        case A::projectBrief: return QStringLiteral("Brief");
        case A::projectLayout: return QStringLiteral("Layout");
        case A::projectCollapse:
        case A::sectionCollapse: return QStringLiteral("Folding");
        case A::exportProject: return QStringLiteral("Export");
        default: return actionLabel(action);
        }
    }
    return text;
}

}  // namespace qiro::TalkReplies
