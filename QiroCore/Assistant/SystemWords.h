#pragma once
// The fixed notices assistant runs post on a task (a model-service failure, a
// time, turn or spend limit, a task too long to read), the test that tells such
// a notice from a real answer, and three small word utilities the talk matching
// and the grounding of intents share.
//
// Whoever posts a notice must post exactly one of these sentences (or a spend
// notice: a prefix, any limit text, " limit."), or `isLimitStop` misses it and
// the assistant would quote its own notice back as an answer.
//
// A namespace of pure functions; the sentence sets are built once (thread-safe).
// Any thread.

#include "QiroCore/Model/Comment.h"
#include "QiroCore/Parsing/Regex.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace qiro::SystemWords {

// The run notices, in their order.
const QStringList& runNotices();
// The spend notices' openings: "I've used this month's ", "... today's ",
// "... this task's ", and "Close to this task's " (a refusal that says what
// was spent and what is set aside, "… limit: $0.12 spent.").
const QStringList& spendLimitPrefixes();

// Whether the text, trimmed, is a notice: a model-service sentence exactly, a
// spend notice, or a run notice with or without its final full stop.
bool isStopText(const QString& text);
// Whether an assistant comment is a notice rather than an answer: a system
// comment always is; an owner's comment never is.
bool isLimitStop(const Comment& comment);

// The words of a text in order: maximal runs of letters and numbers (a
// combining mark stays with the letter before it); anything else separates.
// Views into `text`, which must outlive them; never an empty word.
QList<QStringView> words(QStringView text);
// The maximal runs of characters `accept` takes, told whether a run is open;
// views into `text`. The word splitters of the assistant are made of it.
QList<QStringView> runs(QStringView text, bool (*accept)(char32_t c, bool inRun));
// The same words as copies.
QStringList wordList(const QString& text);

// For every match of the pattern (compiled case-insensitively through the shared
// cache) in the whole text, the text of its first group trimmed, in match order;
// matches whose first group took no part are skipped. An invalid pattern gives
// the empty list.
QStringList captures(const QString& pattern, const QString& text);
// Whether the text holds the word as a whole word, case-insensitively: not
// preceded or followed by a letter, a number or "_". False for an empty word.
// Both sides case-folded and compared directly; no pattern is built.
bool containsWord(const QString& word, const QString& text);
// Whether `text` holds `word` exactly, with no letter, number or "_" just
// before or after it. No case is ignored: fold both sides first.
bool holdsWholeWord(QStringView text, QStringView word);
// The whole-word pattern of a literal phrase:
// "(?<![\p{L}\p{N}_])" + the phrase escaped + "(?![\p{L}\p{N}_])".
QString wholeWordPattern(const QString& phrase);
// The phrase as a pattern that matches exactly itself.
QString escapedPattern(const QString& phrase);
// A Regex for the pattern kept per thread (at most 256), so repeated patterns
// reuse their compiled matcher. Use the reference at once: the next call on
// this thread may invalidate it.
const Regex& regexFor(const QString& pattern);

}  // namespace qiro::SystemWords
