// ISO-8601 dates as other parts of the program write them: a calendar date
// with an optional time (fractional seconds dropped) and an optional zone "Z"
// or "+hh:mm". Tried on the trimmed text before any normalisation.

#include "QiroCore/Parsing/DateParser.h"

#include "QiroCore/Parsing/CheckedNumber.h"
#include "QiroCore/Parsing/DateParserText.h"

namespace qiro {

namespace {

bool mayBeIso(const QString& text) {
    if (!shortcutsEnabled()) return true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) return true;  // other scripts' digits: let the pattern decide
    }
    return text.size() >= 10 && text[4] == u'-' && text[7] == u'-';
}

// "+02:00" -> 7200, "-05:30" -> -19800; none when malformed or out of range.
std::optional<int> offsetSeconds(QStringView zone) {
    const bool negative = zone.startsWith(u'-');
    QList<long long> numbers;
    for (QStringView item : zone.mid(1).split(u':', Qt::SkipEmptyParts)) {
        if (const auto n = checked::readDecimal(item)) numbers.append(*n);
    }
    if (numbers.size() != 2 || numbers[0] > 23 || numbers[1] > 59) return std::nullopt;
    const int seconds = static_cast<int>(numbers[0] * 3600 + numbers[1] * 60);
    return negative ? -seconds : seconds;
}

}  // namespace

std::optional<ParsedDate> DateParser::parseISO8601(const QString& text) const {
    if (!mayBeIso(text)) return std::nullopt;
    static const Regex pattern = Regex::whole(QStringLiteral(
        R"((\d{4})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?(Z|[+-]\d{2}:\d{2})?)?)"));
    const auto m = pattern.firstMatch(text);
    if (!m) return std::nullopt;

    const auto year = checked::readDecimal(m->view(text, 1));
    const auto month = checked::readDecimal(m->view(text, 2));
    const auto day = checked::readDecimal(m->view(text, 3));
    if (!year || !month || !day) return std::nullopt;
    const auto readOrZero = [&](int g) { return m->has(g) ? checked::readDecimal(m->view(text, g)).value_or(0) : 0; };
    const long long hour = readOrZero(4);
    const long long minute = readOrZero(5);
    const long long second = readOrZero(6);
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;

    const CivilDate date{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
    if (!civil::inRange(date)) return std::nullopt;  // also rejects 2025-02-30 and month 13
    const bool hasTime = m->has(4);

    if (!m->has(7)) {
        // The store's zone: a wall time the clocks skip does not round-trip and is refused.
        const CivilDateTime wall{date, static_cast<int>(hour), static_cast<int>(minute), static_cast<double>(second)};
        const Instant instant = m_calendar.instant(wall);
        const auto back = civilTime(instant);
        if (!back || back->date != date || back->hour != wall.hour || back->minute != wall.minute ||
            static_cast<long long>(back->second) != second) {
            return std::nullopt;
        }
        return ParsedDate{instant, hasTime, false};
    }

    const QStringView zone = m->view(text, 7);
    int offset = 0;
    if (zone.compare(u"z", Qt::CaseInsensitive) != 0) {
        const auto parsed = offsetSeconds(zone);
        if (!parsed) return std::nullopt;
        offset = *parsed;
    }
    // A fixed-offset zone: the wall time maps to exactly one instant.
    const double unixSeconds = static_cast<double>(date.dayNumber()) * 86400.0 + static_cast<double>(hour * 3600 + minute * 60 + second) -
                        offset;
    return ParsedDate{Instant::fromUnix(unixSeconds), hasTime, false};
}

}  // namespace qiro
