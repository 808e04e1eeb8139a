#include "QiroCore/Rules/ReminderSchedule.h"

namespace qiro {

std::optional<Instant> fireDate(const Reminder& reminder, const TaskItem& task) {
    if (const Reminder::Kind::Absolute* a = reminder.kind.asAbsolute())
        return a->at;
    const std::int64_t n = reminder.kind.asRelative()->minutesBefore;
    if (!task.due() || !task.due()->hasTime)
        return std::nullopt;
    return task.due()->date.adding(static_cast<double>(n) * -60.0);
}

}  // namespace qiro
