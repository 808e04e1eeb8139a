#pragma once
// The store's derived lookups over one Snapshot. The index holds positions in
// `Snapshot::tasks` (and `Snapshot::comments`), never copies of records, so it
// is cheap to keep in step: it is built from scratch when the store replaces its
// document or changes tasks wholesale, and patched one task at a time
// (`unfile` then `file`) after a change of that task.
//
// Invariants (kept by the store, trusted by every reader):
//  - `position` maps each task id to its index in the snapshot's task list
//    (a repeated id keeps the later position);
//  - a position is in a map's set exactly when its `filed` slot names that key,
//    and no set is left empty (a slot names ids by their number in `keyIDs`);
//  - `maxChildOrder`/`maxDayOrder` only grow until the next build.
// A plain value owned by the store on the main thread; never shared.

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/Comment.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Store/PositionSet.h"
#include "QiroCore/Store/TaskPositions.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <vector>

namespace qiro {

struct Snapshot;

// Turns due instants into day keys (the start of the containing day in one
// calendar). With caching on (whole builds), one calendar computation serves every
// instant of the same 15-minute bucket, and a cached day is used only when the
// instant really lies inside it, so odd historical offsets stay correct.
class DayKeys {
public:
    DayKeys(const CivilCalendar& calendar, bool caching);
    // None for an instant that is not finite: such a due is filed under no day.
    std::optional<Instant> key(Instant t);

private:
    struct Day {
        double start;
        double end;
    };
    std::optional<Instant> compute(double s, qint64 bucket, bool cacheBucket);

    const CivilCalendar& m_calendar;
    bool m_caching;
    QHash<qint64, Day> m_cache;     // 15-minute bucket -> its day
    std::vector<Day> m_days;        // every day computed so far, ascending
};

struct StoreIndex {
    // Ascending positions in the snapshot's task list.
    using Positions = PositionSet;

    // Where one task is filed, so it can be taken out without its old state.
    struct Keys {
        std::optional<Instant> day;      // filed in byDay under this day
        std::optional<QUuid> project;    // filed in byProject under this project
        std::optional<QUuid> parent;     // filed in children under this parent
        std::optional<QUuid> owner;      // filed in everyInProject under this project
        friend bool operator==(const Keys&, const Keys&) = default;
    };

    TaskPositions position;
    QHash<double, Positions> byDay;            // day start (seconds since 2001) -> open dated tasks, archived projects left out
    QHash<QUuid, Positions> byProject;         // open top-level tasks
    QHash<QUuid, Positions> children;          // direct subtasks, open and completed
    QHash<QUuid, Positions> everyInProject;    // every task of the project, any depth, any state
    QHash<QUuid, qsizetype> openInProject;     // how many of those are open; no entry for none
    Positions awaitingAnswer;                  // open tasks that need the owner
    std::optional<QList<qsizetype>> awaitingInOrder;  // cache of awaitingAnswer ascending; cleared on change
    QHash<QUuid, QList<qsizetype>> comments;   // task id -> comment positions in stored order
    double maxChildOrder = 0;
    double maxDayOrder = 0;
    QSet<QUuid> archivedProjects;              // archived and not the Inbox, taken at build time
    // One slot per task position, packed: ids and days are numbers into
    // `keyIDs` and `keyDays`, and an open top-level task's project key is its
    // owner. 16 bytes a task.
    struct Slot {
        std::uint32_t day = 0;
        std::uint32_t owner = 0;
        std::uint32_t parent = 0;
        std::uint8_t flags = 0;  // kFiled, kHasDay, kTopLevel, kHasParent, kOpen
        friend bool operator==(const Slot&, const Slot&) = default;
    };
    std::vector<Slot> filed;
    std::vector<QUuid> keyIDs;                 // the project and parent ids slots name, by number
    QHash<QUuid, std::uint32_t> keyNumbers;    // their numbers
    std::vector<double> keyDays;               // the day starts slots name, by number
    QHash<double, std::uint32_t> dayNumbers;   // their numbers
    // The keys a slot names; none for a position filed nowhere.
    std::optional<Keys> keysAt(qsizetype pos) const;

    // A complete index for `snapshot` with days of `calendar`.
    static StoreIndex build(const Snapshot& snapshot, const CivilCalendar& calendar);

    // Files a task under its current keys; nothing when its id has no position.
    void file(const TaskItem& task, DayKeys& days);
    // Takes a task out of every map it is filed in; nothing when it is filed nowhere.
    void unfile(const QUuid& taskID);
    // The refresh after one task changed in place: the same result as unfile then
    // file, touching only the maps whose key for the task changed.
    void refresh(const TaskItem& task, const CivilCalendar& calendar);
    // Records a task just appended at `pos` and files it.
    void insert(const TaskItem& task, qsizetype pos, const CivilCalendar& calendar);
    void indexComments(const QList<Comment>& all);
    void addComment(const Comment& comment, qsizetype pos);

    // Whether the lookups agree with `other`: every field except the maxima (which
    // only grow between builds) and the awaiting cache. For checks and tests.
    bool sameLookups(const StoreIndex& other) const;

    // Readers; an unknown key gives an empty set.
    std::optional<qsizetype> positionOf(const QUuid& taskID) const;
    const Positions& dueOn(Instant dayStart) const;
    const Positions& topLevelOpen(const QUuid& projectID) const;
    const Positions& childrenOf(const QUuid& taskID) const;
    const Positions& inProject(const QUuid& projectID) const;
    // The open tasks of the project at any depth.
    qsizetype openCountIn(const QUuid& projectID) const;

private:
    struct Filing {
        Keys keys;
        bool awaiting = false;
    };
    // Where a task belongs now; shared by filing and building.
    static Filing filingOf(const TaskItem& task, const QSet<QUuid>& archivedProjects, DayKeys& days);
    void store(qsizetype pos, const Keys& keys, const TaskItem& task);
    void countOpen(const QUuid& projectID, qsizetype by);
    std::uint32_t numberOf(const QUuid& id);
    std::uint32_t numberOfDay(double dayStart);
    bool sameFiling(const StoreIndex& other) const;
};

}  // namespace qiro
