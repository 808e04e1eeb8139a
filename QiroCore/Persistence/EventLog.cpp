#include "QiroCore/Persistence/EventLog.h"

#include "QiroCore/Persistence/StoreDatabase.h"
#include "QiroCore/Persistence/SyncJournal.h"
#include "QiroCore/Store/Snapshot.h"

#include <algorithm>

namespace qiro {

namespace {

const char* const kInsertEvent =
    "INSERT INTO event(step, at, actor, run_id, kind, tbl, row_id, before, after, undoes)\n"
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";

bool isOrderColumn(const std::string& name) {
    return name == "ord" || name == "child_order" || name == "day_order";
}

std::int64_t singleInteger(SQLite& sql, const std::string& query) {
    Statement& statement = sql.cached(query);
    statement.bind({});
    std::int64_t value = 0;
    if (statement.step()) value = statement.columnInt(0).value_or(0);
    statement.bind({});  // leave it reset for the next step
    return value;
}

}  // namespace

std::string_view eventKind(const Change& change) {
    if (!change.before) return "insert";
    if (!change.after) return "delete";
    const bool onlyOrder = std::all_of(change.columns.begin(), change.columns.end(), [&](int index) {
        return isOrderColumn(change.table->columns.at(index));
    });
    return onlyOrder ? "order" : "update";
}

void StoreDatabase::appendEvents(const Step& step, const std::vector<Change>& changes, const Snapshot& before,
                                 const Snapshot& after) {
    SQLite& sql = *m_sql;
    // Label rows are written by name and get new ids from the file's trigger; the
    // ids they had are read first and put back after the rows. A step without a
    // label change leaves every label row, and so its id, alone.
    const bool labelsChange = std::any_of(changes.begin(), changes.end(),
                                          [](const Change& c) { return c.table == &tables::label; });
    const SyncJournal::LabelIDs labelIDs = labelsChange ? SyncJournal::labelIDs(sql) : SyncJournal::LabelIDs{};

    const std::int64_t firstSeq = singleInteger(sql, "SELECT coalesce(max(seq), 0) FROM event") + 1;
    const std::int64_t stepNumber = singleInteger(sql, "SELECT coalesce(max(step), 0) + 1 FROM event");
    Statement& insert = sql.cached(kInsertEvent);

    // The cells every event of the step shares are bound once (the time is read
    // once per step); per event only kind, table, row and the two texts change.
    // Each change's cells after it are written as JSON once, for its event and
    // for the step's outbox entry.
    insert.bind({Cell::ofInt(stepNumber), Cell::ofDate(m_clock->now()), Cell::ofText(step.actor), Cell::of(step.run),
                 Cell::null(), Cell::null(), Cell::null(), Cell::null(), Cell::null(), Cell::of(step.undoes)});
    std::vector<std::optional<std::string>> afterTexts;
    afterTexts.reserve(changes.size());
    writeRows(changes, [&](const Change& change) {
        insert.bindUtf8(5, eventKind(change));
        insert.bindUtf8(6, change.table->name);
        insert.bindAt(7, change.rowID());
        const std::optional<std::string> before = change.cellsText(change.before);
        before ? insert.bindUtf8(8, *before) : insert.bindAt(8, Cell::null());
        const std::optional<std::string>& after = afterTexts.emplace_back(change.cellsText(change.after));
        after ? insert.bindUtf8(9, *after) : insert.bindAt(9, Cell::null());
        insert.runBound();
    });

    const std::vector<QUuid> keptLabelIDs =
        labelsChange ? SyncJournal::restoreLabelIDs(sql, before.labels, after.labels, labelIDs) : std::vector<QUuid>{};
    SyncJournal::journal(sql, changes, afterTexts, firstSeq, labelIDs, keptLabelIDs, *m_clock);
}

}  // namespace qiro
