#include "QiroCore/Assistant/TalkNames.h"

#include "QiroCore/Assistant/SystemWords.h"
#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Parsing/Regex.h"

namespace qiro::TalkNames {

namespace {

bool isNameTrim(QChar c) {
    switch (c.unicode()) {
    case u'"':
    case u'\'':
    case 0x201C:
    case 0x201D:
    case 0x2018:
    case 0x2019:
    case u'@':
    case u'#':
        return true;
    default:
        return false;
    }
}

}  // namespace

QString stripCourtesyWords(const QString& text) {
    static const Regex opening(QStringLiteral("^(?:please|pls|kiv|hey kiv|can you|could you|would you|will you)[,\\s]+"));
    static const Regex closing(QStringLiteral("[\\s,]*(?:please|thanks|thank you)?[.!?]*$"));
    QString s = text.trimmed();
    while (const std::optional<RegexMatch> m = opening.firstMatch(s)) {
        if (m->end() == m->start())
            break;
        s.remove(m->start(), m->end() - m->start());
    }
    if (const std::optional<RegexMatch> m = closing.firstMatch(s))
        s.remove(m->start(), m->end() - m->start());
    return s;
}

std::optional<Groups> wholeMatchGroups(const QString& pattern, const QString& text) {
    const Regex& regex = SystemWords::regexFor(QStringLiteral("^") + pattern + QStringLiteral("$"));
    const std::optional<RegexMatch> m = regex.firstMatch(text);
    if (!m)
        return std::nullopt;
    Groups groups;
    for (int g = 0; g < m->size(); ++g)
        groups.append(m->has(g) ? std::optional<QString>(m->captured(text, g)) : std::nullopt);
    return groups;
}

QString cleanName(const QString& text) {
    const QString t = text.trimmed();
    qsizetype start = 0;
    qsizetype end = t.size();
    while (start < end && isNameTrim(t[start]))
        ++start;
    while (end > start && isNameTrim(t[end - 1]))
        --end;
    return t.mid(start, end - start).trimmed();
}

QString normalizedName(const QString& text) {
    QString s = cleanName(text);
    s.replace(QLatin1Char('_'), QLatin1Char(' '));
    return TalkMatch::folded(s.simplified());
}

QString singularName(const QString& text) {
    const QString s = normalizedName(text);
    const int length = text::graphemeCount(s);
    if (length >= 4 && s.endsWith(u"ies"))
        return s.left(s.size() - 3) + QLatin1Char('y');
    for (const char16_t* ending : {u"sses", u"xes", u"zes", u"ches", u"shes"})
        if (s.endsWith(QStringView(ending)))
            return s.left(s.size() - 2);
    if (length >= 4 && s.endsWith(u's') && !s.endsWith(u"ss"))
        return s.left(s.size() - 1);
    return s;
}

QStringList nameWords(const QString& text) {
    QStringList out;
    const QString normal = normalizedName(text);  // the words are views into it
    for (QStringView w : SystemWords::words(normal))
        out.append(singularName(w.toString()));
    return out;
}

bool containsNameWords(const QString& name, const QString& text) {
    const QStringList a = nameWords(name);
    const QStringList b = nameWords(text);
    if (a.isEmpty() || a.size() > b.size())
        return false;
    for (qsizetype i = 0; i + a.size() <= b.size(); ++i) {
        bool same = true;
        for (qsizetype j = 0; j < a.size() && same; ++j)
            same = b[i + j] == a[j];
        if (same)
            return true;
    }
    return false;
}

std::optional<QString> matchName(const QString& name, const QStringList& candidates) {
    QStringList kept;
    const QString normal = normalizedName(name);
    for (const QString& c : candidates)
        if (normalizedName(c) == normal)
            kept.append(c);
    if (kept.isEmpty()) {
        const QString singular = singularName(name);
        for (const QString& c : candidates)
            if (singularName(c) == singular)
                kept.append(c);
    }
    if (kept.isEmpty())
        return std::nullopt;
    if (kept.size() > 1)
        talkToolFailure(QStringLiteral("Several names match ") + name + QStringLiteral("; which one do you mean?"));
    return kept.front();
}

QStringList splitNameList(const QString& text) {
    QStringList pieces;
    QString current;
    std::optional<QChar> closing;
    auto finish = [&] {
        pieces.append(current);
        current.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (closing) {
            current += c;
            if (c == *closing)
                closing.reset();
            continue;
        }
        if (c == u'"') {
            closing = QChar(u'"');
            current += c;
        } else if (c == QChar(0x201C)) {
            closing = QChar(0x201D);
            current += c;
        } else if (c == QChar(0x2018)) {
            closing = QChar(0x2019);
            current += c;
        } else if (c == u'\'' && current.trimmed().isEmpty()) {
            closing = QChar(u'\'');
            current += c;
        } else if (c == u',') {
            finish();
        } else if (QStringView(text).mid(i, 5).compare(u" and ", Qt::CaseInsensitive) == 0) {
            finish();
            i += 4;
        } else {
            current += c;
        }
    }
    finish();
    QStringList out;
    for (const QString& piece : pieces) {
        const QString name = cleanName(piece);
        if (!name.isEmpty())
            out.append(name);
    }
    return out;
}

}  // namespace qiro::TalkNames
