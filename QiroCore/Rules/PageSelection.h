#pragma once
// Which tasks a page shows and in which order.
//
// A page narrows the store's tasks to its scope (`scopeTasks`), then filters and
// orders them by its options (`tasks`). `isKivWork` says whether a task counts as
// the assistant's work; the who filters, the holder of a task, page tallies, the
// roadmap and the assistant's tools all ask it.
//
// Day bounds come from the calendar passed in (its zone and first weekday):
// today starts at the calendar's start of the day holding `now`, tomorrow one
// calendar day later, and this week ends where the calendar's week holding
// today ends. Dates compare as instants with exclusive upper bounds.
//
// Pure functions of their arguments; no clock, no store. Any thread, each with a
// calendar of its own (a CivilCalendar is used by one thread at a time).

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Rules/PageViewOptions.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <variant>
#include <vector>

namespace qiro {

// What part of the store a page covers.
class PageTaskScope {
public:
    struct Project { QUuid id; };
    struct Today { QSet<QUuid> attention; };  // ids on today's plan and ids that need the owner
    struct Upcoming { bool roadmap = false; };
    struct Label { QString name; };
    struct All {};

    static PageTaskScope project(QUuid id) { return PageTaskScope(Project{id}); }
    static PageTaskScope today(QSet<QUuid> attention) { return PageTaskScope(Today{std::move(attention)}); }
    static PageTaskScope upcoming(bool roadmap) { return PageTaskScope(Upcoming{roadmap}); }
    static PageTaskScope label(QString name) { return PageTaskScope(Label{std::move(name)}); }
    static PageTaskScope all() { return PageTaskScope(All{}); }

    using Value = std::variant<Project, Today, Upcoming, Label, All>;
    const Value& value() const { return m_value; }

private:
    explicit PageTaskScope(Value v) : m_value(std::move(v)) {}
    Value m_value;
};

namespace PageViewRules {

// The tasks of `tasks` that belong to the scope, in input order:
//   project  - its `projectID` is the id (completed tasks and subtasks included);
//   label    - one of its labels matches the name by `labelMatchKey`;
//   upcoming - due at or after the start of tomorrow (everything for the roadmap);
//   all      - every task;
//   today    - in `attention`; or open and due before tomorrow (overdue stays);
//              or completed with its due, else its completion, inside today.
QList<TaskItem> scopeTasks(const QList<TaskItem>& tasks, const PageTaskScope& scope, Instant now,
                           const CivilCalendar& calendar);

// The id sets a page passes along with its options.
struct TaskIDs {
    QSet<QUuid> markedIDs;    // tasks carrying the page's mark; read only when the mark is not `any`
    QSet<QUuid> needsYouIDs;  // tasks that need the owner; count as Kiv's work for who = work
    QSet<QUuid> agentIDs;     // known to be with the assistant
    QSet<QUuid> pending;      // just completed, not yet in the store: count as completed
    QSet<QUuid> ownerIDs;     // known to be with the owner
    QSet<QUuid> retained;     // shown whatever the options say

    friend bool operator==(const TaskIDs&, const TaskIDs&) = default;
};

// The tasks that pass `options`. A retained task passes at once; otherwise the
// mark, completion, who, project, priority, label and date tests apply in that
// order. With `sorted` and a sort other than manual, the result is ordered by the
// sort key (reversed by `descending`), equal keys keeping input order in both
// directions; otherwise it stays in input order.
QList<TaskItem> tasks(const QList<TaskItem>& tasks, const PageViewOptions& options, const TaskIDs& ids, Instant now,
                      const CivilCalendar& calendar, bool sorted = true);
// The same choice and order as indices into `tasks`, nothing copied.
std::vector<qsizetype> taskOrder(const std::vector<const TaskItem*>& tasks, const PageViewOptions& options,
                                 const TaskIDs& ids, Instant now, const CivilCalendar& calendar, bool sorted = true);

// Whether the task counts as the assistant's work. A completed (or pending) task
// is Kiv's exactly when Kiv completed it; then the owner's ids, the agent's ids,
// unread, a returned hand-off, a working or approval status, a result and an
// open question decide, in that order.
bool isKivWork(const TaskItem& task, const QSet<QUuid>& agentIDs, const QSet<QUuid>& pending,
               const QSet<QUuid>& ownerIDs);

// The key two label names match by: whitespace runs become one "_", ends are
// trimmed, case is folded; accents and widths stay ("Deep  Work" -> "deep_work").
QString labelMatchKey(const QString& name);

}  // namespace PageViewRules

}  // namespace qiro
