#include "QiroCore/Handoff/RunIdSet.h"

namespace qiro {

RunIdSet::RunIdSet(const QStringList& ids) {
    for (const QString& id : ids) insert(id);
}

bool RunIdSet::insert(const QString& id) {
    if (m_members.contains(id)) return false;
    m_members.insert(id);
    m_order.push_back(id);
    return true;
}

bool RunIdSet::remove(const QString& id) {
    if (!m_members.remove(id)) return false;
    m_order.removeOne(id);
    return true;
}

void RunIdSet::keepNewest(qsizetype count) {
    count = std::max<qsizetype>(0, count);
    if (m_order.size() > count) *this = RunIdSet(m_order.mid(m_order.size() - count));
}

}  // namespace qiro
