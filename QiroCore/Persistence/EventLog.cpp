#include "QiroCore/Persistence/EventLog.h"

#include "QiroCore/Persistence/StoreDatabase.h"
#include "QiroCore/Persistence/SyncJournal.h"
#include "QiroCore/Snapshot/Snapshot.h"

#include <algorithm>
#include <future>
#include <system_error>

namespace qiro {

namespace {

const char* const kInsertEvent =
    "INSERT INTO event(step, at, actor, run_id, kind, tbl, row_id, before, after, undoes)\n"
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";

// Saves of this many changes write their JSON texts on a helper thread.
constexpr std::size_t kChangesForHelper = 100;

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

StoreDatabase::StepStamp StoreDatabase::nextStep() {
    return {singleInteger(*m_sql, "SELECT coalesce(max(step), 0) + 1 FROM event"), m_clock->now()};
}

void StoreDatabase::appendEvents(const Step& step, const std::vector<Change>& changes, const Snapshot& before,
                                 const Snapshot& after, std::optional<StepStamp> givenStamp) {
    SQLite& sql = *m_sql;
    // Label rows are written by name and get new ids from the file's trigger; the
    // ids they had are read first and put back after the rows. A step without a
    // label change leaves every label row, and so its id, alone.
    const bool labelsChange = std::any_of(changes.begin(), changes.end(),
                                          [](const Change& c) { return c.table == &tables::label; });
    const SyncJournal::LabelIDs labelIDs = labelsChange ? SyncJournal::labelIDs(sql) : SyncJournal::LabelIDs{};

    const std::int64_t firstSeq = singleInteger(sql, "SELECT coalesce(max(seq), 0) FROM event") + 1;
    const StepStamp stamp = givenStamp ? *givenStamp : nextStep();
    const std::int64_t stepNumber = stamp.number;
    Statement& insert = sql.cached(kInsertEvent);

    // Each change's cells before and after it are written as JSON once, for
    // its event and (after) for the step's outbox entry. A large save writes
    // them, and the outbox entry's head, on a helper thread while its rows go
    // into the file.
    const std::size_t count = changes.size();
    std::vector<std::optional<std::string>> beforeTexts(count);
    std::vector<std::optional<std::string>> afterTexts(count);
    SyncJournal::PayloadHead head;
    auto writeTexts = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            beforeTexts[i] = changes[i].cellsText(changes[i].before);
            afterTexts[i] = changes[i].cellsText(changes[i].after);
        }
        head = SyncJournal::payloadHead(changes, afterTexts, firstSeq);
    };
    std::future<void> texts;
    if (count >= kChangesForHelper) {
        try {
            texts = std::async(std::launch::async, writeTexts);
        } catch (const std::system_error&) {
            // No thread to be had: the texts are written here below.
        }
    }
    if (!texts.valid()) writeTexts();
    writeRows(changes);
    if (texts.valid()) texts.get();

    // The cells every event of the step shares are bound once (the time is read
    // once per step); per event only kind, table, row and the two texts change.
    insert.bind({Cell::ofInt(stepNumber), Cell::ofDate(stamp.at), Cell::ofText(step.actor), Cell::of(step.run),
                 Cell::null(), Cell::null(), Cell::null(), Cell::null(), Cell::null(), Cell::of(step.undoes)});
    for (std::size_t i = 0; i < count; ++i) {
        const Change& change = changes[i];
        insert.bindUtf8(5, eventKind(change));
        insert.bindUtf8(6, change.table->name);
        insert.bindAt(7, change.rowID());
        beforeTexts[i] ? insert.bindUtf8(8, *beforeTexts[i]) : insert.bindAt(8, Cell::null());
        afterTexts[i] ? insert.bindUtf8(9, *afterTexts[i]) : insert.bindAt(9, Cell::null());
        insert.runBound();
    }

    const std::vector<QUuid> keptLabelIDs =
        labelsChange ? SyncJournal::restoreLabelIDs(sql, before.labels, after.labels, labelIDs) : std::vector<QUuid>{};
    SyncJournal::journal(sql, changes, afterTexts, firstSeq, labelIDs, keptLabelIDs, *m_clock, std::move(head));
}

}  // namespace qiro
