#include "QiroCore/Assistant/TalkMatch.h"

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/SystemWords.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Rules/ProjectTree.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Store/Store.h"

#include <QHash>

#include <algorithm>
#include <array>

#include <functional>
#include <optional>
#include <vector>

namespace qiro::TalkMatch {

namespace {

bool isAscii(QStringView s) {
    for (const QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

bool isAsciiAlnum(char16_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char16_t asciiLower(char16_t c) {
    return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
}

// Every character a letter or a number (a token outside that begins no word).
bool isWordToken(const QString& token) {
    const QList<QStringView> parts = SystemWords::words(token);
    return parts.size() == 1 && parts.front().size() == token.size();
}

// Byte-wise: a word starts at the text's start or after a character that,
// lower-cased, is no ASCII letter or digit.
bool asciiWordBegins(QStringView token, QStringView text) {
    const qsizetype m = token.size();
    const qsizetype n = text.size();
    if (m == 0) return false;
    const char16_t first = token[0].unicode();
    for (qsizetype i = 0; i + m <= n; ++i) {
        if (asciiLower(text[i].unicode()) != first) continue;
        if (i > 0 && isAsciiAlnum(text[i - 1].unicode())) continue;
        qsizetype k = 1;
        while (k < m && asciiLower(text[i + k].unicode()) == token[k].unicode()) ++k;
        if (k == m) return true;
    }
    return false;
}

bool splitWordBegins(const QString& token, const QString& foldedText) {
    for (QStringView word : SystemWords::words(foldedText))
        if (word.startsWith(token)) return true;
    return false;
}

// A text prepared once for many tokens: folded only when it is not ASCII.
struct Haystack {
    explicit Haystack(const QString& text) : text(text), ascii(isAscii(text)) {
        if (!ascii) {
            folded = TalkMatch::folded(text);
            foldedAscii = isAscii(folded);
        }
    }
    const QString& text;
    bool ascii;
    QString folded;
    bool foldedAscii = false;
};

// Whether a prepared token (usable: letters and numbers only) begins a word of the text.
bool begins(const QString& token, bool tokenAscii, bool usable, const Haystack& h) {
    if (!usable || h.text.isEmpty()) return false;
    // Folding ASCII gives ASCII, whose words a token with other characters never begins.
    if (h.ascii) return tokenAscii && asciiWordBegins(token, h.text);
    if (tokenAscii && h.foldedAscii) return asciiWordBegins(token, h.folded);
    return splitWordBegins(token, h.folded);
}

const QString& textOf(const QString& s) {
    return s;
}
const QString& textOf(const QString* s) {
    return *s;
}

QString withoutPluralS(const QString& token) {
    if (!token.endsWith(QLatin1Char('s'))) return token;
    const int length = isAscii(token) ? static_cast<int>(token.size()) : text::graphemeCount(token);
    return length >= 4 ? token.chopped(1) : token;
}

// Project and section names by id, for many place texts at once.
struct Places {
    QHash<QUuid, QString> projects;
    QHash<QUuid, QString> sections;

    explicit Places(const Snapshot& snapshot) {
        for (const Project& p : snapshot.projects)
            if (!projects.contains(p.id)) projects.insert(p.id, p.name);
        for (const ProjectSection& s : snapshot.sections)
            if (!sections.contains(s.id)) sections.insert(s.id, s.name);
    }
    QString text(const TaskItem& task) const {
        const QString section = task.sectionID() ? sections.value(*task.sectionID()) : QString();
        return projects.value(task.projectID()) + QLatin1Char('\n') + section;
    }
};

QList<TaskItem> keep(const QList<TaskItem>& candidates, const std::function<bool(const TaskItem&)>& test) {
    QList<TaskItem> out;
    for (const TaskItem& t : candidates)
        if (test(t)) out.append(t);
    return out;
}

// Below U+0250 (Latin-1 and Latin Extended-A/B) no character combines with
// another, so folding a text is folding each character on its own.
constexpr char16_t kTableEnd = 0x250;

struct LatinFold {
    std::array<char16_t, 4> units{};
    int length = 0;
};

const std::array<LatinFold, kTableEnd>& latinFolds() {
    static const std::array<LatinFold, kTableEnd> table = [] {
        std::array<LatinFold, kTableEnd> out;
        for (char16_t c = 0; c < kTableEnd; ++c) {
            const QString f = text::fold(QString(QChar(c)));
            Q_ASSERT(f.size() <= 4);
            out[c].length = static_cast<int>(std::min<qsizetype>(f.size(), 4));
            for (int i = 0; i < out[c].length; ++i) out[c].units[i] = f[i].unicode();
        }
        return out;
    }();
    return table;
}

}  // namespace

QString folded(const QString& text) {
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= kTableEnd) return text::fold(text);
        ascii = ascii && c.unicode() < 0x80;
    }
    if (ascii) return text.toLower();
    const auto& table = latinFolds();
    QString out(text.size() * 4, Qt::Uninitialized);
    char16_t* write = reinterpret_cast<char16_t*>(out.data());
    qsizetype length = 0;
    for (const QChar c : text) {
        const LatinFold& f = table[c.unicode()];
        for (int i = 0; i < f.length; ++i) write[length++] = f.units[i];
    }
    out.truncate(length);
    return out;
}

std::optional<qsizetype> foldedLength(QStringView text) {
    const auto& table = latinFolds();
    qsizetype length = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            ++length;
            continue;
        }
        if (u >= kTableEnd) return std::nullopt;
        length += table[u].length;
    }
    return length;
}

