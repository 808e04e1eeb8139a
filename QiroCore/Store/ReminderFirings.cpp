#include "QiroCore/Store/ReminderFirings.h"

#include "QiroCore/Store/Store.h"
#include "QiroCore/Store/TaskListChange.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace qiro {

namespace {

// Positions of the tasks that may fire after `after`, ascending: those with
// stored reminders, and (the default reminder fires at or before its due)
// the open ones due from the day of `after` on. None when the index cannot
// tell (a repeated id): every task may then.
std::optional<QList<qsizetype>> mayFire(const Snapshot& document, const StoreIndex& index, Instant after) {
    if (index.position.size() != document.tasks.size())
        return std::nullopt;
    QList<qsizetype> out;
    for (const Reminder& r : document.reminders) {
        if (const std::optional<qsizetype> pos = index.positionOf(r.taskID); pos && *pos < document.tasks.size())
            out.append(*pos);
    }
    if (document.reminderSettings.isEnabled) {
        // A day is keyed by its start, less than two days before any due in it.
        const double from = after.secondsSince2001 - 2 * 86400.0;
        for (auto it = index.byDay.cbegin(); it != index.byDay.cend(); ++it) {
            if (it.key() > from)
                for (qsizetype pos : it.value())
                    out.append(pos);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

void ReminderFirings::rebuild(const Snapshot& document, const StoreIndex* index, Instant after) {
    m_firings.clear();
    m_valid = true;
    m_after = after;
    m_tasks = document.tasks;
    m_projects = document.projects;
    m_reminders = document.reminders;
    m_settings = document.reminderSettings;
    if (const std::optional<QList<qsizetype>> candidates =
            index ? mayFire(document, *index, after) : std::nullopt) {
        // Ties fall in task order among the candidates as among every task.
        Snapshot part;
        part.projects = document.projects;
        part.reminders = document.reminders;
        part.reminderSettings = document.reminderSettings;
        part.tasks.reserve(candidates->size());
        QHash<QUuid, qsizetype> positionOf;
        positionOf.reserve(candidates->size());
        for (qsizetype i : *candidates) {
            part.tasks.append(document.tasks.at(i));
            positionOf.insert(document.tasks.at(i).id(), i);
        }
        const QList<ScheduledReminder> fresh = Store::scheduledReminders(part, after);
        QList<qsizetype> at;
        at.reserve(fresh.size());
        for (const ScheduledReminder& f : fresh)
            at.append(positionOf.value(f.task.id()));
        add(fresh, at);
        return;
    }
    QHash<QUuid, qsizetype> positions;
    positions.reserve(document.tasks.size());
    for (qsizetype i = 0; i < document.tasks.size(); ++i)
        positions.insert(document.tasks.at(i).id(), i);  // a repeated id: the later one, as the store's index
    const QList<ScheduledReminder> all = Store::scheduledReminders(document, after);
    QList<qsizetype> at;
    at.reserve(all.size());
    for (const ScheduledReminder& f : all)
        at.append(positions.value(f.task.id()));
    add(all, at);
}

void ReminderFirings::add(const QList<ScheduledReminder>& firings, const QList<qsizetype>& positions) {
    const auto earlier = [](const Firing& a, const Firing& b) {
        if (a.firing.date != b.firing.date)
            return a.firing.date < b.firing.date;
        if (a.position != b.position)
            return a.position < b.position;
        return a.order < b.order;
    };
    const size_t kept = m_firings.size();
    QHash<qsizetype, qsizetype> orderInTask;
    for (qsizetype i = 0; i < firings.size(); ++i)
        m_firings.push_back(Firing{firings.at(i), positions.at(i), orderInTask[positions.at(i)]++});
    std::sort(m_firings.begin() + qsizetype(kept), m_firings.end(), earlier);
    std::inplace_merge(m_firings.begin(), m_firings.begin() + qsizetype(kept), m_firings.end(), earlier);
}

bool ReminderFirings::update(const Snapshot& document, Instant after) {
    return update(document, nullptr, after);
}

bool ReminderFirings::update(const Store& store, Instant after) {
    return update(store.snapshot(), &store.index(), after);
}

bool ReminderFirings::update(const Snapshot& document, const StoreIndex* index, Instant after) {
    const QList<TaskItem>& tasks = document.tasks;
    // A later moment only leaves out the firings up to it.
    if (m_valid && m_after < after) {
        const auto past = std::find_if(m_firings.begin(), m_firings.end(),
                                       [&](const Firing& f) { return after < f.firing.date; });
        m_firings.erase(m_firings.begin(), past);
        m_after = after;
    }
    const bool sameRest = m_valid && after == m_after && m_projects == document.projects &&
                          m_reminders == document.reminders && m_settings == document.reminderSettings;
    if (!sameRest || tasks.size() < m_tasks.size()) {
        rebuild(document, index, after);
        return false;
    }
    // Positions whose task is not the one seen there last.
    const TaskListChange change = TaskListChange::between(m_tasks, tasks);
    if (change.everything) {
        if (rewrittenInPlace(tasks))
            return true;
        rebuild(document, index, after);
        return false;
    }
    const QList<qsizetype>& touched = change.touched;
    if (touched.isEmpty())
        return true;
    // The firings of the tasks at those positions (as they were and as they are) go.
    QSet<QUuid> ids;
    for (qsizetype i : std::as_const(touched)) {
        if (i < m_tasks.size())
            ids.insert(m_tasks.at(i).id());
        ids.insert(tasks.at(i).id());
    }
    // A task whose id moved to another position: its ties would fall elsewhere.
    for (qsizetype i : std::as_const(touched)) {
        if (i < m_tasks.size() && m_tasks.at(i).id() != tasks.at(i).id()) {
            rebuild(document, index, after);
            return false;
        }
    }
    std::erase_if(m_firings, [&](const Firing& f) { return ids.contains(f.firing.task.id()); });
    // Worked out for those tasks alone, against the same projects and reminders.
    Snapshot part;
    part.projects = document.projects;
    part.reminders = document.reminders;
    part.reminderSettings = document.reminderSettings;
    part.tasks.reserve(touched.size());
    for (qsizetype i : std::as_const(touched))
        part.tasks.append(tasks.at(i));
    const QList<ScheduledReminder> fresh = Store::scheduledReminders(part, after);
    QHash<QUuid, qsizetype> positionOf;
    for (qsizetype i : std::as_const(touched))
        positionOf.insert(tasks.at(i).id(), i);
    QList<qsizetype> at;
    at.reserve(fresh.size());
    for (const ScheduledReminder& f : fresh)
        at.append(positionOf.value(f.task.id()));
    add(fresh, at);
    m_tasks = tasks;
    return true;
}

namespace {

// Whether a task written in place rings at the same moments as before: the
// same task at that place, open or done alike, due alike, in the same project.
bool ringsAlike(const TaskItem& was, const TaskItem& now) {
    return was.id() == now.id() && was.isCompleted() == now.isCompleted() && was.due() == now.due() &&
           was.projectID() == now.projectID();
}

}  // namespace

bool ReminderFirings::rewrittenInPlace(const QList<TaskItem>& tasks) {
    // Many tasks written at once without a change to when they ring (a
    // priority or labels set over a selection): their firings stay, holding
    // the tasks as they are now, instead of a pass over every task.
    if (tasks.size() != m_tasks.size())
        return false;
    QHash<QUuid, qsizetype> rewritten;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (m_tasks.at(i).sharesFieldsWith(tasks.at(i)))
            continue;
        if (!ringsAlike(m_tasks.at(i), tasks.at(i)))
            return false;
        rewritten.insert(tasks.at(i).id(), i);
    }
    for (Firing& f : m_firings)
        if (const auto at = rewritten.constFind(f.firing.task.id()); at != rewritten.constEnd())
            f.firing.task = tasks.at(*at);
    m_tasks = tasks;
    return true;
}

QList<ScheduledReminder> ReminderFirings::first(qsizetype limit) const {
    QList<ScheduledReminder> out;
    const qsizetype n = std::min<qsizetype>(limit, qsizetype(m_firings.size()));
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        out.append(m_firings[size_t(i)].firing);
    return out;
}

}  // namespace qiro
