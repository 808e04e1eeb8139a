// The assistant's reschedule: exactly the given due, the blocks moved with it.

#include "QiroCore/Store/Store.h"

namespace qiro {

bool Store::rescheduleTask(const QUuid& id, const std::optional<Due>& due, const QString& words) {
    requireMainThread();
    const std::optional<TaskItem> before = task(id);
    if (!before)
        return false;
    if (!due) {
        if (!applyDue(id, QString()))
            return false;
    } else {
        if (!moveDueWithBlocks(id, due->date, due->hasTime, words))
            return false;
        const Due exact = *due;
        // moveDueWithBlocks may carry the old time of day over; the assistant's date has none.
        update(id, [&](TaskItem& t) { t.setDue(exact); });
    }
    const std::optional<TaskItem> after = task(id);
    return after && !(after->fields() == before->fields());
}

}  // namespace qiro
