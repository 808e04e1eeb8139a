// Recording, merging and applying store deltas.
//
// Map of this file: the id table (a flat hash of row ids), the per-list steps
// (rowChanges, mergeRows, applyRows) written once for every row type, then the
// delta's own operations and its JSON form.
//
// Cost: a difference walks the two lists from both ends while the rows keep
// their places (the usual case: an edit in place, an append, one removal) and
// hashes only the stretch in between; tasks that still share their storage are
// settled by one pointer comparison. Apply walks each touched list once
// against the touched ids, copying the rows it keeps, and reads the fields of
// kept rows only when the apply takes rows out that they could name; undoing
// one edit of a 10,000-task store costs no sort and no per-row allocation. Its
// floor is the copy of the task list itself: one reference count per task.

#include "QiroCore/Assistant/TalkStoreDelta.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace qiro {

namespace {

// MARK: Id table

// Open addressing over row ids: keys kept dense in insertion order, slots hold
// key index + 1 (0 = empty). The hash mixes all 128 bits with two multiplies,
// so structured ids (counters, crafted files) spread as well as random ones.
class IdTable {
public:
    explicit IdTable(qsizetype expected) {
        std::size_t capacity = 8;
        while (capacity < static_cast<std::size_t>(expected) * 2)
            capacity *= 2;
        m_slots.assign(capacity, 0);
        m_mask = capacity - 1;
        m_keys.reserve(static_cast<std::size_t>(expected));
    }

