// Renaming a label everywhere. Labels match by label key (words joined with
// "_", letter case folded), so a rename reaches every written form of the label;
// renaming onto another existing label merges the two under the existing
// written form. A final pass leaves every label canonical and listed once.

#include "QiroCore/Store/LabelRegistry.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

bool Store::editLabel(const QString& oldLabel, const QString& newLabel) {
    requireMainThread();
    const QString newName = labelForm(newLabel);
    if (newName.isEmpty())
        return false;
    const QString oldKey = labelKeyOf(oldLabel);
    const auto isOld = [&](const QString& label) { return labelKeyOf(label) == oldKey; };
    if (std::none_of(m_snapshot.labels.cbegin(), m_snapshot.labels.cend(), isOld))
        return false;

    const QString newKey = labelKey(newName);
    QString replacement = newName;
    for (const QString& label : m_snapshot.labels) {
        const QString key = labelKeyOf(label);
        if (key != oldKey && key == newKey) {
            replacement = label;  // runs into an existing label: merge under its form
            break;
        }
    }

    const auto renamed = [&](QStringList labels) {
        for (QString& label : labels) {
            if (isOld(label))
                label = replacement;
        }
        return labels;
    };
    const OneChange one(*this);  // announced once the index is rebuilt
    change([&](Snapshot& s) { s.labels = renamed(s.labels); });
    for (qsizetype i = 0; i < m_snapshot.tasks.size(); ++i) {
        const QStringList& labels = m_snapshot.tasks.at(i).labels();
        if (std::none_of(labels.cbegin(), labels.cend(), isOld))
            continue;
        const QStringList next = renamed(labels);
        change([&](Snapshot& s) { s.tasks[i].setLabels(next); });
    }

    // Every label once, in its first written form; tasks untouched by the
    // canonical pass keep sharing their fields.
    change([&](Snapshot& s) {
        LabelRegistry registry;
        registry.merge(s.labels);
        for (qsizetype i = 0; i < s.tasks.size(); ++i) {
            const QStringList canonical = registry.merge(s.tasks.at(i).labels());
            if (canonical != s.tasks.at(i).labels())
                s.tasks[i].setLabels(canonical);
        }
        s.labels = registry.names;
    });
    rebuildIndex();
    scheduleSave();
    return true;
}

}  // namespace qiro
