#pragma once
// Splits one typed task line into its title and its fields:
//   "Call Dad sunday 6pm p2 #Home /Calls @errand remind 1h before for 90 min"
// gives the title "Call Dad", a due date, priority p2, project, section, label,
// a reminder and a duration, and a token (kind and UTF-16 range) for every
// recognised phrase. Runs on every keystroke of the task inputs, on the field
// line of a task (mode `fields`) and when a task is added.
//
// Fields are recognised in eight passes over the words, each taking only words
// no earlier pass claimed: project "#", section "/", labels "@" and priority,
// "no date"/"no reminder", reminders ("remind", "!"), start ("starts"), the due
// date (the longest window of date words that the date parser reads) and the
// duration ("for", or a one-word duration such as "90m").
//
// The parser is a value: it holds a DateParser and one limit, reads no clock
// and changes nothing, so the same inputs always give the same result. `parse`
// cannot fail; words it cannot read stay in the title.
//
// Threading: like DateParser, copies may be used on different threads, but one
// instance must not be used from two threads at once.
//
// Implementation: QuickAddParser.cpp (the passes), ReminderPhrases.cpp (the
// phrase readers after "remind", "starts" and "for"), DateWordVocabulary.cpp
// (the word lists and the two date-word tests).

#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Foundation/Instant.h"
#include "QiroCore/Model/Due.h"
#include "QiroCore/Model/Priority.h"
#include "QiroCore/Model/Reminder.h"
#include "QiroCore/Parsing/DateParser.h"
#include "QiroCore/QuickAdd/QuickAddResult.h"
#include "QiroCore/QuickAdd/TextRange.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

namespace qiro {

class QuickAddParser {
public:
    using Mode = QuickAddMode;
    using Token = QuickAddToken;
    using Word = QuickAddWord;
    using Result = QuickAddResult;
    // Section names by project name in lower case.
    using SectionTable = QHash<QString, QStringList>;
    // Whether the word at an index is still free: neither claimed by an
    // earlier phrase nor marked literal.
    using IsFree = std::function<bool(qsizetype)>;

    // The most words one date phrase may span, after construction.
    static constexpr int kDefaultMaxDateWords = 10;

    explicit QuickAddParser(DateParser dateParser) : dateParser(std::move(dateParser)) {}

    DateParser dateParser;
    int maxDateWords = kDefaultMaxDateWords;

    // MARK: Parsing

    // `projects`: the project names the line may name. `sections`: section
    // names by lower-case project name. `defaultProject`: the project whose
    // sections apply when the line names none. `literal`: UTF-16 ranges the
    // user marked as plain text; a word overlapping one is never a field.
    // `fixedSchedule`: the input fixes due, start and duration, so date, start
    // and duration words stay in the title.
    Result parse(const QString& text, const QStringList& projects, Instant now, const SectionTable& sections = {},
                 const std::optional<QString>& defaultProject = std::nullopt, Mode mode = Mode::task,
                 const QList<TextRange>& literal = {}, bool fixedSchedule = false) const;

    // The words of a text: maximal runs of characters that are not white space.
    static QList<Word> words(const QString& text);

    // "p1".."p4" and "!!1".."!!4" (exact; pass the word in lower case).
    static std::optional<Priority> priority(QStringView word);

    // MARK: Reminder, start and duration phrases
    // Readers never change their inputs and never fail: what they cannot read
    // gives nothing and leaves the words free for later passes.

    struct DatePhrase {
        Instant date;
        bool hasTime = false;
        qsizetype end = 0;  // index of the phrase's last word
        friend bool operator==(const DatePhrase&, const DatePhrase&) = default;
    };
    struct ReminderPhrase {
        Reminder::Kind kind;
        qsizetype end = 0;      // index of the phrase's last word
        bool timeOnly = false;  // the words named only a time of day ("at 5pm")
        friend bool operator==(const ReminderPhrase&, const ReminderPhrase&) = default;
    };
    struct DurationPhrase {
        std::int64_t minutes = 0;
        qsizetype end = 0;  // index of the phrase's last word
        friend bool operator==(const DurationPhrase&, const DurationPhrase&) = default;
    };

    // The longest non-recurring date phrase in the words after index `k`.
    std::optional<DatePhrase> datePhraseAfter(qsizetype k, const QList<Word>& words, const IsFree& isFree,
                                              Instant now) const;
    // "at time", "30m before", "2 hours before", or a date ("tomorrow", "5pm") after index `k`.
    std::optional<ReminderPhrase> reminderPhrase(qsizetype k, const QList<Word>& words, const IsFree& isFree,
                                                 Instant now) const;
    // A time-only absolute reminder moves onto the day of the due date; any
    // other kind comes back unchanged.
    static Reminder::Kind anchorReminder(const Reminder::Kind& kind, bool timeOnly, const std::optional<Due>& due,
                                         const CivilCalendar& calendar);
    // "45m", "2h", "1h30", "1h30m" and, with days allowed, "3d".
    static std::optional<std::int64_t> durationWord(QStringView word, bool allowDays);
    // A number and a unit below a day, in one word ("90min") or two ("90 min"), from word `j`.
    static std::optional<DurationPhrase> durationPhrase(const QList<Word>& words, qsizetype j, const IsFree& isFree);
    // Minutes of one lower-case unit word ("min" 1, "hrs" 60, "days" 1440).
    static std::optional<std::int64_t> unitMinutes(QStringView word);

    // MARK: Date-word vocabulary
    // Lower-case words, built once on first use (thread-safe), never changed.

    static const QStringList& dateStartWords();     // may begin a date phrase
    static const QStringList& dateWords();          // may continue one (includes the start words)
    static const QStringList& ambiguousDateWords(); // never a due date on their own: may, march, sun, sat, mar
    static const QStringList& recurrenceWords();    // mark a recurrence: every, daily, ...

    enum class WordList { dateStart, date };
    // May this word stand in a date phrase: a numeric first character or one
    // of + - @ , ", else its leading letters in lower case are in the list.
    static bool isDateWord(QStringView word, WordList list);
    // Should this phrase go to the date parser: never a bare number or a
    // duration ("30 min", "an hour"), nor words ending in a one-word duration
    // not after "in" ("2pm 1h" is a time and a length); unless lenient, never
    // an ambiguous word alone.
    static bool isDateCandidate(QStringView phrase, bool lenient);

private:
    // Date answers by phrase within one call of `parse` (one `now`): the
    // windows of the due-date pass and the repeated attempts of a fixed
    // schedule ask about the same phrases again.
    using DateMemo = QHash<QString, std::optional<ParsedDate>>;

    Result parseOnce(const QString& text, const QList<Word>& words, const QStringList& projects, Instant now,
                     const SectionTable& sections, const std::optional<QString>& defaultProject, Mode mode,
                     const QList<TextRange>& literal, DateMemo& memo) const;
    // A word before "starts" whose leading letters name a recurrence ("every", "daily").
    static bool isRecurrenceWord(QStringView word);
    std::optional<ParsedDate> readDate(const QString& phrase, Instant now, DateMemo* memo) const;
    std::optional<DatePhrase> datePhraseAfter(qsizetype k, const QList<Word>& words, const IsFree& isFree,
                                              Instant now, DateMemo* memo) const;
    std::optional<ReminderPhrase> reminderPhrase(qsizetype k, const QList<Word>& words, const IsFree& isFree,
                                                 Instant now, DateMemo* memo) const;
};

}  // namespace qiro
