#pragma once
// The owner's default reminder: when on, every task due at a time is reminded a
// fixed number of minutes before, unless excluded. The default reminder is made
// on the fly (never stored) with the task's own id, so it is the same value each
// time it is made.
//
// JSON: {"isEnabled": bool, "minutesBefore": int, "excludedTaskIDs": [uuid]},
// all three required; the ids are written in ascending text order so equal
// settings always write the same bytes.

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Model/Reminder.h"
#include "QiroCore/Model/TaskItem.h"

#include <QList>
#include <QSet>
#include <QUuid>
#include <cstdint>

namespace qiro {

class Hasher;

struct ReminderSettings {
    bool isEnabled = true;
    std::int64_t minutesBefore = 30;
    QSet<QUuid> excludedTaskIDs;

    // The stored reminders, preceded by the default one when the settings are on,
    // the task is due at a time, is not excluded and has no relative reminder of
    // the same minutes. A negative setting counts as 0 minutes.
    QList<Reminder> effectiveReminders(const TaskItem& task, const QList<Reminder>& stored) const;

    // The default reminder of a task: id and taskID the task's id, relative
    // max(minutesBefore, 0), no snooze flag.
    Reminder defaultReminder(const TaskItem& task) const;

    Json toJson() const;
    // Throws JsonError naming the key path and the problem.
    static ReminderSettings fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;  // the exclusions in ascending text order

    friend bool operator==(const ReminderSettings&, const ReminderSettings&) = default;
};

// The ids in ascending order of their upper-case text, for writing and hashing.
QList<QUuid> sortedIDs(const QSet<QUuid>& ids);

}  // namespace qiro
