#pragma once
// A set of run ids that remembers the order they were added in, so the journal
// can keep the newest when it trims, and writes them oldest first.

#include <QSet>
#include <QString>
#include <QStringList>

namespace qiro {

class RunIdSet {
public:
    RunIdSet() = default;
    explicit RunIdSet(const QStringList& ids);

    bool contains(const QString& id) const { return m_members.contains(id); }
    // False when the id was there already (its place stays).
    bool insert(const QString& id);
    bool remove(const QString& id);
    // Keeps only the ids `keep` returns true for.
    template <typename Keep>
    void retainIf(Keep keep) {
        QStringList kept;
        for (const QString& id : m_order)
            if (keep(id)) kept.push_back(id);
        if (kept.size() != m_order.size()) *this = RunIdSet(kept);
    }
    // Keeps the `count` most recently added ids.
    void keepNewest(qsizetype count);

    qsizetype size() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }
    const QStringList& values() const { return m_order; }  // oldest first
    // Equal as sets; the order does not count.
    friend bool operator==(const RunIdSet& a, const RunIdSet& b) { return a.m_members == b.m_members; }

private:
    QStringList m_order;
    QSet<QString> m_members;
};

}  // namespace qiro
