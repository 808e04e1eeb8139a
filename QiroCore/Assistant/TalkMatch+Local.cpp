// The local talk matcher: a few fixed phrases and "show <project>" answered
// without a model. Anything it does not recognise goes to the model.

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/SystemWords.h"
#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Parsing/Regex.h"

#include <charconv>

namespace qiro::TalkMatch {

namespace {

const QStringList& dueTodayPhrases() {
    static const QStringList phrases{QStringLiteral("what's due today"), QStringLiteral("what is due today"),
                                     QStringLiteral("anything due today"), QStringLiteral("hey anything due today"),
                                     QStringLiteral("show tasks due today")};
    return phrases;
}

const QStringList& overduePhrases() {
    static const QStringList phrases{QStringLiteral("what's overdue"),     QStringLiteral("what is overdue"),
                                     QStringLiteral("anything overdue"),   QStringLiteral("show overdue"),
                                     QStringLiteral("show overdue tasks"), QStringLiteral("list overdue tasks")};
    return phrases;
}

const QStringList& referencePhrases() {
    static const QStringList phrases{QStringLiteral("show me"), QStringLiteral("show them"),
                                     QStringLiteral("show those"), QStringLiteral("show these"),
                                     QStringLiteral("list them")};
    return phrases;
}

const QStringList& ordinals() {
    static const QStringList words{QStringLiteral("first"),   QStringLiteral("second"), QStringLiteral("third"),
                                   QStringLiteral("fourth"),  QStringLiteral("fifth"),  QStringLiteral("sixth"),
                                   QStringLiteral("seventh"), QStringLiteral("eighth"), QStringLiteral("ninth"),
                                   QStringLiteral("tenth"),   QStringLiteral("last")};
    return words;
}

// Words a plain project name may not hold.
const QSet<QString>& filterWords() {
    static const QSet<QString> words = [] {
        QSet<QString> out;
        for (const char* w :
             {"and",       "or",      "not",      "no",        "without", "except",  "excluding", "only",
              "all",       "me",      "them",     "those",     "these",   "it",      "today",     "tomorrow",
              "yesterday", "overdue", "upcoming", "completed", "done",    "tasks",   "task",      "first",
              "second",    "third",   "fourth",   "fifth",     "sixth",   "seventh", "eighth",    "ninth",
              "tenth",     "last",    "one",      "project",   "label",   "labels",  "priority",  "priorities",
              "p1",        "p2",      "p3",       "p4",        "due",     "needs",   "you",       "with",
              "agent",     "waiting", "finished", "kiv"})
            out.insert(QString::fromLatin1(w));
        return out;
    }();
    return words;
}

// Runs of letters and digits joined by single spaces or hyphens, the whole text.
const Regex& plainName() {
    static const Regex pattern(QStringLiteral("\\A[\\p{L}\\p{N}]+(?:[ -][\\p{L}\\p{N}]+)*\\z"));
    return pattern;
}

bool isWholeInteger(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::string_view v(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty()) return false;
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    return ec == std::errc() && ptr == v.data() + v.size();
}

}  // namespace

std::optional<TalkIntent> localIntent(const QString& words, const QStringList& projectNames,
                                      const QStringList& labelNames, bool hasPreviousResult) {
    QString text = words.trimmed().toLower();
    text.replace(QChar(0x2019), QLatin1Char('\''));
    if (text.endsWith(QLatin1Char('?'))) text.chop(1);

    TalkIntent intent;
    if (dueTodayPhrases().contains(text)) {
        intent.due = TalkIntent::DateFilter::today;
        return intent;
    }
    if (overduePhrases().contains(text)) {
        intent.due = TalkIntent::DateFilter::overdue;
        return intent;
    }
    if (hasPreviousResult) {
        if (referencePhrases().contains(text)) {
            intent.kind = TalkIntent::Kind::reference;
            return intent;
        }
        for (qsizetype i = 0; i < ordinals().size(); ++i) {
            const QString& w = ordinals()[i];
            if (text != QStringLiteral("show the ") + w + QStringLiteral(" one") &&
                text != QStringLiteral("show me the ") + w + QStringLiteral(" one"))
                continue;
            const int n = static_cast<int>(i) + 1;
            intent.kind = TalkIntent::Kind::reference;
            intent.index = n;
            intent.selection = w == QLatin1String("last") ? TalkIntent::Selection::last
                               : n == 1                   ? TalkIntent::Selection::first
                                                          : TalkIntent::Selection::index;
            return intent;
        }
    }
    if (!text.startsWith(QLatin1String("show "))) return std::nullopt;

    QString rest = text.mid(5);
    bool saidProject = false;
    if (rest.endsWith(QLatin1String(" project"))) {
        rest.chop(8);
        saidProject = true;
    }
    if (rest.isEmpty() || text::graphemeCount(rest) > 500 || !plainName().hasMatch(rest) || isWholeInteger(rest))
        return std::nullopt;
    for (const QString& word : rest.split(QLatin1Char(' ')))
        if (filterWords().contains(word)) return std::nullopt;

    QStringList matches;
    for (const QString& name : projectNames)
        if (equalNames(name, rest)) matches.append(name);
    if (matches.size() >= 2) return std::nullopt;

    if (saidProject) {
        intent.project = matches.isEmpty() ? rest : matches.front();
        return intent;
    }
    if (matches.size() != 1) return std::nullopt;
    for (const QString& label : labelNames)
        if (equalNames(label, rest)) return std::nullopt;
    intent.project = matches.front();
    return intent;
}

}  // namespace qiro::TalkMatch