    // The index of the id, inserting it when new; `inserted` tells which.
    std::uint32_t insert(const QUuid& id, bool& inserted) {
        std::size_t slot = hash(id) & m_mask;
        while (m_slots[slot] != 0) {
            const std::uint32_t k = m_slots[slot] - 1;
            if (m_keys[k] == id) {
                inserted = false;
                return k;
            }
            slot = (slot + 1) & m_mask;
        }
        if (m_keys.size() * 2 >= m_slots.size()) {
            grow();
            return insert(id, inserted);
        }
        m_keys.push_back(id);
        m_slots[slot] = static_cast<std::uint32_t>(m_keys.size());
        m_filter |= filterBit(id);
        inserted = true;
        return static_cast<std::uint32_t>(m_keys.size() - 1);
    }
    void insert(const QUuid& id) {
        bool inserted = false;
        insert(id, inserted);
    }
    // The index of the id, or -1.
    qsizetype find(const QUuid& id) const {
        if (!(m_filter & filterBit(id)))
            return -1;  // settled without hashing: most lookups of a small table end here
        std::size_t slot = hash(id) & m_mask;
        while (m_slots[slot] != 0) {
            const std::uint32_t k = m_slots[slot] - 1;
            if (m_keys[k] == id)
                return k;
            slot = (slot + 1) & m_mask;
        }
        return -1;
    }
    bool contains(const QUuid& id) const { return find(id) >= 0; }
    qsizetype size() const { return static_cast<qsizetype>(m_keys.size()); }
    // The ids in insertion order.
    const QUuid& keyAt(qsizetype k) const { return m_keys[static_cast<std::size_t>(k)]; }

private:
    // One of 64 bits from cheap id bits. Ids alike in those bits only make the
    // filter pass more often; the probe below still decides.
    static std::uint64_t filterBit(const QUuid& id) {
        return std::uint64_t(1) << ((id.data1 ^ (id.data1 >> 6) ^ id.data4[7]) & 63);
    }
    static std::size_t hash(const QUuid& id) {
        const std::uint64_t high = (std::uint64_t(id.data1) << 32) | (std::uint64_t(id.data2) << 16) | id.data3;
        std::uint64_t low = 0;
        std::memcpy(&low, id.data4, sizeof low);
        const std::uint64_t h = (high ^ (low * 0x9E3779B97F4A7C15ULL)) * 0xC2B2AE3D27D4EB4FULL;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
    void grow() {
        std::vector<QUuid> keys = std::move(m_keys);
        m_slots.assign(m_slots.size() * 2, 0);
        m_mask = m_slots.size() - 1;
        m_keys.clear();
        m_keys.reserve(keys.size() * 2);
        for (const QUuid& k : keys)
            insert(k);
    }

    std::vector<std::uint32_t> m_slots;
    std::vector<QUuid> m_keys;
    std::size_t m_mask = 0;
    std::uint64_t m_filter = 0;
};

// MARK: Row access

const QUuid& idOf(const TaskItem& t) { return t.id(); }
template <typename Row>
const QUuid& idOf(const Row& r) {
    return r.id;
}

// Equal without looking at fields: tasks holding the same storage.
bool identical(const TaskItem& a, const TaskItem& b) { return a.sharesFieldsWith(b); }
template <typename Row>
bool identical(const Row&, const Row&) {
    return false;
}

// The two marks written outside any undo step: `unread` (cleared when the
// owner opens a task) and `completedByOrlo` (set and cleared by the completion
// hold). A touched task that differs from the step's `after` version only in
// them still matches it, and the restored task keeps their current values
// unless the step itself changed them; otherwise opening an unread task would
// make every earlier step on it refuse to undo.
bool marksDiffer(const TaskItem& a, const TaskItem& b) {
    return a.unread() != b.unread() || a.completedByOrlo() != b.completedByOrlo();
}

// The current row still is what the step left (`expected`).
bool matchesAfter(const TaskItem& current, const TaskItem& expected) {
    if (identical(current, expected) || current == expected)
        return true;
    if (!marksDiffer(current, expected))
        return false;
    TaskFields unmarked = current.fields();
    unmarked.unread = expected.unread();
    unmarked.completedByOrlo = expected.completedByOrlo();
    return unmarked == expected.fields();
}
template <typename Row>
bool matchesAfter(const Row& current, const Row& expected) {
    return current == expected;
}

// The row to write back for `restored`, whose `after` version the current row matched.
TaskItem withCurrentMarks(const TaskItem& restored, const TaskItem& after, const TaskItem& current) {
    if (!marksDiffer(current, after))
        return restored;
    TaskItem row = restored;
    if (restored.unread() == after.unread())
        row.setUnread(current.unread());
    if (restored.completedByOrlo() == after.completedByOrlo())
        row.setCompletedByOrlo(current.completedByOrlo());
    return row;
}
template <typename Row>
const Row& withCurrentMarks(const Row& restored, const Row&, const Row&) {
    return restored;
}

// MARK: Per-list steps

// Appends to `outBefore` the rows of `old` removed or changed in `now` (old
// order) and to `outAfter` the rows of `now` added or changed (new order).
template <typename Row>
void rowChanges(const QList<Row>& old, const QList<Row>& now, QList<Row>& outBefore, QList<Row>& outAfter) {
    const qsizetype n = old.size();
    const qsizetype m = now.size();
    if (n == m && old.constData() == now.constData())
        return;  // one shared list: nothing changed
    const qsizetype shorter = std::min(n, m);

    // Rows that kept their place at the front, then at the back.
    qsizetype front = 0;
    while (front < shorter && (identical(old[front], now[front]) || idOf(old[front]) == idOf(now[front])))
        ++front;
    qsizetype back = 0;
    while (back < shorter - front &&
           (identical(old[n - 1 - back], now[m - 1 - back]) || idOf(old[n - 1 - back]) == idOf(now[m - 1 - back])))
        ++back;

    const auto pairAt = [&](qsizetype i, qsizetype j) {
        if (identical(old[i], now[j]) || old[i] == now[j])
            return;
        outBefore.append(old[i]);
        outAfter.append(now[j]);
    };
    for (qsizetype i = 0; i < front; ++i)
        pairAt(i, i);

    // The stretch in between, matched by id. Ids are unique per list, so no id
    // of it can stand in the front or back part of the other list.
    const qsizetype oldEnd = n - back;
    const qsizetype newEnd = m - back;
    if (front < oldEnd || front < newEnd) {
        IdTable oldIDs(oldEnd - front);
        std::vector<qsizetype> oldAt;
        for (qsizetype i = front; i < oldEnd; ++i) {
            bool inserted = false;
            const std::uint32_t k = oldIDs.insert(idOf(old[i]), inserted);
            if (inserted)
                oldAt.push_back(i);
            else
                oldAt[k] = i;  // a repeated id: the later row counts
        }
        IdTable newIDs(newEnd - front);
        std::vector<qsizetype> newAt;
        for (qsizetype j = front; j < newEnd; ++j) {
            bool inserted = false;
            const std::uint32_t k = newIDs.insert(idOf(now[j]), inserted);
            if (inserted)
                newAt.push_back(j);
            else
                newAt[k] = j;
        }
        for (qsizetype i = front; i < oldEnd; ++i) {
            const qsizetype k = newIDs.find(idOf(old[i]));
            if (k < 0 || !(identical(old[i], now[newAt[k]]) || old[i] == now[newAt[k]]))
                outBefore.append(old[i]);
        }
        for (qsizetype j = front; j < newEnd; ++j) {
            const qsizetype k = oldIDs.find(idOf(now[j]));
            if (k < 0 || !(identical(old[oldAt[k]], now[j]) || old[oldAt[k]] == now[j]))
                outAfter.append(now[j]);
        }
    }
    for (qsizetype b = back; b > 0; --b)
        pairAt(n - b, m - b);
}

// Folds a later delta's rows of one kind into the accumulated rows.
template <typename Row>
void mergeRows(QList<Row>& resultBefore, QList<Row>& resultAfter, const QList<Row>& nextBefore,
               const QList<Row>& nextAfter) {
    IdTable known(resultBefore.size() + resultAfter.size());
    for (const Row& r : resultBefore)
        known.insert(idOf(r));
    for (const Row& r : resultAfter)
        known.insert(idOf(r));
    for (const Row& r : nextBefore) {
        if (!known.contains(idOf(r)))
            resultBefore.append(r);
    }
    IdTable touched(nextBefore.size() + nextAfter.size());
    for (const Row& r : nextBefore)
        touched.insert(idOf(r));
    for (const Row& r : nextAfter)
        touched.insert(idOf(r));
    resultAfter.removeIf([&](const Row& r) { return touched.contains(idOf(r)); });
    resultAfter.append(nextAfter);
}

// The current rows with the touched ones replaced by `before`; false on a
// conflict (a touched row missing, extra or different from its `after` version)
// or on a repeated id among the touched rows. `visitKept`, when given, sees each
// untouched current row (the rows the result keeps as they are).
struct NoVisit {
    template <typename Row>
    void operator()(const Row&) const {}
};

template <typename Row, typename Visit = NoVisit>
bool applyRows(const QList<Row>& current, const QList<Row>& before, const QList<Row>& after, QList<Row>* out,
               bool visiting = false, Visit&& visitKept = {}) {
    if (before.isEmpty() && after.isEmpty()) {
        if (out)
            *out = current;  // shares the list: untouched rows are copied, never compared
        if (visiting) {
            for (const Row& row : current)
                visitKept(row);
        }
        return true;
    }
    IdTable afterIDs(after.size());
    for (const Row& r : after) {
        bool inserted = false;
        afterIDs.insert(idOf(r), inserted);
        if (!inserted)
            return false;
    }
    IdTable touched(before.size() + after.size());
    for (const Row& r : after)
        touched.insert(idOf(r));
    for (const Row& r : before) {
        bool inserted = false;
        touched.insert(idOf(r), inserted);
        if (!inserted && afterIDs.find(idOf(r)) < 0)
            return false;  // one id twice in `before`
    }
    // One pass: a row's id and its reference count share a cache line, so the
    // row is checked and copied while that line is at hand.
    IdTable beforeIDs(before.size());
    for (const Row& r : before)
        beforeIDs.insert(idOf(r));
    std::vector<const Row*> matched(static_cast<std::size_t>(after.size()), nullptr);
    std::vector<char> placed(static_cast<std::size_t>(before.size()), 0);
    if (out) {
        out->clear();
        out->reserve(std::max<qsizetype>(0, current.size() - after.size()) + before.size());
    }
    for (const Row& row : current) {
        const QUuid& id = idOf(row);
        if (!touched.contains(id)) {
            if (out)
                out->append(row);
            if (visiting)
                visitKept(row);
            continue;
        }
        const qsizetype k = afterIDs.find(id);
        if (k < 0 || matched[static_cast<std::size_t>(k)])
            return false;
        if (!matchesAfter(row, after[k]))
            return false;
        matched[static_cast<std::size_t>(k)] = &row;
        // A row the change edited goes back where it stands; one it added goes.
        const qsizetype j = beforeIDs.find(id);
        if (j >= 0) {
            if (out)
                out->append(withCurrentMarks(before[j], after[k], row));
            placed[static_cast<std::size_t>(j)] = 1;
        }
    }
    if (std::find(matched.cbegin(), matched.cend(), nullptr) != matched.cend())
        return false;  // a row the change added or kept is gone
    // Rows the change removed come back after the others.
    for (qsizetype j = 0; j < before.size(); ++j) {
        if (out && !placed[static_cast<std::size_t>(j)])
            out->append(before[j]);
    }
    return true;
}

// The ids of `after` rows that `before` does not hold: the rows the apply takes out.
template <typename Row>
IdTable removedBy(const QList<Row>& before, const QList<Row>& after) {
    IdTable kept(before.size());
    for (const Row& r : before)
        kept.insert(idOf(r));
    IdTable removed(after.size());
    for (const Row& r : after) {
        if (!kept.contains(idOf(r)))
            removed.insert(idOf(r));
    }
    return removed;
}

template <typename Row>
IdTable idsOf(const QList<Row>& rows) {
    IdTable table(rows.size());
    for (const Row& r : rows)
        table.insert(idOf(r));
    return table;
}

// The task step of a check without a result, from the store's index of
// `current`: the same answer as applyRows with the kept-row visit, reading only
// the touched tasks and the tasks filed under a task or project the apply takes
// out. None when the index cannot answer: it does not describe `current` with
// unique ids, or the apply takes out a section (tasks are not filed by section).
std::optional<bool> tasksFitByIndex(const QList<TaskItem>& current, const StoreIndex& index,
                                    const QList<TaskItem>& before, const QList<TaskItem>& after,
                                    const IdTable& wanted, const IdTable& removedTasks,
                                    const IdTable& removedProjects, const IdTable& removedSections) {
    if (index.position.size() != current.size() || removedSections.size() > 0)
        return std::nullopt;
    bool stale = false;
    const auto rowOf = [&](const QUuid& id) -> const TaskItem* {
        const std::optional<qsizetype> pos = index.positionOf(id);
        if (!pos)
            return nullptr;
        if (*pos < 0 || *pos >= current.size() || current.at(*pos).id() != id) {
            stale = true;
            return nullptr;
        }
        return &current.at(*pos);
    };
    IdTable afterIDs(after.size());
    for (const TaskItem& t : after) {
        bool inserted = false;
        afterIDs.insert(t.id(), inserted);
        if (!inserted)
            return false;
    }
    IdTable touched(before.size() + after.size());
    for (const TaskItem& t : after)
        touched.insert(t.id());
    for (const TaskItem& t : before) {
        bool inserted = false;
        touched.insert(t.id(), inserted);
        if (!inserted && !afterIDs.contains(t.id()))
            return false;  // one id twice in `before`
    }
    // Every row the change added or kept is there, as it left it.
    for (const TaskItem& expected : after) {
        const TaskItem* row = rowOf(expected.id());
        if (stale)
            return std::nullopt;
        if (!row || !matchesAfter(*row, expected))
            return false;
    }
    // A row the change removed that is back under its id conflicts.
    for (const TaskItem& t : before) {
        if (afterIDs.contains(t.id()))
            continue;
        const TaskItem* row = rowOf(t.id());
        if (stale)
            return std::nullopt;
        if (row)
            return false;
    }
    // Every task a restored row names is kept (there and untouched).
    for (qsizetype k = 0; k < wanted.size(); ++k) {
        const QUuid& id = wanted.keyAt(k);
        const TaskItem* row = rowOf(id);
        if (stale)
            return std::nullopt;
        if (!row || touched.contains(id))
            return false;
    }
    // No kept task names a task or project the apply takes out.
    const auto noneKept = [&](const StoreIndex::Positions& filed, const auto& names) -> std::optional<bool> {
        for (const qsizetype pos : filed) {
            if (pos < 0 || pos >= current.size() || !names(current.at(pos)))
                return std::nullopt;
            if (!touched.contains(current.at(pos).id()))
                return false;
        }
        return true;
    };
    for (qsizetype k = 0; k < removedProjects.size(); ++k) {
        const QUuid& projectID = removedProjects.keyAt(k);
        const std::optional<bool> ok =
            noneKept(index.inProject(projectID), [&](const TaskItem& t) { return t.projectID() == projectID; });
        if (!ok || !*ok)
            return ok;
    }
    for (qsizetype k = 0; k < removedTasks.size(); ++k) {
        const QUuid& taskID = removedTasks.keyAt(k);
        const std::optional<bool> ok =
            noneKept(index.childrenOf(taskID), [&](const TaskItem& t) { return t.parentID() == taskID; });
        if (!ok || !*ok)
            return ok;
    }
    return true;
}

// A document with only the store-wide values of `s` and no rows.
Snapshot sideOf(const Snapshot& s) {
    Snapshot side;
    side.version = s.version;
    side.reminderSettings = s.reminderSettings;
    side.resetSubtasks = s.resetSubtasks;
    side.aboutMe = s.aboutMe;
    return side;
}

}  // namespace

// MARK: Recording

TalkStoreDelta TalkStoreDelta::between(const Snapshot& old, const Snapshot& now) {
    TalkStoreDelta d;
    d.before = sideOf(old);
    d.after = sideOf(now);
    rowChanges(old.tasks, now.tasks, d.before.tasks, d.after.tasks);
    rowChanges(old.projects, now.projects, d.before.projects, d.after.projects);
    rowChanges(old.sections, now.sections, d.before.sections, d.after.sections);
    rowChanges(old.comments, now.comments, d.before.comments, d.after.comments);
    rowChanges(old.reminders, now.reminders, d.before.reminders, d.after.reminders);
    rowChanges(old.completions, now.completions, d.before.completions, d.after.completions);
    rowChanges(old.dayBlocks, now.dayBlocks, d.before.dayBlocks, d.after.dayBlocks);
    // Ordered lists: a reordering counts as a change.
    if (old.labels != now.labels) {
        d.labelsChanged = true;
        d.before.labels = old.labels;
        d.after.labels = now.labels;
    }
    d.remindersChanged = !(old.reminderSettings == now.reminderSettings);  // exclusions compare as sets
    d.resetChanged = old.resetSubtasks != now.resetSubtasks;
    d.aboutChanged = old.aboutMe != now.aboutMe;  // absent differs from empty
    return d;
}

TalkStoreDelta TalkStoreDelta::merged(const QList<TalkStoreDelta>& deltas) {
    if (deltas.isEmpty())
        return between(Snapshot(), Snapshot());
    TalkStoreDelta result = deltas.first();
    for (qsizetype i = 1; i < deltas.size(); ++i) {
        const TalkStoreDelta& d = deltas.at(i);
        mergeRows(result.before.tasks, result.after.tasks, d.before.tasks, d.after.tasks);
        mergeRows(result.before.projects, result.after.projects, d.before.projects, d.after.projects);
        mergeRows(result.before.sections, result.after.sections, d.before.sections, d.after.sections);
        mergeRows(result.before.comments, result.after.comments, d.before.comments, d.after.comments);
        mergeRows(result.before.reminders, result.after.reminders, d.before.reminders, d.after.reminders);
        mergeRows(result.before.completions, result.after.completions, d.before.completions, d.after.completions);
        mergeRows(result.before.dayBlocks, result.after.dayBlocks, d.before.dayBlocks, d.after.dayBlocks);
        // Each flagged value: `before` from the first delta that set the flag, `after` from the last.
        if (d.labelsChanged) {
            if (!result.labelsChanged)
                result.before.labels = d.before.labels;
            result.after.labels = d.after.labels;
            result.labelsChanged = true;
        }
        if (d.remindersChanged) {
            if (!result.remindersChanged)
                result.before.reminderSettings = d.before.reminderSettings;
            result.after.reminderSettings = d.after.reminderSettings;
            result.remindersChanged = true;
        }
        if (d.resetChanged) {
            if (!result.resetChanged)
                result.before.resetSubtasks = d.before.resetSubtasks;
            result.after.resetSubtasks = d.after.resetSubtasks;
            result.resetChanged = true;
        }
        if (d.aboutChanged) {
            if (!result.aboutChanged)
                result.before.aboutMe = d.before.aboutMe;
            result.after.aboutMe = d.after.aboutMe;
            result.aboutChanged = true;
        }
    }
    return result;
}

bool TalkStoreDelta::isEmpty() const {
    const auto noRows = [](const Snapshot& s) {
        return s.tasks.isEmpty() && s.projects.isEmpty() && s.sections.isEmpty() && s.comments.isEmpty() &&
               s.reminders.isEmpty() && s.completions.isEmpty() && s.dayBlocks.isEmpty();
    };
    return noRows(before) && noRows(after) && !labelsChanged && !remindersChanged && !resetChanged &&
           !aboutChanged;
}

TalkStoreDelta TalkStoreDelta::reversed() const {
    TalkStoreDelta d = *this;
    std::swap(d.before, d.after);
    return d;
}

QSet<QUuid> TalkStoreDelta::taskIDs() const {
    QSet<QUuid> ids;
    ids.reserve(before.tasks.size() + after.tasks.size());
    for (const TaskItem& t : before.tasks)
        ids.insert(t.id());
    for (const TaskItem& t : after.tasks)
        ids.insert(t.id());
    return ids;
}

// MARK: Applying

std::optional<Snapshot> TalkStoreDelta::apply(const Snapshot& current) const {
    Snapshot result;
    if (!applyInto(current, &result, nullptr))
        return std::nullopt;
    return result;
}

bool TalkStoreDelta::fits(const Snapshot& current, const StoreIndex* index) const {
    return applyInto(current, nullptr, index);
}

bool TalkStoreDelta::applyInto(const Snapshot& current, Snapshot* out, const StoreIndex* index) const {
    // Projects and sections are few and the checks below read them: always made.
    Snapshot made;
    Snapshot& result = out ? *out : made;
    result.version = current.version;  // never written back

    // References are checked where the apply can break them: every reference of
    // a restored row, and every reference of a kept row to a row the apply takes
    // out. A kept row is otherwise as the current document holds it, so undoing
    // one edit of a large store reads only the touched rows and the ids.
    if (!applyRows(current.projects, before.projects, after.projects, &result.projects) ||
        !applyRows(current.sections, before.sections, after.sections, &result.sections))
        return false;
    // Projects and sections are few: checked whole.
    const IdTable projectIDs = idsOf(result.projects);
    const IdTable sectionIDs = idsOf(result.sections);
    for (const Project& p : result.projects) {
        if (p.parentID && !projectIDs.contains(*p.parentID))
            return false;
    }
    for (const ProjectSection& section : result.sections) {
        if (!projectIDs.contains(section.projectID))
            return false;
    }

    // Task ids the restored rows name that must be among the kept tasks.
    const IdTable restoredTasks = idsOf(before.tasks);
    IdTable wanted(before.tasks.size() + before.comments.size() + before.reminders.size());
    const auto want = [&](const QUuid& taskID) {
        if (!restoredTasks.contains(taskID))
            wanted.insert(taskID);
    };
    for (const TaskItem& t : before.tasks) {
        if (!projectIDs.contains(t.projectID()) || (t.sectionID() && !sectionIDs.contains(*t.sectionID())))
            return false;
        if (t.parentID())
            want(*t.parentID());
    }
    for (const Comment& c : before.comments)
        want(c.taskID);
    for (const Reminder& r : before.reminders)
        want(r.taskID);

    const IdTable removedTasks = removedBy(before.tasks, after.tasks);
    const IdTable removedProjects = removedBy(before.projects, after.projects);
    const IdTable removedSections = removedBy(before.sections, after.sections);
    const bool checkKept = removedTasks.size() + removedProjects.size() + removedSections.size() > 0;
    std::vector<char> found(static_cast<std::size_t>(wanted.size()), 0);
    bool keptHold = true;
    const auto visitKept = [&](const TaskItem& t) {
        const TaskFields& f = t.fields();
        const qsizetype k = wanted.find(f.id);
        if (k >= 0)
            found[static_cast<std::size_t>(k)] = 1;
        if (!checkKept)
            return;
        if (removedProjects.contains(f.projectID) || (f.sectionID && removedSections.contains(*f.sectionID)) ||
            (f.parentID && removedTasks.contains(*f.parentID)))
            keptHold = false;
    };
    const std::optional<bool> tasksFit =
        out || !index ? std::nullopt
                      : tasksFitByIndex(current.tasks, *index, before.tasks, after.tasks, wanted, removedTasks,
                                        removedProjects, removedSections);
    if (tasksFit) {
        if (!*tasksFit)
            return false;
    } else if (!applyRows(current.tasks, before.tasks, after.tasks, out ? &result.tasks : nullptr,
                          checkKept || wanted.size() > 0, visitKept) ||
               !keptHold || std::find(found.cbegin(), found.cend(), 0) != found.cend()) {
        return false;
    }

    const auto keptTaskRef = [&](const QUuid& taskID) {
        if (removedTasks.contains(taskID))
            keptHold = false;
    };
    if (!applyRows(current.comments, before.comments, after.comments, out ? &result.comments : nullptr, removedTasks.size() > 0,
                   [&](const Comment& c) { keptTaskRef(c.taskID); }) ||
        !applyRows(current.reminders, before.reminders, after.reminders, out ? &result.reminders : nullptr, removedTasks.size() > 0,
                   [&](const Reminder& r) { keptTaskRef(r.taskID); }) ||
        !keptHold ||
        !applyRows(current.completions, before.completions, after.completions, out ? &result.completions : nullptr) ||
        !applyRows(current.dayBlocks, before.dayBlocks, after.dayBlocks, out ? &result.dayBlocks : nullptr))
        return false;

    if (labelsChanged && current.labels != after.labels)
        return false;
    if (remindersChanged && !(current.reminderSettings == after.reminderSettings))
        return false;
    if (resetChanged && current.resetSubtasks != after.resetSubtasks)
        return false;
    if (aboutChanged && current.aboutMe != after.aboutMe)
        return false;
    result.labels = labelsChanged ? before.labels : current.labels;
    result.reminderSettings = remindersChanged ? before.reminderSettings : current.reminderSettings;
    result.resetSubtasks = resetChanged ? before.resetSubtasks : current.resetSubtasks;
    result.aboutMe = aboutChanged ? before.aboutMe : current.aboutMe;
    return true;
}

// MARK: JSON

Json TalkStoreDelta::toJson() const {
    Json o = Json::object();
    o["before"] = before.toJson();
    o["after"] = after.toJson();
    o["labelsChanged"] = labelsChanged;
    o["remindersChanged"] = remindersChanged;
    o["resetChanged"] = resetChanged;
    o["aboutChanged"] = aboutChanged;
    return o;
}

TalkStoreDelta TalkStoreDelta::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    TalkStoreDelta d;
    d.before = Snapshot::fromJson(o.at("before"), o.pathOf("before"));
    d.after = Snapshot::fromJson(o.at("after"), o.pathOf("after"));
    d.labelsChanged = o.boolean("labelsChanged");
    d.remindersChanged = o.boolean("remindersChanged");
    d.resetChanged = o.boolean("resetChanged");
    d.aboutChanged = o.boolean("aboutChanged");
    return d;
}

bool operator==(const TalkStoreDelta& a, const TalkStoreDelta& b) {
    return a.labelsChanged == b.labelsChanged && a.remindersChanged == b.remindersChanged &&
           a.resetChanged == b.resetChanged && a.aboutChanged == b.aboutChanged && a.before == b.before &&
           a.after == b.after;
}

}  // namespace qiro
