#include "QiroCore/Assistant/OwnerWords.h"

#include "QiroCore/Assistant/TalkMatch.h"

namespace qiro::OwnerWords {

namespace {

char32_t codeAt(const QString& s, qsizetype i, qsizetype* width) {
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        *width = 2;
        return QChar::surrogateToUcs4(c, s[i + 1]);
    }
    *width = 1;
    return c.unicode();
}

bool isWordCode(char32_t c) {
    return QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing ||
           QChar::category(c) == QChar::Mark_SpacingCombining;
}

bool isWordAt(const QString& s, qsizetype i) {
    if (i < 0 || i >= s.size())
        return false;
    qsizetype w = 0;
    return isWordCode(codeAt(s, i, &w));
}

bool isLetterAt(const QString& s, qsizetype i) {
    if (i < 0 || i >= s.size())
        return false;
    qsizetype w = 0;
    return QChar::isLetter(codeAt(s, i, &w));
}

// A joiner inside a word: an apostrophe between letters, or "-", "/", ".",
// ":", "_" between letters or digits.
bool joinsAt(const QString& s, qsizetype i) {
    const QChar c = s[i];
    if (c == u'\'' || c == QChar(0x2019))
        return isLetterAt(s, i - 1) && isLetterAt(s, i + 1);
    if (c == u'-' || c == u'/' || c == u'.' || c == u':' || c == u'_')
        return isWordAt(s, i - 1) && isWordAt(s, i + 1);
    return false;
}

bool opensDouble(QChar c) {
    return c == u'"' || c == QChar(0x201C) || c == QChar(0x201E);
}

bool closesDouble(QChar c) {
    return c == u'"' || c == QChar(0x201D) || c == QChar(0x201C);
}

bool opensSingle(const QString& s, qsizetype i) {
    const QChar c = s[i];
    return (c == u'\'' || c == QChar(0x2018)) && !isLetterAt(s, i - 1);
}

// The end of a quoted name opened at `i` (the index of its closing mark), or -1.
qsizetype quoteEnd(const QString& s, qsizetype i) {
    if (opensDouble(s[i])) {
        for (qsizetype j = i + 1; j < s.size(); ++j)
            if (closesDouble(s[j]))
                return j;
        return -1;
    }
    if (opensSingle(s, i)) {
        for (qsizetype j = i + 1; j < s.size(); ++j)
            if ((s[j] == u'\'' || s[j] == QChar(0x2019)) && !isLetterAt(s, j + 1) && !(isLetterAt(s, j - 1) && isLetterAt(s, j + 1)))
                return j;
        return -1;
    }
    return -1;
}

}  // namespace

bool Token::isAnyOf(std::initializer_list<const char*> words) const {
    if (kind != Kind::word)
        return false;
    for (const char* w : words)
        if (text == QLatin1String(w))
            return true;
    return false;
}

QString Line::typedSpan(qsizetype first, qsizetype last) const {
    if (first >= last || first < 0 || last > tokens.size())
        return {};
    return typed.mid(tokens[first].from, tokens[last - 1].to - tokens[first].from);
}

QString Line::foldedSpan(qsizetype first, qsizetype last) const {
    if (first >= last || first < 0 || last > tokens.size())
        return {};
    return folded.mid(tokens[first].foldFrom, tokens[last - 1].foldTo - tokens[first].foldFrom);
}

QString straightened(QString text) {
    return text.replace(QChar(0x2019), QLatin1Char('\''));
}

Line tokenize(const QString& words) {
    Line line;
    line.typed = words;
    const QString& s = words;
    qsizetype i = 0;
    qsizetype gapFrom = 0;
    const auto flushGap = [&](qsizetype upTo) {
        if (upTo > gapFrom)
            line.folded += straightened(s.mid(gapFrom, upTo - gapFrom).toLower());
    };
    while (i < s.size()) {
        qsizetype width = 1;
        const char32_t c = codeAt(s, i, &width);
        if (isWordCode(c)) {
            qsizetype j = i + width;
            while (j < s.size()) {
                qsizetype w = 1;
                if (isWordCode(codeAt(s, j, &w)) || (joinsAt(s, j) && j + 1 < s.size())) {
                    j += joinsAt(s, j) ? 1 : w;
                    continue;
                }
                break;
            }
            flushGap(i);
            Token t;
            t.kind = Token::Kind::word;
            t.from = i;
            t.to = j;
            t.text = TalkMatch::folded(straightened(s.mid(i, j - i)));
            t.foldFrom = line.folded.size();
            line.folded += t.text;
            t.foldTo = line.folded.size();
            line.tokens.append(t);
            i = j;
            gapFrom = i;
            continue;
        }
        if (const qsizetype end = quoteEnd(s, i); end > i) {
            flushGap(i);
            Token t;
            t.kind = Token::Kind::quoted;
            t.from = i;
            t.to = end + 1;
            t.text = TalkMatch::folded(s.mid(i + 1, end - i - 1)).trimmed();
            line.folded += u'"';
            t.foldFrom = line.folded.size();
            line.folded += t.text;
            t.foldTo = line.folded.size();
            line.folded += u'"';
            line.tokens.append(t);
            i = end + 1;
            gapFrom = i;
            continue;
        }
        if (!QChar::isSpace(c)) {
            flushGap(i);
            Token t;
            t.kind = Token::Kind::mark;
            t.from = i;
            t.to = i + width;
            t.text = s.mid(i, width);
            t.foldFrom = line.folded.size();
            line.folded += t.text;
            t.foldTo = line.folded.size();
            line.tokens.append(t);
            gapFrom = i + width;
        }
        i += width;
    }
    flushGap(s.size());
    return line;
}

}  // namespace qiro::OwnerWords
