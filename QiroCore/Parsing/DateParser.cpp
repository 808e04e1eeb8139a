// The parser's entry (parse and the join of a time of day with a day phrase),
// the normalisation every phrase goes through first, and whole-text matching.
//
// Speed: the grammars run on every edit of the quick-add line. Each pattern
// lives in a function-local static Regex (one compile per process while it
// stays cached), and where a pattern needs a literal word that a plain
// lower-case ASCII text lacks, the match is skipped: for such texts ICU's
// case-insensitive match of an ASCII word is exactly a substring test, so the
// result is the same. Texts with other characters always run every pattern.

#include "QiroCore/Parsing/DateParser.h"

#include "QiroCore/Parsing/DateParserText.h"

#include <atomic>
#include <vector>

namespace qiro {

DateParser::DateParser(CivilCalendar calendar) : m_calendar(std::move(calendar)) {}

void DateParser::setCalendar(CivilCalendar calendar) {
    m_calendar = std::move(calendar);
    m_memo = Memo{};
}

// MARK: Matching

std::optional<DateParser::Captures> DateParser::captures(const QString& pattern, const QString& text) {
    const Regex regex = Regex::whole(pattern);
    const auto match = regex.firstMatch(text);
    if (!match) return std::nullopt;
    Captures out;
    out.reserve(match->size());
    for (int g = 0; g < match->size(); ++g) {
        if (match->has(g)) {
            out.append(match->captured(text, g));
        } else {
            out.append(std::nullopt);
        }
    }
    return out;
}

std::optional<QString> DateParser::group(const RegexMatch& match, int index, QStringView text) {
    if (!match.has(index) || match.end(index) > text.size()) return std::nullopt;
    return match.view(text, index).toString().toLower();
}

// MARK: Normalisation

namespace {

// The letters a ... z that occur in a text, one bit each. A text lacking a
// letter of a word cannot contain the word: a quick test before the search.
quint32 letterMask(QStringView s) {
    quint32 mask = 0;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z') mask |= 1u << (u - u'a');
    }
    return mask;
}

struct Fold {
    Regex pattern;
    QString replacement;
    QString literal;  // a plain lower-case ASCII text can only match when it contains this
    quint32 letters;  // letterMask(literal)

    // Whether the text holds the literal (for the Spanish step, the rule itself).
    bool isIn(const QString& text, quint32 textLetters) const {
        return (letters & ~textLetters) == 0 && containsText(text, literal);
    }
};

// Each word or phrase as a whole word ("\\b" on both sides), in table order.
std::vector<Fold> wordFolds(std::initializer_list<std::pair<QStringView, QStringView>> table) {
    std::vector<Fold> out;
    out.reserve(table.size());
    for (const auto& [word, replacement] : table) {
        const QString w = word.toString();
        out.push_back(Fold{Regex(QStringLiteral("\\b") + w + QStringLiteral("\\b")), replacement.toString(), w, letterMask(w)});
    }
    return out;
}

// Longer phrases that contain "mañana" come before it.
const std::vector<Fold>& spanishFolds() {
    static const std::vector<Fold> folds = wordFolds({
        {u"pasado mañana", u"in 2 days"},
        {u"por la mañana", u"morning"},
        {u"por la tarde", u"afternoon"},
        {u"por la noche", u"evening"},
        {u"la próxima semana", u"next week"},
        {u"mañana", u"tomorrow"},
        {u"hoy", u"today"},
        {u"ayer", u"yesterday"},
        {u"lunes", u"monday"},
        {u"martes", u"tuesday"},
        {u"miércoles", u"wednesday"},
        {u"jueves", u"thursday"},
        {u"viernes", u"friday"},
        {u"sábado", u"saturday"},
        {u"domingo", u"sunday"},
    });
    return folds;
}

const std::vector<Fold>& numberFolds() {
    static const std::vector<Fold> folds =
        wordFolds({{u"one", u"1"}, {u"two", u"2"}, {u"three", u"3"}, {u"four", u"4"}, {u"five", u"5"},
                   {u"six", u"6"}, {u"seven", u"7"}, {u"eight", u"8"}, {u"nine", u"9"}, {u"ten", u"10"}});
    return folds;
}

const std::vector<Fold>& adverbFolds() {
    static const std::vector<Fold> folds =
        wordFolds({{u"daily", u"every day"}, {u"weekly", u"every week"}, {u"monthly", u"every month"},
                   {u"yearly", u"every year"}, {u"annually", u"every year"}, {u"hourly", u"every hour"}});
    return folds;
}

QString trimSpacesAndTabs(const QString& s) {
    qsizetype start = 0;
    qsizetype end = s.size();
    while (start < end && (s[start] == u' ' || s[start] == u'\t')) ++start;
    while (end > start && (s[end - 1] == u' ' || s[end - 1] == u'\t')) --end;
    if (start == 0 && end == s.size()) return s;
    return s.mid(start, end - start);
}

}  // namespace

QString trimmedSpacesAndTabs(const QString& s) { return trimSpacesAndTabs(s); }

namespace {
std::atomic<bool> g_shortcuts{true};
}  // namespace

void DateParser::setShortcutsEnabled(bool enabled) { g_shortcuts.store(enabled, std::memory_order_relaxed); }

