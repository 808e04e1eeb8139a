// The date-word vocabulary of the quick-add parser: which words may begin or
// continue a date phrase, and which phrases are worth handing to the date
// parser at all. With these tests bare numbers, durations and a few ordinary
// words ("may", "sun") are never read as due dates.

#include "QiroCore/QuickAdd/QuickAddParser.h"

#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/QuickAdd/Graphemes.h"

#include <QVarLengthArray>

#include <algorithm>
#include <vector>

namespace qiro {

namespace {

QStringList wordList(std::initializer_list<const char16_t*> words) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(words.size()));
    for (const char16_t* w : words) out.append(QString::fromUtf16(w));
    return out;
}

// Exact lookup of a lower-case word without building a QString for the key.
class WordSet {
public:
    explicit WordSet(const QStringList& words) : m_words(words.begin(), words.end()) {
        std::sort(m_words.begin(), m_words.end());
        m_words.erase(std::unique(m_words.begin(), m_words.end()), m_words.end());
    }
    bool contains(QStringView word) const {
        const auto it = std::lower_bound(m_words.begin(), m_words.end(), word,
                                         [](const QString& a, QStringView b) { return QStringView(a).compare(b) < 0; });
        return it != m_words.end() && QStringView(*it) == word;
    }

private:
    std::vector<QString> m_words;
};

const WordSet& startSet() {
    static const WordSet set(QuickAddParser::dateStartWords());
    return set;
}

const WordSet& continueSet() {
    static const WordSet set(QuickAddParser::dateWords());
    return set;
}

const WordSet& ambiguousSet() {
    static const WordSet set(QuickAddParser::ambiguousDateWords());
    return set;
}

const WordSet& recurrenceSet() {
    static const WordSet set(QuickAddParser::recurrenceWords());
    return set;
}

// Whether the lower-case form of `word` is in `set`. ASCII words are lowered
// on the stack; the lists hold only ASCII words of at most 9 letters.
bool containsLowered(const WordSet& set, QStringView word) {
    constexpr qsizetype kLongest = 16;
    bool ascii = true;
    for (const QChar c : word)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii) return set.contains(word.toString().toLower());
    if (word.size() > kLongest) return false;
    QVarLengthArray<char16_t, kLongest> lowered;
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        lowered.append(u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + 32) : u);
    }
    return set.contains(QStringView(lowered.constData(), lowered.size()));
}

// The first characters a match of the duration pattern can begin with, for
// text of plain ASCII (anything else always goes to the pattern).
bool mayBeginDuration(QStringView lower) {
    const char16_t c = lower.isEmpty() ? 0 : lower[0].unicode();
    if (c >= 0x80) return true;
    return (c >= u'0' && c <= u'9') || c == u'a' || c == u'o' || c == u't' || c == u'f' || c == u's' ||
           c == u'e' || c == u'n';
}

}  // namespace

const QStringList& QuickAddParser::dateStartWords() {
    static const QStringList words = wordList({
        u"today", u"tod", u"tonight", u"tomorrow", u"tom", u"tmr", u"tmrw", u"yesterday", u"later", u"noon",
        u"midnight", u"next", u"this", u"last", u"in", u"at", u"on", u"the", u"a", u"an", u"end", u"every",
        u"ev", u"each", u"after", u"daily", u"weekly", u"monthly", u"yearly", u"annually", u"hourly", u"bi",
        u"weekend", u"workday", u"workdays", u"weekday", u"weekdays", u"work", u"morning", u"evening",
        u"afternoon", u"one", u"two", u"three", u"four", u"five", u"six", u"seven", u"eight", u"nine", u"ten",
        u"first", u"second", u"third", u"fourth", u"fifth", u"january", u"february", u"march", u"april", u"may",
        u"june", u"july", u"august", u"september", u"october", u"november", u"december", u"jan", u"feb", u"mar",
        u"apr", u"jun", u"jul", u"aug", u"sep", u"sept", u"oct", u"nov", u"dec", u"monday", u"tuesday",
        u"wednesday", u"thursday", u"friday", u"saturday", u"sunday", u"mon", u"tue", u"tues", u"wed", u"thu",
        u"thur", u"thurs", u"fri", u"sat", u"sun",
    });
    return words;
}

const QStringList& QuickAddParser::dateWords() {
    static const QStringList words = dateStartWords() +
                                     wordList({
                                         u"day", u"days", u"week", u"weeks", u"month", u"months", u"year",
                                         u"years", u"hour", u"hours", u"min", u"mins", u"minute", u"minutes",
                                         u"other", u"of", u"and", u"starting", u"start", u"starts", u"ending",
                                         u"ends", u"until", u"for", u"before", u"from", u"am", u"pm", u"h", u"m",
                                         u"weekends", u"st", u"nd", u"rd", u"th", u"s",
                                     });
    return words;
}

const QStringList& QuickAddParser::ambiguousDateWords() {
    static const QStringList words = wordList({u"may", u"march", u"sun", u"sat", u"mar"});
    return words;
}

const QStringList& QuickAddParser::recurrenceWords() {
    static const QStringList words =
        wordList({u"every", u"ev", u"each", u"daily", u"weekly", u"monthly", u"yearly", u"annually", u"hourly"});
    return words;
}

bool QuickAddParser::isDateWord(QStringView word, WordList list) {
    if (word.isEmpty()) return false;
    const char32_t first = graphemes::scalarAt(word, 0);
    if (graphemes::isNumeric(first) || first == U'+' || first == U'-' || first == U'@' || first == U',' ||
        first == U'"')
        return true;
    const qsizetype letters = graphemes::leadingLetters(word);
    if (letters == 0) return false;
    return containsLowered(list == WordList::dateStart ? startSet() : continueSet(), word.left(letters));
}

bool QuickAddParser::isDateCandidate(QStringView phrase, bool lenient) {
    if (phrase.isEmpty() || graphemes::allNumeric(phrase)) return false;
    static const Regex duration =
        Regex::whole(QStringLiteral(R"((?:\d+|a|an|one|two|three|four|five|six|seven|eight|nine|ten))"
                                    R"( ?(?:m|mins?|minutes?|h|hrs?|hours?)(?: .*)?)"));
    const QString lower = phrase.toString().toLower();
    if (mayBeginDuration(lower) && duration.hasMatch(lower)) return false;
    // A one-word duration after other words ("2pm 1h", "mon 9am 1h30") is a
    // time and a length, which the date parser would read as "in 1 hour"; only
    // after "in" is it an offset ("in 2h").
    if (const qsizetype space = lower.lastIndexOf(u' '); space > 0) {
        const QStringView before = QStringView(lower).left(space).trimmed();
        if (durationWord(QStringView(lower).mid(space + 1), false) && before != u"in" && !before.endsWith(u" in"))
            return false;
    }
    if (lenient) return true;
    return !ambiguousSet().contains(lower);
}

bool QuickAddParser::isRecurrenceWord(QStringView word) {
    const qsizetype letters = graphemes::leadingLetters(word);
    return letters > 0 && containsLowered(recurrenceSet(), word.left(letters));
}

}  // namespace qiro
