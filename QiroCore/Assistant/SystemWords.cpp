#include "QiroCore/Assistant/SystemWords.h"

#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/Parsing/Regex.h"

#include <QHash>
#include <QSet>

namespace qiro::SystemWords {

namespace {

struct Sentences {
    QSet<QString> modelService;
    QSet<QString> run;
};

const Sentences& sentences() {
    static const Sentences s = [] {
        Sentences out;
        for (OpenRouterFailure f : kAllOpenRouterFailures) out.modelService.insert(sentence(f));
        for (const QString& notice : runNotices()) out.run.insert(notice);
        return out;
    }();
    return s;
}

bool isMark(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return false;
    }
}

}  // namespace

const Regex& regexFor(const QString& pattern) {
    // Each Regex keeps a matcher per thread; keeping the objects keeps those.
    thread_local QHash<QString, Regex> regexes;
    auto it = regexes.constFind(pattern);
    if (it != regexes.constEnd()) return *it;
    if (regexes.size() >= 256) regexes.clear();
    return *regexes.insert(pattern, Regex(pattern));
}

const QStringList& runNotices() {
    static const QStringList notices{
        QStringLiteral("The task or monthly budget is used up."),
        QStringLiteral("This task reached its time limit."),
        QStringLiteral("This task reached its time or turn limit."),
        QStringLiteral("I could not finish safely. This task needs your help."),
        QStringLiteral("This task stopped making progress. You can try again."),
        QStringLiteral("This task is too long for Kiv to read. Shorten it and hold again."),
        QStringLiteral("This task is too long for Orlo to read. Shorten it and hold again."),
        QStringLiteral("Couldn't save this hand-off. Please try again."),
    };
    return notices;
}

const QStringList& spendLimitPrefixes() {
    static const QStringList prefixes{
        QStringLiteral("I've used this month's "),
        QStringLiteral("I've used today's "),
        QStringLiteral("I've used this task's "),
        QStringLiteral("Close to this task's "),
    };
    return prefixes;
}

bool isStopText(const QString& text) {
    const QString trimmed = text.trimmed();
    const Sentences& s = sentences();
    if (s.modelService.contains(trimmed)) return true;
    for (const QString& prefix : spendLimitPrefixes())
        if (trimmed.startsWith(prefix) &&
            (trimmed.endsWith(QLatin1String(" limit.")) || trimmed.contains(QLatin1String(" limit: "))))
            return true;
    if (trimmed.endsWith(QLatin1Char('.'))) return s.run.contains(trimmed);
    return s.run.contains(trimmed + QLatin1Char('.'));
}

bool isLimitStop(const Comment& comment) {
    if (comment.author != Comment::Author::agent) return false;
    if (comment.system.value_or(false)) return true;
    return isStopText(comment.body);
}

QList<QStringView> runs(QStringView text, bool (*accept)(char32_t c, bool inRun)) {
    QList<QStringView> out;
    qsizetype start = -1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        char32_t c = text[i].unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        if (accept(c, start >= 0)) {
            if (start < 0) start = i;
        } else if (start >= 0) {
            out.append(text.mid(start, i - start));
            start = -1;
        }
        i += width;
    }
    if (start >= 0) out.append(text.mid(start));
    return out;
}

QList<QStringView> words(QStringView text) {
    return runs(text, [](char32_t c, bool inRun) { return QChar::isLetterOrNumber(c) || (inRun && isMark(c)); });
}

QStringList wordList(const QString& text) {
    QStringList out;
    for (QStringView w : words(text)) out.append(w.toString());
    return out;
}

QStringList captures(const QString& pattern, const QString& text) {
    QStringList out;
    for (const RegexMatch& m : regexFor(pattern).allMatches(text)) {
        if (!m.has(1)) continue;
        out.append(m.captured(text, 1).trimmed());
    }
    return out;
}

QString escapedPattern(const QString& phrase) {
    QString out;
    out.reserve(phrase.size() * 2);
    for (qsizetype i = 0; i < phrase.size(); ++i) {
        const QChar c = phrase[i];
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) {
            out += c;
        } else if (u >= 0x80 && c.isLetterOrNumber()) {
            out += c;
        } else if (c.isHighSurrogate() && i + 1 < phrase.size() && phrase[i + 1].isLowSurrogate()) {
            out += QStringLiteral("\\x{%1}").arg(QChar::surrogateToUcs4(c, phrase[i + 1]), 0, 16);
            ++i;
        } else {
            // Everything else by its number, so no character can mean syntax.
            out += QStringLiteral("\\x{%1}").arg(static_cast<uint>(u), 0, 16);
        }
    }
    return out;
}

QString wholeWordPattern(const QString& phrase) {
    return QStringLiteral("(?<![\\p{L}\\p{N}_])") + escapedPattern(phrase) + QStringLiteral("(?![\\p{L}\\p{N}_])");
}

namespace {

bool isWordChar(char32_t c) {
    return QChar::isLetter(c) || QChar::isNumber(c) || c == u'_';
}

char32_t codePointBefore(QStringView text, qsizetype at) {
    if (at <= 0) return 0;
    const QChar low = text[at - 1];
    if (low.isLowSurrogate() && at >= 2 && text[at - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[at - 2], low);
    return low.unicode();
}

char32_t codePointAt(QStringView text, qsizetype at) {
    if (at >= text.size()) return 0;
    const QChar high = text[at];
    if (high.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(high, text[at + 1]);
    return high.unicode();
}

}  // namespace

bool holdsWholeWord(QStringView text, QStringView word) {
    if (word.isEmpty()) return false;
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        if (!isWordChar(codePointBefore(text, at)) && !isWordChar(codePointAt(text, at + word.size())))
            return true;
    }
    return false;
}

bool containsWord(const QString& word, const QString& text) {
    if (word.isEmpty()) return false;
    return holdsWholeWord(text.toCaseFolded(), word.toCaseFolded());
}

}  // namespace qiro::SystemWords
