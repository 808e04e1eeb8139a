// Ready-made task lists for the pages: one label's tasks, the upcoming days,
// the completion history, every task of a project and the tasks waiting for
// the owner. Reads only, except that the plain awaiting list caches its order
// in the index.

#include "QiroCore/Store/LabelRegistry.h"
#include "QiroCore/Store/Store.h"

#include <algorithm>

namespace qiro {

namespace {

// Dated before undated, earlier due first, then priority number, then childOrder.
bool labelOrderLess(const TaskItem& a, const TaskItem& b) {
    const auto& da = a.due();
    const auto& db = b.due();
    if (da.has_value() != db.has_value())
        return da.has_value();
    if (da && db && da->date != db->date)
        return da->date < db->date;
    if (a.priority() != b.priority())
        return rawValue(a.priority()) < rawValue(b.priority());
    return a.childOrder() < b.childOrder();
}

}  // namespace

QList<TaskItem> Store::labelTasks(const QString& label) const {
    QSet<QUuid> archived;
    for (const Project& p : m_snapshot.projects) {
        if (p.isArchived())
            archived.insert(p.id);
    }
    const QString key = labelKeyOf(label);
    QList<TaskItem> out;
    for (const TaskItem& t : m_snapshot.tasks) {
        if (t.isCompleted() || archived.contains(t.projectID()))
            continue;
        const QStringList& labels = t.labels();
        if (std::any_of(labels.cbegin(), labels.cend(),
                        [&](const QString& l) { return labelKeyOf(l) == key; }))
            out.append(t);
    }
    std::stable_sort(out.begin(), out.end(), labelOrderLess);
    return out;
}

QList<Store::UpcomingDay> Store::upcomingDays(int count, const std::optional<Instant>& from) const {
    QList<UpcomingDay> out;
    if (count < 1)
        return out;
    const Instant today = m_calendar.startOfDay(now());
    const Instant tomorrow = m_calendar.startOfDay(m_calendar.addingDays(today, 1));
    Instant first = from ? m_calendar.startOfDay(*from) : tomorrow;
    if (first < tomorrow)
        first = tomorrow;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Instant day = m_calendar.startOfDay(m_calendar.addingDays(first, i));
        const StoreIndex::Positions& due = m_index.dueOn(day);
        QList<qsizetype> positions(due.begin(), due.end());
        std::sort(positions.begin(), positions.end());
        std::stable_sort(positions.begin(), positions.end(), [&](qsizetype a, qsizetype b) {
            return dueKey(m_snapshot.tasks.at(a)) < dueKey(m_snapshot.tasks.at(b));
        });
        UpcomingDay entry{day, {}};
        entry.tasks.reserve(positions.size());
        for (qsizetype pos : positions)
            entry.tasks.append(m_snapshot.tasks.at(pos));
        out.append(std::move(entry));
    }
    return out;
}

QList<CompletionRecord> Store::completionHistory() const {
    QList<CompletionRecord> out = m_snapshot.completions;
    std::stable_sort(out.begin(), out.end(),
                     [](const CompletionRecord& a, const CompletionRecord& b) { return b.at < a.at; });
    return out;
}

QList<TaskItem> Store::everyTaskInProject(const QUuid& projectID) const {
    const StoreIndex::Positions& filed = m_index.inProject(projectID);
    return tasksInStoredOrder(QList<qsizetype>(filed.begin(), filed.end()));
}

QList<TaskItem> Store::awaitingTasks(const QSet<QUuid>& further) {
    QList<qsizetype> positions;
    if (further.isEmpty()) {
        if (!m_index.awaitingInOrder) {
            QList<qsizetype> sorted(m_index.awaitingAnswer.begin(), m_index.awaitingAnswer.end());
            std::sort(sorted.begin(), sorted.end());
            m_index.awaitingInOrder = std::move(sorted);
        }
        positions = *m_index.awaitingInOrder;
    } else {
        StoreIndex::Positions all = m_index.awaitingAnswer;
        for (const QUuid& id : further) {
            if (const std::optional<qsizetype> pos = m_index.positionOf(id))
                all.insert(*pos);
        }
        positions = QList<qsizetype>(all.begin(), all.end());
    }
    return tasksInStoredOrder(std::move(positions));
}

}  // namespace qiro
