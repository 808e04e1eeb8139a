#pragma once
// A prepared statement of one connection (see SQLite.h), reusable: `bind` and
// `run` reset it first, and `step` resets it as soon as it stops giving rows.
// A reader that stops stepping early leaves it positioned until the next bind.

#include "QiroCore/Persistence/Cell.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace qiro {

class SQLite;

class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Finalizes the statement, then releases the connection.
    ~Statement();

    sqlite3_stmt* handle() const { return m_handle; }

    // Resets, clears every binding, then binds the cells to ?1, ?2, ... in order.
    // Parameters beyond the list stay NULL.
    void bind(std::span<const Cell> cells);
    void bind(std::initializer_list<Cell> cells) { bind(std::span<const Cell>(cells.begin(), cells.size())); }
    // bind, one step, and always a reset afterwards, also when binding or stepping
    // failed. For statements that return no rows.
    void run(std::span<const Cell> cells = {});
    void run(std::initializer_list<Cell> cells) { run(std::span<const Cell>(cells.begin(), cells.size())); }
    // One step: true with a readable row; false when done (the statement is then
    // reset); throws on an error (after the reset).
    bool step();

    // For statements run many times with a few parameters changing: `bindAt`
    // and `bindUtf8` replace one parameter (1-based) and keep the others, and
    // `runBound` steps once with the bindings as they are, then resets (also
    // when stepping failed). `bindUtf8` takes text that is already UTF-8 (JSON
    // written directly) and stores its bytes as they are. It does not copy
    // them: they must stay as they are until the statement has run, and the
    // parameter is bound again before the statement runs another time.
    void bindAt(int parameter, const Cell& cell) { bindCell(parameter, cell); }
    void bindUtf8(int parameter, std::string_view utf8);
    void runBound();

    // Readers of the current row, by 0-based column. None for NULL.
    std::optional<std::int64_t> columnInt(int column) const;
    std::optional<double> columnReal(int column) const;
    std::optional<bool> columnBool(int column) const;  // any non-zero integer is true
    // Invalid UTF-8 is replaced by U+FFFD.
    std::optional<QString> columnText(int column) const;
    // The UTF-8 bytes as stored, valid until the next step or reset; none for
    // NULL. For columns compared against raw enumeration strings.
    std::optional<std::string_view> columnRawText(int column) const;
    // None unless the column is a blob of exactly 16 bytes.
    std::optional<QUuid> columnID(int column) const;
    bool columnIsNull(int column) const;

private:
    friend class SQLite;
    Statement(sqlite3_stmt* handle, SQLite* database, std::shared_ptr<SQLite> keepAlive);
    void bindCell(int index, const Cell& cell);

    // What a bound text or id cell's bytes are kept in until its parameter is
    // bound again: SQLite reads them in place (no copy per bind).
    struct Scratch {
        std::string text;
        unsigned char id[16];
    };

    sqlite3_stmt* m_handle = nullptr;
    SQLite* m_database = nullptr;
    int m_parameters = 0;
    std::unique_ptr<Scratch[]> m_scratch;  // one per parameter; never moves while bound
    std::shared_ptr<SQLite> m_keepAlive;  // empty for statements the connection caches
};

}  // namespace qiro
