#pragma once
// Every change the kit's date control makes to the date it edits: whether a
// day is allowed (day-precise minimum), picking a day (keeps the time of
// day), reading a typed date phrase or time, and moving the keyboard focus of
// the month grid. Made afresh for each user action and thrown away; it
// writes only through `selection`.
//
// Beside it the kit's small helpers: `combineDayAndTime`, the month grid's
// days and `kivStepIndex`, the wrap-around arrow step of the segmented
// control and the menu surface.
//
// Failure: nothing throws; a refusal is a false or empty result with the
// selection unchanged. Main thread (like the control), though nothing here
// needs it.

#include "QiroCore/Foundation/CivilCalendar.h"

#include <QList>
#include <QString>

#include <optional>

namespace qiro {

enum class MoveDirection { up, down, left, right, other };

struct KivDateActions {
    Instant* selection = nullptr;    // the edited date; never null while used
    CivilCalendar calendar;          // day boundaries, components and parsing
    std::optional<Instant> minimum;  // the earliest allowed day; its time never counts
    bool includesTime = false;       // a typed phrase with a time may set the time
    Instant now;                     // reference for relative phrases ("tomorrow")
    QString locale;                  // ICU locale of typed times; empty: the collation locale

    // True when the date's day is not before the minimum's day.
    bool allows(Instant date) const;
    // When allowed, the selection becomes that day at its current time of day.
    bool choose(Instant day);
    // Reads a date phrase ("tomorrow 9am"); sets the selection when it names an
    // allowed day (with its time only when `includesTime` and it has one).
    bool applyPhrase(const QString& text);
    // Reads a time of day (the locale's short time, else a 24-hour "H:MM")
    // and sets it on the selection's day.
    bool applyTime(const QString& text);
    // Steps the focused day by a day (left, right) or a week (up, down),
    // selects it and returns its start, or none when not allowed.
    std::optional<Instant> move(Instant from, MoveDirection direction);
};

// The day of `day` at the hour, minute and second of `time` (a wall time in a
// DST gap becomes the next valid time, a repeated one the first).
Instant combineDayAndTime(Instant day, Instant time, const CivilCalendar& calendar);

// The next index with wrap-around: up steps back, every other direction
// forward; no current index counts as 0; none when `count` < 1.
std::optional<int> kivStepIndex(std::optional<int> current, MoveDirection direction, int count);

// The 42 days (six weeks) of the month grid holding `month`, from the first
// weekday on or before the 1st; each the start of its day.
QList<Instant> monthGridDays(Instant month, const CivilCalendar& calendar);

}  // namespace qiro
