#pragma once
// Task id -> position in the snapshot's task list, for the store index.
//
// Built in one go at open as a flat array sorted by id, with a directory of
// buckets by the id's leading bits: no node or hashing per task, 20 bytes a
// task plus about two for the directory, and a lookup is one bucket (random
// ids spread evenly) searched by halves. Tasks appended after the build go to
// a small hash beside it; when that grows past a share of the array the two
// are merged into a new array.
//
// A repeated id keeps the position given last (in a build, the later one).
// A plain value; not shared between threads while it is being changed.

#include <QHash>
#include <QList>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <vector>

namespace qiro {

class TaskItem;

class TaskPositions {
public:
    // Every task at its index in `tasks`.
    void assign(const QList<TaskItem>& tasks);
    // Records `id` at `pos`, replacing what it had.
    void insert(const QUuid& id, qsizetype pos);
    std::optional<qsizetype> find(const QUuid& id) const;
    bool contains(const QUuid& id) const { return find(id).has_value(); }

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // Every id with its position (for checks and tests).
    QHash<QUuid, qsizetype> toHash() const;
    friend bool operator==(const TaskPositions& a, const TaskPositions& b) { return a.toHash() == b.toHash(); }

private:
    struct Entry {
        QUuid id;
        std::uint32_t pos;
    };
    // Sorts `entries` (where a repeated id keeps its last entry) into the
    // array and rebuilds the directory.
    void rebuild(std::vector<Entry> entries);
    std::uint32_t bucketOf(const QUuid& id) const;
    const Entry* findSorted(const QUuid& id) const;

    std::vector<Entry> m_sorted;           // ascending by id, each id once
    std::vector<std::uint32_t> m_buckets;  // bucket b covers m_sorted[m_buckets[b], m_buckets[b + 1])
    int m_bucketBits = 0;
    QHash<QUuid, qsizetype> m_added;       // since the last rebuild; wins over m_sorted
};

}  // namespace qiro
