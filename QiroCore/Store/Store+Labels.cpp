// The label list: registration of label texts in their written form and the
// display order of the known labels.

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/LabelRegistry.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

QStringList Store::labels() const {
    QStringList sorted = m_snapshot.labels;
    std::stable_sort(sorted.begin(), sorted.end(), text::localizedLess);
    return sorted;
}

QStringList Store::registerLabels(const QStringList& texts) {
    LabelRegistry registry;
    registry.merge(m_snapshot.labels);
    QStringList result = registry.merge(texts);
    // Also rewrites a stored list holding repeats or unjoined words.
    if (registry.names != m_snapshot.labels)
        change([&](Snapshot& s) { s.labels = registry.names; });
    return result;
}

void Store::createLabel(const QString& text) {
    const QStringList before = m_snapshot.labels;
    registerLabels({text});
    if (m_snapshot.labels != before)
        scheduleSave();
}

}  // namespace qiro
