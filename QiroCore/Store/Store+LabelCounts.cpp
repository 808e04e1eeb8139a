// Deleting a label everywhere, and counting the open tasks of each label for
// the labels page. Deleting matches by label key (any spacing and letter case
// of the same words); counting works on the exact texts tasks carry.

#include "QiroCore/Store/LabelRegistry.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

void Store::deleteLabel(const QString& name) {
    const QString key = labelKeyOf(name);
    const auto matches = [&](const QString& label) { return labelKeyOf(label) == key; };
    if (std::none_of(m_snapshot.labels.cbegin(), m_snapshot.labels.cend(), matches))
        return;
    change([&](Snapshot& s) { s.labels.removeIf(matches); });
    for (qsizetype i = 0; i < m_snapshot.tasks.size(); ++i) {
        const QStringList& labels = m_snapshot.tasks.at(i).labels();
        if (std::none_of(labels.cbegin(), labels.cend(), matches))
            continue;
        QStringList kept = labels;
        kept.removeIf(matches);
        change([&](Snapshot& s) { s.tasks[i].setLabels(kept); });
    }
    scheduleSave();  // labels are not indexed: the index stays as it is
}

QHash<QString, int> Store::labelCounts() const {
    QSet<QUuid> archived;
    for (const Project& p : m_snapshot.projects) {
        if (p.isArchived())
            archived.insert(p.id);
    }
    QHash<QString, int> counts;
    for (const TaskItem& t : m_snapshot.tasks) {
        if (t.isCompleted() || t.labels().isEmpty() || archived.contains(t.projectID()))
            continue;
        const QSet<QString> distinct(t.labels().cbegin(), t.labels().cend());
        for (const QString& label : distinct)
            ++counts[label];
    }
    return counts;
}

}  // namespace qiro
