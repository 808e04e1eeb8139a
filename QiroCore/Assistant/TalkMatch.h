#pragma once
// Which project, section or task the owner's (or a model's) free words name,
// and the local talk matcher that answers the commonest requests without a
// model.
//
// Conventions:
// - Folding (`folded`, the same as text::fold): case, diacritics and widths
//   ignored, no locale.
// - Equal names (EqualNames.h): case and diacritics ignored, widths not, no
//   trimming.
// - Words: maximal runs of letters and numbers (SystemWords::words).
// - Stop words: 27 folded English words ("a", "the", "task", "my", ...).
//
// A namespace of pure functions. Those taking a Store read it on the main
// thread; the others may run on any thread.

#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Model/TaskItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <initializer_list>
#include <optional>

namespace qiro {

class Store;
struct Snapshot;

namespace TalkMatch {

// text::fold (case, diacritics and widths ignored), by a table for Latin text.
QString folded(const QString& text);

// The length `folded` gives the text, without folding it; none when the text
// holds a character past the Latin table (only folding can tell then).
std::optional<qsizetype> foldedLength(QStringView text);

// The 27 folded stop words.
const QSet<QString>& stopWords();

// Whether the folded text holds the folded phrase as a whole word or a whole run
// of words (not preceded or followed by a letter, a number or "_"). False for an
// empty phrase: "call" is in "Call Mom" and "call, then email", not in "recall"
// or "call_back"; "café" is in "CAFE opening hours".
bool containsWord(const QString& phrase, const QString& text);
// The same test on texts folded already, without a pattern: the phrase stands
// in the text with no letter, number or "_" just before or after it.
bool containsFoldedWord(QStringView foldedText, QStringView foldedPhrase);

// The live projects (not archived, or the Inbox) whose name equals `words`, with
// every live project below them; empty when none does. The words are not trimmed.
QSet<QUuid> projectIDs(const QString& words, const Store& store);
QSet<QUuid> projectIDs(const QString& words, const QList<Project>& projects);

// The candidates that the words name, in candidate order. Passes, the first that
// decides wins: exact title (two or more words), the words as a phrase inside the
// title (decides alone for one word, even when empty), then every significant
// word beginning a word of the title, of the title or description, and of the
// title, description or place text (decides, even when empty).
QList<TaskItem> tasks(const QString& words, const QList<TaskItem>& candidates, const Store& store);
QList<TaskItem> tasks(const QString& words, const QList<TaskItem>& candidates, const Snapshot& snapshot);

// The folded words of a text without stop words, order and repeats kept; all the
// words when every one is a stop word.
QStringList significantWords(const QString& text);

// Whether every token begins a word of at least one non-empty text (a token of
// four characters or more loses a final "s" first). False without tokens. Tokens
// must be folded already (significantWords are).
bool matchesAll(const QStringList& tokens, const QStringList& texts);
// matchesAll with the tokens prepared once, for testing many tasks' texts.
class WordMatcher {
public:
    explicit WordMatcher(const QStringList& tokens);
    bool matches(const QStringList& texts) const;
    bool matches(std::initializer_list<const QString*> texts) const;

private:
    struct Token {
        QString text;
        bool ascii = true;
        bool usable = false;
    };
    template <typename Texts>
    bool matchesAll(const Texts& texts) const;
    QList<Token> m_tokens;
};

// Whether `token` begins a word of `text`: the ASCII fast path, else the folded
// text, byte-wise again when it is ASCII. A token holding anything but letters and
// numbers begins no word.
bool wordBegins(const QString& token, const QString& text);
// The same answer the long way: fold the text, split it into words, compare
// prefixes. For tests of the fast path.
bool wordBeginsFolded(const QString& token, const QString& text);

// The project's name, a line feed, the section's name (empty parts when missing).
QString placeText(const TaskItem& task, const Store& store);
// The name of the first section with that id, or none.
std::optional<QString> sectionName(const QUuid& sectionID, const Store& store);

// Answers "what's due today", "what's overdue", references to the previous
// result ("show them", "show the third one") and "show <project>" without a
// model; none when the words are anything else, ambiguous, or name a label too.
// `projectNames`: the projects that are not archived, plus the Inbox.
// `labelNames`: the store's labels. The intent is built by the app (`origin` app)
// from the owner's own words.
std::optional<TalkIntent> localIntent(const QString& words, const QStringList& projectNames,
                                      const QStringList& labelNames, bool hasPreviousResult);

}  // namespace TalkMatch

}  // namespace qiro
