#pragma once
// The owner's words as a line of tokens for the request grammar: words (runs
// of letters, marks and digits, joined across an apostrophe between letters
// and across "-", "/", ".", ":" or "_" between letters or digits), quoted names
// (straight or typographic double quotes, single quotes not touching a letter)
// and single marks. Every token keeps where it stands in the typed words and
// in the folded line, the words folded as TalkMatch::folded folds them and
// the gaps between them kept, so a folded name can be looked up as a phrase
// of the folded line.
//
// Pure functions of text; any thread.

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace qiro::OwnerWords {

struct Token {
    enum class Kind { word, quoted, mark };
    Kind kind = Kind::word;
    QString text;             // folded; a quoted name's inner words folded; a mark as typed
    qsizetype from = 0;       // in the typed words (a quoted name with its marks)
    qsizetype to = 0;
    qsizetype foldFrom = 0;   // in the folded line (a quoted name without its marks)
    qsizetype foldTo = 0;

    bool is(const char* word) const { return kind == Kind::word && text == QLatin1String(word); }
    bool isMark(char16_t mark) const { return kind == Kind::mark && text.size() == 1 && text[0] == QChar(mark); }
    bool isAnyOf(std::initializer_list<const char*> words) const;
};

struct Line {
    QString typed;
    QString folded;
    QList<Token> tokens;

    // The typed words from token `first` to the end of token `last - 1`; empty for none.
    QString typedSpan(qsizetype first, qsizetype last) const;
    // The same stretch of the folded line.
    QString foldedSpan(qsizetype first, qsizetype last) const;
};

Line tokenize(const QString& words);

// Straight apostrophes for typographic ones.
QString straightened(QString text);

}  // namespace qiro::OwnerWords
