#include "QiroCore/Assistant/TalkNamedFields.h"

#include "QiroCore/Assistant/TalkNames.h"
#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Store/Store.h"

#include <QSet>

namespace qiro::TalkNamedFields {

namespace {

using A = AppCommandRegistry::Action;
using TalkNames::Groups;

QString group(const Groups& groups, int i) {
    return i < groups.size() && groups[i] ? *groups[i] : QString();
}

bool present(const Groups& groups, int i) {
    return i < groups.size() && groups[i].has_value();
}

bool readsAsDate(const QString& phrase, const Store& store) {
    return !phrase.isEmpty() && store.dateParser().parse(phrase, store.now()).has_value();
}

bool searchFinds(const QString& pattern, const QString& text) {
    static thread_local QHash<QString, Regex> kept;
    auto it = kept.constFind(pattern);
    if (it == kept.cend())
        it = kept.insert(pattern, Regex(pattern));
    return it->hasMatch(text);
}

// The names of the store that an operation may name as its destination.
QStringList destinationCandidates(A action, const Store& store) {
    QStringList out;
    QSet<QString> seen;
    auto add = [&](const QString& name) {
        if (!seen.contains(name)) {
            seen.insert(name);
            out.append(name);
        }
    };
    if (action == A::taskProject) {
        for (const Project& p : store.activeProjects())
            if (!p.isArchived() || p.isInbox)
                add(p.name);
    } else {
        for (const ProjectSection& s : store.snapshot().sections)
            if (!s.archived.value_or(false))
                add(s.name);
    }
    return out;
}

}  // namespace

std::optional<int> priorityNumber(const QString& word) {
    const QString lower = word.toLower();
    static const QStringList words{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                   QStringLiteral("four")};
    if (lower.size() == 1 && lower[0] >= u'1' && lower[0] <= u'4')
        return lower[0].unicode() - u'0';
    const qsizetype at = words.indexOf(lower);
    if (at >= 0)
        return static_cast<int>(at) + 1;
    return std::nullopt;
}

std::optional<TalkOperation> namedLabelChanges(const QString& message) {
    const QString t = TalkNames::stripCourtesyWords(message);
    struct Reading {
        QString verb;
        QString names;
        std::optional<QString> target;
    };
    std::optional<Reading> reading;

    static const QString first = QStringLiteral(
        "(add|apply|attach|remove|drop)\\s+(?:(?:a|an|the|another)\\s+)?(?:labels?|tags?)(?:\\s+(?:to|from|on|for)\\s+(.+))?");
    static const QString second = QStringLiteral(
        "(add|apply|attach|remove|drop)\\s+(?:(?:a|an|the|another)\\s+)?(.+?)\\s+(?:labels?|tags?)(?:\\s+(?:to|from|on|for)\\s+(.+))?");
    static const QString third = QStringLiteral(
        "(add|apply|attach|remove|drop)\\s+(?:(?:a|an|the|another)\\s+)?(?:labels?|tags?)(?:\\s+(?:called|named))?"
        "(?:\\s*:\\s*|\\s+)?(.*?)(?:\\s+(?:to|from|on|for)\\s+(.+))?");
    static const QString fourth = QStringLiteral(
        "(?:tag|label)\\s+(?:(?:these tasks|those tasks|this task|the task|this one|them|those|these|it|this|that)\\s+)?"
        "(?:as\\s+|with\\s+)?(.+)");
    static const QString fifth = QStringLiteral("(?:set|change)\\s+(?:its\\s+|the\\s+)?labels?\\s+to\\s+(.+)");
    auto optionalGroup = [](const Groups& g, int i) {
        return present(g, i) ? std::optional<QString>(group(g, i)) : std::nullopt;
    };

    if (const std::optional<Groups> g = TalkNames::wholeMatchGroups(first, t)) {
        reading = Reading{group(*g, 1), QString(), optionalGroup(*g, 2)};
    } else {
        std::optional<Groups> g2 = TalkNames::wholeMatchGroups(second, t);
        static const QStringList articles{QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("the"),
                                          QStringLiteral("another")};
        if (g2 && articles.contains(group(*g2, 2).toLower()))
            g2.reset();
        if (g2) {
            reading = Reading{group(*g2, 1), group(*g2, 2), optionalGroup(*g2, 3)};
        } else if (const std::optional<Groups> g3 = TalkNames::wholeMatchGroups(third, t)) {
            reading = Reading{group(*g3, 1), group(*g3, 2), optionalGroup(*g3, 3)};
        } else if (const std::optional<Groups> g4 = TalkNames::wholeMatchGroups(fourth, t)) {
            reading = Reading{QStringLiteral("add"), group(*g4, 1), std::nullopt};
        } else if (const std::optional<Groups> g5 = TalkNames::wholeMatchGroups(fifth, t)) {
            reading = Reading{QStringLiteral("add"), group(*g5, 1), std::nullopt};
        }
    }
    if (!reading)
        return std::nullopt;

    const QString verb = reading->verb.toLower();
    const A action = (verb == u"remove" || verb == u"drop") ? A::taskLabelsRemove : A::taskLabelsAdd;
    QString names = reading->names;
    static const QStringList vague{QStringLiteral("some"), QStringLiteral("any"), QStringLiteral("a few")};
    if (vague.contains(names.toLower()) ||
        TalkNames::wholeMatchGroups(QStringLiteral("(?:tag|label)\\s+(?:it|this|that|this task|the task|this one|them|"
                                                   "those|these|these tasks|those tasks)"),
                                    t))
        names.clear();
    static const QStringList everything{QStringLiteral("all"), QStringLiteral("all the"), QStringLiteral("its"),
                                        QStringLiteral("my"), QStringLiteral("every")};
    if (action == A::taskLabelsRemove && everything.contains(names.toLower()))
        return std::nullopt;
    if (searchFinds(QStringLiteral("\\b(?:and|then)\\s+(?:add|remove|move|set|make|change|rename|mark)\\b"), names))
        return std::nullopt;

    TalkOperation op(action, TalkOperation::Scope::last, QString(), QString());
    op.values = TalkNames::splitNameList(names);
    const QString target = reading->target.value_or(QString());
    const QString lowerTarget = target.toLower();
    static const QStringList lastWords{QStringLiteral("it"),      QStringLiteral("this"), QStringLiteral("that"),
                                       QStringLiteral("this one"), QStringLiteral("them"), QStringLiteral("those"),
                                       QStringLiteral("these tasks")};
    if (lowerTarget == u"this task" || lowerTarget == u"the task") {
        op.scope = TalkOperation::Scope::open;
    } else if (target.isEmpty() || lastWords.contains(lowerTarget)) {
        op.scope = TalkOperation::Scope::last;
    } else {
        op.scope = TalkOperation::Scope::named;
        op.target = TalkNames::cleanName(target);
    }
    return op;
}

QString resolveLabelName(const QString& name, const QString& message, const QStringList& labels) {
    if (!TalkNames::containsNameWords(name, message))
        talkToolFailure(QStringLiteral("Which label should I use?"));
    if (const std::optional<QString> stored = TalkNames::matchName(name, labels))
        return *stored;
    return TalkNames::cleanName(name).simplified().replace(QLatin1Char(' '), QLatin1Char('_'));
}

TalkOperation completeNamedFields(const TalkOperation& operation, const QString& message, const Store& store) {
    const QString t = TalkNames::stripCourtesyWords(message);
    TalkOperation op = operation;

    // 1. "<task> starts <day>" names the start date of a named task.
    if (op.action == A::taskDue || op.action == A::taskStartDate) {
        if (const std::optional<Groups> g = TalkNames::wholeMatchGroups(QStringLiteral("(.+?)\\s+starts?\\s+(.+)"), t)) {
            const QString day = group(*g, 2);
            if (readsAsDate(day, store)) {
                if (const std::optional<TaskItem> task =
                        TalkQueries::taskNamedIn(group(*g, 1), A::taskStartDate, store)) {
                    op.action = A::taskStartDate;
                    op.scope = TalkOperation::Scope::named;
                    op.target = task->content();
                    op.value = day;
                }
            }
        }
    }

    // 2. Labels.
    if (op.action == A::taskLabelsAdd || op.action == A::taskLabelsRemove || op.action == A::taskLabelsClear) {
        const std::optional<TalkOperation> named = namedLabelChanges(message);
        if (op.action == A::taskLabelsClear && !named)
            return op;
        if (named) {
            op.action = named->action;
            op.values = named->values;
            op.value.clear();
        }
        const QStringList names = op.values.isEmpty() ? QStringList{op.value} : op.values;
        bool anyName = false;
        for (const QString& n : names)
            anyName = anyName || !TalkNames::cleanName(n).isEmpty();
        if (!anyName)
            talkToolFailure(QStringLiteral("Which label should I use?"));
        const QStringList labels = store.labels();
        QStringList resolved;
        for (const QString& n : names)
            resolved.append(resolveLabelName(n, message, labels));
        op.values = resolved;
        op.value.clear();
    }

    // 3. By the (possibly changed) action.
    switch (op.action) {
    case A::taskDue:
        if (const std::optional<Groups> g = TalkNames::wholeMatchGroups(
                QStringLiteral("(?:move|push|bump|reschedule|postpone|defer|schedule|set|change)\\s+(?:it|this task|this|"
                               "the task|its due date|the due date)\\s+(?:to|for|until|on)\\s+(.+)"),
                t);
            g && readsAsDate(group(*g, 1), store))
            op.value = group(*g, 1);
        break;
    case A::taskStartDate:
        if (const std::optional<Groups> g = TalkNames::wholeMatchGroups(
                QStringLiteral("(?:set|change|move)\\s+(?:its|the)\\s+start\\s+date\\s+to\\s+(.+)"), t);
            g && readsAsDate(group(*g, 1), store))
            op.value = group(*g, 1);
        break;
    case A::taskPriority: {
        static const Regex mention(QStringLiteral(
            "(?<![\\p{L}\\p{N}])(?:p|priority\\s*(?:to\\s*)?)([1-4]|one|two|three|four)(?![\\p{L}\\p{N}])"));
        QSet<int> found;
        for (const RegexMatch& m : mention.allMatches(message))
            if (const std::optional<int> n = priorityNumber(m.captured(message, 1)))
                found.insert(*n);
        if (found.size() == 1)
            op.number = *found.cbegin();
        break;
    }
    case A::taskRename: {
        static const QStringList patterns{
            QStringLiteral("(?:rename|retitle)\\s+.+?\\s+(?:to|as)\\s+(.+)"),
            QStringLiteral("call\\s+(?:it|this)\\s+(.+)"),
            QStringLiteral("change\\s+(?:the|its)\\s+(?:name|title)\\s+to\\s+(.+)"),
        };
        for (const QString& pattern : patterns) {
            if (const std::optional<Groups> g = TalkNames::wholeMatchGroups(pattern, t)) {
                QString value = group(*g, 1).trimmed();
                auto isQuote = [](QChar c) {
                    return c == u'"' || c == u'\'' || c == QChar(0x201C) || c == QChar(0x201D) || c == QChar(0x2018) ||
                           c == QChar(0x2019);
                };
                qsizetype start = 0;
                qsizetype end = value.size();
                while (start < end && isQuote(value[start]))
                    ++start;
                while (end > start && isQuote(value[end - 1]))
                    --end;
                op.value = value.mid(start, end - start);
                break;
            }
        }
        break;
    }
    case A::taskProject:
    case A::taskSection: {
        // 4. Projects and sections.
        if (op.action == A::taskProject &&
            TalkNames::normalizedName(op.project) == TalkNames::normalizedName(op.destination))
            op.project.clear();
        const QStringList candidates = destinationCandidates(op.action, store);
        if (const std::optional<Groups> g = TalkNames::wholeMatchGroups(
                QStringLiteral("(?:move|put|change|set)\\s+.+?\\s+(?:to|in|into|under)\\s+(.+)"), t);
            g && !searchFinds(QStringLiteral("\\b(?:and|then)\\b"), group(*g, 1))) {
            const QString words = group(*g, 1);
            const QString lower = words.toLower();
            if (op.action == A::taskSection && (lower == u"no section" || lower == u"none")) {
                op.destination.clear();
                return op;
            }
            if (const std::optional<QString> stored = TalkNames::matchName(words, candidates)) {
                op.destination = *stored;
            } else {
                static const Regex place(QStringLiteral(
                    "^(?:the\\s+)?(?:project|section)\\s+(?:(?:called|named)\\s+)?|^the\\s+|\\s+(?:project|section)$"));
                op.destination = place.replaceAll(TalkNames::cleanName(words), u"");
            }
        }
        if (op.action == A::taskProject || !op.destination.isEmpty()) {
            if (!TalkNames::containsNameWords(op.destination, message))
                talkToolFailure(op.action == A::taskProject ? QStringLiteral("Which project should I use?")
                                                           : QStringLiteral("Which section should I use?"));
            if (const std::optional<QString> stored = TalkNames::matchName(op.destination, candidates))
                op.destination = *stored;
            else
                op.destination = TalkNames::cleanName(op.destination);
        }
        break;
    }
    default:
        break;
    }
    return op;
}

}  // namespace qiro::TalkNamedFields
