// Reminders: when they fire across the store, a task's effective reminders,
// adding and removing reminders, the reconciliation of a field edit, and the
// default reminder's settings. Which reminders a task has (the default one
// included) is ReminderSettings' rule; when one fires is fireDate's.

#include "QiroCore/Store/Store.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace qiro {

namespace {

Reminder::Kind defaultKind(const ReminderSettings& settings) {
    return Reminder::Kind::relative(std::max<std::int64_t>(settings.minutesBefore, 0));
}

bool isSnooze(const Reminder& r) {
    return r.isSnooze.value_or(false);
}

// An exact "certainly not in the set" for ids, one bit per id keyed by its first
// 32 bits: over 10,000 tasks most are ruled out without hashing their id.
class IdBits {
public:
    void add(const QUuid& id) { m_words[slot(id) / 64] |= bit(id); }
    bool mayContain(const QUuid& id) const { return (m_words[slot(id) / 64] & bit(id)) != 0; }

private:
    static constexpr std::size_t kBits = 4096;
    static std::size_t slot(const QUuid& id) { return id.data1 % kBits; }
    static std::uint64_t bit(const QUuid& id) { return std::uint64_t{1} << (slot(id) % 64); }
    std::array<std::uint64_t, kBits / 64> m_words{};
};

}  // namespace

// MARK: Firings

QList<ScheduledReminder> Store::scheduledReminders(const Snapshot& snapshot, Instant after,
                                                   std::optional<Instant> until) {
    QSet<QUuid> archived;
    IdBits maybeArchived;
    for (const Project& p : snapshot.projects) {
        if (p.isArchived()) {
            archived.insert(p.id);
            maybeArchived.add(p.id);
        }
    }
    QHash<QUuid, QList<Reminder>> stored;
    IdBits maybeStored;
    stored.reserve(snapshot.reminders.size());
    for (const Reminder& r : snapshot.reminders) {
        stored[r.taskID].append(r);
        maybeStored.add(r.taskID);
    }

    static const QList<Reminder> kNone;
    std::vector<ScheduledReminder> firings;
    std::vector<Instant> moments;  // of the current task, to fire each moment once
    for (const TaskItem& task : snapshot.tasks) {
        if (task.isCompleted())
            continue;
        const bool timed = task.due() && task.due()->hasTime;
        const bool mayHaveOwn = maybeStored.mayContain(task.id());
        // Without stored reminders only the default one could fire, and it needs a timed due.
        if (!timed && !mayHaveOwn)
            continue;
        if (maybeArchived.mayContain(task.projectID()) && archived.contains(task.projectID()))
            continue;
        const auto own = mayHaveOwn ? stored.constFind(task.id()) : stored.constEnd();
        if (own == stored.constEnd() && !timed)
            continue;
        const QList<Reminder> effective =
            snapshot.reminderSettings.effectiveReminders(task, own == stored.constEnd() ? kNone : own.value());
        moments.clear();
        for (const Reminder& r : effective) {
            const std::optional<Instant> at = fireDate(r, task);
            if (!at || !(*at > after) || (until && !(*at < *until)))
                continue;
            if (std::find(moments.cbegin(), moments.cend(), *at) != moments.cend())
                continue;
            moments.push_back(*at);
            firings.push_back(ScheduledReminder{*at, r, task});
        }
    }
    std::stable_sort(firings.begin(), firings.end(),
                     [](const ScheduledReminder& a, const ScheduledReminder& b) { return a.date < b.date; });
    return QList<ScheduledReminder>(std::make_move_iterator(firings.begin()), std::make_move_iterator(firings.end()));
}

QList<ScheduledReminder> Store::scheduledReminders(Instant after, std::optional<Instant> until) const {
    return scheduledReminders(m_snapshot, after, until);
}

QList<Reminder> Store::upcomingReminders(const QUuid& taskID) const {
    QList<Reminder> own;
    for (const Reminder& r : m_snapshot.reminders) {
        if (r.taskID == taskID)
            own.append(r);
    }
    const std::optional<TaskItem> t = task(taskID);
    if (!t)
        return own;
    return m_snapshot.reminderSettings.effectiveReminders(*t, own);
}

