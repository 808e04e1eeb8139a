#include "QiroCore/Assistant/TaskCheck.h"

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/OrloPlan.h"
#include "QiroCore/Assistant/SystemWords.h"
#include "QiroCore/Foundation/Text.h"

namespace qiro {

namespace {

int characters(const QString& word) {
    for (const QChar c : word)
        if (c.unicode() >= 0x80) return text::graphemeCount(word);
    return static_cast<int>(word.size());
}

bool wordsMatch(const QString& a, const QString& b) {
    if (characters(a) < 4 || characters(b) < 4) return false;
    return a.startsWith(b) || b.startsWith(a);
}

bool anyMatch(const QStringList& candidateWords, const QStringList& titleWords) {
    for (const QString& c : candidateWords)
        for (const QString& t : titleWords)
            if (wordsMatch(c, t)) return true;
    return false;
}

}  // namespace

TaskCheck::Proposal::Proposal(QString title, QUuid projectID, std::optional<Due> due, Priority priority,
                              std::optional<QString> label, bool qiro)
    : id(QUuid::createUuid()),
      title(std::move(title)),
      projectID(projectID),
      due(std::move(due)),
      priority(priority),
      label(std::move(label)),
      qiro(qiro) {}

QStringList TaskCheck::words(const QString& text) {
    return SystemWords::wordList(text.toLower());
}

QString TaskCheck::normalizedQuotes(const QString& text) {
    QString out = text;
    out.replace(QChar(0x2019), QLatin1Char('\''));
    out.replace(QChar(0x2018), QLatin1Char('\''));
    return out;
}

TaskCheck TaskCheck::guess(const TaskItem& task, const QUuid& inboxID, const QList<Candidate>& projects,
                           const QStringList& labels) {
    const QStringList titleWords = words(task.content());
    TaskCheck check;
    if (task.projectID() == inboxID) {
        for (const Candidate& p : projects) {
            if (p.id == inboxID) continue;
            if (anyMatch(words(p.name), titleWords)) {
                check.projectID = p.id;
                break;
            }
        }
    }
    if (task.labels().isEmpty()) {
        for (const QString& label : labels) {
            if (anyMatch(words(label), titleWords)) {
                check.label = label;
                break;
            }
        }
    }
    return check;
}

bool TaskCheck::needsPlan(const QString& title) {
    const QStringList w = words(title);
    if (w.size() < 3) return false;
    const auto startsWith = [&](std::initializer_list<const char*> phrase) {
        qsizetype i = 0;
        for (const char* p : phrase)
            if (i >= w.size() || w[i++] != QLatin1String(p)) return false;
        return true;
    };
    if (startsWith({"get", "ready"}) || startsWith({"prepare"}) || startsWith({"organize"}) ||
        startsWith({"organise"}) || startsWith({"set", "up"}))
        return true;
    const OrloPlan::Intent intent = OrloPlan::intent(title);
    if (intent == OrloPlan::Intent::moving || intent == OrloPlan::Intent::planning) return true;
    return title.count(QLatin1Char(',')) >= 2;
}

std::optional<TaskCheck::Candidate> TaskCheck::mentioned(const QString& text, const QList<Candidate>& candidates) {
    const QString plain = normalizedQuotes(text);
    static const QStringList openers{QStringLiteral("what"),   QStringLiteral("whats"), QStringLiteral("how"),
                                     QStringLiteral("where"),  QStringLiteral("who"),   QStringLiteral("status"),
                                     QStringLiteral("update"), QStringLiteral("any"),   QStringLiteral("anything")};
    const QStringList w = words(plain);
    const bool question = plain.trimmed().endsWith(QLatin1Char('?')) || (!w.isEmpty() && openers.contains(w.front()));
    if (!question) return std::nullopt;
    std::optional<Candidate> best;
    int bestLength = -1;
    for (const Candidate& c : candidates) {
        const QString name = normalizedQuotes(c.name);
        if (!containsIgnoringCase(plain, name)) continue;
        const int length = text::graphemeCount(name);
        if (length > bestLength) {
            best = c;
            bestLength = length;
        }
    }
    return best;
}

QString TaskCheck::nextStep(const QString& title) {
    switch (OrloPlan::intent(title)) {
        case OrloPlan::Intent::task:
            return QStringLiteral("Work on it.");
        case OrloPlan::Intent::moving:
        case OrloPlan::Intent::planning:
            return QStringLiteral("Plan it.");
        case OrloPlan::Intent::research:
        case OrloPlan::Intent::comparison:
            return QStringLiteral("Find out.");
        case OrloPlan::Intent::booking:
            return QStringLiteral("Get it ready.");
    }
    return QStringLiteral("Work on it.");
}

}  // namespace qiro
