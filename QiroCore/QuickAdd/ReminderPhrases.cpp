// The phrase readers of the quick-add parser: the date after "starts" or
// "remind", the reminder phrase, the duration words, and the step that moves a
// time-only reminder onto the due date's day.
//
// Counts are 64-bit and every product is checked: a phrase whose number does
// not fit reads as nothing rather than as a wrapped value.

#include "QiroCore/QuickAdd/QuickAddParser.h"

#include "QiroCore/Parsing/CheckedNumber.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/QuickAdd/Graphemes.h"

#include <array>

namespace qiro {

namespace {

// A plain decimal integer with an optional leading sign ("+5", "-30", "0").
std::optional<std::int64_t> wholeNumber(QStringView word) {
    if (word.isEmpty()) return std::nullopt;
    const bool negative = word[0] == u'-';
    const QStringView digits = (word[0] == u'-' || word[0] == u'+') ? word.mid(1) : word;
    const auto value = checked::readDecimal(digits);
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

QString lowerAt(const QList<QuickAddWord>& words, qsizetype i) {
    return words[i].text.toLower();
}

bool exists(const QList<QuickAddWord>& words, qsizetype i) {
    return i >= 0 && i < words.size();
}

// The reminder lies at 09:00 on a day given without a time.
constexpr int kDateOnlyReminderHour = 9;

}  // namespace

std::optional<ParsedDate> QuickAddParser::readDate(const QString& phrase, Instant now, DateMemo* memo) const {
    if (memo) {
        const auto it = memo->constFind(phrase);
        if (it != memo->constEnd()) return *it;
    }
    const std::optional<ParsedDate> parsed = dateParser.parse(phrase, now);
    if (memo) memo->insert(phrase, parsed);
    return parsed;
}

std::optional<QuickAddParser::DatePhrase> QuickAddParser::datePhraseAfter(qsizetype k, const QList<Word>& words,
                                                                         const IsFree& isFree, Instant now) const {
    return datePhraseAfter(k, words, isFree, now, nullptr);
}

std::optional<QuickAddParser::DatePhrase> QuickAddParser::datePhraseAfter(qsizetype k, const QList<Word>& words,
                                                                         const IsFree& isFree, Instant now,
                                                                         DateMemo* memo) const {
    std::optional<DatePhrase> best;
    QString phrase;
    for (qsizetype n = 1;; ++n) {
        const qsizetype i = k + n;
        if (!exists(words, i) || n > maxDateWords || !isFree(i)) break;
        if (!isDateWord(words[i].text, n == 1 ? WordList::dateStart : WordList::date)) break;
        if (n > 1) phrase += u' ';
        phrase += words[i].text;
        if (!isDateCandidate(phrase, true)) continue;
        const auto parsed = readDate(phrase, now, memo);
        if (parsed && !parsed->isRecurring) best = DatePhrase{parsed->date, parsed->hasTime, i};
    }
    return best;
}

std::optional<QuickAddParser::ReminderPhrase> QuickAddParser::reminderPhrase(qsizetype k, const QList<Word>& words,
                                                                            const IsFree& isFree, Instant now) const {
    return reminderPhrase(k, words, isFree, now, nullptr);
}

std::optional<QuickAddParser::ReminderPhrase> QuickAddParser::reminderPhrase(qsizetype k, const QList<Word>& words,
                                                                            const IsFree& isFree, Instant now,
                                                                            DateMemo* memo) const {
    const qsizetype f = k + 1;
    const auto usable = [&](qsizetype i) { return exists(words, i) && isFree(i); };

    // 1. At the due time.
    static const std::array<std::array<QStringView, 3>, 3> kAtTime{{
        {u"at", u"time", {}},
        {u"at", u"the", u"time"},
        {u"on", u"time", {}},
    }};
    for (const auto& phrase : kAtTime) {
        qsizetype n = 0;
        bool match = true;
        for (const QStringView word : phrase) {
            if (word.isNull()) break;
            if (!usable(f + n) || lowerAt(words, f + n) != word) {
                match = false;
                break;
            }
            ++n;
        }
        if (match) return ReminderPhrase{Reminder::Kind::relative(0), f + n - 1, false};
    }

    if (usable(f)) {
        const QString first = lowerAt(words, f);
        // 2.1 A one-word duration and "before" ("30m before").
        if (const auto minutes = durationWord(first, true);
            minutes && usable(f + 1) && lowerAt(words, f + 1) == u"before")
            return ReminderPhrase{Reminder::Kind::relative(*minutes), f + 1, false};
        // 2.2 A number, a unit and "before" ("2 hours before"); the number is taken as typed.
        if (const auto n = wholeNumber(first); n && usable(f + 1) && usable(f + 2) &&
                                               lowerAt(words, f + 2) == u"before") {
            if (const auto unit = unitMinutes(lowerAt(words, f + 1))) {
                if (const auto minutes = checked::multiply(*n, *unit))
                    return ReminderPhrase{Reminder::Kind::relative(*minutes), f + 2, false};
            }
        }
    }

    // 3. A date.
    const auto date = datePhraseAfter(k, words, isFree, now, memo);
    if (!date) return std::nullopt;
    const CivilCalendar& calendar = dateParser.calendar();
    if (!date->hasTime) {
        const Instant at = calendar.instant(calendar.date(date->date), kDateOnlyReminderHour, 0, 0);
        return ReminderPhrase{Reminder::Kind::absolute(at), date->end, false};
    }
    QStringList rest;
    for (qsizetype i = f; i <= date->end; ++i) {
        const QString w = lowerAt(words, i);
        if (w != u"at") rest.append(w);
    }
    bool timeOnly = false;
    if (rest.size() == 1 && (rest[0] == u"noon" || rest[0] == u"midnight")) {
        timeOnly = true;
    } else if (rest.size() == 1 || rest.size() == 2) {
        static const Regex clock = Regex::whole(QStringLiteral(R"(\d{1,2}(?::\d{2})?(?:am|pm|a|p)?)"));
        timeOnly = clock.hasMatch(rest.join(QString()));
    }
    return ReminderPhrase{Reminder::Kind::absolute(date->date), date->end, timeOnly};
}

Reminder::Kind QuickAddParser::anchorReminder(const Reminder::Kind& kind, bool timeOnly, const std::optional<Due>& due,
                                              const CivilCalendar& calendar) {
    const Reminder::Kind::Absolute* absolute = kind.asAbsolute();
    if (!timeOnly || !due || !absolute) return kind;
    const CivilDateTime wall = calendar.components(absolute->at);
    return Reminder::Kind::absolute(calendar.instant(calendar.date(due->date), wall.hour, wall.minute, 0));
}

std::optional<std::int64_t> QuickAddParser::durationWord(QStringView word, bool allowDays) {
    // Longest accepted form, e.g. "001440m" or "24h59m".
    constexpr qsizetype kMaxCharacters = 7;
    constexpr std::int64_t kMaxMinutes = 1440;
    constexpr std::int64_t kMaxHours = 24;
    constexpr std::int64_t kMaxDays = 30;

    const QString lower = word.toString().toLower();
    if (lower.isEmpty() || !graphemes::isNumeric(graphemes::scalarAt(lower, 0))) return std::nullopt;
    if (graphemes::hasAtLeast(lower, kMaxCharacters + 1)) return std::nullopt;
    const qsizetype run = graphemes::leadingNumerics(lower);
    const auto n = checked::readDecimal(QStringView(lower).left(run));
    if (!n || *n < 1) return std::nullopt;
    const QStringView rest = QStringView(lower).mid(run);

    if (rest == u"m" && *n <= kMaxMinutes) return *n;
    if (rest == u"h" && *n <= kMaxHours) return *n * 60;
    if (rest == u"d" && allowDays && *n <= kMaxDays) return *n * 1440;
    if (!rest.startsWith(u'h')) return std::nullopt;
    QStringView part = rest.mid(1);
    if (part.endsWith(u'm')) part.chop(1);
    if (!graphemes::allNumeric(part)) return std::nullopt;
    const auto m = checked::readDecimal(part);
    if (!m || *m > 59 || *n > kMaxHours) return std::nullopt;
    return *n * 60 + *m;
}

std::optional<QuickAddParser::DurationPhrase> QuickAddParser::durationPhrase(const QList<Word>& words, qsizetype j,
                                                                            const IsFree& isFree) {
    if (!exists(words, j)) return std::nullopt;
    const QString lower = lowerAt(words, j);
    const qsizetype run = graphemes::leadingNumerics(lower);
    if (run == 0) return std::nullopt;
    const auto n = checked::readDecimal(QStringView(lower).left(run));
    if (!n || *n < 1) return std::nullopt;

    QString unitWord;
    qsizetype end = j;
    if (run < lower.size()) {
        unitWord = lower.mid(run);
    } else {
        if (!exists(words, j + 1) || !isFree(j + 1)) return std::nullopt;
        unitWord = lowerAt(words, j + 1);
        end = j + 1;
    }
    const auto unit = unitMinutes(unitWord);
    if (!unit || *unit >= 1440) return std::nullopt;  // days are not durations
    const auto minutes = checked::multiply(*n, *unit);
    if (!minutes) return std::nullopt;
    return DurationPhrase{*minutes, end};
}

std::optional<std::int64_t> QuickAddParser::unitMinutes(QStringView word) {
    if (word == u"m" || word == u"min" || word == u"mins" || word == u"minute" || word == u"minutes") return 1;
    if (word == u"h" || word == u"hr" || word == u"hrs" || word == u"hour" || word == u"hours") return 60;
    if (word == u"d" || word == u"day" || word == u"days") return 1440;
    return std::nullopt;
}

}  // namespace qiro
