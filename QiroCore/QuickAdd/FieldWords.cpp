#include "QiroCore/QuickAdd/FieldWords.h"

#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Model/Hasher.h"
#include "QiroCore/QuickAdd/QuickAddParser.h"

#include <array>

namespace qiro::FieldWords {

namespace {

constexpr std::array<const char16_t*, 7> kShortWeekdays{u"sun", u"mon", u"tue", u"wed", u"thu", u"fri", u"sat"};
constexpr std::array<const char16_t*, 7> kFullWeekdays{u"sunday",   u"monday", u"tuesday", u"wednesday",
                                                       u"thursday", u"friday", u"saturday"};
constexpr std::array<const char16_t*, 12> kShortMonths{u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                                       u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};

constexpr std::int64_t kMinutesPerDay = 1440;
// The one-word forms the reminder reader takes: "30m"/"1h30" up to a day, "Nd" up to 30 days.
constexpr std::int64_t kMaxWordDays = 30;

QString lit(const char16_t* s) {
    return QString::fromUtf16(s);
}

// A count and its unit as the reader takes it back: digits never grouped,
// since "1,439" would read as two numbers.
QString typedCount(std::int64_t count, QStringView one, QStringView other) {
    return QString::number(count) + u' ' + plural::form(count, one, other);
}

// A relative reminder's amount, in a form the reminder reader takes back.
// The one-word forms stop at 24 hours and 30 days; longer amounts and
// negative ones (after the due time) are written as a number and a unit.
QString relativeWords(std::int64_t minutes) {
    if (minutes == 0) return QStringLiteral("remind at time");
    QString amount;
    if (minutes > 0 && minutes % kMinutesPerDay == 0 && minutes / kMinutesPerDay <= kMaxWordDays)
        amount = QString::number(minutes / kMinutesPerDay) + u'd';
    else if (minutes > 0 && minutes <= kMinutesPerDay)
        amount = durationWords(minutes);
    else if (minutes % kMinutesPerDay == 0)
        amount = typedCount(minutes / kMinutesPerDay, u"day", u"days");
    else if (minutes % 60 == 0)
        amount = typedCount(minutes / 60, u"hour", u"hours");
    else
        amount = QString::number(minutes) + QStringLiteral(" min");
    return QStringLiteral("remind ") + amount + QStringLiteral(" before");
}

}  // namespace

Fields::Fields(const QuickAddResult& result, const DateParser& dateParser)
    : due(result.explicitNoDate ? std::nullopt : result.due),
      priority(result.priority.value_or(Priority::p4)),
      labels(result.labels),
      reminders(result.explicitNoReminder ? QList<Reminder::Kind>{} : result.reminders),
      duration(result.duration) {
    if (result.startDate) startDate = dateParser.calendar().startOfDay(*result.startDate);
}

bool operator==(const Fields& a, const Fields& b) {
    return a.due == b.due && a.startDate == b.startDate && a.priority == b.priority && sameTexts(a.labels, b.labels) &&
           a.reminders == b.reminders && a.duration == b.duration;
}

QString dueWords(Instant date, bool hasTime, const CivilCalendar& calendar, Instant now) {
    const long long days = calendar.daysBetween(now, date);
    QString words;
    if (days == 0) {
        words = QStringLiteral("today");
    } else if (days == 1) {
        words = QStringLiteral("tomorrow");
    } else if (days >= 2 && days <= 6) {
        const int weekday = calendar.weekday(date) - 1;  // 0 = Sunday
        words = lit(kShortWeekdays[static_cast<size_t>(weekday)]);
        // The parser reads "sat" and "sun" alone as words, not dates.
        if (!hasTime && QuickAddParser::ambiguousDateWords().contains(words))
            words = lit(kFullWeekdays[static_cast<size_t>(weekday)]);
    } else {
        const CivilDate day = calendar.date(date);
        const CivilDate today = calendar.date(now);
        words = lit(kShortMonths[static_cast<size_t>(day.month - 1)]) + u' ' + QString::number(day.day);
        const std::optional<CivilDate> yearAhead = CivilCalendar::adding(CalendarUnit::Year, 1, today);
        if (day < today || !yearAhead || day >= *yearAhead)
            words += u' ' + QStringLiteral("%1").arg(day.year, 4, 10, QLatin1Char('0'));
    }
    if (hasTime) words += u' ' + timeWords(date, calendar);
    return words;
}

QString timeWords(Instant date, const CivilCalendar& calendar) {
    const CivilDateTime wall = calendar.components(date);
    const int h12 = wall.hour % 12 == 0 ? 12 : wall.hour % 12;
    const QString suffix = wall.hour < 12 ? QStringLiteral("am") : QStringLiteral("pm");
    if (wall.minute == 0) return QString::number(h12) + suffix;
    return QStringLiteral("%1:%2%3").arg(h12).arg(wall.minute, 2, 10, QLatin1Char('0')).arg(suffix);
}

QString durationWords(std::int64_t minutes) {
    if (minutes < 60) return QString::number(minutes) + u'm';
    const std::int64_t hours = minutes / 60;
    const std::int64_t rest = minutes % 60;
    if (rest == 0) return QString::number(hours) + u'h';
    return QString::number(hours) + u'h' + QString::number(rest);
}

QString reminderWords(const Reminder::Kind& kind, std::optional<Instant> dueDate, const CivilCalendar& calendar,
                      Instant now) {
    if (const auto* relative = kind.asRelative()) return relativeWords(relative->minutesBefore);
    const Instant at = kind.asAbsolute()->at;
    // On the due day the time alone is enough: the parser puts it on that day.
    if (dueDate && calendar.isSameDay(at, *dueDate)) return QStringLiteral("remind ") + timeWords(at, calendar);
    return QStringLiteral("remind ") + dueWords(at, true, calendar, now);
}

QString text(const Fields& fields, const DateParser& dateParser, Instant now) {
    const CivilCalendar& calendar = dateParser.calendar();
    QStringList parts;
    QString start;
    if (fields.startDate) start = QStringLiteral("starts ") + dueWords(*fields.startDate, false, calendar, now);
    const bool recurring = fields.due && fields.due->isRecurring;
    // After a recurrence, "starts" would be read as the recurrence's own start.
    if (!start.isEmpty() && recurring) parts.append(start);
    if (fields.due) {
        const QString due = recurring ? fields.due->string.trimmed()
                                      : dueWords(fields.due->date, fields.due->hasTime, calendar, now);
        if (!due.isEmpty()) parts.append(due);
    }
    if (!start.isEmpty() && !recurring) parts.append(start);
    if (fields.priority != Priority::p4) parts.append(QStringLiteral("p%1").arg(rawValue(fields.priority)));
    for (const QString& label : fields.labels) parts.append(u'@' + label);
    if (fields.duration) parts.append(durationWords(*fields.duration));
    // Reminders go last: a reminder read as a date phrase would take in a
    // duration after it ("remind 9am 2h" reads as "in two hours").
    const std::optional<Instant> dueDate = fields.due ? std::optional<Instant>(fields.due->date) : std::nullopt;
    for (const Reminder::Kind& kind : fields.reminders) parts.append(reminderWords(kind, dueDate, calendar, now));
    return parts.join(u' ');
}

}  // namespace qiro::FieldWords
