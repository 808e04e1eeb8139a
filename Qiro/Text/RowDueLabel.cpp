#include "Qiro/Text/RowDueLabel.h"

#include "QiroCore/Foundation/DueFormat.h"

#include <QLocale>

namespace qiro {

QString rowDueLabel(const Due& due, const CivilCalendar& calendar, Instant now) {
    const CivilDate day = calendar.date(due.date);
    const CivilDate today = calendar.date(now);
    const long long offset = day.dayNumber() - today.dayNumber();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QString text;
    if (offset == 0)
        text = QStringLiteral("Today");
    else if (offset == 1)
        text = QStringLiteral("Tomorrow");
    else if (offset == -1)
        text = QStringLiteral("Yesterday");
    else if (offset > 1 && offset < 7)
        text = english.dayName(calendar.weekday(due.date) == 1 ? 7 : calendar.weekday(due.date) - 1);
    else {
        text = english.monthName(day.month, QLocale::ShortFormat) + QLatin1Char(' ') + QString::number(day.day);
        if (day.year != today.year)
            text += QStringLiteral(", ") + QString::number(day.year);
    }
    if (due.hasTime)
        text += QLatin1Char(' ') + DueFormat::timeText(due.date, calendar, QStringLiteral("en_US"));
    return text;
}

}  // namespace qiro
