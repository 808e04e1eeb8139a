#pragma once
// A table of the store file as the row code sees it: its SQL name and the names
// of its columns after `pos`, in the order of the file. A column's position in
// `columns` is the position of its cell in every row of the table.
//
// The nine tables that row changes name are constants below; their order of
// columns is fixed by the file and must match StoreSchema's creation script.

#include <string>
#include <vector>

namespace qiro {

struct Table {
    // Positions of a row fit one 64-bit mask.
    static constexpr std::size_t kMostColumns = 64;

    // Throws std::invalid_argument for more than kMostColumns columns.
    Table(std::string name, std::vector<std::string> columns);

    std::string name;
    std::vector<std::string> columns;
    // The positions of `columns` in the byte order of their names: the order of
    // the keys of a row's JSON text (Change::cellsText).
    std::vector<int> positionsByName;
    // Each column's key as a row's JSON text has it: the quoted name and ':'.
    std::vector<std::string> jsonKeys;

    int columnIndex(const std::string& column) const;  // -1 when absent
};

namespace tables {

extern const Table project;
extern const Table section;
extern const Table task;
extern const Table comment;
extern const Table completion;
extern const Table reminder;
extern const Table dayBlock;
extern const Table label;
extern const Table meta;

// The record tables in the order they are loaded, diffed and emptied.
const std::vector<const Table*>& recordTables();

}  // namespace tables

}  // namespace qiro
