#pragma once
// The parsed form of a recurrence phrase ("every mon 9am", "every other week on
// tue and thu", "every! 3 days", "15th of every month until dec 31").
//
// A Recurrence is never stored: a recurring due keeps its phrase
// (`Due::string` with `Due::isRecurring`) and the phrase is parsed again when
// it is needed (DateParser::parseRecurrence), so the grammar is part of what
// stored data means.
//
// Numbering in every payload: weekdays 1 = Monday ... 7 = Sunday; months
// 1 ... 12; ordinals 1 ... 5, and -1 for "last".

#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Parsing/Grammar.h"
#include "QiroCore/Parsing/TimeOfDay.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <bitset>
#include <initializer_list>
#include <optional>
#include <variant>

namespace qiro {

// A set of small non-negative numbers (0 ... Max).
template <int Max>
class SmallIntSet {
public:
    SmallIntSet() = default;
    SmallIntSet(std::initializer_list<int> values) {
        for (int v : values) insert(v);
    }
    // Values outside 0 ... Max are ignored.
    void insert(int v) {
        if (v >= 0 && v <= Max) m_bits.set(static_cast<size_t>(v));
    }
    bool contains(int v) const { return v >= 0 && v <= Max && m_bits.test(static_cast<size_t>(v)); }
    bool isEmpty() const { return m_bits.none(); }
    int count() const { return static_cast<int>(m_bits.count()); }
    // Whether any member is greater than v.
    bool containsGreaterThan(int v) const {
        for (int i = std::max(v + 1, 0); i <= Max; ++i) {
            if (m_bits.test(static_cast<size_t>(i))) return true;
        }
        return false;
    }
    QList<int> values() const {
        QList<int> out;
        for (int i = 0; i <= Max; ++i) {
            if (m_bits.test(static_cast<size_t>(i))) out.append(i);
        }
        return out;
    }
    friend bool operator==(const SmallIntSet&, const SmallIntSet&) = default;

private:
    std::bitset<Max + 1> m_bits;
};

using WeekdaySet = SmallIntSet<7>;  // 1 = Monday ... 7 = Sunday
using DaySet = SmallIntSet<99>;     // days of the month as typed: 0 ... 99

struct Recurrence {
    // Every n minutes, hours, days, weeks, months or years.
    struct Interval {
        Grammar::Unit unit = Grammar::Unit::day;
        long long count = 1;
        friend bool operator==(const Interval&, const Interval&) = default;
    };
    // Every n-th working day (Monday to Friday).
    struct Workdays {
        long long count = 1;
        friend bool operator==(const Workdays&, const Workdays&) = default;
    };
    // On these weekdays, in every `everyWeeks`-th week.
    struct Weekdays {
        WeekdaySet days;
        long long everyWeeks = 1;
        friend bool operator==(const Weekdays&, const Weekdays&) = default;
    };
    // On these days of the month and on these weekdays. A day the month lacks
    // (31 in April, anything above 31) falls on the month's last day.
    struct List {
        DaySet days;
        WeekdaySet weekdays;
        friend bool operator==(const List&, const List&) = default;
    };
    // The n-th given weekday of the month (n = -1: the last), optionally only in one month.
    struct NthWeekday {
        long long n = 1;
        int weekday = 1;
        std::optional<int> month;
        friend bool operator==(const NthWeekday&, const NthWeekday&) = default;
    };
    // The n-th working day of every month (n = -1: the last).
    struct NthWorkday {
        long long n = 1;
        friend bool operator==(const NthWorkday&, const NthWorkday&) = default;
    };
    // The last working day of every month, or of one month of the year.
    struct LastWorkday {
        std::optional<int> month;
        friend bool operator==(const LastWorkday&, const LastWorkday&) = default;
    };
    // The last day of every month, or of one month of the year.
    struct LastDay {
        std::optional<int> month;
        friend bool operator==(const LastDay&, const LastDay&) = default;
    };
    // This month and day every year (29 February only in leap years).
    struct Yearly {
        int month = 1;
        int day = 1;
        friend bool operator==(const Yearly&, const Yearly&) = default;
    };

    using Rule = std::variant<Interval, Workdays, Weekdays, List, NthWeekday, NthWorkday, LastWorkday, LastDay, Yearly>;

    Rule rule = Interval{};
    // The next date counts from the completion moment, not the previous due date ("every!").
    bool fromCompletion = false;
    // Time of day of each occurrence; none: occurrences are at the start of the day.
    std::optional<TimeOfDay> time;
    // No occurrence before this day (always a start of day).
    std::optional<Instant> start;
    // No occurrence after this moment.
    std::optional<Instant> end;

    friend bool operator==(const Recurrence&, const Recurrence&) = default;

    // Whether a time of day comes with each occurrence: a time was given, or
    // the rule is an interval in minutes or hours.
    bool hasTime() const;
    bool isSubDay() const;
};

// A readable form for logs and test failures: "weekdays({1,4}, every 2 weeks)".
QString describe(const Recurrence::Rule& rule);
QString describe(const Recurrence& recurrence);

}  // namespace qiro