bool shortcutsEnabled() { return g_shortcuts.load(std::memory_order_relaxed); }

bool isPlainAscii(QStringView s) {
    if (!shortcutsEnabled()) return false;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || (u >= u'A' && u <= u'Z')) return false;
    }
    return true;
}

QString DateParser::normalize(const QString& input) {
    // 1. Lower case, trimmed, without double quotes.
    QString text = input.toLower().trimmed();
    text.remove(u'"');

    // 2. Spanish phrases, longer ones containing "mañana" first.
    quint32 letters = letterMask(text);
    for (const Fold& fold : spanishFolds()) {
        if (fold.isIn(text, letters)) {
            text = fold.pattern.replaceAll(text, fold.replacement);
            letters = letterMask(text);
        }
    }

    // 3. Spacing and a final full stop.
    bool ascii = isPlainAscii(text);
    if (!ascii || mayHaveLooseSpace(text)) {
        static const Regex spaces(QStringLiteral("\\s+"));
        text = spaces.replaceAll(text, u" ");
        ascii = isPlainAscii(text);
    }
    if (!ascii || text.contains(u',')) {
        static const Regex comma(QStringLiteral("\\s*,\\s*"));
        text = comma.replaceAll(text, u",");
    }
    if (!ascii || text.contains(u'.')) {
        static const Regex finalStop(QStringLiteral("\\.$"));
        text = finalStop.replaceAll(text, u"");
    }

    // 4. Number words as digits (which adds no letter).
    for (const Fold& fold : numberFolds()) {
        if (!ascii || fold.isIn(text, letters)) text = fold.pattern.replaceAll(text, fold.replacement);
    }

    // 5. "a" or "an" before a unit as "1".
    {
        static const Regex article(QStringLiteral("\\b(?:a|an)\\s+(?=(?:min|hour|day|week|month|year))"));
        if (mayMatchAny(ascii, text, {u"min", u"hour", u"day", u"week", u"month", u"year"})) {
            text = article.replaceAll(text, u"1 ");
        }
    }

    // 6. A leading "ev", "each" or "after" as "every".
    if (!ascii || text.startsWith(u"ev") || text.startsWith(u"each") || text.startsWith(u"after")) {
        static const Regex leading(QStringLiteral("^(?:ev|each|after)(?=\\s|$)"));
        text = leading.replaceAll(text, u"every");
    }

    // 7. Frequency adverbs as "every" and their unit.
    letters = letterMask(text);
    for (const Fold& fold : adverbFolds()) {
        if (!ascii || fold.isIn(text, letters)) {
            text = fold.pattern.replaceAll(text, fold.replacement);
            letters = letterMask(text);
        }
    }

    // 8. Repeated "every" and "every next".
    if (mayMatch(ascii, text, u"every every ")) {
        static const Regex repeated(QStringLiteral("\\bevery (?:every )+"));
        text = repeated.replaceAll(text, u"every ");
    }
    if (mayMatch(ascii, text, u"every next ")) {
        static const Regex everyNext(QStringLiteral("\\bevery next "));
        text = everyNext.replaceAll(text, u"every ");
    }

    // 9. Spaces and tabs off both ends.
    return trimSpacesAndTabs(text);
}

// MARK: Entry

std::optional<ParsedDate> DateParser::parse(const QString& input, Instant now) const {
    if (!civilDay(now)) return std::nullopt;
    const QString trimmed = input.trimmed();
    if (auto iso = parseISO8601(trimmed)) return iso;

    const QString text = normalize(trimmed);
    if (text.isEmpty() || text == u"no date" || text == u"no due date") return std::nullopt;

    static const Regex every(QStringLiteral("\\bevery\\b"));
    const bool mayRecur = mayMatch(isPlainAscii(text), text, u"every");
    if (!mayRecur || !every.hasMatch(text)) return phraseDate(text, now);

    const auto recurrence = parseRecurrence(text, now);
    if (!recurrence) return std::nullopt;
    const auto first = firstOccurrence(*recurrence, now);
    if (!first) return std::nullopt;
    return ParsedDate{*first, recurrence->hasTime(), true};
}

std::optional<ParsedDate> DateParser::phraseDate(const QString& text, Instant now) const {
    TimeSplit split = extractTime(text);
    if (split.rest == u"tonight") {
        split.rest = QStringLiteral("today");
        if (!split.time) split.time = TimeOfDay{20, 0};
    }

    if (split.rest.isEmpty()) {
        if (!split.time) return std::nullopt;
        auto candidate = at(split.time, now);
        if (!candidate) return std::nullopt;
        if (*candidate < now) candidate = add(1, Grammar::Unit::day, *candidate);
        if (!candidate) return std::nullopt;
        return ParsedDate{*candidate, true, false};
    }

    const auto day = parseDay(split.rest, now);
    if (!day) return std::nullopt;
    if (day->exact) return ParsedDate{day->date, true, false};

    auto candidate = split.time ? at(split.time, day->date) : std::optional<Instant>(day->date);
    if (!candidate) return std::nullopt;
    if (split.time && day->rollsWeekly && *candidate < now) {
        candidate = add(7, Grammar::Unit::day, *candidate);
        if (!candidate) return std::nullopt;
    }
    return ParsedDate{*candidate, split.time.has_value(), false};
}

}  // namespace qiro
