#include "QiroCore/Assistant/TalkDayKey.h"

#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Model/OpenRouterFailure.h"

namespace qiro {

QString talkDayKey(const CivilDate& date) {
    return date.isoString();
}

QString talkDayKey(Instant date, const CivilCalendar& calendar) {
    return talkDayKey(calendar.date(date));
}

std::optional<Due> dueFromDayKey(const QString& text, const CivilCalendar& calendar) {
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<Instant> day = TalkIntent::parseDay(text, calendar);
    if (!day)
        throw OpenRouterError(OpenRouterFailure::malformed);
    return Due(*day, false, text, false);
}

}  // namespace qiro
