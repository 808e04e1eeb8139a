// The quick-add parser's passes over the words of a line.
//
// Map of this file: word splitting; the per-call state (`Pass`); the eight
// passes in the order they run; assembly; the fixed-schedule loop in `parse`.

#include "QiroCore/QuickAdd/QuickAddParser.h"

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Model/Hasher.h"
#include "QiroCore/QuickAdd/Graphemes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qiro {

namespace {

bool isAscii(QStringView s) {
    for (const QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// Case-insensitive equality of a typed name with a stored one; texts with
// other than ASCII characters are also compared in their composed form, so a
// typed "é" matches a stored "e" with a combining accent.
bool sameNameIgnoringCase(const QString& typed, const QString& stored) {
    if (typed.compare(stored, Qt::CaseInsensitive) == 0) return true;
    if (isAscii(typed) && isAscii(stored)) return false;
    return text::nfc(typed).compare(text::nfc(stored), Qt::CaseInsensitive) == 0;
}

bool containsLetter(QStringView s) {
    for (qsizetype i = 0; i < s.size(); i = graphemes::nextBoundary(s, i))
        if (graphemes::isLetter(graphemes::scalarAt(s, i))) return true;
    return false;
}

// Project or section names, longest first (equal lengths keep their order),
// each split at spaces into its non-empty parts. A name without parts (empty,
// or only spaces) never matches.
struct Name {
    QString name;
    qsizetype parts = 0;
};

std::vector<Name> namesLongestFirst(const QStringList& names) {
    std::vector<std::pair<qsizetype, Name>> keyed;
    keyed.reserve(names.size());
    for (const QString& name : names) {
        const qsizetype parts = name.split(u' ', Qt::SkipEmptyParts).size();
        keyed.push_back({graphemes::count(name), Name{name, parts}});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Name> out;
    out.reserve(keyed.size());
    for (auto& k : keyed)
        if (k.second.parts > 0) out.push_back(std::move(k.second));
    return out;
}

// The per-call state of one parse: which words are taken, and what was found.
class Pass {
public:
    enum State : unsigned char { kFree, kClaimed, kLiteral };

    Pass(const QString& text, const QList<QuickAddWord>& words, const QList<TextRange>& literal)
        : text(text), words(words), state(static_cast<size_t>(words.size()), kFree) {
        lower.reserve(words.size());
        for (qsizetype i = 0; i < words.size(); ++i) {
            lower.append(words[i].text.toLower());
            for (const TextRange& r : literal)
                if (r.overlaps(words[i].range)) {
                    state[static_cast<size_t>(i)] = kLiteral;
                    break;
                }
        }
        isFree = [this](qsizetype i) { return free(i); };
    }

    bool free(qsizetype i) const { return i >= 0 && i < words.size() && state[static_cast<size_t>(i)] == kFree; }
    bool allFree(qsizetype from, qsizetype count) const {
        for (qsizetype i = from; i < from + count; ++i)
            if (!free(i)) return false;
        return true;
    }
    void claim(qsizetype from, qsizetype last, QuickAddToken::Kind kind) {
        for (qsizetype i = from; i <= last; ++i) state[static_cast<size_t>(i)] = kClaimed;
        tokens.append(QuickAddToken{kind, TextRange{words[from].range.start, words[last].range.end}});
    }
    bool anyWordBeginsWith(char16_t c) const {
        for (const QuickAddWord& w : words)
            if (graphemes::beginsWith(w.text, c) && graphemes::hasAtLeast(w.text, 2)) return true;
        return false;
    }

    // Words i ... i+parts-1 joined by single spaces, less their leading marker.
    QString joinedName(qsizetype i, qsizetype parts) const {
        QString out = words[i].text.mid(1);
        for (qsizetype p = 1; p < parts; ++p) {
            out += u' ';
            out += words[i + p].text;
        }
        return out;
    }

    // The first name (longest first) that the free words from i on spell, or null.
    const Name* matchName(qsizetype i, const std::vector<Name>& names) const {
        for (const Name& n : names) {
            if (i + n.parts > words.size() || !allFree(i, n.parts)) continue;
            if (sameNameIgnoringCase(joinedName(i, n.parts), n.name)) return &n;
        }
        return nullptr;
    }

    const QString& text;
    const QList<QuickAddWord>& words;
    QStringList lower;
    std::vector<unsigned char> state;
    QuickAddParser::IsFree isFree;
    QList<QuickAddToken> tokens;
};

bool isMarkedWord(const QString& word, char16_t marker) {
    return graphemes::beginsWith(word, marker) && graphemes::hasAtLeast(word, 2);
}

}  // namespace

QList<QuickAddWord> QuickAddParser::words(const QString& text) {
    QList<QuickAddWord> out;
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype next = graphemes::nextBoundary(text, i);
        const bool space = graphemes::isWhitespace(graphemes::scalarAt(text, i));
        if (space && start >= 0) {
            out.append(QuickAddWord{text.mid(start, i - start), TextRange{start, i}});
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
        i = next;
    }
    if (start >= 0) out.append(QuickAddWord{text.mid(start), TextRange{start, text.size()}});
    return out;
}

std::optional<Priority> QuickAddParser::priority(QStringView word) {
    QStringView digit;
    if (word.size() == 2 && word[0] == u'p')
        digit = word.mid(1);
    else if (word.size() == 3 && word.startsWith(u"!!"))
        digit = word.mid(2);
    if (digit.isEmpty() || digit[0] < u'1' || digit[0] > u'4') return std::nullopt;
    return priorityFromRaw(digit[0].unicode() - u'0');
}

QuickAddParser::Result QuickAddParser::parse(const QString& text, const QStringList& projects, Instant now,
                                             const SectionTable& sections, const std::optional<QString>& defaultProject,
                                             Mode mode, const QList<TextRange>& literal, bool fixedSchedule) const {
    const QList<Word> split = words(text);
    DateMemo memo;
    if (!fixedSchedule) return parseOnce(text, split, projects, now, sections, defaultProject, mode, literal, memo);

    // Parse again with every date, start and duration phrase marked literal
    // until none is left. Each round marks at least one more word literal, so
    // there are at most as many rounds as words.
    QList<TextRange> marked = literal;
    for (;;) {
        Result result = parseOnce(text, split, projects, now, sections, defaultProject, mode, marked, memo);
        bool more = false;
        for (const Token& t : result.tokens) {
            if (t.kind == Token::Kind::date || t.kind == Token::Kind::start || t.kind == Token::Kind::duration) {
                marked.append(t.range);
                more = true;
            }
        }
        if (!more) return result;
    }
}

QuickAddParser::Result QuickAddParser::parseOnce(const QString& text, const QList<Word>& words,
                                                 const QStringList& projects, Instant now,
                                                 const SectionTable& sections,
                                                 const std::optional<QString>& defaultProject, Mode mode,
                                                 const QList<TextRange>& literal, DateMemo& memo) const {
    using Kind = Token::Kind;
    Pass pass(text, words, literal);
    Result result;
    const qsizetype count = words.size();

    // 1. Project: "#name", the longest known name first; in task mode an
    // unknown name with a letter in it names a new project.
    if (pass.anyWordBeginsWith(u'#')) {
        const std::vector<Name> names = namesLongestFirst(projects);
        for (qsizetype i = 0; i < count; ++i) {
            if (!pass.free(i) || !isMarkedWord(words[i].text, u'#')) continue;
            if (const Name* n = pass.matchName(i, names)) {
                result.projectName = n->name;
                pass.claim(i, i + n->parts - 1, Kind::project);
                i += n->parts - 1;
            } else if (mode == Mode::task && containsLetter(QStringView(words[i].text).mid(1))) {
                result.projectName = words[i].text.mid(1);
                pass.claim(i, i, Kind::project);
            }
        }
    }

    // 2. Section: "/name" among the sections of the named (or default) project; no fallback.
    const std::optional<QString> sectionProject = result.projectName ? result.projectName : defaultProject;
    if (sectionProject && pass.anyWordBeginsWith(u'/')) {
        const QStringList projectSections = sections.value(sectionProject->toLower());
        if (!projectSections.isEmpty()) {
            const std::vector<Name> names = namesLongestFirst(projectSections);
            for (qsizetype i = 0; i < count; ++i) {
                if (!pass.free(i) || !isMarkedWord(words[i].text, u'/')) continue;
                if (const Name* n = pass.matchName(i, names)) {
                    result.sectionName = n->name;
                    pass.claim(i, i + n->parts - 1, Kind::section);
                    i += n->parts - 1;
                }
            }
        }
    }

    // 3. Labels ("@name", case kept, no repeats) and priority words.
    for (qsizetype i = 0; i < count; ++i) {
        if (!pass.free(i)) continue;
        if (isMarkedWord(words[i].text, u'@')) {
            const QString label = words[i].text.mid(1);
            if (std::none_of(result.labels.begin(), result.labels.end(),
                             [&](const QString& l) { return sameText(l, label); }))
                result.labels.append(label);
            pass.claim(i, i, Kind::label);
        } else if (const auto p = priority(pass.lower[i])) {
            result.priority = p;
            pass.claim(i, i, Kind::priority);
        }
    }

    // 4. "no date", "no due date", "no reminder", "no reminders".
    struct NoPhrase {
        std::array<QStringView, 3> words;
        bool reminder;
    };
    static const std::array<NoPhrase, 4> kNoPhrases{{
        {{u"no", u"date", {}}, false},
        {{u"no", u"due", u"date"}, false},
        {{u"no", u"reminder", {}}, true},
        {{u"no", u"reminders", {}}, true},
    }};
    for (qsizetype i = 0; i < count; ++i) {
        if (!pass.free(i) || pass.lower[i] != u"no") continue;
        for (const NoPhrase& phrase : kNoPhrases) {
            qsizetype n = 0;
            bool match = true;
            for (const QStringView w : phrase.words) {
                if (w.isNull()) break;
                if (!pass.free(i + n) || pass.lower[i + n] != w) {
                    match = false;
                    break;
                }
                ++n;
            }
            if (!match) continue;
            (phrase.reminder ? result.explicitNoReminder : result.explicitNoDate) = true;
            pass.claim(i, i + n - 1, phrase.reminder ? Kind::reminder : Kind::date);
            i += n - 1;
            break;
        }
    }

    // 5. Reminders after "remind", "!" or a word starting with "!" ("!30m before"
    // reads as "remind 30m before"; the title keeps the "!" when nothing is read).
    struct Found {
        Reminder::Kind kind;
        bool timeOnly;
    };
    std::vector<Found> found;
    QList<Word> working = words;
    for (qsizetype i = 0; i < count; ++i) {
        if (!pass.free(i)) continue;
        qsizetype k = 0;
        if (pass.lower[i] == u"remind") {
            k = i;
        } else if (isMarkedWord(words[i].text, u'!')) {
            working[i].text = words[i].text.mid(1);
            k = i - 1;
        } else if (words[i].text == u"!") {
            k = i;
        } else {
            continue;
        }
        const auto phrase = reminderPhrase(k, working, pass.isFree, now, &memo);
        if (!phrase) continue;
        found.push_back({phrase->kind, phrase->timeOnly});
        pass.claim(i, phrase->end, Kind::reminder);
        i = phrase->end;
    }

    // 6. Start date after "starts", unless the "starts" belongs to a recurrence
    // before it ("every monday starts jan 5"), which the due-date pass reads.
    for (qsizetype j = 0; j < count; ++j) {
        if (!pass.free(j) || pass.lower[j] != u"starts") continue;
        bool ofRecurrence = false;
        for (qsizetype m = j - 1; m >= 0 && isDateWord(words[m].text, WordList::date); --m) {
            if (isRecurrenceWord(words[m].text)) {
                ofRecurrence = true;
                break;
            }
        }
        if (ofRecurrence) continue;
        if (const auto date = datePhraseAfter(j, words, pass.isFree, now, &memo)) {
            result.startDate = date->date;
            pass.claim(j, date->end, Kind::start);
            j = date->end;
        }
    }

    // 7. Due date: the window of date words with the most words that the date
    // parser reads; of equally long ones the one furthest right. Starts are
    // visited right to left and each tries only windows longer than the best
    // so far, longest first, which finds the same window with fewer parses.
    struct Window {
        qsizetype first;
        qsizetype extra;  // words after the first
        ParsedDate date;
    };
    std::optional<Window> best;
    for (qsizetype i = count - 1; i >= 0 && maxDateWords > 0; --i) {
        if (!pass.free(i) || !isDateWord(words[i].text, WordList::dateStart)) continue;
        qsizetype length = 1;
        while (length < maxDateWords && pass.free(i + length) && isDateWord(words[i + length].text, WordList::date))
            ++length;
        const qsizetype shortest = best ? best->extra + 1 : 0;
        if (length - 1 < shortest) continue;
        QString phrase = words[i].text;
        std::vector<qsizetype> ends{phrase.size()};
        for (qsizetype k = 1; k < length; ++k) {
            phrase += u' ';
            phrase += words[i + k].text;
            ends.push_back(phrase.size());
        }
        for (qsizetype k = length - 1; k >= shortest; --k) {
            // A capitalised "Jun" inside a task line is more likely a name than June.
            if (k == 0 && mode == Mode::task && words[i].text == u"Jun" && i != count - 1) continue;
            const QStringView window = QStringView(phrase).left(ends[static_cast<size_t>(k)]);
            if (!isDateCandidate(window, false)) continue;
            if (const auto parsed = readDate(window.toString(), now, &memo)) {
                best = Window{i, k, *parsed};
                break;
            }
        }
    }
    if (best && !result.explicitNoDate) {
        const qsizetype last = best->first + best->extra;
        const qsizetype from = words[best->first].range.start;
        result.due = Due(best->date.date, best->date.hasTime, text.mid(from, words[last].range.end - from),
                         best->date.isRecurring);
        pass.claim(best->first, last, Kind::date);
    }

    // 8. Duration: "for 90 min" in task mode; a one-word duration ("90m")
    // anywhere; in fields mode also a number and a unit ("90 min").
    for (qsizetype j = 0; j < count; ++j) {
        if (!pass.free(j)) continue;
        if (mode == Mode::task && pass.lower[j] == u"for" && pass.free(j + 1)) {
            std::optional<DurationPhrase> phrase;
            if (const auto minutes = durationWord(words[j + 1].text, false))
                phrase = DurationPhrase{*minutes, j + 1};
            else
                phrase = durationPhrase(words, j + 1, pass.isFree);
            if (phrase) {
                result.duration = phrase->minutes;
                pass.claim(j, phrase->end, Kind::duration);
                j = phrase->end;
                continue;
            }
        }
        // "remind 30m" that read as no reminder leaves its "30m" alone.
        if (pass.free(j - 1) && pass.lower[j - 1] == u"remind") continue;
        if (const auto minutes = durationWord(words[j].text, false)) {
            result.duration = *minutes;
            pass.claim(j, j, Kind::duration);
        } else if (mode == Mode::fields) {
            if (const auto phrase = durationPhrase(words, j, pass.isFree)) {
                result.duration = phrase->minutes;
                pass.claim(j, phrase->end, Kind::duration);
                j = phrase->end;
            }
        }
    }

    // Assembly. Repeats are dropped once time-only reminders sit on the due
    // day: "remind 5pm" and "remind fri 5pm" on a task due Friday are one
    // reminder, while "remind 5pm" and "remind tomorrow 5pm" on a task due
    // later are two, although both read as tomorrow 17:00 before anchoring.
    for (const Found& f : found) {
        const Reminder::Kind kind = anchorReminder(f.kind, f.timeOnly, result.due, dateParser.calendar());
        if (!result.reminders.contains(kind)) result.reminders.append(kind);
    }
    QStringList title;
    for (qsizetype i = 0; i < count; ++i)
        if (pass.state[static_cast<size_t>(i)] != Pass::kClaimed) title.append(words[i].text);
    result.content = title.join(u' ');
    result.tokens = std::move(pass.tokens);
    std::stable_sort(result.tokens.begin(), result.tokens.end(),
                     [](const Token& a, const Token& b) { return a.range.start < b.range.start; });
    return result;
}

}  // namespace qiro
