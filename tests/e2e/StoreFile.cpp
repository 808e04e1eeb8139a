#include "StoreFile.h"

#include <QFile>

#include <sqlite3.h>

namespace qiro::e2e {

std::optional<QList<QVariantList>> StoreFile::rows(const QString& sql, const QVariantList& arguments) const {
    m_problem.clear();
    if (!QFile::exists(m_path)) {
        m_problem = QStringLiteral("no store file at ") + m_path;
        return std::nullopt;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        m_problem = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return std::nullopt;
    }
    // The writer may hold its lock a moment.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        m_problem = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return std::nullopt;
    }
    for (int i = 0; i < arguments.size(); ++i) {
        const QVariant& argument = arguments[i];
        if (argument.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = argument.toByteArray();
            sqlite3_bind_blob(statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        } else if (argument.typeId() == QMetaType::Int || argument.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(statement, i + 1, argument.toLongLong());
        } else {
            const QByteArray bytes = argument.toString().toUtf8();
            sqlite3_bind_text(statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        }
    }
    QList<QVariantList> result;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_NULL: row << QVariant(); break;
            case SQLITE_INTEGER: row << QVariant(qlonglong(sqlite3_column_int64(statement, c))); break;
            case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(statement, c)); break;
            case SQLITE_BLOB:
                row << QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, c)),
                                           sqlite3_column_bytes(statement, c)));
                break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                                  sqlite3_column_bytes(statement, c)));
            }
        }
        result << row;
    }
    if (rc != SQLITE_DONE)
        m_problem = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return result;
}

QList<QVariantList> StoreFile::table(const QString& sql, const QVariantList& arguments) const {
    std::optional<QList<QVariantList>> result = rows(sql, arguments);
    if (!result)
        throw Unreadable(QStringLiteral("the store file %1 cannot be read for \"%2\": %3")
                             .arg(m_path, sql, m_problem)
                             .toStdString());
    return *std::move(result);
}

QVariant StoreFile::value(const QString& sql, const QVariantList& arguments) const {
    const QList<QVariantList> result = table(sql, arguments);
    if (result.isEmpty() || result.constFirst().isEmpty())
        return {};
    return result.constFirst().constFirst();
}

namespace {

QStringList firstColumn(const QList<QVariantList>& rows) {
    QStringList values;
    for (const QVariantList& row : rows)
        values << row.value(0).toString();
    return values;
}

}  // namespace

QStringList StoreFile::taskTitles() const {
    return firstColumn(table(QStringLiteral("SELECT content FROM task ORDER BY pos")));
}

QStringList StoreFile::openTaskTitles() const {
    return firstColumn(table(QStringLiteral("SELECT content FROM task WHERE completed_at IS NULL ORDER BY pos")));
}

QStringList StoreFile::completedTaskTitles() const {
    return firstColumn(table(QStringLiteral("SELECT content FROM task WHERE completed_at IS NOT NULL ORDER BY pos")));
}

QStringList StoreFile::projectNames() const {
    return firstColumn(table(QStringLiteral("SELECT name FROM project ORDER BY pos")));
}

int StoreFile::taskCount() const {
    return value(QStringLiteral("SELECT count(*) FROM task")).toInt();
}

}  // namespace qiro::e2e
