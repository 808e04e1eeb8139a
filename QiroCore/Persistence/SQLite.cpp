#include "QiroCore/Persistence/SQLite.h"

#include "QiroCore/Persistence/DurableVFS.h"
#include "QiroCore/Persistence/SQLiteError.h"
#include "QiroCore/Persistence/TestDataIsolation.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace qiro {

namespace {

QString messageOf(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// No mutex of SQLite's own: a connection and its statements are used on one
// thread at a time (see the header), so locking every call buys nothing.
sqlite3* openHandle(const QString& path, const QByteArray& name, int flags) {
    if (!TestDataIsolation::permits(path))
        throw SQLiteError(QStringLiteral("Refused outside the isolated test folder: ") + path, SQLITE_MISUSE);
    if (durable_vfs::ensureRegistered() != SQLITE_OK)
        throw SQLiteError(QStringLiteral("Durable SQLite VFS unavailable"), SQLITE_ERROR);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, durable_vfs::kName);
    if (rc != SQLITE_OK) {
        const QString message = db ? messageOf(db) : QString::fromUtf8(sqlite3_errstr(rc));
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        throw SQLiteError(message, code);
    }
    // Another connection holding a lock (a reader at start-up, a checkpoint) makes
    // statements wait a moment rather than fail at once.
    sqlite3_busy_timeout(db, SQLite::kBusyTimeoutMs);
    return db;
}

}  // namespace

std::shared_ptr<SQLite> SQLite::open(const QString& path) {
    sqlite3* db = openHandle(path, QFile::encodeName(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    return std::shared_ptr<SQLite>(new SQLite(db));
}

std::shared_ptr<SQLite> SQLite::openReadOnly(const QString& path, bool immutable) {
    // A URI, so the file can be marked immutable; the path is percent-encoded
    // so no character of it reads as a URI parameter.
    QByteArray uri = "file:" + QFile::encodeName(QFileInfo(path).absoluteFilePath()).toPercentEncoding("/");
    if (immutable) uri += "?immutable=1";
    sqlite3* db = openHandle(path, uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    std::shared_ptr<SQLite> sql(new SQLite(db));
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sql->exec("PRAGMA query_only=ON;");
    return sql;
}

SQLite::~SQLite() {
    m_cache.clear();  // finalize the cached statements before the close
    sqlite3_close_v2(m_handle);
}

void SQLite::check(int resultCode) const {
    if (resultCode == SQLITE_OK || resultCode == SQLITE_ROW || resultCode == SQLITE_DONE) return;
    throw SQLiteError(messageOf(m_handle), sqlite3_extended_errcode(m_handle));
}

void SQLite::exec(const char* sql) { check(sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr)); }

Statement SQLite::prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_handle, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        check(rc);
    }
    if (!stmt) throw SQLiteError(QStringLiteral("Statement text holds no statement"), SQLITE_MISUSE);
    return Statement(stmt, this, shared_from_this());
}

Statement& SQLite::cached(const std::string& sql) {
    auto found = m_cache.find(sql);
    if (found != m_cache.end()) return *found->second;
    Statement prepared = prepare(sql);
    prepared.m_keepAlive.reset();  // the cache must not keep its own owner alive
    auto [it, inserted] = m_cache.emplace(sql, std::make_unique<Statement>(std::move(prepared)));
    return *it->second;
}

void SQLite::backup(const QString& destinationPath) {
    const QByteArray name = QFile::encodeName(destinationPath);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw SQLiteError(QStringLiteral("Cannot create migration backup"), SQLITE_CANTOPEN);
    ::close(fd);
    try {
        std::shared_ptr<SQLite> destination = SQLite::open(destinationPath);
        sqlite3_backup* copy = sqlite3_backup_init(destination->handle(), "main", m_handle, "main");
        if (!copy) throw SQLiteError(QStringLiteral("Cannot initialize migration backup"), SQLITE_ERROR);
        const int stepResult = sqlite3_backup_step(copy, -1);
        const int finishResult = sqlite3_backup_finish(copy);
        destination->check(stepResult);
        destination->check(finishResult);
    } catch (...) {
        QFile::remove(destinationPath);
        throw;
    }
}

}  // namespace qiro
