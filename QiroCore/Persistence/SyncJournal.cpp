#include "QiroCore/Persistence/SyncJournal.h"

#include "QiroCore/Foundation/JsonText.h"
#include "QiroCore/Persistence/SQLite.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>
#include <utility>

#include <QSet>

namespace qiro {

namespace {

const char* const kMigrationScript =
    "ALTER TABLE label ADD COLUMN id BLOB;\n"
    "UPDATE label SET id=randomblob(16);\n"
    "CREATE UNIQUE INDEX label_id ON label(id);\n"
    // Row writes add labels by name only; the trigger gives each new row an id,
    // which restoreLabelIDs then replaces with the old one where a label survived.
    "CREATE TRIGGER label_identity AFTER INSERT ON label FOR EACH ROW WHEN NEW.id IS NULL\n"
    "BEGIN UPDATE label SET id=randomblob(16) WHERE pos=NEW.pos; END;\n"
    "CREATE TABLE sync_state(one INTEGER PRIMARY KEY CHECK(one=1), device BLOB NOT NULL, wall INTEGER NOT NULL,"
    " logical INTEGER NOT NULL, epoch INTEGER NOT NULL) STRICT;\n"
    "CREATE TABLE sync_outbox(id INTEGER PRIMARY KEY, entity TEXT NOT NULL, first_seq INTEGER, last_seq INTEGER,"
    " at INTEGER NOT NULL, payload TEXT NOT NULL) STRICT;\n"
    "CREATE TABLE sync_tombstone(tbl TEXT NOT NULL, row_id BLOB NOT NULL, seq INTEGER NOT NULL,"
    " at INTEGER NOT NULL, PRIMARY KEY(tbl, row_id)) STRICT, WITHOUT ROWID;\n"
    "CREATE TABLE sync_order(tbl TEXT NOT NULL, row_id BLOB NOT NULL, axis TEXT NOT NULL, scope ANY,"
    " key REAL NOT NULL, PRIMARY KEY(tbl, row_id, axis)) STRICT, WITHOUT ROWID;\n"
    "CREATE INDEX sync_project_order ON sync_order(scope, key) WHERE tbl='project';\n"
    "CREATE INDEX sync_section_order ON sync_order(scope, key) WHERE tbl='section';\n"
    "CREATE INDEX sync_task_order ON sync_order(scope, key) WHERE tbl='task' AND axis='child';\n"
    "CREATE INDEX sync_task_day_order ON sync_order(scope, key) WHERE tbl='task' AND axis='day';\n"
    "PRAGMA user_version=5;\n";

// Order keys: projects among their parent's children, sections within their
// project, tasks under their parent task, section or project, and tasks on their
// due day (an untimed due's day number, or the UTC day of a timed one).
const char* const kSeedOrder =
    "DELETE FROM sync_order;\n"
    "INSERT INTO sync_order(tbl, row_id, axis, scope, key) SELECT 'project', id, 'child', parent_id, ord FROM project;\n"
    "INSERT INTO sync_order(tbl, row_id, axis, scope, key)"
    " SELECT 'section', id, 'child', project_id, ord FROM section;\n"
    "INSERT INTO sync_order(tbl, row_id, axis, scope, key)"
    " SELECT 'task', id, 'child', coalesce(parent_id, section_id, project_id), child_order FROM task;\n"
    "INSERT INTO sync_order(tbl, row_id, axis, scope, key)"
    " SELECT 'task', id, 'day', coalesce(due_day, CAST(floor(due_at / 86400.0) AS INTEGER)), day_order FROM task"
    " WHERE due_day IS NOT NULL OR due_at IS NOT NULL;\n";

void bury(SQLite& sql, const Table& table, const Cell& row, std::int64_t seq, std::int64_t now) {
    Statement& insert =
        sql.cached("INSERT OR REPLACE INTO sync_tombstone(tbl, row_id, seq, at) VALUES(?1, ?2, ?3, ?4)");
    insert.bind({Cell::null(), row, Cell::ofInt(seq), Cell::ofInt(now)});
    insert.bindUtf8(1, table.name);
    insert.runBound();
}

// Removes the tombstones of these rows, many rows per statement. A file that
// holds no tombstone at all needs no statement.
void unbury(SQLite& sql, const std::vector<std::pair<const Table*, Cell>>& rows) {
    if (rows.empty()) return;
    {
        Statement& any = sql.cached("SELECT 1 FROM sync_tombstone LIMIT 1");
        any.bind({});
        const bool none = !any.step();
        any.bind({});
        if (none) return;
    }
    constexpr std::size_t kRowsPerStatement = 64;
    auto sqlFor = [](std::size_t count) {
        std::string sql = "DELETE FROM sync_tombstone WHERE (tbl, row_id) IN (VALUES ";
        for (std::size_t k = 0; k < count; ++k) {
            if (k) sql += ", ";
            sql += "(?" + std::to_string(2 * k + 1) + ", ?" + std::to_string(2 * k + 2) + ")";
        }
        return sql + ")";
    };
    for (std::size_t at = 0; at < rows.size(); at += kRowsPerStatement) {
        const std::size_t count = std::min(kRowsPerStatement, rows.size() - at);
        Statement& remove = sql.cached(sqlFor(count));
        remove.bind({});
        for (std::size_t k = 0; k < count; ++k) {
            remove.bindUtf8(static_cast<int>(2 * k + 1), rows[at + k].first->name);
            remove.bindAt(static_cast<int>(2 * k + 2), rows[at + k].second);
        }
        remove.runBound();
    }
}

}  // namespace

std::int64_t SyncJournal::millisecondsSince1970(const Clock& clock) {
    return static_cast<std::int64_t>(std::floor(clock.now().unixSeconds() * 1000.0));
}

void SyncJournal::migrate(SQLite& sql, const Clock& clock) {
    sql.exec(kMigrationScript);
    const std::int64_t now = millisecondsSince1970(clock);
    sql.prepare("INSERT INTO sync_state(one, device, wall, logical, epoch) VALUES(1, ?1, ?2, 0, ?2)")
        .run({Cell::ofId(QUuid::createUuid()), Cell::ofInt(now)});
    seedOrder(sql);
}

SyncJournal::LabelIDs SyncJournal::labelIDs(SQLite& sql) {
    LabelIDs ids;
    Statement& select = sql.cached("SELECT name,id FROM label");
    select.bind({});
    while (select.step()) {
        const std::optional<QString> name = select.columnText(0);
        const std::optional<QUuid> id = select.columnID(1);
        if (name && id) ids.emplace(*name, *id);
    }
    return ids;
}

std::vector<QUuid> SyncJournal::restoreLabelIDs(SQLite& sql, const QStringList& before, const QStringList& after,
                                                const LabelIDs& ids) {
    std::vector<QUuid> kept;
    Statement& update = sql.cached("UPDATE label SET id=?1 WHERE name=?2");
    for (const QString& name : after) {
        const auto found = ids.find(name);
        if (found == ids.end()) continue;
        update.run({Cell::ofId(found->second), Cell::ofText(name)});
        kept.push_back(found->second);
    }
    // A rename: one name gone, one new name in the same place.
    const QSet<QString> beforeSet(before.begin(), before.end());
    const QSet<QString> afterSet(after.begin(), after.end());
    QStringList gone, added;
    for (const QString& name : before)
        if (!afterSet.contains(name)) gone.append(name);
    for (const QString& name : after)
        if (!beforeSet.contains(name)) added.append(name);
    if (gone.size() == 1 && added.size() == 1 && before.indexOf(gone.front()) == after.indexOf(added.front())) {
        const auto found = ids.find(gone.front());
        if (found != ids.end()) {
            update.run({Cell::ofId(found->second), Cell::ofText(added.front())});
            kept.push_back(found->second);
        }
    }
    return kept;
}

namespace {

// One change of a step's outbox entry, written directly in the order
// {"tbl","seq","op","row","cells"}.
void appendEntry(std::string& payload, const Change& change, std::int64_t seq, const Cell& row,
                 const std::optional<std::string>& cells) {
    payload += "{\"tbl\":";
    jsontext::appendUtf8(payload, change.table->name);
    payload += ",\"seq\":";
    jsontext::appendInteger(payload, seq);
    payload += ",\"op\":";
    payload += change.isInsertion() ? "\"insert\"" : change.isDeletion() ? "\"delete\"" : "\"update\"";
    payload += ",\"row\":";
    if (row.isId())
        jsontext::appendUuid(payload, row.idValue());
    else
        payload += "null";
    payload += ",\"cells\":";
    payload += cells ? *cells : std::string_view("null");
    payload += '}';
}

}  // namespace

SyncJournal::PayloadHead SyncJournal::payloadHead(const std::vector<Change>& changes,
                                                  const std::vector<std::optional<std::string>>& afterTexts,
                                                  std::int64_t firstSeq) {
    // The payload lists each change of the step with the row's id (a label's
    // own id for a label) and the listed cells after the change.
    PayloadHead head;
    std::size_t size = 32;
    for (const std::optional<std::string>& text : afterTexts) size += 96 + (text ? text->size() : 4);
    head.text.reserve(size);
    head.text += "{\"changes\":[";
    for (; head.changes < changes.size() && changes[head.changes].table != &tables::label; ++head.changes) {
        const std::size_t i = head.changes;
        if (i > 0) head.text += ',';
        appendEntry(head.text, changes[i], firstSeq + static_cast<std::int64_t>(i), changes[i].rowID(),
                    afterTexts.at(i));
    }
    return head;
}

void SyncJournal::journal(SQLite& sql, const std::vector<Change>& changes,
                          const std::vector<std::optional<std::string>>& afterTexts, std::int64_t firstSeq,
                          const LabelIDs& ids, const std::vector<QUuid>& keptLabelIDs, const Clock& clock,
                          std::optional<PayloadHead> head) {
    if (changes.empty()) return;
    const std::int64_t now = millisecondsSince1970(clock);
    const std::set<QUuid> kept(keptLabelIDs.begin(), keptLabelIDs.end());
    if (!head) head = payloadHead(changes, afterTexts, firstSeq);
    std::string payload = std::move(head->text);

    // Rows this step inserts: a tombstone an earlier step left for one of them
    // goes (after this step's own deletions, which come first in the list).
    std::vector<std::pair<const Table*, Cell>> inserted;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const Change& change = changes[i];
        Cell row = change.rowID();
        if (change.table == &tables::label) {
            // A removed label is named by the id it had; a new one by the id the
            // file holds for it now (kept, taken over by a rename, or new).
            const QString& name = (change.before ? *change.before : *change.after).front().textValue();
            row = Cell::null();
            if (change.isInsertion()) {
                Statement& current = sql.cached("SELECT id FROM label WHERE name=?1");
                current.bind({Cell::ofText(name)});
                if (current.step()) row = Cell::of(current.columnID(0));
                current.bind({});
            } else if (const auto found = ids.find(name); found != ids.end()) {
                row = Cell::ofId(found->second);
            }
        }
        const std::int64_t seq = firstSeq + static_cast<std::int64_t>(i);
        if (change.isDeletion() && row.isId() &&
            !(change.table == &tables::label && kept.count(row.idValue()) > 0)) {
            bury(sql, *change.table, row, seq, now);
        } else if (change.isInsertion() && row.isId()) {
            inserted.emplace_back(change.table, row);
        }
        if (i < head->changes) continue;  // in the head already
        if (i > 0) payload += ',';
        appendEntry(payload, change, seq, row, afterTexts.at(i));
    }
    payload += "]}";
    unbury(sql, inserted);
    Statement& entry =
        sql.cached("INSERT INTO sync_outbox(entity, first_seq, last_seq, at, payload) VALUES('step', ?1, ?2, ?3, ?4)");
    entry.bind({Cell::ofInt(firstSeq), Cell::ofInt(firstSeq + static_cast<std::int64_t>(changes.size()) - 1),
                Cell::ofInt(now)});
    entry.bindUtf8(4, payload);
    entry.runBound();
}