// MARK: Adding and removing

void Store::addReminder(const Reminder::Kind& kind, const QUuid& taskID, bool snooze) {
    requireMainThread();
    if (!task(taskID))
        return;
    for (const Reminder& r : m_snapshot.reminders) {
        if (r.taskID == taskID && r.kind == kind)
            return;
    }
    const Reminder added(QUuid::createUuid(), taskID, kind, snooze ? std::optional<bool>(true) : std::nullopt);
    change([&](Snapshot& s) { s.reminders.append(added); });
    scheduleSave();
}

void Store::removeReminder(const QUuid& id) {
    requireMainThread();
    const auto exclude = [&](QUuid taskID) {  // a copy: the change edits the document
        change([&](Snapshot& s) { s.reminderSettings.excludedTaskIDs.insert(taskID); });
    };
    // The id of a task names its default reminder.
    if (task(id))
        exclude(id);
    const auto found = std::find_if(m_snapshot.reminders.cbegin(), m_snapshot.reminders.cend(),
                                    [&](const Reminder& r) { return r.id == id; });
    // A stored reminder standing in for the default one: the default must not
    // come back in its place.
    if (found != m_snapshot.reminders.cend() && found->kind == defaultKind(m_snapshot.reminderSettings))
        exclude(found->taskID);
    // Counted and saved even when nothing had the id (a second removal, say).
    change([&](Snapshot& s) { s.reminders.removeIf([&](const Reminder& r) { return r.id == id; }); });
    scheduleSave();
}

void Store::applyReminders(const QUuid& taskID, const QList<Reminder::Kind>& before,
                           const QList<Reminder::Kind>& after, bool noReminder) {
    requireMainThread();
    QList<Reminder::Kind> toRemove;
    if (noReminder) {
        for (const Reminder& r : upcomingReminders(taskID)) {
            if (!isSnooze(r))
                toRemove.append(r.kind);
        }
    } else {
        for (const Reminder::Kind& k : before) {
            if (!after.contains(k))
                toRemove.append(k);
        }
    }
    for (const Reminder::Kind& kind : std::as_const(toRemove)) {
        // Read again: each removal can change what the list holds.
        for (const Reminder& r : upcomingReminders(taskID)) {
            if (r.kind == kind && !isSnooze(r))
                removeReminder(r.id);
        }
    }

    const ReminderSettings settings = m_snapshot.reminderSettings;
    for (const Reminder::Kind& kind : after) {
        if (before.contains(kind))
            continue;
        const std::optional<TaskItem> t = task(taskID);
        const bool takesDefaultBack = kind == defaultKind(settings) &&
                                      settings.isEnabled && settings.excludedTaskIDs.contains(taskID) && t &&
                                      t->due() && t->due()->hasTime;
        if (takesDefaultBack)
            setUsesDefaultReminder(true, taskID);
        else
            addReminder(kind, taskID, false);
    }
    if (noReminder && task(taskID) && !m_snapshot.reminderSettings.excludedTaskIDs.contains(taskID))
        setUsesDefaultReminder(false, taskID);
}

// MARK: Settings

void Store::setDefaultReminder(bool on, std::int64_t minutes) {
    requireMainThread();
    change([&](Snapshot& s) { s.reminderSettings.isEnabled = on; });
    change([&](Snapshot& s) { s.reminderSettings.minutesBefore = std::max<std::int64_t>(minutes, 0); });
    scheduleSave();
}

void Store::setUsesDefaultReminder(bool uses, const QUuid& taskID) {
    requireMainThread();
    if (!task(taskID))
        return;
    change([&](Snapshot& s) {
        if (uses)
            s.reminderSettings.excludedTaskIDs.remove(taskID);
        else
            s.reminderSettings.excludedTaskIDs.insert(taskID);
    });
    scheduleSave();
}

void Store::setResetSubtasks(bool value) {
    requireMainThread();
    change([&](Snapshot& s) { s.resetSubtasks = value; });
    scheduleSave();
}

}  // namespace qiro
