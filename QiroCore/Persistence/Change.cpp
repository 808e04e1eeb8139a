#include "QiroCore/Persistence/Change.h"

#include "QiroCore/Foundation/Json.h"

#include <map>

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

Json jsonOf(const Cell& cell) {
    switch (cell.kind()) {
    case Cell::Kind::Int: return cell.intValue();
    case Cell::Kind::Real: return cell.realValue();
    case Cell::Kind::Text: return cell.textValue().toStdString();
    case Cell::Kind::Id: return uuidToJson(cell.idValue());
    case Cell::Kind::Null: return nullptr;
    }
    return nullptr;
}

}  // namespace

Cell Change::cellsJSON(const std::optional<Row>& side) const {
    if (!side) return Cell::null();
    // std::map gives the sorted key order; a position listed twice keeps its last value.
    std::map<std::string, const Cell*> members;
    for (int index : columns) members[table->columns.at(index)] = &side->at(index);
    Json object = Json::object();
    for (const auto& [name, cell] : members) object[name] = jsonOf(*cell);
    return Cell::ofText(QString::fromStdString(writeJson(object)));
}

}  // namespace qiro
