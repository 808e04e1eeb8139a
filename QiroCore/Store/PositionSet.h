#pragma once
// A set of positions in one of the snapshot's lists, kept in ascending order in
// one flat array of 32-bit numbers (a list never holds four billion records). Building appends in order with no hashing; membership is a
// binary search; insert and remove move the tail. Readers iterate in ascending
// position order, which is the stored order of the records.
//
// A plain value; not shared between threads while it is being changed.

#include <QList>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qiro {

class PositionSet {
public:
    using value_type = std::uint32_t;
    using const_iterator = std::vector<std::uint32_t>::const_iterator;
    using iterator = const_iterator;

    PositionSet() = default;
    PositionSet(std::initializer_list<qsizetype> positions) {
        for (qsizetype p : positions)
            m_items.push_back(narrow(p));
        std::sort(m_items.begin(), m_items.end());
        m_items.erase(std::unique(m_items.begin(), m_items.end()), m_items.end());
    }

    bool contains(qsizetype p) const {
        return p >= 0 && p <= kLargest && std::binary_search(m_items.begin(), m_items.end(), narrow(p));
    }
    // True when the position was not in the set yet.
    bool insert(qsizetype p) {
        const std::uint32_t n = narrow(p);
        if (m_items.empty() || m_items.back() < n) {
            m_items.push_back(n);
            return true;
        }
        const auto it = std::lower_bound(m_items.begin(), m_items.end(), n);
        if (it != m_items.end() && *it == n)
            return false;
        m_items.insert(it, n);
        return true;
    }
    // True when the position was in the set.
    bool remove(qsizetype p) {
        if (p < 0 || p > kLargest)
            return false;
        const auto it = std::lower_bound(m_items.begin(), m_items.end(), narrow(p));
        if (it == m_items.end() || *it != narrow(p))
            return false;
        m_items.erase(it);
        return true;
    }
    // For building: `p` is greater than every position in the set.
    void append(qsizetype p) { m_items.push_back(narrow(p)); }
    void reserve(qsizetype n) { m_items.reserve(static_cast<std::size_t>(n)); }

    qsizetype size() const { return static_cast<qsizetype>(m_items.size()); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return m_items.empty(); }
    bool empty() const { return m_items.empty(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    QList<qsizetype> values() const { return QList<qsizetype>(m_items.begin(), m_items.end()); }

    friend bool operator==(const PositionSet&, const PositionSet&) = default;

private:
    static constexpr qsizetype kLargest = 0xFFFFFFFF;
    static std::uint32_t narrow(qsizetype p) {
        Q_ASSERT(p >= 0 && p <= kLargest);
        return static_cast<std::uint32_t>(p);
    }
    std::vector<std::uint32_t> m_items;
};

}  // namespace qiro
