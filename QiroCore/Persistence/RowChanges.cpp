// The diff of two snapshots as row changes: one forward pass per table with two
// cursors and no lookahead, so a save costs time in proportion to the tables it
// touches and no dictionary of ids is built.

#include "QiroCore/Persistence/RowCells.h"
#include "QiroCore/Persistence/StoreDatabase.h"
#include "QiroCore/Store/Snapshot.h"

namespace qiro {

namespace {

// The table walk. Records with equal keys at the two cursors are compared (and
// encoded only when they differ); any other before record is deleted; the after
// records behind the last match are inserted in array order. Rows read back in
// insertion order, so the file's row order then equals the after array's.
//
// `identical` is a cheaper test than `unchanged` that needs no look at the
// records (tasks: one field box); it lets a large, mostly untouched table be
// walked as a scan of pointers.
template <typename List, typename Key, typename Same, typename Encode, typename Identical>
void diffRows(const Table& table, const List& before, const List& after, Key key, Same unchanged, Encode encode,
              std::vector<Change>& out, Identical identical) {
    if (before.isSharedWith(after)) return;  // untouched since the last save
    qsizetype j = 0;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (j < after.size() && identical(before[i], after[j])) {
            ++j;
            continue;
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
    }
    for (; j < after.size(); ++j) out.push_back(Change::make(table, std::nullopt, encode(after[j])));
}

template <typename List, typename Key, typename Same, typename Encode>
void diffRows(const Table& table, const List& before, const List& after, Key key, Same unchanged, Encode encode,
              std::vector<Change>& out) {
    diffRows(table, before, after, key, unchanged, encode, out, [](const auto&, const auto&) { return false; });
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

std::vector<Change> StoreDatabase::changes(const Snapshot& before, const Snapshot& after,
                                           const CivilCalendar& calendar) const {
    RowContext context{CivilDays(calendar), m_owner};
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
             encoder(rowcells::taskCells), out,
             [](const TaskItem& a, const TaskItem& b) { return a.sharesFieldsWith(b); });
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
