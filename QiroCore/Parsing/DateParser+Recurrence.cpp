// The recurrence grammar: "every ..." phrases with a time of day, the
// from-completion mark "every!" and the modifiers "starting", "until"/"ending"
// and "for", and the sixteen rule forms of the text after "every".

#include "QiroCore/Parsing/DateParser.h"

#include "QiroCore/Parsing/CheckedNumber.h"
#include "QiroCore/Parsing/DateParserText.h"

namespace qiro {

namespace {

QString weekdayList() {
    return QStringLiteral("(") + Grammar::weekdayPattern + QStringLiteral("(?:(?:,| and )") + Grammar::weekdayPattern +
           QStringLiteral(")*)");
}

// A sub-pattern as a capture group.
QString capture(const QString& pattern) { return QStringLiteral("(") + pattern + QStringLiteral(")"); }

std::optional<int> monthOrEvery(const std::optional<QString>& word) {
    if (!word || *word == u"month") return std::nullopt;
    return Grammar::monthNumber(*word);
}

// The digits of a list item ("the 15th" -> 15), by code point; only ASCII digits read.
std::optional<long long> digitsOf(QStringView item) {
    QString digits;
    for (qsizetype i = 0; i < item.size(); ++i) {
        char32_t cp = item[i].unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < item.size() && item[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(item[i], item[i + 1]);
            if (QChar::isDigit(cp)) digits.append(item.mid(i, 2));
            ++i;
            continue;
        }
        if (QChar::isDigit(cp)) digits.append(item[i]);
    }
    return checked::readDecimal(digits);
}

}  // namespace

// MARK: Recurrence phrase

std::optional<Recurrence> DateParser::parseRecurrence(const QString& text, Instant now) const {
    const auto today = startOfDay(now);
    if (!today) return std::nullopt;
    const bool ascii = isPlainAscii(text);

    // 1. Modifiers: " starting ", " and ending ", " until ", " for " ... each
    //    with the text up to the next one as its value.
    struct Modifier {
        QString keyword;
        QString value;
    };
    QList<Modifier> modifiers;
    QString head = text;
    if (mayMatchAny(ascii, text, {u" start", u" end", u" until ", u" for "})) {
        static const Regex modifier(QStringLiteral(" (?:and )?(starting|starts?|ending|ends?|until|for)(?: on)? "));
        const QList<RegexMatch> matches = modifier.allMatches(text);
        if (!matches.isEmpty()) head = text.left(matches.front().start());
        for (qsizetype i = 0; i < matches.size(); ++i) {
            const qsizetype valueEnd = i + 1 < matches.size() ? matches[i + 1].start() : text.size();
            const qsizetype valueStart = matches[i].end();
            modifiers.append({group(matches[i], 1, text).value_or(QString()),
                              trimmedSpacesAndTabs(text.mid(valueStart, valueEnd - valueStart))});
        }
    }

    // 2. "15th of every month" -> "every 15th of month".
    if (mayMatch(ascii, head, u" of every ")) {
        static const Regex ofEvery = Regex::whole(QStringLiteral("(.+?) of every (.+)"));
        if (const auto m = ofEvery.firstMatch(head)) {
            head = QStringLiteral("every ") + m->captured(head, 1) + QStringLiteral(" of ") + m->captured(head, 2);
        }
    }

    // 3. Nothing may come before "every"; an optional "!" and one space follow it.
    static const Regex split = Regex::whole(QStringLiteral(R"((.*?)\bevery\b!? ?(.*))"));
    const auto m = split.firstMatch(head);
    if (!m || !trimmedSpacesAndTabs(m->captured(head, 1)).isEmpty()) return std::nullopt;

    // 4. The time of day; "every" alone is no recurrence, "every 9am" is daily.
    const TimeSplit timeSplit = extractTime(m->captured(head, 2));
    if (timeSplit.rest.isEmpty() && !timeSplit.time) return std::nullopt;

    // 5. The rule.
    const auto rule = parseRule(timeSplit.rest);
    if (!rule) return std::nullopt;

    // 6. The recurrence.
    Recurrence r;
    r.rule = rule->rule;
    r.start = rule->start;
    r.time = timeSplit.time;
    r.fromCompletion = head.startsWith(u"every!");

    // 7. A rule's own start in the past moves to the next first day of its month.
    if (r.start && *r.start < *today) {
        const auto startDay = civilDay(*r.start);
        r.start = startDay ? nextAnnual(startDay->month, 1, now) : std::nullopt;
    }

    // 8. Modifiers in text order; a later one overrides an earlier one.
    for (const Modifier& mod : modifiers) {
        if (mod.keyword.startsWith(u"start")) {
            const auto day = parseDay(mod.value, now);
            if (!day) return std::nullopt;
            r.start = startOfDay(day->date);
            if (!r.start) return std::nullopt;
        } else if (mod.keyword.startsWith(u"end") || mod.keyword == u"until") {
            const auto day = parseDay(mod.value, now);
            const auto d = day ? civilDay(day->date) : std::nullopt;
            const auto next = d ? civil::addDays(*d, 1) : std::nullopt;
            const auto nextStart = next ? startOf(*next) : std::nullopt;
            if (!nextStart) return std::nullopt;
            r.end = nextStart->adding(-1);  // the last second of that day
        } else if (mod.keyword == u"for") {
            static const Regex length =
                Regex::whole(QStringLiteral(R"((\d+) ?()") + Grammar::unitPattern + QStringLiteral(")"));
            const auto lm = length.firstMatch(mod.value);
            if (!lm) return std::nullopt;
            const auto n = checked::readDecimal(lm->view(mod.value, 1));
            const auto unit = Grammar::unit(group(*lm, 2, mod.value).value_or(QString()));
            if (!n || !unit) return std::nullopt;
            r.end = add(*n, *unit, r.start.value_or(*today));
            if (!r.end) return std::nullopt;
        }
    }
    return r;
}

// MARK: Rule forms

WeekdaySet DateParser::weekdaySet(const QString& text) {
    static const Regex andWord(QStringLiteral(" and "));
    const QString listed = andWord.replaceAll(text, u",");
    WeekdaySet out;
    for (QStringView item : QStringView(listed).split(u',', Qt::SkipEmptyParts)) {
        if (const auto n = Grammar::weekdayNumber(item)) out.insert(*n);
    }
    return out;
}

std::optional<DateParser::RuleResult> DateParser::parseRule(const QString& text) const {
    using R = Recurrence;
    auto result = [](R::Rule rule, std::optional<Instant> start = std::nullopt) {
        return std::optional<RuleResult>(RuleResult{std::move(rule), start});
    };
    auto g = [&](const RegexMatch& m, int index) { return group(m, index, text); };
    auto gs = [&](const RegexMatch& m, int index) { return group(m, index, text).value_or(QString()); };

    // 0. Nothing: every day.
    if (text.isEmpty()) return result(R::Interval{Grammar::Unit::day, 1});

    const bool ascii = isPlainAscii(text);
    const bool dayWord = mayMatch(ascii, text, u"day");
    const bool lastWord = mayMatch(ascii, text, u"last");
    const bool weekdayWord = mayHaveWeekday(ascii, text);
    const bool monthWord = mayHaveMonth(ascii, text);

    if (dayWord) {
        // 1. "weekday", "3 workdays", "other weekday".
        static const Regex workdays = Regex::whole(QStringLiteral(R"((?:(\d+|other) )?)") + Grammar::workdayPattern);
        if (const auto m = workdays.firstMatch(text)) {
            long long n = 1;
            if (const auto count = g(*m, 1)) n = *count == u"other" ? 2 : checked::readDecimal(*count).value_or(1);
            return result(R::Workdays{n});
        }
    }
    if (dayWord && lastWord) {
        // 2. "last workday (of march | of the month)".
        static const Regex lastWorkday =
            Regex::whole(QStringLiteral("last ") + Grammar::workdayPattern + QStringLiteral("(?: (?:of|in))?(?: the)?(?: (") +
                         Grammar::monthPattern + QStringLiteral("|month))?"));
        if (const auto m = lastWorkday.firstMatch(text)) return result(R::LastWorkday{monthOrEvery(g(*m, 1))});
    }
    if (dayWord) {
        // 3. "2nd workday" (a number needs its suffix).
        static const Regex nthWorkday =
            Regex::whole(capture(Grammar::suffixedOrdinalPattern) + QStringLiteral(" ") + Grammar::workdayPattern);
        if (const auto m = nthWorkday.firstMatch(text)) {
            if (const auto n = Grammar::ordinal(gs(*m, 1))) return result(R::NthWorkday{*n});
        }
    }
    if (weekdayWord && mayMatch(ascii, text, u"week")) {
        // 4. "2 weeks on mon,thu", "other week on tue and thu".
        static const Regex weeks = Regex::whole(QStringLiteral(R"((\d+|other) weeks? (?:on )?)") + weekdayList());
        if (const auto m = weeks.firstMatch(text)) {
            const QString count = gs(*m, 1);
            // A count too large for 64 bits is no rhythm at all.
            const auto n = count == u"other" ? std::optional<long long>(2) : checked::readDecimal(count);
            if (!n) return std::nullopt;
            return result(R::Weekdays{weekdaySet(gs(*m, 2)), *n});
        }
    }
    if (weekdayWord) {
        // 5. "first monday", "last fri in dec".
        static const Regex ordinalFirst =
            Regex::whole(QStringLiteral("(") + Grammar::ordinalPattern + QStringLiteral("|last) ") +
                         capture(Grammar::weekdayPattern) + QStringLiteral("(?: (?:in|of) ") + capture(Grammar::monthPattern) +
                         QStringLiteral(")?"));
        if (const auto m = ordinalFirst.firstMatch(text)) {
            const auto n = Grammar::ordinal(gs(*m, 1));
            const auto weekday = Grammar::weekdayNumber(gs(*m, 2));
            if (n && weekday) {
                const auto month = g(*m, 3);
                return result(R::NthWeekday{*n, *weekday, month ? Grammar::monthNumber(*month) : std::nullopt});
            }
        }
        // 6. "tuesday 2nd" (the number with its suffix).
        static const Regex weekdayFirst =
            Regex::whole(capture(Grammar::weekdayPattern) + QStringLiteral(" ") + capture(Grammar::suffixedOrdinalPattern) +
                         QStringLiteral("(?: (?:in|of) ") + capture(Grammar::monthPattern) + QStringLiteral(")?"));
        if (const auto m = weekdayFirst.firstMatch(text)) {
            const auto n = Grammar::ordinal(gs(*m, 2));
            const auto weekday = Grammar::weekdayNumber(gs(*m, 1));
            if (n && weekday) {
                const auto month = g(*m, 3);
                return result(R::NthWeekday{*n, *weekday, month ? Grammar::monthNumber(*month) : std::nullopt});
            }
        }
    }
    if (lastWord) {
        // 7. "last day", "last day of feb", "last day of the month".
        static const Regex lastDay = Regex::whole(QStringLiteral("last(?: day)?(?: (?:of|in) (?:the )?(") +
                                                  Grammar::monthPattern + QStringLiteral("|month))?"));
        if (const auto m = lastDay.firstMatch(text)) return result(R::LastDay{monthOrEvery(g(*m, 1))});
    }
    if (weekdayWord && monthWord) {
        // 8. "mondays in june": weekly, from the next 1 June on.
        static const Regex inMonth =
            Regex::whole(weekdayList() + QStringLiteral(" (?:in|of) (") + Grammar::monthPattern + QStringLiteral(")"));
        if (const auto m = inMonth.firstMatch(text)) {
            if (const auto month = Grammar::monthNumber(gs(*m, 2))) {
                return result(R::Weekdays{weekdaySet(gs(*m, 1)), 1}, makeDate(2000, *month, 1));
            }
        }
    }
    if (monthWord) {
        // 9. "jan 15th"; 10. "15th of january". The year 2000 is a leap year, so "feb 29" is accepted.
        static const Regex monthDay =
            Regex::whole(capture(Grammar::monthPattern) + QStringLiteral(" ") + capture(Grammar::ordinalPattern));
        if (const auto m = monthDay.firstMatch(text)) {
            const auto month = Grammar::monthNumber(gs(*m, 1));
            const auto day = Grammar::ordinal(gs(*m, 2));
            if (month && day) {
                if (!makeDate(2000, *month, *day)) return std::nullopt;
                return result(R::Yearly{*month, static_cast<int>(*day)});
            }
        }
        static const Regex dayMonth =
            Regex::whole(capture(Grammar::ordinalPattern) + QStringLiteral(" (?:of )?") + capture(Grammar::monthPattern));
        if (const auto m = dayMonth.firstMatch(text)) {
            const auto month = Grammar::monthNumber(gs(*m, 2));
            const auto day = Grammar::ordinal(gs(*m, 1));
            if (month && day) {
                if (!makeDate(2000, *month, *day)) return std::nullopt;
                return result(R::Yearly{*month, static_cast<int>(*day)});
            }
        }
    }
    if (mayMatchAny(ascii, text, {u"/", u"-"})) {
        // 11. "1/15", "15/1": month first unless the first number cannot be a month.
        static const Regex numeric = Regex::whole(QStringLiteral(R"((\d{1,2})[/-](\d{1,2}))"));
        if (const auto m = numeric.firstMatch(text)) {
            const auto a = checked::readDecimal(gs(*m, 1));
            const auto b = checked::readDecimal(gs(*m, 2));
            if (!a || !b) return std::nullopt;
            const long long month = *a > 12 ? *b : *a;
            const long long day = *a > 12 ? *a : *b;
            if (!makeDate(2000, month, day)) return std::nullopt;
            return result(R::Yearly{static_cast<int>(month), static_cast<int>(day)});
        }
    }
    if (mayMatch(ascii, text, u"month")) {
        // 12. "month on the 31st" (1 ... 31).
        static const Regex monthOn = Regex::whole(QStringLiteral("month on (?:the )?") + capture(Grammar::ordinalPattern));
        if (const auto m = monthOn.firstMatch(text)) {
            const auto n = Grammar::ordinal(gs(*m, 1));
            if (n && *n >= 1 && *n <= 31) return result(R::List{DaySet{static_cast<int>(*n)}, {}});
        }
        // 13. "15th of month", "31st day of the month" (any number up to 99: a
        //     day the month lacks falls on its last day).
        static const Regex ofMonth =
            Regex::whole(capture(Grammar::ordinalPattern) + QStringLiteral(" (?:day )?of (?:the |every )?month"));
        if (const auto m = ofMonth.firstMatch(text)) {
            const auto n = Grammar::ordinal(gs(*m, 1));
            if (n && *n >= 0 && *n <= 99) return result(R::List{DaySet{static_cast<int>(*n)}, {}});
        }
    }
    {
        // 14. "2 hours", "other day", "90 minutes", "2nd week".
        static const Regex interval = Regex::whole(QStringLiteral(R"((?:(\d+)(?:st|nd|rd|th)? |(other) )?()") +
                                                   Grammar::unitPattern + QStringLiteral(")"));
        if (const auto m = interval.firstMatch(text)) {
            if (const auto unit = Grammar::unit(gs(*m, 3))) {
                long long n = 1;
                if (m->has(2)) {
                    n = 2;
                } else if (const auto count = g(*m, 1)) {
                    n = checked::readDecimal(*count).value_or(1);
                }
                if (n < 1) return std::nullopt;
                return result(R::Interval{*unit, n});
            }
        }
    }

    // 15. A list of weekdays and days of the month: "mon and wed", "1st and 15th", "mon,15th".
    static const Regex andWord(QStringLiteral(" and "));
    static const Regex weekdayPiece = Regex::whole(Grammar::weekdayPattern);
    static const Regex dayPiece = Regex::whole(QStringLiteral(R"((?:the )?\d{1,2}(?:st|nd|rd|th)?)"));
    const QString listed = mayMatch(ascii, text, u" and ") ? andWord.replaceAll(text, u",") : text;
    DaySet days;
    WeekdaySet weekdays;
    for (QStringView item : QStringView(listed).split(u',', Qt::SkipEmptyParts)) {
        if (weekdayPiece.hasMatch(item)) {
            if (const auto n = Grammar::weekdayNumber(item.toString().toLower())) {
                weekdays.insert(*n);
                continue;
            }
        }
        if (dayPiece.hasMatch(item)) {
            const auto n = digitsOf(item);
            if (!n || *n < 1 || *n > 31) return std::nullopt;
            days.insert(static_cast<int>(*n));
            continue;
        }
        return std::nullopt;
    }
    if (!days.isEmpty()) return result(R::List{days, weekdays});
    if (!weekdays.isEmpty()) return result(R::Weekdays{weekdays, 1});
    return std::nullopt;
}

}  // namespace qiro