const QSet<QString>& stopWords() {
    static const QSet<QString> words{
        QStringLiteral("a"),        QStringLiteral("an"),        QStringLiteral("the"),        QStringLiteral("about"),
        QStringLiteral("anything"), QStringLiteral("something"), QStringLiteral("everything"), QStringLiteral("task"),
        QStringLiteral("tasks"),    QStringLiteral("todo"),      QStringLiteral("my"),         QStringLiteral("for"),
        QStringLiteral("of"),       QStringLiteral("on"),        QStringLiteral("in"),         QStringLiteral("to"),
        QStringLiteral("with"),     QStringLiteral("and"),       QStringLiteral("any"),        QStringLiteral("that"),
        QStringLiteral("this"),     QStringLiteral("one"),       QStringLiteral("thing"),      QStringLiteral("things"),
        QStringLiteral("stuff"),    QStringLiteral("regarding"), QStringLiteral("re"),
    };
    return words;
}

bool containsFoldedWord(QStringView foldedText, QStringView foldedPhrase) {
    return SystemWords::holdsWholeWord(foldedText, foldedPhrase);
}

bool containsWord(const QString& phrase, const QString& text) {
    if (phrase.isEmpty()) return false;
    return containsFoldedWord(folded(text), folded(phrase));
}

QSet<QUuid> projectIDs(const QString& words, const QList<Project>& projects) {
    QSet<QUuid> live;
    for (const Project& p : projects)
        if (!p.isArchived()) live.insert(p.id);
    QSet<QUuid> collected;
    for (const Project& p : projects) {
        if (!live.contains(p.id) || !equalNames(p.name, words)) continue;
        collected.unite(ProjectTree::descendantIDs(p.id, projects));
    }
    return collected.intersect(live);
}

QSet<QUuid> projectIDs(const QString& words, const Store& store) {
    return projectIDs(words, store.snapshot().projects);
}

QStringList significantWords(const QString& text) {
    const QString foldedText = folded(text);
    QStringList all;
    QStringList kept;
    for (QStringView word : SystemWords::words(foldedText)) {
        QString w = word.toString();
        if (!stopWords().contains(w)) kept.append(w);
        all.append(std::move(w));
    }
    return kept.isEmpty() ? all : kept;
}

bool wordBegins(const QString& token, const QString& text) {
    return begins(token, isAscii(token), !token.isEmpty() && isWordToken(token), Haystack(text));
}

bool wordBeginsFolded(const QString& token, const QString& text) {
    if (token.isEmpty() || text.isEmpty() || !isWordToken(token)) return false;
    return splitWordBegins(token, text::fold(text));  // the reference path: ICU's folding
}

WordMatcher::WordMatcher(const QStringList& tokens) {
    m_tokens.reserve(tokens.size());
    for (const QString& raw : tokens) {
        const QString token = withoutPluralS(raw);
        m_tokens.append(Token{token, isAscii(token), !token.isEmpty() && isWordToken(token)});
    }
}

