#include "QiroDesign/Controls/KivDateActions.h"

#include "QiroCore/Foundation/DueFormat.h"
#include "QiroCore/Parsing/DateParser.h"

#include <QRegularExpression>
#include <QStringList>

namespace qiro {

namespace {

// A whole decimal number with an optional sign, digits only.
std::optional<int> wholeNumber(const QString& piece) {
    static const QRegularExpression pattern(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!pattern.match(piece).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = piece.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

bool KivDateActions::allows(Instant date) const {
    if (!minimum)
        return true;
    return calendar.startOfDay(date) >= calendar.startOfDay(*minimum);
}

bool KivDateActions::choose(Instant day) {
    if (!allows(day))
        return false;
    *selection = combineDayAndTime(day, *selection, calendar);
    return true;
}

bool KivDateActions::applyPhrase(const QString& text) {
    const DateParser parser(calendar);
    const std::optional<ParsedDate> parsed = parser.parse(text, now);
    if (!parsed || !allows(parsed->date))
        return false;
    if (includesTime && parsed->hasTime) {
        *selection = parsed->date;
        return true;
    }
    return choose(parsed->date);
}

bool KivDateActions::applyTime(const QString& text) {
    if (const auto reading = DueFormat::readShortTime(text, calendar, locale)) {
        const CivilDate day = calendar.date(*selection);
        *selection = calendar.instant(day, reading->hour, reading->minute, reading->second);
        return true;
    }
    const QStringList pieces = text.split(u':', Qt::KeepEmptyParts);
    if (pieces.size() != 2)
        return false;
    const std::optional<int> hour = wholeNumber(pieces[0]);
    const std::optional<int> minute = wholeNumber(pieces[1]);
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59)
        return false;
    *selection = calendar.instant(calendar.date(*selection), *hour, *minute, 0);
    return true;
}

std::optional<Instant> KivDateActions::move(Instant from, MoveDirection direction) {
    int step = 0;
    switch (direction) {
    case MoveDirection::up:
        step = -7;
        break;
    case MoveDirection::down:
        step = 7;
        break;
    case MoveDirection::left:
        step = -1;
        break;
    case MoveDirection::right:
        step = 1;
        break;
    case MoveDirection::other:
        return std::nullopt;
    }
    const std::optional<Instant> candidate = calendar.adding(CalendarUnit::Day, step, from);
    if (!candidate || !choose(*candidate))
        return std::nullopt;
    return calendar.startOfDay(*candidate);
}

Instant combineDayAndTime(Instant day, Instant time, const CivilCalendar& calendar) {
    const CivilDateTime clock = calendar.components(time);
    return calendar.instant(calendar.date(day), clock.hour, clock.minute, clock.second);
}

std::optional<int> kivStepIndex(std::optional<int> current, MoveDirection direction, int count) {
    if (count < 1)
        return std::nullopt;
    const int step = direction == MoveDirection::up ? -1 : 1;
    const int start = current.value_or(0);
    return ((start + step) % count + count) % count;
}

QList<Instant> monthGridDays(Instant month, const CivilCalendar& calendar) {
    const CivilDate inMonth = calendar.date(month);
    const CivilDate first{inMonth.year, inMonth.month, 1};
    const int lead = (CivilCalendar::weekday(first) - calendar.firstWeekday() + 7) % 7;
    QList<Instant> days;
    days.reserve(42);
    const long long firstNumber = first.dayNumber();
    for (int i = 0; i < 42; ++i) {
        const CivilDate day = CivilDate::fromDayNumber(firstNumber + i - lead);
        if (day.isValid())
            days << calendar.startOfDay(day);
    }
    return days;
}

}  // namespace qiro
