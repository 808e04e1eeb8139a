// Times of day inside a date phrase: the first time one of five rules accepts
// is taken out of the text, and the rest goes on to the day or recurrence
// grammar. Only the first match of each rule is read.

#include "QiroCore/Parsing/DateParser.h"

#include "QiroCore/Parsing/CheckedNumber.h"
#include "QiroCore/Parsing/DateParserText.h"

#include <algorithm>
#include <vector>

namespace qiro {

namespace {

using Reader = std::optional<TimeOfDay> (*)(const RegexMatch&, QStringView);

struct TimeRule {
    Regex pattern;
    std::vector<QStringView> words;  // a plain ASCII text needs one of these to match
    Reader read;
};

std::optional<TimeOfDay> readNoon(const RegexMatch& m, QStringView text) {
    const auto word = DateParser::group(m, 1, text);
    return word == u"noon" ? TimeOfDay{12, 0} : TimeOfDay{0, 0};
}

std::optional<TimeOfDay> readTwelveHour(const RegexMatch& m, QStringView text) {
    const auto hourText = DateParser::group(m, 1, text);
    const auto hour = hourText ? checked::readDecimal(*hourText) : std::nullopt;
    if (!hour || *hour < 1 || *hour > 12) return std::nullopt;
    long long minute = 0;
    if (const auto minuteText = DateParser::group(m, 2, text)) {
        minute = checked::readDecimal(*minuteText).value_or(0);
    }
    if (minute > 59) return std::nullopt;
    int h = static_cast<int>(*hour);
    const auto suffix = DateParser::group(m, 3, text);
    if (suffix == u"pm" && h != 12) h += 12;
    if (suffix == u"am" && h == 12) h = 0;
    return TimeOfDay{h, static_cast<int>(minute)};
}

std::optional<TimeOfDay> readTwentyFourHour(const RegexMatch& m, QStringView text) {
    const auto hourText = DateParser::group(m, 1, text);
    const auto minuteText = DateParser::group(m, 2, text);
    const auto hour = hourText ? checked::readDecimal(*hourText) : std::nullopt;
    const auto minute = minuteText ? checked::readDecimal(*minuteText) : std::nullopt;
    if (!hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
    return TimeOfDay{static_cast<int>(*hour), static_cast<int>(*minute)};
}

std::optional<TimeOfDay> readBareHour(const RegexMatch& m, QStringView text) {
    const auto hourText = DateParser::group(m, 1, text);
    const auto hour = hourText ? checked::readDecimal(*hourText) : std::nullopt;
    if (!hour || *hour > 23) return std::nullopt;
    return TimeOfDay{static_cast<int>(*hour), 0};
}

std::optional<TimeOfDay> readPeriod(const RegexMatch& m, QStringView text) {
    const auto word = DateParser::group(m, 1, text);
    if (word == u"morning") return TimeOfDay{9, 0};
    if (word == u"afternoon") return TimeOfDay{12, 0};
    if (word == u"evening") return TimeOfDay{19, 0};
    if (word == u"night") return TimeOfDay{22, 0};
    return std::nullopt;
}

const std::vector<TimeRule>& timeRules() {
    static const std::vector<TimeRule> rules = {
        {Regex(QStringLiteral(R"((?:^|\s)(?:at\s+|@\s*)?(noon|midnight)(?=$|\s|,))")), {u"noon", u"midnight"}, readNoon},
        {Regex(QStringLiteral(R"((?:^|\s)(?:at\s+|@\s*)?(\d{1,2})(?:[:.](\d{2}))?\s*(am|pm)(?=$|\s|,))")),
         {u"am", u"pm"},
         readTwelveHour},
        {Regex(QStringLiteral(R"((?:^|\s)(?:at\s+|@\s*)?(\d{1,2}):(\d{2})(?=$|\s|,))")), {u":"}, readTwentyFourHour},
        {Regex(QStringLiteral(R"((?:^|\s)(?:at\s+|@\s*)(\d{1,2})(?=$|\s|,))")), {u"at", u"@"}, readBareHour},
        {Regex(QStringLiteral(R"((?:^|\s)(?:at\s+|@\s*)?)") +
               QStringLiteral(R"((?:in the )?(morning|afternoon|evening|night)(?=$|\s|,))")),
         {u"morning", u"afternoon", u"evening", u"night"},
         readPeriod},
    };
    return rules;
}

}  // namespace

DateParser::TimeSplit DateParser::extractTime(const QString& text) {
    const bool ascii = isPlainAscii(text);
    for (const TimeRule& rule : timeRules()) {
        if (ascii && std::none_of(rule.words.begin(), rule.words.end(),
                                  [&](QStringView word) { return containsText(text, word); })) {
            continue;
        }

        const auto match = rule.pattern.firstMatch(text);
        if (!match) continue;
        const auto time = rule.read(*match, text);
        if (!time) continue;
        if (match->end() > text.size()) continue;

        QString rest = text.left(match->start()) + u' ' + text.mid(match->end());
        if (!ascii || mayHaveLooseSpace(rest)) {
            static const Regex spaces(QStringLiteral("\\s+"));
            rest = spaces.replaceAll(rest, u" ");
        }
        rest = trimmedSpacesAndTabs(rest);
        // With white space collapsed no line break is left, so "$" is the end of the text.
        if (!ascii || rest.endsWith(u"at") || rest.endsWith(u'@')) {
            static const Regex trailingAt(QStringLiteral("(?:^|\\s)(?:at|@)$"));
            rest = trimmedSpacesAndTabs(trailingAt.replaceAll(rest, u""));
        }
        return {time, rest};
    }
    return {std::nullopt, text};
}

}  // namespace qiro
