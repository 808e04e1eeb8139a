// The diff of two snapshots as row changes: one forward pass per table with two
// cursors and no lookahead, so a save costs time in proportion to the tables it
// touches and no dictionary of ids is built.

#include "QiroCore/Persistence/RowCells.h"
#include "QiroCore/Persistence/StoreDatabase.h"
#include "QiroCore/Snapshot/Snapshot.h"

#include <cstring>

namespace qiro {

namespace {

// The table walk. Records with equal keys at the two cursors are compared (and
// encoded only when they differ); any other before record is deleted; the after
// records behind the last match are inserted in array order. Rows read back in
// insertion order, so the file's row order then equals the after array's.
//
// `identicalRun` counts the records from the two cursors on that are identical
// without a look at them (for tasks: the same field box), so the large,
// mostly untouched task table is skipped in blocks instead of record by record.
template <typename List, typename Key, typename Same, typename Encode, typename IdenticalRun>
void diffRows(const Table& table, const List& before, const List& after, Key key, Same unchanged, Encode encode,
              std::vector<Change>& out, IdenticalRun identicalRun) {
    if (before.isSharedWith(after)) return;  // untouched since the last save
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < before.size()) {
        if (j < after.size()) {
            const qsizetype run = identicalRun(before, i, after, j);
            i += run;
            j += run;
            if (i >= before.size()) break;
        }
        if (j < after.size() && key(before[i]) == key(after[j])) {
            if (!unchanged(before[i], after[j])) {
                Row old = encode(before[i]);
                Row now = encode(after[j]);
                if (old != now) out.push_back(Change::make(table, std::move(old), std::move(now)));
            }
            ++j;
        } else {
            out.push_back(Change::make(table, encode(before[i]), std::nullopt));
        }
        ++i;
    }
    for (; j < after.size(); ++j) out.push_back(Change::make(table, std::nullopt, encode(after[j])));
}

template <typename List, typename Key, typename Same, typename Encode>
void diffRows(const Table& table, const List& before, const List& after, Key key, Same unchanged, Encode encode,
              std::vector<Change>& out) {
    diffRows(table, before, after, key, unchanged, encode, out,
             [](const List&, qsizetype, const List&, qsizetype) { return qsizetype{0}; });
}

// Tasks that hold the same field box. A TaskItem is exactly one pointer to its
// box, so equal bytes in the two arrays mean shared boxes; blocks are compared
// with memcmp, then the rest one by one.
qsizetype sharedTaskRun(const QList<TaskItem>& a, qsizetype i, const QList<TaskItem>& b, qsizetype j) {
    static_assert(sizeof(TaskItem) == sizeof(void*), "a task is one pointer to its field box");
    constexpr qsizetype kBlock = 256;
    const qsizetype limit = std::min(a.size() - i, b.size() - j);
    const auto* left = reinterpret_cast<const unsigned char*>(a.constData() + i);
    const auto* right = reinterpret_cast<const unsigned char*>(b.constData() + j);
    qsizetype run = 0;
    while (run + kBlock <= limit &&
           std::memcmp(left + run * sizeof(TaskItem), right + run * sizeof(TaskItem), kBlock * sizeof(TaskItem)) == 0)
        run += kBlock;
    while (run < limit && a.at(i + run).sharesFieldsWith(b.at(j + run))) ++run;
    return run;
}

template <typename Record>
const QUuid& idOf(const Record& record) {
    return record.id;
}

template <typename Record>
bool equalRecords(const Record& a, const Record& b) {
    return a == b;
}

bool settingsEqual(const Snapshot& a, const Snapshot& b) {
    return a.aboutMe == b.aboutMe && a.resetSubtasks == b.resetSubtasks &&
           a.reminderSettings.isEnabled == b.reminderSettings.isEnabled &&
           a.reminderSettings.minutesBefore == b.reminderSettings.minutesBefore &&
           a.reminderSettings.excludedTaskIDs == b.reminderSettings.excludedTaskIDs;
}

}  // namespace

CivilDays& StoreDatabase::civilDaysFor(const CivilCalendar& calendar) const {
    // Day numbers depend on the time zone alone, so the converter and its caches
    // serve every diff in that zone; building one costs a calendar per save.
    // The caches are dropped now and then so they cannot grow without end.
    constexpr std::size_t kMostCachedValues = 100'000;
    if (!m_civilDays || m_civilDaysZone != calendar.timeZoneId() || m_civilDays->cachedValues() > kMostCachedValues) {
        m_civilDays = std::make_unique<CivilDays>(calendar);
        m_civilDaysZone = calendar.timeZoneId();
    }
    return *m_civilDays;
}

std::vector<Change> StoreDatabase::changes(const Snapshot& before, const Snapshot& after,
                                           const CivilCalendar& calendar) const {
    RowContext context{civilDaysFor(calendar), m_owner};
    std::vector<Change> out;
    auto encoder = [&context](auto cells) {
        return [&context, cells](const auto& record) { return cells(record, context); };
    };
    diffRows(tables::project, before.projects, after.projects, idOf<Project>, equalRecords<Project>,
             encoder(rowcells::projectCells), out);
    diffRows(tables::section, before.sections, after.sections, idOf<ProjectSection>, equalRecords<ProjectSection>,
             encoder(rowcells::sectionCells), out);
    // A task is unchanged when both sides hold one field box: a copy not edited
    // since. An edited copy with equal values still gives no change, since its
    // cells are equal.
    diffRows(tables::task, before.tasks, after.tasks, [](const TaskItem& t) -> const QUuid& { return t.id(); },
             [](const TaskItem& a, const TaskItem& b) { return a.sharesFieldsWith(b); },
             encoder(rowcells::taskCells), out, sharedTaskRun);
    diffRows(tables::comment, before.comments, after.comments, idOf<Comment>, equalRecords<Comment>,
             encoder(rowcells::commentCells), out);
    diffRows(tables::completion, before.completions, after.completions, idOf<CompletionRecord>,
             equalRecords<CompletionRecord>, encoder(rowcells::completionCells), out);
    diffRows(tables::reminder, before.reminders, after.reminders, idOf<Reminder>, equalRecords<Reminder>,
             encoder(rowcells::reminderCells), out);
    diffRows(tables::dayBlock, before.dayBlocks, after.dayBlocks, idOf<DayBlock>, equalRecords<DayBlock>,
             encoder(rowcells::dayBlockCells), out);
    diffRows(tables::label, before.labels, after.labels, [](const QString& name) -> const QString& { return name; },
             [](const QString&, const QString&) { return true; },
             [](const QString& name) { return rowcells::labelCells(name); }, out);
    if (!settingsEqual(before, after)) {
        const std::array<Row, 3> old = rowcells::metaRows(before);
        const std::array<Row, 3> now = rowcells::metaRows(after);
        for (std::size_t k = 0; k < old.size(); ++k)
            if (old[k] != now[k]) out.push_back(Change::make(tables::meta, old[k], now[k]));
    }
    return out;
}

}  // namespace qiro
