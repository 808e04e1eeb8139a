#include "QiroCore/Store/TaskSearch.h"

#include "QiroCore/Foundation/Text.h"

#include <QStringBuilder>
#include <QStringView>

#include <cstring>
#include <vector>
#include <unicode/uchar.h>

namespace qiro {

namespace {

bool isWhiteSpace(char32_t c) {
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool isWordSeparator(char32_t c) {
    return isWhiteSpace(c) || (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_P_MASK) != 0;
}

// The maximal runs of code points that are not separators, in order.
template <typename Separator>
QStringList splitAt(const QString& text, Separator isSeparator) {
    QStringList parts;
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        if (isSeparator(c)) {
            if (start >= 0)
                parts.append(text.mid(start, i - start));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
        i += width;
    }
    if (start >= 0)
        parts.append(text.mid(start));
    return parts;
}

QByteArray foldedBytes(const QString& text) {
    return text::fold(text).toUtf8();
}

// The plain byte search: does `word` occur as a contiguous run inside `text`?
bool contains(const QByteArray& text, const QByteArray& word) {
    if (word.size() > text.size())
        return false;
    return memmem(text.constData(), static_cast<size_t>(text.size()), word.constData(),
                  static_cast<size_t>(word.size())) != nullptr;
}

}  // namespace

const QUuid& TaskSearch::Result::id() const {
    if (const TaskItem* t = task())
        return t->id();
    return std::get<Project>(m_value).id;
}

QSet<QString> TaskSearch::wordSet(const QString& text) {
    const QStringList words = splitAt(text::fold(text), isWordSeparator);
    return QSet<QString>(words.begin(), words.end());
}

TaskSearch::Entry TaskSearch::entry(const TaskItem& task, const QHash<QUuid, QStringList>& commentsByTask) {
    QStringList parts;
    parts.append(task.description());
    parts.append(task.labels());
    parts.append(commentsByTask.value(task.id()));
    const QString notes = parts.join(QLatin1Char(' '));

    std::optional<QSet<QString>> completedWords;
    if (task.isCompleted())
        completedWords = wordSet(task.content() % QLatin1Char(' ') % notes);  // exact length: see TextArena
    return Entry{Result(task), foldedBytes(task.content()), foldedBytes(notes), std::move(completedWords)};
}

TaskSearch TaskSearch::build(const QList<TaskItem>& tasks, const QList<Project>& projects,
                             const QList<Comment>& comments) {
    QSet<QUuid> projectIDs;
    projectIDs.reserve(projects.size());
    for (const Project& p : projects)
        projectIDs.insert(p.id);

    QHash<QUuid, QStringList> commentsByTask;
    for (const Comment& c : comments)
        commentsByTask[c.taskID].append(c.body);

    TaskSearch search;
    search.entries.reserve(projects.size() + tasks.size());
    for (const Project& p : projects)
        search.entries.append(Entry{Result(p), foldedBytes(p.name), QByteArray(), std::nullopt});
    for (const TaskItem& t : tasks) {
        if (projectIDs.contains(t.projectID()))
            search.entries.append(entry(t, commentsByTask));
    }
    return search;
}

QList<TaskSearch::Result> TaskSearch::search(const QString& query, bool includeCompleted) const {
    QList<QByteArray> words;
    const QStringList split = splitAt(text::fold(query), isWhiteSpace);
    for (const QString& w : split)
        words.append(w.toUtf8());
    if (words.isEmpty())
        return {};
    const QSet<QString> queryWords = includeCompleted ? wordSet(query) : QSet<QString>();

    // Positions first: results are copied once, into a list of the right size.
    std::vector<qsizetype> titleMatches;
    std::vector<qsizetype> notesMatches;
    std::vector<qsizetype> completedMatches;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& e = entries.at(i);
        if (e.completedWords) {
            if (queryWords.isEmpty())
                continue;
            bool all = true;
            for (const QString& w : queryWords) {
                if (!e.completedWords->contains(w)) {
                    all = false;
                    break;
                }
            }
            if (all)
                completedMatches.push_back(i);
            continue;
        }
        bool inTitle = true;
        bool inEither = true;
        for (const QByteArray& w : words) {
            if (contains(e.title, w))
                continue;
            inTitle = false;
            if (!contains(e.notes, w)) {
                inEither = false;
                break;
            }
        }
        if (inTitle)
            titleMatches.push_back(i);
        else if (inEither)
            notesMatches.push_back(i);
    }
    QList<Result> results;
    results.reserve(static_cast<qsizetype>(titleMatches.size() + notesMatches.size() + completedMatches.size()));
    for (const std::vector<qsizetype>* band : {&titleMatches, &notesMatches, &completedMatches}) {
        for (qsizetype i : *band)
            results.append(entries.at(i).result);
    }
    return results;
}

}  // namespace qiro
