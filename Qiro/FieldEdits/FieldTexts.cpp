#include "Qiro/FieldEdits/FieldTexts.h"

#include <algorithm>

#include "QiroCore/Foundation/DateFormat.h"
#include "QiroCore/Foundation/DueFormat.h"

namespace qiro::FieldTexts {

QString durationText(std::int64_t minutes) {
    if (minutes > 59) {
        const std::int64_t hours = minutes / 60;
        const std::int64_t rest = minutes - 60 * hours;
        if (rest == 0)
            return QStringLiteral("%1 hr").arg(hours);
        return QStringLiteral("%1 hr %2 min").arg(hours).arg(rest);
    }
    return QStringLiteral("%1 min").arg(minutes);
}

QString weekdayText(Instant date, const CivilCalendar& calendar) {
    return formatDate(date, calendar, u"EEE", u"EEE");
}

QString longDateText(Instant date, const CivilCalendar& calendar) {
    return formatDate(date, calendar, u"EEEMMMd", u"EEE, MMM d");
}

QString timeText(Instant date, const CivilCalendar& calendar) {
    return DueFormat::timeText(date, calendar);
}

QString dayText(Instant date, Instant now, const CivilCalendar& calendar) {
    const long long days = calendar.date(date).dayNumber() - calendar.date(now).dayNumber();
    if (days == 0)
        return QStringLiteral("Today");
    if (days == 1)
        return QStringLiteral("Tomorrow");
    if (days == -1)
        return QStringLiteral("Yesterday");
    if (days > 1 && days < 7)
        return formatDate(date, calendar, u"EEEE", u"EEEE");
    if (calendar.date(date).year == calendar.date(now).year)
        return formatDate(date, calendar, u"MMMd", u"MMM d");
    return formatDate(date, calendar, u"yMMMd", u"MMM d, y");
}

QString dayTimeText(Instant date, bool hasTime, Instant now, const CivilCalendar& calendar) {
    const QString day = dayText(date, now, calendar);
    return hasTime ? day + u' ' + timeText(date, calendar) : day;
}

QString reminderText(const Reminder::Kind& kind, const std::optional<Due>& due, Instant now,
                     const CivilCalendar& calendar) {
    Instant moment;
    if (const auto* relative = kind.asRelative()) {
        if (!due || !due->hasTime) {
            if (relative->minutesBefore == 0)
                return QStringLiteral("At the time");
            return durationText(relative->minutesBefore) + QStringLiteral(" before");
        }
        moment = due->date.adding(-60.0 * double(relative->minutesBefore));
    } else {
        moment = kind.asAbsolute()->at;
    }
    if (due && calendar.isSameDay(moment, due->date))
        return timeText(moment, calendar);
    return dayTimeText(moment, true, now, calendar);
}

QString remindersText(QList<Reminder::Kind> kinds, const std::optional<Due>& due, Instant now,
                      const CivilCalendar& calendar) {
    // Seconds since 2001 of the moment a reminder rings; without a due a
    // relative one has none and goes first, furthest before first.
    const auto moment = [&](const Reminder::Kind& kind) -> std::optional<double> {
        if (const auto* absolute = kind.asAbsolute())
            return absolute->at.secondsSince2001;
        if (!due)
            return std::nullopt;
        return due->date.adding(-60.0 * double(kind.asRelative()->minutesBefore)).secondsSince2001;
    };
    std::stable_sort(kinds.begin(), kinds.end(), [&](const Reminder::Kind& a, const Reminder::Kind& b) {
        const std::optional<double> ma = moment(a);
        const std::optional<double> mb = moment(b);
        if (!ma || !mb) {
            if (ma || mb)
                return !ma;
            return a.asRelative()->minutesBefore > b.asRelative()->minutesBefore;
        }
        return *ma < *mb;
    });
    QStringList texts;
    for (const Reminder::Kind& kind : kinds)
        texts << reminderText(kind, due, now, calendar);
    return texts.join(QStringLiteral(", "));
}

QString dateText(const std::optional<Due>& due, const std::optional<Instant>& start, Instant now,
                 const CivilCalendar& calendar) {
    const QString duePart = due ? dayText(due->date, now, calendar) : QString();
    const QString startPart = start ? formatDate(*start, calendar, u"MMMd", u"MMM d") : QString();
    if (due && start)
        return startPart + QStringLiteral(" – ") + duePart;
    return due ? duePart : startPart;
}

}  // namespace qiro::FieldTexts

namespace qiro::FieldTexts {

std::optional<QString> reminderDueNote(const QList<Reminder::Kind>& reminders, const std::optional<Due>& due) {
    if (due && due->hasTime)
        return std::nullopt;
    for (const Reminder::Kind& kind : reminders) {
        if (const auto* relative = kind.asRelative()) {
            const QString lead = relative->minutesBefore == 0
                                     ? QStringLiteral("At the time")
                                     : durationText(relative->minutesBefore) + QStringLiteral(" before");
            return lead + QStringLiteral(" rings only once the task has a due time.");
        }
    }
    return std::nullopt;
}

}  // namespace qiro::FieldTexts

#include "Qiro/FieldEdits/FieldLineEditor.h"

#include <algorithm>

namespace qiro::FieldTexts {

QString conflictNote(const QList<QuickAddToken::Kind>& refused, const QuickAddResult& parsed, Instant now,
                     const CivilCalendar& calendar) {
    if (refused.contains(QuickAddToken::Kind::duration) && parsed.duration) {
        const Instant dayOf = parsed.due ? parsed.due->date : now;
        const CivilDate day = calendar.date(dayOf);
        const Instant start = calendar.instant(day, 8, 0);
        const Instant end = calendar.instant(day, 18, 0);
        return durationText(*parsed.duration) + QStringLiteral(" doesn't fit on that day's calendar (") +
               timeText(start, calendar) + QStringLiteral("–") + timeText(end, calendar) + QStringLiteral(").");
    }
    QStringList names;
    for (QuickAddToken::Kind kind : refused) {
        const QString name = FieldLineEditor::fieldTitle(kind);
        if (!names.contains(name))
            names << name;
    }
    std::sort(names.begin(), names.end());
    return QStringLiteral("Couldn't set ") + names.join(QStringLiteral(", ")).toLower() +
           QStringLiteral("; the rest is set.");
}

}  // namespace qiro::FieldTexts
