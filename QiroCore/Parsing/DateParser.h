#pragma once
// The natural-language date parser: English date words (a fixed set of
// Spanish words is folded into English first), ISO-8601 dates and recurrence
// phrases ("every ...") become a ParsedDate.
//
// The parser is a value holding one calendar (the store's time zone); it reads
// no clock: every call gets `now` from its caller, so the same text, `now` and
// calendar always give the same result. Weeks start on Monday inside the
// grammar whatever the calendar's first weekday.
//
// Failure: nothing throws. Text that is no date phrase gives no result; so
// does a phrase whose numbers overflow or whose date leaves the supported
// years 1 ... 9999.
//
// Threading: copies are independent and may be used on different threads; one
// instance must not be used from two threads at once (the calendar underneath
// and a small memo of its answers keep mutable state). The only state shared
// between instances is RegexCache::shared().
//
// The implementation is split by grammar: DateParser.cpp (entry and
// normalisation), DateParser+Time.cpp, DateParser+Days.cpp (day phrases and
// calendar dates), DateParser+ISO.cpp, DateParser+Calendar.cpp (arithmetic),
// DateParser+Recurrence.cpp (recurrence and rule grammar) and
// DateParser+Occurrence.cpp (first and next occurrences).

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Clock.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Parsing/Grammar.h"
#include "QiroCore/Parsing/ParsedDate.h"
#include "QiroCore/Parsing/Recurrence.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Parsing/TimeOfDay.h"

#include <QList>
#include <QString>

#include <optional>

namespace qiro {

class DateParser {
public:
    explicit DateParser(CivilCalendar calendar);

    const CivilCalendar& calendar() const { return m_calendar; }
    void setCalendar(CivilCalendar calendar);

    // MARK: Entry

    // Any text; none when it is no date phrase, is empty, or is "no date" /
    // "no due date" (callers that want those words to clear a date test for them).
    std::optional<ParsedDate> parse(const QString& text, Instant now) const;
    std::optional<ParsedDate> parse(const QString& text, const Clock& clock) const { return parse(text, clock.now()); }
    // A normalised text that is no recurrence: its time of day joined with its day phrase.
    std::optional<ParsedDate> phraseDate(const QString& text, Instant now) const;

    // MARK: Normalisation

    // Lower case, Spanish date words, number words, "a"/"an" before a unit,
    // frequency adverbs and spacing folded into the forms the grammars read.
    static QString normalize(const QString& text);

    // MARK: Matching

    using Captures = QList<std::optional<QString>>;
    // The pattern matched against the whole text: entry 0 the whole match,
    // entry i group i (none when it took no part). None when it does not
    // compile or does not match.
    static std::optional<Captures> captures(const QString& pattern, const QString& text);
    // The lower-cased text of a group of a match over `text`, or none.
    static std::optional<QString> group(const RegexMatch& match, int index, QStringView text);

    // MARK: Times of day

    struct TimeSplit {
        std::optional<TimeOfDay> time;
        QString rest;  // the text unchanged when no time was found
    };
    static TimeSplit extractTime(const QString& text);

    // MARK: Day phrases

    struct DayResult {
        Instant date;              // a start of day, unless `exact`
        bool exact = false;        // carries its own time ("in 2 hours")
        bool rollsWeekly = false;  // a bare weekday: a passed time moves a week on
        friend bool operator==(const DayResult&, const DayResult&) = default;
    };
    std::optional<DayResult> parseDay(const QString& text, Instant now) const;
    std::optional<Instant> dayStart(const QString& text, Instant now) const;
    std::optional<Instant> explicitDate(const QString& text, Instant now) const;
    std::optional<Instant> buildDate(std::optional<int> month, const std::optional<QString>& dayText,
                                     const std::optional<QString>& yearText, Instant now) const;

    // MARK: ISO-8601

    // "2025-03-04", "2025-03-04T09:30", "...:15.250Z", "...+01:00"; none for anything else.
    std::optional<ParsedDate> parseISO8601(const QString& text) const;

    // MARK: Calendar arithmetic (weekdays 1 = Monday ... 7 = Sunday)

