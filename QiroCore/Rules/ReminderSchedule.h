#pragma once
// When reminders fire: one firing of a reminder for its task, and the moment a
// stored or default reminder fires. Which tasks take part is the caller's choice
// (completion and status are not looked at). Pure; any thread.

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/Reminder.h"
#include "QiroCore/Model/TaskItem.h"

#include <optional>

namespace qiro {

struct ScheduledReminder {
    Instant date;       // when it fires
    Reminder reminder;  // a stored reminder or the default one
    TaskItem task;      // the task it reminds of
};

// An absolute reminder fires at its date whatever the task's due. A relative one
// fires n minutes before a due that has a time (a negative n after it), and never
// without one.
std::optional<Instant> fireDate(const Reminder& reminder, const TaskItem& task);

}  // namespace qiro
