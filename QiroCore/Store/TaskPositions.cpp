#include "QiroCore/Store/TaskPositions.h"

#include "QiroCore/Model/TaskItem.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace qiro {

namespace {

static_assert(sizeof(QUuid) == 16, "a QUuid is its 16 bytes, with no padding");

// A total order on ids; data1 first, so the order of the leading bits is the
// order of the buckets.
int compareIds(const QUuid& a, const QUuid& b) {
    if (a.data1 != b.data1)
        return a.data1 < b.data1 ? -1 : 1;
    return std::memcmp(&a.data2, &b.data2, 12);
}

bool sameId(const QUuid& a, const QUuid& b) { return std::memcmp(&a, &b, sizeof(QUuid)) == 0; }

// About two ids a bucket: the directory costs two bytes a task.
int bucketBitsFor(std::size_t n) { return n < 4 ? 0 : std::min(24, static_cast<int>(std::bit_width(n)) - 2); }

// `sorted` holds the entries grouped by bucket in the order given, bucket b
// at [starts[b], starts[b + 1]). Sorts each bucket by id (stably: of a repeated
// id the last entry comes last), keeps one entry for each id, the last, and
// moves `starts` to the kept entries.
template <typename Entry>
void sortBuckets(std::vector<Entry>& sorted, std::vector<std::uint32_t>& starts) {
    const std::size_t bucketCount = starts.size() - 1;
    const auto byId = [](const Entry& a, const Entry& b) { return compareIds(a.id, b.id) < 0; };
    std::size_t out = 0;
    for (std::size_t b = 0; b < bucketCount; ++b) {
        const auto first = sorted.begin() + starts[b];
        const auto last = sorted.begin() + starts[b + 1];
        if (last - first > 16) {
            std::stable_sort(first, last, byId);  // ids crowded into one bucket
        } else {
            // Insertion sort: buckets hold two ids or so, and it allocates nothing.
            for (auto it = first + (first != last); it < last; ++it) {
                const Entry moving = *it;
                auto hole = it;
                for (; hole != first && byId(moving, *(hole - 1)); --hole)
                    *hole = *(hole - 1);
                *hole = moving;
            }
        }
        starts[b] = static_cast<std::uint32_t>(out);
        for (auto it = first; it != last; ++it) {
            if (it + 1 != last && sameId(it->id, (it + 1)->id))
                continue;
            sorted[out++] = *it;
        }
    }
    starts[bucketCount] = static_cast<std::uint32_t>(out);
    sorted.resize(out);
    sorted.shrink_to_fit();
}

}  // namespace

std::uint32_t TaskPositions::bucketOf(const QUuid& id) const {
    return m_bucketBits == 0 ? 0 : id.data1 >> (32 - m_bucketBits);
}

void TaskPositions::assign(const QList<TaskItem>& tasks) {
    // Counting sort by bucket straight from the task list, keeping task order
    // inside each bucket: no list of entries besides the array itself.
    m_added.clear();
    const std::size_t n = static_cast<std::size_t>(tasks.size());
    m_bucketBits = bucketBitsFor(n);
    std::vector<std::uint32_t> starts((std::size_t{1} << m_bucketBits) + 1, 0);
    for (const TaskItem& task : tasks)
        ++starts[bucketOf(task.id()) + 1];
    for (std::size_t b = 0; b + 1 < starts.size(); ++b)
        starts[b + 1] += starts[b];
    std::vector<Entry> sorted(n);
    {
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (std::size_t p = 0; p < n; ++p) {
            const QUuid& id = tasks.at(static_cast<qsizetype>(p)).id();
            sorted[next[bucketOf(id)]++] = Entry{id, static_cast<std::uint32_t>(p)};
        }
    }
    sortBuckets(sorted, starts);
    m_sorted = std::move(sorted);
    m_buckets = std::move(starts);
}

void TaskPositions::rebuild(std::vector<Entry> entries) {
    const std::size_t n = entries.size();
    m_bucketBits = bucketBitsFor(n);
    const std::size_t bucketCount = std::size_t{1} << m_bucketBits;

    // Counting sort by bucket, keeping the given order inside each bucket.
    std::vector<std::uint32_t> starts(bucketCount + 1, 0);
    for (const Entry& e : entries)
        ++starts[bucketOf(e.id) + 1];
    for (std::size_t b = 0; b < bucketCount; ++b)
        starts[b + 1] += starts[b];
    std::vector<Entry> sorted(n);
    {
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (const Entry& e : entries)
            sorted[next[bucketOf(e.id)]++] = e;
    }
    entries.clear();
    entries.shrink_to_fit();
    sortBuckets(sorted, starts);
    m_sorted = std::move(sorted);
    m_buckets = std::move(starts);
}

void TaskPositions::insert(const QUuid& id, qsizetype pos) {
    Q_ASSERT(pos >= 0 && pos <= qsizetype(UINT32_MAX));
    m_added.insert(id, pos);
    // Merged once the hash holds an eighth of the array: appending stays cheap
    // and lookups stay in the flat array.
    if (m_added.size() < std::max<qsizetype>(256, static_cast<qsizetype>(m_sorted.size() / 8)))
        return;
    std::vector<Entry> entries;
    entries.reserve(m_sorted.size() + static_cast<std::size_t>(m_added.size()));
    for (const Entry& e : m_sorted) {
        if (!m_added.contains(e.id))
            entries.push_back(e);
    }
    for (auto it = m_added.cbegin(); it != m_added.cend(); ++it)
        entries.push_back({it.key(), static_cast<std::uint32_t>(it.value())});
    m_added.clear();
    rebuild(std::move(entries));
}

const TaskPositions::Entry* TaskPositions::findSorted(const QUuid& id) const {
    if (m_sorted.empty())
        return nullptr;
    const std::uint32_t b = bucketOf(id);
    const auto first = m_sorted.begin() + m_buckets[b];
    const auto last = m_sorted.begin() + m_buckets[b + 1];
    const auto it = std::lower_bound(first, last, id,
                                     [](const Entry& e, const QUuid& key) { return compareIds(e.id, key) < 0; });
    return it == last || !sameId(it->id, id) ? nullptr : &*it;
}

std::optional<qsizetype> TaskPositions::find(const QUuid& id) const {
    if (!m_added.isEmpty()) {
        const auto it = m_added.constFind(id);
        if (it != m_added.constEnd())
            return it.value();
    }
    if (const Entry* e = findSorted(id))
        return static_cast<qsizetype>(e->pos);
    return std::nullopt;
}

qsizetype TaskPositions::size() const {
    qsizetype count = static_cast<qsizetype>(m_sorted.size());
    for (auto it = m_added.cbegin(); it != m_added.cend(); ++it) {
        if (!findSorted(it.key()))
            ++count;
    }
    return count;
}

QHash<QUuid, qsizetype> TaskPositions::toHash() const {
    QHash<QUuid, qsizetype> all;
    all.reserve(static_cast<qsizetype>(m_sorted.size()) + m_added.size());
    for (const Entry& e : m_sorted)
        all.insert(e.id, e.pos);
    for (auto it = m_added.cbegin(); it != m_added.cend(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

}  // namespace qiro
