#include "QiroCore/Persistence/Change.h"

#include "QiroCore/Foundation/JsonText.h"

#include <cstdint>

namespace qiro {

Change Change::make(const Table& table, std::optional<Row> before, std::optional<Row> after) {
    Change change{&table, std::move(before), std::move(after), {}};
    if (change.before && change.after) {
        for (std::size_t k = 0; k < change.before->size(); ++k)
            if (!((*change.before)[k] == (*change.after)[k])) change.columns.push_back(static_cast<int>(k));
    } else {
        const Row& only = change.before ? *change.before : *change.after;
        for (std::size_t k = 0; k < only.size(); ++k)
            if (!only[k].isNull()) change.columns.push_back(static_cast<int>(k));
    }
    const Row& first = change.before ? *change.before : *change.after;
    if (!first.empty() && first.front().isText() && (change.columns.empty() || change.columns.front() != 0))
        change.columns.insert(change.columns.begin(), 0);
    return change;
}

Cell Change::rowID() const {
    const Row& row = before ? *before : *after;
    return row.front().isId() ? row.front() : Cell::null();
}

namespace {

void appendValue(std::string& out, const Cell& cell) {
    switch (cell.kind()) {
    case Cell::Kind::Int: jsontext::appendInteger(out, cell.intValue()); return;
    case Cell::Kind::Real: jsontext::appendDouble(out, cell.realValue()); return;
    case Cell::Kind::Text: jsontext::appendString(out, cell.textValue()); return;
    case Cell::Kind::Id: jsontext::appendUuid(out, cell.idValue()); return;
    case Cell::Kind::Null: out += "null"; return;
    }
}

}  // namespace

std::optional<std::string> Change::cellsText(const std::optional<Row>& side) const {
    if (!side) return std::nullopt;
    // The listed positions, then the table's positions in name order filter them.
    std::uint64_t listed = 0;  // a table has at most Table::kMostColumns
    for (int index : columns) listed |= std::uint64_t{1} << index;
    std::string out;
    out.reserve(64 + 24 * columns.size());
    out += '{';
    bool first = true;
    for (int index : table->positionsByName) {
        if (!(listed >> index & 1)) continue;
        if (!first) out += ',';
        first = false;
        out += table->jsonKeys[static_cast<std::size_t>(index)];
        appendValue(out, side->at(static_cast<std::size_t>(index)));
    }
    out += '}';
    return out;
}

}  // namespace qiro