void SyncJournal::seedOrder(SQLite& sql) { sql.exec(kSeedOrder); }

void SyncJournal::journalStore(SQLite& sql, Json document, const Clock& clock) {
    Json labelIDs = Json::object();
    for (const auto& [name, id] : SyncJournal::labelIDs(sql)) labelIDs[name.toStdString()] = uuidToJson(id);
    Json orders = Json::array();
    Statement select = sql.prepare("SELECT tbl, row_id, axis, key FROM sync_order ORDER BY tbl, axis, scope, key");
    select.bind({});
    while (select.step()) {
        const std::optional<QUuid> row = select.columnID(1);
        orders.push_back(Json::object({{"tbl", select.columnText(0).value_or(QString()).toStdString()},
                                       {"row", row ? uuidToJson(*row) : Json(nullptr)},
                                       {"axis", select.columnText(2).value_or(QString()).toStdString()},
                                       {"key", select.columnReal(3).value_or(0)}}));
    }
    document["labelIDs"] = std::move(labelIDs);
    document["orders"] = std::move(orders);
    sql.prepare("INSERT INTO sync_outbox(entity, first_seq, last_seq, at, payload) VALUES('store', NULL, NULL, ?1, ?2)")
        .run({Cell::ofInt(millisecondsSince1970(clock)), Cell::ofText(QString::fromStdString(writeJson(document)))});
}

}  // namespace qiro