    std::optional<Instant> add(long long n, Grammar::Unit unit, Instant date) const;
    std::optional<Instant> addDays(long long n, Instant date) const;
    // The time on that day (gap: next valid time; repeat: first), or the start of the day.
    std::optional<Instant> at(std::optional<TimeOfDay> time, Instant day) const;
    std::optional<Instant> makeDate(long long year, long long month, long long day) const;
    int daysInMonth(Instant date) const;
    CivilDate dayComponents(Instant date) const;
    bool isWorkday(Instant date) const;
    std::optional<Instant> startOfWeek(Instant date) const;
    std::optional<Instant> nextWeekday(int weekday, Instant date) const;
    std::optional<Instant> nextWorkday(Instant date) const;
    std::optional<Instant> nthWeekday(long long n, int weekday, Instant date) const;
    std::optional<Instant> nthWorkday(long long n, Instant date) const;
    std::optional<Instant> nextAnnual(int month, int day, Instant date) const;

    // MARK: Recurrence

    // A normalised phrase "every ..." with its modifiers; none when the grammar does not read it.
    std::optional<Recurrence> parseRecurrence(const QString& text, Instant now) const;
    struct RuleResult {
        Recurrence::Rule rule;
        std::optional<Instant> start;
        friend bool operator==(const RuleResult&, const RuleResult&) = default;
    };
    // The rule text after "every" (time of day taken out).
    std::optional<RuleResult> parseRule(const QString& text) const;
    static WeekdaySet weekdaySet(const QString& text);

    // MARK: Occurrences

    std::optional<Instant> firstOccurrence(const Recurrence& r, Instant now) const;
    // The occurrence following `from`, always later than it.
    std::optional<Instant> occurrenceAfter(const Recurrence& r, Instant from) const;
    std::optional<Instant> nextMatchingDay(const Recurrence& r, Instant from, std::optional<Instant> reference) const;
    bool dayMatches(const Recurrence::Rule& rule, Instant day) const;
    // The next due date of a recurring task completed at `completedAt`; the
    // phrase is read again relative to its previous due date.
    std::optional<ParsedDate> nextOccurrence(const QString& dueString, Instant dueDate, Instant completedAt) const;

    // With shortcuts off every pattern is tried on every text. The shortcuts
    // only skip patterns that cannot match, so results are the same either
    // way; tests compare the two. Process-wide.
    static void setShortcutsEnabled(bool enabled);

    // The supported years; dates outside give no result.
    static constexpr int kMinYear = 1;
    static constexpr int kMaxYear = 9999;

private:
    // Day-level work is done on civil dates and turned into instants only at
    // the end, which keeps the searches cheap.
    std::optional<CivilDate> civilDay(Instant t) const;
    std::optional<CivilDateTime> civilTime(Instant t) const;
    std::optional<Instant> startOf(const CivilDate& day) const;
    std::optional<Instant> atDay(std::optional<TimeOfDay> time, const CivilDate& day) const;
    std::optional<Instant> startOfDay(Instant t) const;

    std::optional<DayResult> parseDayAtDepth(const QString& text, Instant now, int depth) const;
    std::optional<Instant> dayStartAtDepth(const QString& text, Instant now, int depth) const;
    std::optional<Instant> nextMatchingCivilDay(const Recurrence& r, CivilDate from,
                                                std::optional<Instant> reference) const;
    std::optional<Instant> catchUp(const Recurrence& r, Instant from, Instant after) const;

    CivilCalendar m_calendar;

    // The last answers of the calendar: a quick-add line asks about the same
    // `now` and the same few days dozens of times.
    struct Memo {
        double componentsKey = 0;
        bool hasComponents = false;
        CivilDateTime components;
        struct Start {
            long long dayNumber = 0;
            int minuteOfDay = -1;
            Instant instant;
        };
        Start starts[4];
        int nextStart = 0;
    };
    mutable Memo m_memo;
};

// Civil-date helpers shared by the grammar files (weekday numbers 1 = Monday ... 7 = Sunday).
namespace civil {
int mondayWeekday(const CivilDate& d);  // 1 ... 7
std::optional<CivilDate> addDays(const CivilDate& d, long long n);
std::optional<CivilDate> addMonths(const CivilDate& d, long long n);  // the day clamps to the month
bool isWorkday(const CivilDate& d);
std::optional<CivilDate> nthWeekday(long long n, int weekday, int year, int month);
std::optional<CivilDate> nthWorkday(long long n, int year, int month);
std::optional<CivilDate> nextAnnual(int month, int day, const CivilDate& from);
bool inRange(const CivilDate& d);
}  // namespace civil

}  // namespace qiro
