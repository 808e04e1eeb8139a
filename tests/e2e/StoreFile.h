#pragma once
// The store file of a journey, read as another program would: opened
// read-only with SQLite's own layer, never while writing, one query at a time.
// A journey reads it after Qiro quit or was killed, or while it runs (the
// store's write-ahead log lets a reader in beside the writer).

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace qiro::e2e {

class StoreFile {
public:
    // What the reads below throw when the file cannot be opened or the query
    // fails: an unreadable store is a failure, never a store without the row.
    // (waitForStore keeps waiting on it: the file may not be written yet.)
    struct Unreadable : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    explicit StoreFile(QString path) : m_path(std::move(path)) {}

    // The rows of a query, each a list of its columns (BLOBs as bytes); none
    // when the file cannot be opened or the query fails (`problem` says why).
    std::optional<QList<QVariantList>> rows(const QString& sql, const QVariantList& arguments = {}) const;
    // As rows, but throws Unreadable where rows gives none.
    QList<QVariantList> table(const QString& sql, const QVariantList& arguments = {}) const;
    // The first column of the first row, or an invalid variant when there is
    // no row; throws Unreadable.
    QVariant value(const QString& sql, const QVariantList& arguments = {}) const;

    // Each throws Unreadable.
    // Titles of the tasks still there, open or completed.
    QStringList taskTitles() const;
    QStringList openTaskTitles() const;
    QStringList completedTaskTitles() const;
    QStringList projectNames() const;
    int taskCount() const;
    QString problem() const { return m_problem; }

private:
    QString m_path;
    mutable QString m_problem;
};

}  // namespace qiro::e2e
