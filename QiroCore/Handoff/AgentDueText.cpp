#include "QiroCore/Handoff/AgentDueText.h"

#include <QDateTime>

namespace qiro {

QString agentDueString(const Due& due, const CivilCalendar& calendar) {
    if (due.hasTime)
        return due.date.toDateTime().toUTC().toString(Qt::ISODate);
    return calendar.date(due.date).isoString();
}

}  // namespace qiro
