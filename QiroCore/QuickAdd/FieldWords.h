#pragma once
// A task's fields written back as the short words the quick-add parser reads
// in `fields` mode: "tomorrow 9am p1 @errand remind 30m before 1h30". The store
// shows a task's field line with it and compares two parses of that line field
// by field through `Fields`.
//
// Promise: for fields the words can express (dates to the minute, durations
// of 1 to 1440 minutes, labels without white space), parsing `text` in
// `fields` mode with the same parser and `now` gives the same fields back,
// with the due's `string` being its printed words.
//
// Every function is pure: today is the day of the `now` passed in, days are
// computed in the calendar passed in. The calendar must not be shared with
// another thread during the call (see CivilCalendar).

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/Due.h"
#include "QiroCore/Model/Priority.h"
#include "QiroCore/Model/Reminder.h"
#include "QiroCore/Parsing/DateParser.h"
#include "QiroCore/QuickAdd/QuickAddResult.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace qiro::FieldWords {

// The comparable field set of one task or one parse.
struct Fields {
    std::optional<Due> due;
    std::optional<Instant> startDate;     // a start of day
    Priority priority = Priority::p4;     // p4 is the default and is not written
    QStringList labels;
    QList<Reminder::Kind> reminders;
    std::optional<std::int64_t> duration;  // planned minutes

    Fields() = default;
    // The fields of a parse: no due after "no date", no reminders after
    // "no reminder", the start moved to the start of its day (in the parser's
    // calendar), p4 when no priority was named.
    Fields(const QuickAddResult& result, const DateParser& dateParser);

    friend bool operator==(const Fields& a, const Fields& b);
};

// The field line: due, start, priority, labels, duration, reminders, joined
// by single spaces. A start goes before a recurring due so that the parser
// does not read it as the recurrence's own "starts"; reminders come last so
// that no reminder's date phrase can take in the words after it.
QString text(const Fields& fields, const DateParser& dateParser, Instant now);

// "today", "tomorrow", a weekday within the week ("fri"; "saturday" and
// "sunday" in full without a time), else "mar 15" with the year when the day
// is past or a year or more ahead; a time follows when `hasTime`.
QString dueWords(Instant date, bool hasTime, const CivilCalendar& calendar, Instant now);
// "9am", "12pm" (noon), "12am" (midnight), "3:05pm".
QString timeWords(Instant date, const CivilCalendar& calendar);
// "45m", "2h", "1h30".
QString durationWords(std::int64_t minutes);
// "remind at time", "remind 30m before", "remind 1d before", "remind 9am" (on
// the due day), "remind fri 9am"; every form is one the parser reads back.
QString reminderWords(const Reminder::Kind& kind, std::optional<Instant> dueDate, const CivilCalendar& calendar,
                      Instant now);

}  // namespace qiro::FieldWords
