#include "Qiro/TaskActions/TaskMenuModel.h"
#include "Qiro/Base/ProjectColorName.h"

#include "Qiro/TaskActions/TaskActions.h"
#include "Qiro/Base/IdText.h"
#include "QiroCore/Rules/ProjectTree.h"
#include "QiroCore/Store/Store.h"

#include <QVariantList>

namespace qiro {

namespace {

TaskMenuEntry item(QString label, QString action, bool enabled = true) {
    TaskMenuEntry e;
    e.label = std::move(label);
    e.action = std::move(action);
    e.enabled = enabled;
    return e;
}

TaskMenuEntry divider() {
    TaskMenuEntry e;
    e.kind = TaskMenuEntry::Kind::divider;
    return e;
}

TaskMenuEntry submenu(QString label, QList<TaskMenuEntry> children) {
    TaskMenuEntry e;
    e.kind = TaskMenuEntry::Kind::submenu;
    e.label = std::move(label);
    e.children = std::move(children);
    return e;
}

}  // namespace

QVariantMap TaskMenuEntry::toVariant() const {
    QVariantList kids;
    for (const TaskMenuEntry& child : children)
        kids.append(child.toVariant());
    return {{QStringLiteral("kind"), kind == Kind::item      ? QStringLiteral("item")
                                     : kind == Kind::divider ? QStringLiteral("divider")
                                                             : QStringLiteral("submenu")},
            {QStringLiteral("label"), label},
            {QStringLiteral("action"), action},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("destructive"), destructive},
            {QStringLiteral("opensDialog"), opensDialog},
            {QStringLiteral("priority"), priority},
            {QStringLiteral("children"), kids}};
}

QVariantMap TaskMoveChoice::toVariant() const {
    return {{QStringLiteral("name"), name},
            {QStringLiteral("projectID"), idText(projectID)},
            {QStringLiteral("sectionID"), sectionID ? idText(*sectionID) : QString()},
            {QStringLiteral("level"), level},
            {QStringLiteral("color"), color.value_or(QString())},
            {QStringLiteral("isSection"), sectionID.has_value()},
            {QStringLiteral("current"), current},
            {QStringLiteral("accessibleValue"), current ? QStringLiteral("Current location") : QString()}};
}

QList<TaskMenuEntry> taskMenuEntries(const TaskActions& actions, const QUuid& taskID) {
    const std::optional<TaskItem> task = actions.store().task(taskID);
    if (!task)
        return {};
    const bool open = !task->isCompleted();
    QList<TaskMenuEntry> entries;
    if (actions.openTask() != taskID)
        entries.append(item(QStringLiteral("Open"), QStringLiteral("open")));
    if (open) {
        entries.append(item(QStringLiteral("Complete"), QStringLiteral("complete")));
        if (task->due() && task->due()->isRecurring) {
            entries.append(item(QStringLiteral("Complete and reset subtasks"), QStringLiteral("completeRepeating")));
            entries.append(item(QStringLiteral("Complete forever"), QStringLiteral("completeForever")));
        }
        // The same rule as the box and the row's ownership action.
        if (actions.takesBackFromKiv(taskID, false))
            entries.append(item(QStringLiteral("Take back from Kiv"), QStringLiteral("takeBack")));
        else
            entries.append(item(QStringLiteral("Give to Kiv"), QStringLiteral("handOff")));
    }
    entries.append(divider());
    QList<TaskMenuEntry> schedule;
    for (const char* word : {"today", "tomorrow", "next week", "next weekend"}) {
        QString label = QString::fromLatin1(word);
        label[0] = label[0].toUpper();
        schedule.append(item(label, QStringLiteral("schedule:") + QString::fromLatin1(word)));
    }
    schedule.append(divider());
    schedule.append(item(QStringLiteral("No date"), QStringLiteral("noDate")));
    entries.append(submenu(QStringLiteral("Schedule"), schedule));
    QList<TaskMenuEntry> priorities;
    for (int n = 1; n <= 4; ++n) {
        TaskMenuEntry e = item(QStringLiteral("Priority ") + QString::number(n),
                               QStringLiteral("priority:") + QString::number(n));
        e.priority = n;
        priorities.append(e);
    }
    entries.append(submenu(QStringLiteral("Priority"), priorities));
    TaskMenuEntry move = submenu(QStringLiteral("Move to"), {});
    move.action = QStringLiteral("moveChoices");  // drawn from taskMoveChoices
    entries.append(move);
    entries.append(item(QStringLiteral("Labels\u2026"), QStringLiteral("labels")));
    entries.append(item(QStringLiteral("Duplicate"), QStringLiteral("duplicate")));
    if (open) {
        entries.append(item(QStringLiteral("Add subtask"), QStringLiteral("addSubtask")));
        const QList<TaskItem> siblings = actions.store().siblings(taskID);
        const bool first = !siblings.isEmpty() && siblings.first().id() == taskID;
        entries.append(item(QStringLiteral("Indent  Ctrl+]"), QStringLiteral("indent"), !first));
        if (task->parentID())
            entries.append(item(QStringLiteral("Outdent  Ctrl+["), QStringLiteral("outdent")));
    }
    entries.append(item(QStringLiteral("Copy task link"), QStringLiteral("copyLink")));
    entries.append(divider());
    TaskMenuEntry remove = item(QStringLiteral("Delete"), QStringLiteral("delete"));
    remove.destructive = true;
    remove.opensDialog = true;
    entries.append(remove);
    return entries;
}

QList<TaskMoveChoice> taskMoveChoices(const Store& store, const QUuid& taskID) {
    const std::optional<TaskItem> task = store.task(taskID);
    if (!task)
        return {};
    QList<TaskMoveChoice> choices;
    const ProjectTree tree(store.activeProjects(), false);
    for (const ProjectTree::Row& row : tree.rows()) {
        TaskMoveChoice project;
        project.name = row.project.name;
        project.projectID = row.project.id;
        project.level = int(row.indentLevel());
        project.color = projectColorName(row.project.color);
        project.current = task->projectID() == row.project.id && !task->sectionID();
        choices.append(project);
        for (const ProjectSection& section : store.sections(row.project.id, false)) {
            TaskMoveChoice choice;
            choice.name = section.name;
            choice.projectID = row.project.id;
            choice.sectionID = section.id;
            choice.level = project.level + 1;
            choice.current = task->projectID() == row.project.id && task->sectionID() == section.id;
            choices.append(choice);
        }
    }
    return choices;
}

}  // namespace qiro
