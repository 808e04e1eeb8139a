#include "QiroCore/Assistant/TalkMatch.h"

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/SystemWords.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Rules/ProjectTree.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Store/Store.h"

#include <QHash>

#include <functional>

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
    for (qsizetype i = 0; i + m <= n; ++i) {
        if (i > 0 && isAsciiAlnum(text[i - 1].unicode())) continue;
        qsizetype k = 0;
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

}  // namespace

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

bool containsWord(const QString& phrase, const QString& text) {
    if (phrase.isEmpty()) return false;
    return SystemWords::regexFor(SystemWords::wholeWordPattern(text::fold(phrase))).hasMatch(text::fold(text));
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
    const QString folded = text::fold(text);
    QStringList all;
    QStringList kept;
    for (QStringView word : SystemWords::words(folded)) {
        QString w = word.toString();
        if (!stopWords().contains(w)) kept.append(w);
        all.append(std::move(w));
    }
    return kept.isEmpty() ? all : kept;
}

bool wordBegins(const QString& token, const QString& text) {
    if (token.isEmpty() || text.isEmpty() || !isWordToken(token)) return false;
    const bool asciiToken = isAscii(token);
    if (asciiToken && isAscii(text)) return asciiWordBegins(token, text);
    const QString folded = text::fold(text);
    if (asciiToken && isAscii(folded)) return asciiWordBegins(token, folded);
    return splitWordBegins(token, folded);
}

bool wordBeginsFolded(const QString& token, const QString& text) {
    if (token.isEmpty() || text.isEmpty() || !isWordToken(token)) return false;
    return splitWordBegins(token, text::fold(text));
}

bool matchesAll(const QStringList& tokens, const QStringList& texts) {
    if (tokens.isEmpty()) return false;
    for (const QString& raw : tokens) {
        const QString token = withoutPluralS(raw);
        bool found = false;
        for (const QString& t : texts) {
            if (!t.isEmpty() && wordBegins(token, t)) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

QList<TaskItem> tasks(const QString& words, const QList<TaskItem>& candidates, const Snapshot& snapshot) {
    const QString trimmed = words.trimmed();
    if (trimmed.isEmpty()) return {};
    qsizetype count = 0;  // runs of characters other than white space
    for (qsizetype i = 0; i < trimmed.size(); ++i)
        if (!trimmed[i].isSpace() && (i == 0 || trimmed[i - 1].isSpace())) ++count;

    const QList<TaskItem> exact = keep(candidates, [&](const TaskItem& t) { return equalNames(t.content(), trimmed); });
    if (count >= 2 && !exact.isEmpty()) return exact;

    // Nothing below asks regexFor again while the reference is in use.
    const Regex& phrase = SystemWords::regexFor(SystemWords::wholeWordPattern(text::fold(trimmed)));
    const QList<TaskItem> phrased =
        keep(candidates, [&](const TaskItem& t) { return phrase.hasMatch(text::fold(t.content())); });
    if (count == 1 || !phrased.isEmpty()) return phrased;

    const QStringList tokens = significantWords(trimmed);
    QList<TaskItem> found = keep(candidates, [&](const TaskItem& t) { return matchesAll(tokens, {t.content()}); });
    if (!found.isEmpty()) return found;
    found = keep(candidates, [&](const TaskItem& t) { return matchesAll(tokens, {t.content(), t.description()}); });
    if (!found.isEmpty()) return found;
    const Places places(snapshot);
    return keep(candidates, [&](const TaskItem& t) {
        return matchesAll(tokens, {t.content(), t.description(), places.text(t)});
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
    for (const ProjectSection& s : store.snapshot().sections)
        if (s.id == sectionID) return s.name;
    return std::nullopt;
}

}  // namespace qiro::TalkMatch
