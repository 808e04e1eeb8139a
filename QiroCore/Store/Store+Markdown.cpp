// A project as Markdown, for the owner to read in other tools. The lines are a
// file format and fixed exactly ("\n" ends every line):
//
//   # <project name>
//                                        brief: a blank line, then the trimmed
//   <brief>                              brief (when the project has one)
//
//   # Tasks                              when there is an open top-level task
//
//   - [ ] <title> (<due words or day>)   tasks in no open section first
//     <note line>                        two spaces, the note line as written
//     - [ ] <subtask>                    open subtasks, two more spaces a level
//
//   ## <section name>                    each open section with open tasks,
//                                        followed by a blank line
//   - [ ] ...
//
// Only open tasks are written and nothing is escaped. A due without words is
// written as its calendar day in the store's time zone (year-month-day), the day
// the owner sees in the app.

#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

namespace {

bool isBlank(const QString& line) {
    return std::all_of(line.cbegin(), line.cend(), [](QChar c) {
        return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
    });
}

}  // namespace

QList<TaskItem> Store::projectTasks(const QUuid& projectID) const {
    const StoreIndex::Positions& open = m_index.topLevelOpen(projectID);
    return tasksInChildOrder(QList<qsizetype>(open.begin(), open.end()));
}

QString Store::markdownTaskLines(const TaskItem& task, const QString& indent) const {
    QString out;
    // Depth first with an explicit stack: a subtask chain of any depth costs no call stack.
    struct Item {
        TaskItem task;
        QString indent;
    };
    QList<Item> stack{Item{task, indent}};
    QSet<QUuid> written;
    while (!stack.isEmpty()) {
        const Item item = stack.takeLast();
        if (written.contains(item.task.id()))
            continue;
        written.insert(item.task.id());

        out += item.indent + QStringLiteral("- [ ] ") + item.task.content();
        if (const auto& due = item.task.due()) {
            const QString when = due->string.isEmpty() ? m_calendar.date(due->date).isoString() : due->string;
            out += QStringLiteral(" (") + when + QLatin1Char(')');
        }
        out += QLatin1Char('\n');
        const QStringList notes = item.task.description().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& note : notes) {
            if (!isBlank(note))
                out += item.indent + QStringLiteral("  ") + note + QLatin1Char('\n');
        }
        const QList<TaskItem> subtasks = children(item.task.id());
        for (auto it = subtasks.crbegin(); it != subtasks.crend(); ++it) {
            if (!it->isCompleted())
                stack.append(Item{*it, item.indent + QStringLiteral("  ")});
        }
    }
    return out;
}

QString Store::projectMarkdown(const QUuid& projectID) const {
    const std::optional<Project> found = project(projectID);
    if (!found)
        return {};
    QString out = QStringLiteral("# ") + found->name + QLatin1Char('\n');
    if (found->brief)
        out += QLatin1Char('\n') + found->brief->trimmed() + QLatin1Char('\n');

    QList<TaskItem> topLevel = projectTasks(projectID);
    topLevel.removeIf([](const TaskItem& t) { return t.parentID().has_value(); });
    QList<ProjectSection> open = sections(projectID, false);
    open.removeIf([](const ProjectSection& s) { return s.isDone; });
    QSet<QUuid> openIDs;
    for (const ProjectSection& s : open)
        openIDs.insert(s.id);

    QList<TaskItem> unsectioned;
    for (const TaskItem& t : topLevel) {
        if (!t.sectionID() || !openIDs.contains(*t.sectionID()))
            unsectioned.append(t);
    }
    if (!topLevel.isEmpty())
        out += QStringLiteral("\n# Tasks\n");
    if (!unsectioned.isEmpty()) {
        out += QLatin1Char('\n');
        for (const TaskItem& t : unsectioned)
            out += markdownTaskLines(t, QString());
    }
    for (const ProjectSection& s : open) {
        QList<TaskItem> inSection;
        for (const TaskItem& t : topLevel) {
            if (t.sectionID() == s.id)
                inSection.append(t);
        }
        if (inSection.isEmpty())
            continue;
        out += QStringLiteral("\n## ") + s.name + QStringLiteral("\n\n");
        for (const TaskItem& t : inSection)
            out += markdownTaskLines(t, QString());
    }
    return out;
}

}  // namespace qiro
