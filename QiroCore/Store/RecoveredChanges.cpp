#include "QiroCore/Store/RecoveredChanges.h"

#include <QHash>
#include <QSet>
#include <QUuid>

namespace qiro {

namespace {

const QUuid& idOf(const TaskItem& row) { return row.id(); }
template <typename Row>
const QUuid& idOf(const Row& row) {
    return row.id;
}

// How many rows differ by id between the two lists (added, changed, removed).
template <typename Row>
int differingRows(const QList<Row>& before, const QList<Row>& after) {
    if (before.constData() == after.constData() && before.size() == after.size())
        return 0;  // still sharing their storage
    QHash<QUuid, const Row*> old;
    old.reserve(before.size());
    for (const Row& row : before)
        old.insert(idOf(row), &row);
    int differing = 0;
    for (const Row& row : after) {
        const auto it = old.find(idOf(row));
        if (it == old.end()) {
            ++differing;
            continue;
        }
        if (!(**it == row))
            ++differing;
        old.erase(it);
    }
    return differing + int(old.size());
}

// `current` in its order with each row replaced by the recovered row of its
// id, then the recovered rows it lacks in their own order.
template <typename Row>
QList<Row> merged(const QList<Row>& current, const QList<Row>& recovered) {
    QHash<QUuid, qsizetype> at;
    at.reserve(recovered.size());
    for (qsizetype i = 0; i < recovered.size(); ++i)
        at.insert(idOf(recovered.at(i)), i);
    QList<Row> out;
    out.reserve(current.size() + recovered.size());
    QSet<QUuid> taken;
    for (const Row& row : current) {
        const auto it = at.constFind(idOf(row));
        if (it == at.cend()) {
            out.append(row);
            continue;
        }
        out.append(recovered.at(*it));
        taken.insert(idOf(row));
    }
    for (const Row& row : recovered) {
        if (!taken.contains(idOf(row)))
            out.append(row);
    }
    return out;
}

}  // namespace

UnsavedChanges unsavedChanges(const Snapshot& written, const Snapshot& current) {
    UnsavedChanges changes;
    changes.tasks = differingRows(written.tasks, current.tasks);
    changes.other = differingRows(written.projects, current.projects) > 0 ||
                    differingRows(written.comments, current.comments) > 0 ||
                    differingRows(written.reminders, current.reminders) > 0 ||
                    differingRows(written.completions, current.completions) > 0 ||
                    differingRows(written.dayBlocks, current.dayBlocks) > 0 ||
                    differingRows(written.sections, current.sections) > 0 || written.labels != current.labels ||
                    !(written.reminderSettings == current.reminderSettings) ||
                    written.resetSubtasks != current.resetSubtasks || written.aboutMe != current.aboutMe;
    return changes;
}

Snapshot withRecoveredRows(const Snapshot& current, const Snapshot& recovered) {
    Snapshot out = current;
    out.projects = merged(current.projects, recovered.projects);
    out.tasks = merged(current.tasks, recovered.tasks);
    out.comments = merged(current.comments, recovered.comments);
    out.reminders = merged(current.reminders, recovered.reminders);
    out.completions = merged(current.completions, recovered.completions);
    out.dayBlocks = merged(current.dayBlocks, recovered.dayBlocks);
    out.sections = merged(current.sections, recovered.sections);
    out.labels = current.labels;
    for (const QString& label : recovered.labels) {
        if (!out.labels.contains(label))
            out.labels.append(label);
    }
    out.reminderSettings = recovered.reminderSettings;
    out.resetSubtasks = recovered.resetSubtasks;
    if (recovered.aboutMe)
        out.aboutMe = recovered.aboutMe;
    return out;
}

}  // namespace qiro
