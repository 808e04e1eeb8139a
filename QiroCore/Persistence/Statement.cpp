#include "QiroCore/Persistence/Statement.h"

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Persistence/SQLite.h"
#include "QiroCore/Persistence/SQLiteError.h"

#include <cstring>
#include <limits>
#include <sqlite3.h>

namespace qiro {

namespace {

// Leaves the statement reset however the step before it ended.
struct ResetOnExit {
    sqlite3_stmt* handle;
    ~ResetOnExit() { sqlite3_reset(handle); }
};

}  // namespace

Statement::Statement(sqlite3_stmt* handle, SQLite* database, std::shared_ptr<SQLite> keepAlive)
    : m_handle(handle),
      m_database(database),
      m_parameters(sqlite3_bind_parameter_count(handle)),
      m_scratch(m_parameters > 0 ? std::make_unique<Scratch[]>(static_cast<std::size_t>(m_parameters)) : nullptr),
      m_keepAlive(std::move(keepAlive)) {}

Statement::Statement(Statement&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)),
      m_database(std::exchange(other.m_database, nullptr)),
      m_parameters(std::exchange(other.m_parameters, 0)),
      m_scratch(std::move(other.m_scratch)),
      m_keepAlive(std::move(other.m_keepAlive)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_handle);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_database = std::exchange(other.m_database, nullptr);
        m_parameters = std::exchange(other.m_parameters, 0);
        m_scratch = std::move(other.m_scratch);
        m_keepAlive = std::move(other.m_keepAlive);
    }
    return *this;
}

Statement::~Statement() {
    sqlite3_finalize(m_handle);  // before m_keepAlive may close the connection
}

void Statement::bindCell(int index, const Cell& cell) {
    if (index < 1 || index > m_parameters) {
        // No such parameter: SQLite's own range error.
        m_database->check(sqlite3_bind_null(m_handle, index));
        return;
    }
    Scratch& scratch = m_scratch[static_cast<std::size_t>(index - 1)];
    switch (cell.kind()) {
    case Cell::Kind::Int: m_database->check(sqlite3_bind_int64(m_handle, index, cell.intValue())); return;
    case Cell::Kind::Real: m_database->check(sqlite3_bind_double(m_handle, index, cell.realValue())); return;
    case Cell::Kind::Text: {
        // ASCII, most text, is narrowed directly; other text goes through Qt's
        // encoder.
        const QString& text = cell.textValue();
        const QChar* chars = text.constData();
        const qsizetype size = text.size();
        std::string& buffer = scratch.text;
        qsizetype i = 0;
        buffer.resize(static_cast<std::size_t>(size));
        for (; i < size && chars[i].unicode() < 0x80; ++i) buffer[static_cast<std::size_t>(i)] = static_cast<char>(chars[i].unicode());
        if (i < size) {
            const QByteArray bytes = text::toUtf8(text);
            buffer.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        if (buffer.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw SQLiteError(QStringLiteral("Text too long to store"), SQLITE_TOOBIG);
        m_database->check(sqlite3_bind_text(m_handle, index, buffer.data(), static_cast<int>(buffer.size()),
                                            SQLITE_STATIC));
        return;
    }
    case Cell::Kind::Id: {
        // The sixteen bytes in the order of the id's printed form.
        const QUuid& id = cell.idValue();
        unsigned char* bytes = scratch.id;
        for (int k = 0; k < 4; ++k) bytes[k] = static_cast<unsigned char>(id.data1 >> (24 - 8 * k));
        bytes[4] = static_cast<unsigned char>(id.data2 >> 8);
        bytes[5] = static_cast<unsigned char>(id.data2);
        bytes[6] = static_cast<unsigned char>(id.data3 >> 8);
        bytes[7] = static_cast<unsigned char>(id.data3);
        std::memcpy(bytes + 8, id.data4, 8);
        m_database->check(sqlite3_bind_blob(m_handle, index, bytes, 16, SQLITE_STATIC));
        return;
    }
    case Cell::Kind::Null: m_database->check(sqlite3_bind_null(m_handle, index)); return;
    }
}

void Statement::bind(std::span<const Cell> cells) {
    sqlite3_reset(m_handle);  // the result repeats the last step's error, already reported
    // Cells for every parameter replace every binding; fewer leave the rest NULL.
    if (cells.size() < static_cast<std::size_t>(m_parameters)) m_database->check(sqlite3_clear_bindings(m_handle));
    for (std::size_t i = 0; i < cells.size(); ++i) bindCell(static_cast<int>(i) + 1, cells[i]);
}

void Statement::run(std::span<const Cell> cells) {
    const ResetOnExit reset{m_handle};
    bind(cells);
    m_database->check(sqlite3_step(m_handle));
}

void Statement::bindUtf8(int parameter, std::string_view utf8) {
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw SQLiteError(QStringLiteral("Text too long to store"), SQLITE_TOOBIG);
    m_database->check(sqlite3_bind_text(m_handle, parameter, utf8.data(), static_cast<int>(utf8.size()),
                                        SQLITE_STATIC));
}

void Statement::runBound() {
    const ResetOnExit reset{m_handle};
    m_database->check(sqlite3_step(m_handle));
}

bool Statement::step() {
    const int rc = sqlite3_step(m_handle);
    if (rc == SQLITE_ROW) return true;
    sqlite3_reset(m_handle);
    if (rc == SQLITE_DONE) return false;
    // sqlite3_reset keeps the step's error as the connection's message.
    m_database->check(rc);
    return false;
}

// Each reader takes the column's value once and reads it through the value
// interface: one call into the statement per cell instead of two. (Every
// connection is opened without SQLite's mutex, which makes the values this
// gives as good as the column readers' own.)
namespace {

sqlite3_value* valueOf(sqlite3_stmt* handle, int column) { return sqlite3_column_value(handle, column); }

}  // namespace

bool Statement::columnIsNull(int column) const { return sqlite3_column_type(m_handle, column) == SQLITE_NULL; }

std::optional<std::int64_t> Statement::columnInt(int column) const {
    sqlite3_value* value = valueOf(m_handle, column);
    if (sqlite3_value_type(value) == SQLITE_NULL) return std::nullopt;
    return sqlite3_value_int64(value);
}

std::optional<double> Statement::columnReal(int column) const {
    sqlite3_value* value = valueOf(m_handle, column);
    if (sqlite3_value_type(value) == SQLITE_NULL) return std::nullopt;
    return sqlite3_value_double(value);
}

std::optional<bool> Statement::columnBool(int column) const {
    sqlite3_value* value = valueOf(m_handle, column);
    if (sqlite3_value_type(value) == SQLITE_NULL) return std::nullopt;
    return sqlite3_value_int64(value) != 0;
}

std::optional<QString> Statement::columnText(int column) const {
    const std::optional<std::string_view> raw = columnRawText(column);
    if (!raw) return std::nullopt;
    return text::fromUtf8(raw->data(), static_cast<qsizetype>(raw->size()));
}

std::optional<std::string_view> Statement::columnRawText(int column) const {
    sqlite3_value* value = valueOf(m_handle, column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!text) return std::nullopt;
    return std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

std::optional<QUuid> Statement::columnID(int column) const {
    sqlite3_value* value = valueOf(m_handle, column);
    const void* blob = sqlite3_value_blob(value);
    if (!blob || sqlite3_value_bytes(value) != 16) return std::nullopt;
    return QUuid::fromRfc4122(QByteArrayView(static_cast<const char*>(blob), 16));
}

}  // namespace qiro
