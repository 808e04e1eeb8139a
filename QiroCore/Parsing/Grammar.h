#pragma once
// The building blocks of the date grammars: sub-patterns that the composed
// patterns are made of, the word tables that turn a matched word into a
// number, and the calendar units the grammars know.
//
// Weekdays are numbered 1 = Monday ... 7 = Sunday here and in every grammar,
// unlike the calendar's own 1 = Sunday numbering. Months run 1 ... 12.
// The lookups expect lower-case words (what the grammars capture from
// normalised text) and never throw.

#include <QString>
#include <QStringView>

#include <optional>

namespace qiro::Grammar {

enum class Unit { minute, hour, day, week, month, year };

// A weekday word, full or short, with an optional plural or possessive "s" and full stop.
inline const QString weekdayPattern =
    QStringLiteral(R"((?:mon(?:day)?|tue(?:s|sday)?|wed(?:nesday)?|thu(?:r|rs|rsday)?|fri(?:day)?|sat(?:urday)?|sun(?:day)?)(?:'?s)?\.?)");
// A month word, full or short, with an optional full stop.
inline const QString monthPattern =
    QStringLiteral(R"((?:jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|june?|july?|aug(?:ust)?|sep(?:t(?:ember)?)?|oct(?:ober)?|nov(?:ember)?|dec(?:ember)?)\.?)");
// One or two digits with an optional suffix, or an ordinal word up to "fifth".
inline const QString ordinalPattern =
    QStringLiteral(R"((?:\d{1,2}(?:st|nd|rd|th)?|first|second|third|fourth|fifth))");
// The same, but a number needs its suffix.
inline const QString suffixedOrdinalPattern =
    QStringLiteral(R"((?:\d{1,2}(?:st|nd|rd|th)|first|second|third|fourth|fifth))");
inline const QString unitPattern =
    QStringLiteral(R"((?:mins?|minutes?|h|hrs?|hours?|d|days?|w|wks?|weeks?|mos?|months?|y|yrs?|years?))");
// work day, workday, week day, weekday, and their plurals.
inline const QString workdayPattern =
    QStringLiteral(R"((?:work ?days?|week ?days?))");

// "mo" 1 ... "su" 7 by the first two characters ("thurs" 4, "sat." 6).
std::optional<int> weekdayNumber(QStringView word);
// January 1 ... December 12 by the first three characters ("sept" 9).
std::optional<int> monthNumber(QStringView word);
// "first" 1 ... "fifth" 5, "last" -1, else the leading digits ("21st" 21, "0th" 0).
std::optional<long long> ordinal(QStringView word);
// "mi..." minute, "mo..." month, else by the first character h, d, w, y ("m" alone is none).
std::optional<Unit> unit(QStringView word);

QString unitName(Unit unit);

}  // namespace qiro::Grammar
