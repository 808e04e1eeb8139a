#pragma once
// One row change of the store file: the row before (absent for an insertion)
// and after (absent for a deletion), in the cell order of its table, and the
// positions of the cells the change concerns.
//
// Invariants (callers never build anything else): at least one side present;
// both sides, when present, as long as the table has columns; no empty row.

#include "QiroCore/Persistence/Cell.h"
#include "QiroCore/Persistence/Table.h"

#include <optional>
#include <string>
#include <vector>

namespace qiro {

using Row = std::vector<Cell>;

struct Change {
    const Table* table = nullptr;
    std::optional<Row> before;
    std::optional<Row> after;
    std::vector<int> columns;  // ascending positions into table->columns

    // Makes a change and computes `columns`: for an update every position whose
    // cells differ; for an insertion or deletion every non-null position; and
    // position 0 in front when the row's first cell is a text (label and meta
    // rows are keyed by text, so their key is always listed).
    static Change make(const Table& table, std::optional<Row> before, std::optional<Row> after);

    bool isInsertion() const { return !before.has_value(); }
    bool isDeletion() const { return !after.has_value(); }

    // The first cell of `before` (else `after`) when it is an id; else null.
    Cell rowID() const;
    // A JSON object with one member per listed column of `side`, keyed by column
    // name, compact with sorted keys, as UTF-8 text; none for an absent side.
    // Ids are written as upper-case UUID strings, reals as writeJson writes a
    // double. Written directly, without building a JSON tree: a save computes
    // it once per change for both the event log and the sync outbox.
    std::optional<std::string> cellsText(const std::optional<Row>& side) const;
};

}  // namespace qiro
