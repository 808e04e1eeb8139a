#include "QiroCore/Store/StoreDays.h"

#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Store/StoreIndex.h"

namespace qiro::storedays {

DayInterval dayInterval(Instant t, const CivilCalendar& calendar) {
    const CivilDate day = calendar.date(t);
    return {calendar.startOfDay(day), calendar.startOfDay(CivilDate::fromDayNumber(day.dayNumber() + 1))};
}

Instant atWallTimeOf(Instant source, Instant day, const CivilCalendar& calendar) {
    const CivilDateTime wall = calendar.components(source);
    return calendar.instant(CivilDateTime{calendar.date(day), wall.hour, wall.minute, wall.second});
}

Due dueMovedToDay(const Due& due, Instant day, const CivilCalendar& calendar) {
    Due moved = due;
    moved.date = due.hasTime ? atWallTimeOf(due.date, day, calendar) : calendar.startOfDay(day);
    if (!due.isRecurring)
        moved.string = dayWords(moved.date, calendar);
    return moved;
}

QString dayWords(Instant t, const CivilCalendar& calendar) {
    // Written in the store's zone: the process's zone could name the neighbouring day.
    return formatDate(t, calendar, u"yMMMd", u"MMM d, y");
}

QString numericDate(Instant t, const CivilCalendar& calendar) {
    const CivilDate d = calendar.date(t);
    return QStringLiteral("%1/%2/%3").arg(d.month).arg(d.day).arg(d.year);
}

bool showsBlock(const DayBlock& block, const Snapshot& snapshot, const StoreIndex& index) {
    const std::optional<QUuid> taskID = block.taskID();
    if (!taskID)
        return true;
    const std::optional<qsizetype> pos = index.positionOf(*taskID);
    if (!pos)
        return false;
    return !index.archivedProjects.contains(snapshot.tasks.at(*pos).projectID());
}

}  // namespace qiro::storedays