template <typename Texts>
bool WordMatcher::matchesAll(const Texts& texts) const {
    if (m_tokens.isEmpty()) return false;
    std::optional<Haystack> prepared[8];
    std::vector<std::optional<Haystack>> more;
    const std::size_t count = texts.size();
    if (count > std::size(prepared)) more.resize(count);
    std::optional<Haystack>* slots = count > std::size(prepared) ? more.data() : prepared;
    for (const Token& token : m_tokens) {
        bool found = false;
        std::size_t i = 0;
        for (auto it = texts.begin(); it != texts.end() && !found; ++it, ++i) {
            const QString& text = textOf(*it);
            if (text.isEmpty()) continue;
            if (!slots[i]) slots[i].emplace(text);
            found = begins(token.text, token.ascii, token.usable, *slots[i]);
        }
        if (!found) return false;
    }
    return true;
}

bool WordMatcher::matches(const QStringList& texts) const {
    return matchesAll(texts);
}

bool WordMatcher::matches(std::initializer_list<const QString*> texts) const {
    return matchesAll(texts);
}

bool matchesAll(const QStringList& tokens, const QStringList& texts) {
    return WordMatcher(tokens).matches(texts);
}

QList<TaskItem> tasks(const QString& words, const QList<TaskItem>& candidates, const Snapshot& snapshot) {
    const QString trimmed = words.trimmed();
    if (trimmed.isEmpty()) return {};
    qsizetype count = 0;  // runs of characters other than white space
    for (qsizetype i = 0; i < trimmed.size(); ++i)
        if (!trimmed[i].isSpace() && (i == 0 || trimmed[i - 1].isSpace())) ++count;

    // The name's key once, not once per title.
    const bool asciiName = isAscii(trimmed);
    const QString nameKeyOfWords = nameKey(trimmed);
    const QList<TaskItem> exact = keep(candidates, [&](const TaskItem& t) {
        if (asciiName && isAscii(t.content()))
            return t.content().compare(trimmed, Qt::CaseInsensitive) == 0;
        return hasNameKey(t.content(), nameKeyOfWords);
    });
    if (count >= 2 && !exact.isEmpty()) return exact;

    // Folded on both sides and tested at word edges, with no pattern.
    const QString foldedPhrase = folded(trimmed);
    const QList<TaskItem> phrased = keep(candidates, [&](const TaskItem& t) {
        // An ASCII title folds to its lower case; the case-insensitive search rules most titles out first.
        if (isAscii(t.content()))
            return t.content().contains(foldedPhrase, Qt::CaseInsensitive) &&
                   containsFoldedWord(t.content().toLower(), foldedPhrase);
        return containsFoldedWord(folded(t.content()), foldedPhrase);
    });
    if (count == 1 || !phrased.isEmpty()) return phrased;

    const WordMatcher tokens(significantWords(trimmed));
    QList<TaskItem> found = keep(candidates, [&](const TaskItem& t) { return tokens.matches({&t.content()}); });
    if (!found.isEmpty()) return found;
    found = keep(candidates, [&](const TaskItem& t) { return tokens.matches({&t.content(), &t.description()}); });
    if (!found.isEmpty()) return found;
    const Places places(snapshot);
    return keep(candidates, [&](const TaskItem& t) {
        const QString place = places.text(t);
        return tokens.matches({&t.content(), &t.description(), &place});
    });
}

QList<TaskItem> tasks(const QString& words, const QList<TaskItem>& candidates, const Store& store) {
    return tasks(words, candidates, store.snapshot());
}

QString placeText(const TaskItem& task, const Store& store) {
    QString project;
    for (const Project& p : store.snapshot().projects) {
        if (p.id == task.projectID()) {
            project = p.name;
            break;
        }
    }
    const QString section = task.sectionID() ? sectionName(*task.sectionID(), store).value_or(QString()) : QString();
    return project + QLatin1Char('\n') + section;
}

std::optional<QString> sectionName(const QUuid& sectionID, const Store& store) {
    const std::optional<ProjectSection> section = store.section(sectionID);
    return section ? std::optional(section->name) : std::nullopt;
}

}  // namespace qiro::TalkMatch
