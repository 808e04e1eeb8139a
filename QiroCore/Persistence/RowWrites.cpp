// Row writes: each change becomes one INSERT, UPDATE or DELETE of one row, built
// from the table's column list, with every value bound. `pos` is never written:
// SQLite gives an inserted row the next row id, so rows read back in the order
// they were inserted.

#include "QiroCore/Persistence/StoreDatabase.h"

#include <unordered_map>

namespace qiro {

namespace {

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += ", ";
        out += parts[i];
    }
    return out;
}

bool isMeta(const Table& table) { return &table == &tables::meta || table.name == "meta"; }

}  // namespace

std::string StoreDatabase::selectSQL(const Table& table) {
    return "SELECT " + joined(table.columns) + " FROM " + table.name + " ORDER BY pos";
}

std::string StoreDatabase::placeholders(const std::vector<std::string>& columns) {
    std::vector<std::string> marks;
    for (std::size_t i = 0; i < columns.size(); ++i) marks.push_back("?" + std::to_string(i + 1));
    return joined(marks);
}

std::string StoreDatabase::insertSQL(const Table& table) {
    return std::string("INSERT") + (isMeta(table) ? " OR REPLACE" : "") + " INTO " + table.name + "(" +
           joined(table.columns) + ") VALUES(" + placeholders(table.columns) + ")";
}

std::string StoreDatabase::updateSQL(const Table& table) {
    std::vector<std::string> pairs;
    for (std::size_t i = 1; i < table.columns.size(); ++i)
        pairs.push_back(table.columns[i] + "=?" + std::to_string(i + 1));
    return "UPDATE " + table.name + " SET " + joined(pairs) + " WHERE id=?1";
}

std::string StoreDatabase::deleteSQL(const Table& table) {
    return "DELETE FROM " + table.name + " WHERE " + table.columns.front() + "=?1";
}

void StoreDatabase::writeRows(const std::vector<Change>& changes,
                              const std::function<void(const Change&)>& perChange) {
    // At most three statement texts per table; each is compiled once per
    // connection (SQLite::cached) and only bound and run for every later row.
    struct TableStatements {
        Statement* insert = nullptr;
        Statement* update = nullptr;
        Statement* remove = nullptr;
    };
    std::unordered_map<const Table*, TableStatements> statements;
    for (const Change& change : changes) {
        const Table& table = *change.table;
        TableStatements& s = statements[&table];
        if (!change.after) {
            if (!s.remove) s.remove = &m_sql->cached(deleteSQL(table));
            s.remove->run({change.before->front()});
        } else if (!change.before || isMeta(table)) {
            // Settings rows are always replaced: after an import reset or in a new
            // file the row may be missing.
            if (!s.insert) s.insert = &m_sql->cached(insertSQL(table));
            s.insert->run(*change.after);
        } else {
            if (!s.update) s.update = &m_sql->cached(updateSQL(table));
            s.update->run(*change.after);
        }
        if (perChange) perChange(change);
    }
}

}  // namespace qiro
