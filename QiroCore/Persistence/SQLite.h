#pragma once
// The thin synchronous wrapper over the SQLite library that every SQL-speaking
// part of the store uses: one connection, its prepared statements, one error
// type (SQLiteError) and one value type (Cell).
//
// Every result code goes through `check`: 0 (OK), 100 (a row) and 101 (done)
// pass, anything else throws SQLiteError with the connection's message.
// Values are always bound, never written into SQL text.
//
// Ownership: a connection is held by shared_ptr; a Statement made by `prepare`
// keeps its connection alive. Statements from `cached` belong to the connection
// and live until it closes. The connection closes with sqlite3_close_v2 when the
// last owner lets go.
//
// Threading: no lock of its own; use a connection and its statements on one
// thread at a time.

#include "QiroCore/Persistence/Cell.h"
#include "QiroCore/Persistence/Statement.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;

namespace qiro {

class SQLite : public std::enable_shared_from_this<SQLite> {
public:
    // How long a statement waits for another connection's lock before it fails
    // with "database is locked".
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens (creating when missing) the file at `path` through the durable layer,
    // read-write. Throws SQLiteError; a failed open leaves no handle behind. A
    // path that test isolation refuses is not opened.
    static std::shared_ptr<SQLite> open(const QString& path);
    // Opens the existing file at `path` for reading only: nothing of it is ever
    // written, and closing never checkpoints its write-ahead log into it.
    // `immutable`: the file is read as it stands, without locks and without its
    // "-wal"/"-shm" companions, so a folder that cannot hold them is no obstacle;
    // only right when no write-ahead log holds data.
    static std::shared_ptr<SQLite> openReadOnly(const QString& path, bool immutable);

    ~SQLite();
    SQLite(const SQLite&) = delete;
    SQLite& operator=(const SQLite&) = delete;

    sqlite3* handle() const { return m_handle; }

    // Throws SQLiteError for every code other than 0, 100 and 101.
    void check(int resultCode) const;
    // Runs SQL text that may hold several statements.
    void exec(const char* sql);
    // Compiles one statement; the text must hold exactly one.
    Statement prepare(std::string_view sql);
    // The statement for `sql`, compiled on first use and kept for the life of
    // the connection. The reference stays valid until the connection closes.
    Statement& cached(const std::string& sql);

    // An online copy of this database to a new file at `destinationPath`, created
    // exclusively with mode 0600. Throws "Cannot create migration backup" when the
    // file exists or cannot be created (nothing is removed then); on any later
    // failure the new file is removed and the error thrown.
    void backup(const QString& destinationPath);

private:
    explicit SQLite(sqlite3* handle) : m_handle(handle) {}

    sqlite3* m_handle;
    std::unordered_map<std::string, std::unique_ptr<Statement>> m_cache;
};

}  // namespace qiro

