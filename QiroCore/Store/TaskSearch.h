#pragma once
// Finds tasks and projects by the words typed into the search page or the
// command bar. Built once from the searchable tasks, projects and comments, then
// queried on every keystroke.
//
// Matching is blind to letter case, accents and character width (text::fold).
// Open tasks and projects match on parts of words: every query word must occur
// somewhere in the title (a title match) or in the title or the notes (a notes
// match); the notes of a task are its description, its labels and its comments.
// Completed tasks match only when asked for, and only on whole words: every word
// of the query (split at white space and punctuation) must be a word of the task.
// Results come in three bands, title matches, then notes matches, then completed
// tasks, each in entry order (projects first, then the tasks as given).
//
// Every text is folded and turned into UTF-8 once, when the entry is built, so a
// search folds only the query and compares bytes.
//
// A plain value: building and searching never fail; copies may be read on any
// thread.

#include "QiroCore/Model/Comment.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/TaskItem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace qiro {

class TaskSearch {
public:
    // What an entry finds: a task or a project, identified by its id.
    class Result {
    public:
        explicit Result(TaskItem task) : m_value(std::move(task)) {}
        explicit Result(Project project) : m_value(std::move(project)) {}

        const QUuid& id() const;
        // Exactly one of the two is set.
        const TaskItem* task() const { return std::get_if<TaskItem>(&m_value); }
        const Project* project() const { return std::get_if<Project>(&m_value); }

        friend bool operator==(const Result&, const Result&) = default;

    private:
        std::variant<TaskItem, Project> m_value;
    };

    struct Entry {
        Result result;
        QByteArray title;  // the folded title, UTF-8
        QByteArray notes;  // the folded notes, UTF-8; empty for a project
        std::optional<QSet<QString>> completedWords;  // only for a completed task
    };

    QList<Entry> entries;

    // One entry per project, in order, then one per task whose project is among
    // `projects` (other tasks are never found). Linear in all three lists.
    static TaskSearch build(const QList<TaskItem>& tasks, const QList<Project>& projects,
                            const QList<Comment>& comments);

    // The matches of `query` in their three bands; empty for a blank query.
    // There is no limit: callers cut the list.
    QList<Result> search(const QString& query, bool includeCompleted) const;

    // The entry of one task; `commentsByTask` lists each task's comment bodies in
    // stored order.
    static Entry entry(const TaskItem& task, const QHash<QUuid, QStringList>& commentsByTask);

    // The folded words of a text, split at white space, line breaks and punctuation.
    static QSet<QString> wordSet(const QString& text);
};

}  // namespace qiro
