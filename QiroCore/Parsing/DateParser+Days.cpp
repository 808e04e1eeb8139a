// Day phrases ("tomorrow", "next week", "friday", "2nd tuesday of june",
// "in 3 days", "2 days before friday") and calendar dates ("jan 5",
// "5th of january", "2026/1/5", "3/4"). Every answer is a start of day in the
// parser's calendar, except offsets in minutes or hours, which are exact.

#include "QiroCore/Parsing/DateParser.h"

#include "QiroCore/Parsing/CheckedNumber.h"
#include "QiroCore/Parsing/DateParserText.h"

namespace qiro {

namespace {

// Offsets from another day nest ("1 day before 2 days after friday"); deeper
// nesting than this is refused so a long text cannot recurse without end.
constexpr int kMaxOffsetDepth = 8;

// The month search looks at the current month and the 25 after it.
constexpr int kMonthSearchSpan = 26;

const QString& weekdayGroup() {
    static const QString s = QStringLiteral("(") + Grammar::weekdayPattern + QStringLiteral(")");
    return s;
}

const QString& monthGroup() {
    static const QString s = QStringLiteral("(") + Grammar::monthPattern + QStringLiteral(")");
    return s;
}

bool mayHaveDigit(bool ascii, const QString& text) {
    if (!ascii) return true;
    for (const QChar c : text) {
        if (c.unicode() >= u'0' && c.unicode() <= u'9') return true;
    }
    return false;
}

// The first month, from today's on, in which `candidate` gives a day not
// before today; months other than `filter` are skipped.
template <typename Candidate>
std::optional<CivilDate> searchMonths(const CivilDate& today, std::optional<int> filter, Candidate candidate) {
    std::optional<CivilDate> cursor = CivilDate{today.year, today.month, 1};
    for (int i = 0; i < kMonthSearchSpan && cursor; ++i) {
        if (!filter || cursor->month == *filter) {
            const std::optional<CivilDate> day = candidate(*cursor);
            if (day && civil::inRange(*day) && *day >= today) return day;
        }
        cursor = civil::addMonths(*cursor, 1);
    }
    return std::nullopt;
}

std::optional<int> monthFilter(const std::optional<QString>& word) {
    if (!word || *word == u"month") return std::nullopt;
    return Grammar::monthNumber(*word);
}

}  // namespace

std::optional<DateParser::DayResult> DateParser::parseDay(const QString& text, Instant now) const {
    return parseDayAtDepth(text, now, 0);
}

std::optional<Instant> DateParser::dayStart(const QString& text, Instant now) const {
    return dayStartAtDepth(text, now, 0);
}

std::optional<Instant> DateParser::dayStartAtDepth(const QString& text, Instant now, int depth) const {
    const auto day = parseDayAtDepth(text, now, depth);
    if (!day) return std::nullopt;
    return startOfDay(day->date);
}

std::optional<DateParser::DayResult> DateParser::parseDayAtDepth(const QString& text, Instant now, int depth) const {
    const auto todayDate = civilDay(now);
    if (!todayDate) return std::nullopt;
    const CivilDate today = *todayDate;

    auto dayResult = [&](std::optional<CivilDate> d, bool rollsWeekly = false) -> std::optional<DayResult> {
        if (!d) return std::nullopt;
        const auto start = startOf(*d);
        if (!start) return std::nullopt;
        return DayResult{*start, false, rollsWeekly};
    };
    const auto monday = [&] { return civil::addDays(today, -(civil::mondayWeekday(today) - 1)); };
    const auto nextWeekdayFrom = [](const CivilDate& d, int weekday) {
        return civil::addDays(d, ((weekday - civil::mondayWeekday(d)) % 7 + 7) % 7);
    };
    const auto nextWorkdayFrom = [](std::optional<CivilDate> d) {
        while (d && !civil::isWorkday(*d)) d = civil::addDays(*d, 1);
        return d;
    };

    // Fixed words.
    if (text == u"today" || text == u"tod" || text == u"tdy") return dayResult(today);
    if (text == u"tomorrow" || text == u"tom" || text == u"tmr" || text == u"tmrw") {
        return dayResult(civil::addDays(today, 1));
    }
    if (text == u"yesterday") return dayResult(civil::addDays(today, -1));
    if (text == u"next week") {
        const auto m = monday();
        return dayResult(m ? civil::addDays(*m, 7) : std::nullopt);
    }
    if (text == u"next month") return dayResult(civil::addMonths(today, 1));
    if (text == u"end of month") {
        return dayResult(CivilDate{today.year, today.month, CivilCalendar::daysInMonth(today.year, today.month)});
    }
    if (text == u"next year") return dayResult(CivilDate{today.year + 1, 1, 1});
    if (text == u"weekend" || text == u"this weekend") return dayResult(nextWeekdayFrom(today, 6));
    if (text == u"next weekend") {
        const auto m = monday();
        return dayResult(m ? civil::addDays(*m, 12) : std::nullopt);
    }
    if (text == u"work day" || text == u"workday" || text == u"weekday") return dayResult(nextWorkdayFrom(today));
    if (text == u"next weekday") return dayResult(nextWorkdayFrom(civil::addDays(today, 1)));

    const bool ascii = isPlainAscii(text);
    const bool weekdayWord = mayHaveWeekday(ascii, text);

    // 1. A weekday: this one or the next, rolling weekly.
    if (weekdayWord) {
        static const Regex pattern = Regex::whole(QStringLiteral("(?:on |this )?") + weekdayGroup());
        if (const auto m = pattern.firstMatch(text)) {
            if (const auto weekday = Grammar::weekdayNumber(group(*m, 1, text).value_or(QString()))) {
                return dayResult(nextWeekdayFrom(today, *weekday), true);
            }
        }
    }

    // 2. "next friday": that weekday of the following Monday-to-Sunday week.
    if (weekdayWord && mayMatch(ascii, text, u"next")) {
        static const Regex pattern = Regex::whole(QStringLiteral("next ") + weekdayGroup());
        if (const auto m = pattern.firstMatch(text)) {
            if (const auto weekday = Grammar::weekdayNumber(group(*m, 1, text).value_or(QString()))) {
                const auto mon = monday();
                return dayResult(mon ? civil::addDays(*mon, *weekday - 1 + 7) : std::nullopt);
            }
        }
    }

    // 3. "2nd tuesday (of june)", "last friday".
    if (weekdayWord) {
        static const Regex pattern =
            Regex::whole(QStringLiteral("(") + Grammar::ordinalPattern + QStringLiteral("|last) ") + weekdayGroup() +
                         QStringLiteral("(?: (?:in|of) ") + monthGroup() + QStringLiteral(")?"));
        if (const auto m = pattern.firstMatch(text)) {
            const auto n = Grammar::ordinal(group(*m, 1, text).value_or(QString()));
            const auto weekday = Grammar::weekdayNumber(group(*m, 2, text).value_or(QString()));
            if (n && weekday) {
                const auto monthWord = group(*m, 3, text);
                const std::optional<int> filter = monthWord ? Grammar::monthNumber(*monthWord) : std::nullopt;
                return dayResult(searchMonths(today, filter, [&](const CivilDate& cursor) {
                    return civil::nthWeekday(*n, *weekday, cursor.year, cursor.month);
                }));
            }
        }
    }

    if (mayMatch(ascii, text, u"last")) {
        // 4. "last day of march", "last day of the month".
        static const Regex lastDay = Regex::whole(QStringLiteral("last(?: day)? (?:of|in) (?:the )?(") +
                                                  Grammar::monthPattern + QStringLiteral("|month)"));
        if (const auto m = lastDay.firstMatch(text)) {
            return dayResult(searchMonths(today, monthFilter(group(*m, 1, text)), [](const CivilDate& cursor) {
                return std::optional<CivilDate>(
                    CivilDate{cursor.year, cursor.month, CivilCalendar::daysInMonth(cursor.year, cursor.month)});
            }));
        }
        // 5. "last workday of the month".
        static const Regex lastWorkday =
            Regex::whole(QStringLiteral("last ") + Grammar::workdayPattern + QStringLiteral(" (?:of|in) (?:the )?(") +
                         Grammar::monthPattern + QStringLiteral("|month)"));
        if (const auto m = lastWorkday.firstMatch(text)) {
            return dayResult(searchMonths(today, monthFilter(group(*m, 1, text)), [](const CivilDate& cursor) {
                return civil::nthWorkday(-1, cursor.year, cursor.month);
            }));
        }
    }

    // 6. "2nd workday" (a number needs its suffix).
    if (mayMatch(ascii, text, u"day")) {
        static const Regex pattern = Regex::whole(QStringLiteral("(") + Grammar::suffixedOrdinalPattern +
                                                  QStringLiteral(") ") + Grammar::workdayPattern);
        if (const auto m = pattern.firstMatch(text)) {
            if (const auto n = Grammar::ordinal(group(*m, 1, text).value_or(QString()))) {
                return dayResult(searchMonths(today, std::nullopt, [&](const CivilDate& cursor) {
                    return civil::nthWorkday(*n, cursor.year, cursor.month);
                }));
            }
        }
    }

    // 7. A calendar date.
    if (const auto date = explicitDate(text, now)) return DayResult{*date, false, false};

    // 8. A month alone: its next first day.
    if (mayHaveMonth(ascii, text)) {
        static const Regex pattern = Regex::whole(QStringLiteral("(?:in )?") + monthGroup());
        if (const auto m = pattern.firstMatch(text)) {
            if (const auto month = Grammar::monthNumber(group(*m, 1, text).value_or(QString()))) {
                return dayResult(civil::nextAnnual(*month, 1, today));
            }
        }
    }

    // 9. "the 5th": the next such day of a month.
    if (mayMatchAny(ascii, text, {u"st", u"nd", u"rd", u"th"})) {
        static const Regex pattern = Regex::whole(QStringLiteral(R"((?:the |on the )?(\d{1,2})(?:st|nd|rd|th))"));
        if (const auto m = pattern.firstMatch(text)) {
            if (const auto day = checked::readDecimal(group(*m, 1, text).value_or(QString()))) {
                const int d = static_cast<int>(*day);
                return dayResult(searchMonths(today, std::nullopt, [d](const CivilDate& cursor) -> std::optional<CivilDate> {
                    // Day 0 names no day of any month.
                    if (d < 1 || d > CivilCalendar::daysInMonth(cursor.year, cursor.month)) return std::nullopt;
                    return CivilDate{cursor.year, cursor.month, d};
                }));
            }
        }
    }

    if (!mayHaveDigit(ascii, text)) return std::nullopt;

    // 10. "3 days before friday", "1 week after the 5th".
    if (mayMatchAny(ascii, text, {u"before", u"after"}) && depth < kMaxOffsetDepth) {
        static const Regex pattern = Regex::whole(QStringLiteral(R"((?:in |\+)?(\d+) ?()") + Grammar::unitPattern +
                                                  QStringLiteral(R"() (before|after) (.+))"));
        if (const auto m = pattern.firstMatch(text)) {
            const auto count = checked::readDecimal(group(*m, 1, text).value_or(QString()));
            const auto unit = Grammar::unit(group(*m, 2, text).value_or(QString()));
            if (count && unit) {
                const QString baseText = m->captured(text, 4);
                if (const auto base = dayStartAtDepth(baseText, now, depth + 1)) {
                    const long long signedCount = group(*m, 3, text) == u"before" ? -*count : *count;
                    const auto date = add(signedCount, *unit, *base);
                    if (!date) return std::nullopt;
                    // An offset in minutes or hours carries its own time of day.
                    const bool exact = *unit == Grammar::Unit::minute || *unit == Grammar::Unit::hour;
                    return DayResult{*date, exact, false};
                }
            }
        }
    }

    // 11. "in 3 days", "+1w", "-1d", "in 2 hours".
    static const Regex offset = Regex::whole(QStringLiteral(R"((in |\+|-)?(\d+) ?()") + Grammar::unitPattern +
                                             QStringLiteral(")"));
    const auto m = offset.firstMatch(text);
    if (!m) return std::nullopt;
    const auto count = checked::readDecimal(group(*m, 2, text).value_or(QString()));
    const auto unit = Grammar::unit(group(*m, 3, text).value_or(QString()));
    if (!count || !unit) return std::nullopt;
    const long long signedCount = group(*m, 1, text) == u"-" ? -*count : *count;
    if (*unit == Grammar::Unit::minute || *unit == Grammar::Unit::hour) {
        const auto moved = add(signedCount, *unit, now);
        if (!moved) return std::nullopt;
        // Down to the whole minute of the wall clock.
        const auto wall = civilTime(*moved);
        const Instant date = wall ? moved->adding(-wall->second) : *moved;
        return DayResult{date, true, false};
    }
    const auto todayStart = startOf(today);
    if (!todayStart) return std::nullopt;
    const auto date = add(signedCount, *unit, *todayStart);
    if (!date) return std::nullopt;
    return DayResult{*date, false, false};
}

// MARK: Calendar dates

std::optional<Instant> DateParser::explicitDate(const QString& text, Instant now) const {
    const bool ascii = isPlainAscii(text);
    if (!mayHaveDigit(ascii, text)) return std::nullopt;

    auto captured = [&](const RegexMatch& m, int g) -> std::optional<QString> { return group(m, g, text); };
    auto monthOf = [&](const RegexMatch& m, int g) -> std::optional<int> {
        const auto word = captured(m, g);
        return word ? Grammar::monthNumber(*word) : std::nullopt;
    };

    if (mayHaveMonth(ascii, text)) {
        // 1. "jan 5", "on march 3rd,2026".
        static const Regex monthDay = Regex::whole(QStringLiteral("(?:on )?") + monthGroup() +
                                                   QStringLiteral(R"( (\d{1,2})(?:st|nd|rd|th)?(?:[ ,](\d{4}))?)"));
        if (const auto m = monthDay.firstMatch(text)) return buildDate(monthOf(*m, 1), captured(*m, 2), captured(*m, 3), now);
        // 2. "the 5th of april", "5 jan 2026".
        static const Regex dayMonth =
            Regex::whole(QStringLiteral(R"((?:on )?(?:the )?(\d{1,2})(?:st|nd|rd|th)? (?:of )?)") + monthGroup() +
                         QStringLiteral(R"((?:[ ,](\d{4}))?)"));
        if (const auto m = dayMonth.firstMatch(text)) return buildDate(monthOf(*m, 2), captured(*m, 1), captured(*m, 3), now);
        // 3. "2026 jan 5".
        static const Regex yearMonthDay = Regex::whole(QStringLiteral(R"((\d{4}) )") + monthGroup() +
                                                       QStringLiteral(R"( (\d{1,2})(?:st|nd|rd|th)?)"));
        if (const auto m = yearMonthDay.firstMatch(text)) {
            return buildDate(monthOf(*m, 2), captured(*m, 3), captured(*m, 1), now);
        }
        // 4. "2026 5 jan".
        static const Regex yearDayMonth =
            Regex::whole(QStringLiteral(R"((\d{4}) (\d{1,2})(?:st|nd|rd|th)? )") + monthGroup());
        if (const auto m = yearDayMonth.firstMatch(text)) {
            return buildDate(monthOf(*m, 3), captured(*m, 2), captured(*m, 1), now);
        }
    }

    if (!mayMatchAny(ascii, text, {u"/", u"-"})) return std::nullopt;

    // 5. "2026/1/5", "2026-1-5".
    static const Regex numericYearFirst = Regex::whole(QStringLiteral(R"((\d{4})[/-](\d{1,2})[/-](\d{1,2}))"));
    if (const auto m = numericYearFirst.firstMatch(text)) {
        const auto year = checked::readDecimal(captured(*m, 1).value_or(QString()));
        const auto month = checked::readDecimal(captured(*m, 2).value_or(QString()));
        const auto day = checked::readDecimal(captured(*m, 3).value_or(QString()));
        if (!year || !month || !day) return std::nullopt;
        return makeDate(*year, *month, *day);
    }

    // 6. "3/4" (month first unless the first number cannot be a month), "25/12/26".
    static const Regex numeric = Regex::whole(QStringLiteral(R"((\d{1,2})[/-](\d{1,2})(?:[/-](\d{2}|\d{4}))?)"));
    if (const auto m = numeric.firstMatch(text)) {
        const auto a = checked::readDecimal(captured(*m, 1).value_or(QString()));
        const auto b = checked::readDecimal(captured(*m, 2).value_or(QString()));
        if (!a || !b) return std::nullopt;
        const long long month = *a > 12 ? *b : *a;
        const long long day = *a > 12 ? *a : *b;
        std::optional<QString> year = captured(*m, 3);
        if (year && year->size() == 2) year = QStringLiteral("20") + *year;
        if (month < 1 || month > 12) return std::nullopt;
        return buildDate(static_cast<int>(month), QString::number(day), year, now);
    }
    return std::nullopt;
}

std::optional<Instant> DateParser::buildDate(std::optional<int> month, const std::optional<QString>& dayText,
                                             const std::optional<QString>& yearText, Instant now) const {
    if (!month || !dayText || dayText->isEmpty()) return std::nullopt;
    const auto day = checked::readDecimal(*dayText);
    if (!day) return std::nullopt;
    const auto year = yearText ? checked::readDecimal(*yearText) : std::nullopt;
    if (!year) {
        if (*day < 1 || *day > 31) return std::nullopt;
        return nextAnnual(*month, static_cast<int>(*day), now);
    }
    return makeDate(*year, *month, *day);
}

}  // namespace qiro
