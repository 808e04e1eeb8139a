#pragma once
// The sync journal that shares the store file: stable label ids, the outbox of
// saved steps, tombstones of deleted rows and the order keys of ordered rows.
// Nothing in the program reads it back yet; it is kept so another device can
// later replay the store's history.
//
// Tables (created by `migrate`, schema version 5):
//   label.id        16 random bytes per label, kept across renames and reorders
//   sync_state      one row: this file's device id and its hybrid clock
//                   (wall and epoch in ms since 1970, logical counter)
//   sync_outbox     one entry per saved step (entity "step", first and last
//                   event seq) or per imported store (entity "store")
//   sync_tombstone  (table, row id) of every deleted row, with the event seq
//   sync_order      (table, row id, axis) -> scope and order key
//
// Every operation runs inside the caller's transaction and throws SQLiteError
// (or the JSON layer's error); the caller rolls back.

#include "QiroCore/Foundation/Clock.h"
#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Persistence/Change.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qiro {

class SQLite;
struct Snapshot;

class SyncJournal {
public:
    using LabelIDs = std::map<QString, QUuid>;

    // Brings a version 4 file to version 5 and seeds the state row and order keys.
    static void migrate(SQLite& sql, const Clock& clock);
    // "SELECT name,id FROM label" as a map.
    static LabelIDs labelIDs(SQLite& sql);
    // Gives each label of `after` that `ids` knows its old id back; when exactly
    // one name left the list and one new name took its place at the same
    // position, the new name takes the old id. Returns the ids still in use.
    static std::vector<QUuid> restoreLabelIDs(SQLite& sql, const QStringList& before, const QStringList& after,
                                              const LabelIDs& ids);
    // The start of a step's outbox entry: its text up to the first change whose
    // row id only the file knows (a label's), and how many changes that covers.
    // Reads nothing, so a large save writes it on another thread while its rows
    // are written. `afterTexts` as for journal.
    struct PayloadHead {
        std::string text;
        std::size_t changes = 0;
    };
    static PayloadHead payloadHead(const std::vector<Change>& changes,
                                   const std::vector<std::optional<std::string>>& afterTexts, std::int64_t firstSeq);
    // Writes one outbox entry for the step whose events start at `firstSeq`, and
    // the step's tombstones. `afterTexts` holds each change's cells after it
    // (Change::cellsText), as its event has them. `keptLabelIDs` is what
    // restoreLabelIDs returned. `head`, when given, is payloadHead of the same
    // arguments.
    static void journal(SQLite& sql, const std::vector<Change>& changes,
                        const std::vector<std::optional<std::string>>& afterTexts, std::int64_t firstSeq,
                        const LabelIDs& ids, const std::vector<QUuid>& keptLabelIDs, const Clock& clock,
                        std::optional<PayloadHead> head = std::nullopt);
    // Rebuilds sync_order from the rows now in the record tables.
    static void seedOrder(SQLite& sql);
    // One outbox entry of entity "store" holding `document` (the whole store) with
    // the label ids and order keys added under "labelIDs" and "orders".
    static void journalStore(SQLite& sql, Json document, const Clock& clock);

    static std::int64_t millisecondsSince1970(const Clock& clock);
};

}  // namespace qiro
