#include "Qiro/TaskChat/TaskChatGrammar.h"

#include "Qiro/TaskChat/TaskChatTools.h"

#include "QiroCore/Assistant/TalkNamedFields.h"
#include "QiroCore/Assistant/TalkOperation.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"

#include <QHash>
#include <QRegularExpression>

namespace qiro::TaskChatGrammar {

namespace {

using Action = AppCommandRegistry::Action;

const QString kThis = QStringLiteral("(?:it|this|that|this task|the task|this one)");
constexpr qsizetype kMaxCharacters = 200;

// Compiled once per pattern (main thread only).
const QRegularExpression& regex(const QString& pattern) {
    static QHash<QString, QRegularExpression> cache;
    auto it = cache.find(pattern);
    if (it == cache.end())
        it = cache.insert(pattern, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption |
                                                                   QRegularExpression::UseUnicodePropertiesOption));
    return *it;
}

QString t(const char* head, const char* tail) {
    return QString::fromLatin1(head) + kThis + QString::fromLatin1(tail);
}

// The first pattern of the list matching the whole text: its captures.
std::optional<QStringList> firstWhole(const QStringList& patterns, const QString& text) {
    for (const QString& pattern : patterns)
        if (std::optional<QStringList> match = wholeMatch(pattern, text))
            return match;
    return std::nullopt;
}

TalkIntent toolsIntent(TalkOperation operation) {
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    intent.operations = {std::move(operation)};
    return intent;
}

TalkOperation operation(Action action) {
    TalkOperation op;
    op.action = action;
    return op;
}

const QStringList kChangeVerbs{
    QStringLiteral("add"),     QStringLiteral("remove"),   QStringLiteral("mark"),     QStringLiteral("set"),
    QStringLiteral("change"),  QStringLiteral("move"),     QStringLiteral("rename"),   QStringLiteral("complete"),
    QStringLiteral("delete"),  QStringLiteral("start"),    QStringLiteral("make"),     QStringLiteral("put"),
    QStringLiteral("push"),    QStringLiteral("reschedule"), QStringLiteral("label"),  QStringLiteral("tag"),
    QStringLiteral("give"),    QStringLiteral("hand"),     QStringLiteral("reopen"),   QStringLiteral("uncheck"),
    QStringLiteral("finish"),  QStringLiteral("check"),    QStringLiteral("clear"),    QStringLiteral("drop"),
    QStringLiteral("bump"),    QStringLiteral("schedule"), QStringLiteral("postpone"), QStringLiteral("defer"),
    QStringLiteral("call"),    QStringLiteral("retitle"),  QStringLiteral("attach"),   QStringLiteral("apply"),
    QStringLiteral("email"),   QStringLiteral("send"),     QStringLiteral("create"),   QStringLiteral("open")};
const QStringList kReadWords{QStringLiteral("find"),  QStringLiteral("show"),  QStringLiteral("list"),
                             QStringLiteral("search"), QStringLiteral("read"), QStringLiteral("what"),
                             QStringLiteral("what's"), QStringLiteral("whats"), QStringLiteral("how"),
                             QStringLiteral("why"),   QStringLiteral("when"),  QStringLiteral("where"),
                             QStringLiteral("who"),   QStringLiteral("which"), QStringLiteral("is"),
                             QStringLiteral("are"),   QStringLiteral("do"),    QStringLiteral("does")};

QString firstWord(const QString& text) {
    static const QRegularExpression word(QStringLiteral("[\\p{L}']+"));
    const QRegularExpressionMatch m = word.match(text.toLower().replace(QChar(0x2019), QLatin1Char('\'')));
    return m.hasMatch() ? m.captured(0) : QString();
}

}  // namespace

std::optional<QStringList> wholeMatch(const QString& pattern, const QString& text) {
    const QRegularExpression& re = regex(QStringLiteral("^(?:") + pattern + QStringLiteral(")$"));
    if (!re.isValid())
        return std::nullopt;
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QStringList out;
    for (int i = 0; i <= m.lastCapturedIndex(); ++i)
        out << m.captured(i);
    return out;
}

QString stripQuotes(const QString& text) {
    static const QString quotes = QStringLiteral("\"'\u201C\u201D\u2018\u2019");
    QString s = text.trimmed();
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && quotes.contains(s.at(from)))
        ++from;
    while (to > from && quotes.contains(s.at(to - 1)))
        --to;
    return s.mid(from, to - from).trimmed();
}

std::optional<QString> projectNamed(const QString& name, const Store& store) {
    std::optional<QString> found;
    int count = 0;
    for (const Project& project : store.activeProjects()) {
        if (project.isArchived() && !project.isInbox)
            continue;
        if (QString::compare(project.name, name, Qt::CaseInsensitive) == 0 ||
            text::fold(project.name) == text::fold(name)) {
            found = project.name;
            ++count;
        }
    }
    return count == 1 ? found : std::nullopt;
}

bool isCompoundRequest(const QString& words) {
    const QString lower = words.toLower();
    if (lower.contains(QStringLiteral("weekly review")))
        return true;
    if (kReadWords.contains(firstWord(lower)))
        return true;
    static const QRegularExpression joins(QStringLiteral(" and | then |;"));
    const QStringList parts = lower.split(joins, Qt::SkipEmptyParts);
    int changes = 0;
    for (const QString& part : parts)
        if (kChangeVerbs.contains(firstWord(part)))
            ++changes;
    return changes > 1;
}

std::optional<TalkIntent> localIntent(const QString& message, const Store& store) {
    QString text = message.trimmed();
    if (text.endsWith(QLatin1Char('?')) || text.size() > kMaxCharacters || isCompoundRequest(text))
        return std::nullopt;
    static const QRegularExpression polite(
        QStringLiteral("^(?:please|pls|kiv|hey kiv|can you|could you|would you|will you)[,\\s]+"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression thanks(QStringLiteral("[\\s,]*(?:please|thanks|thank you)?[.!]*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (QRegularExpressionMatch m = polite.match(text); m.hasMatch(); m = polite.match(text))
        text.remove(0, m.capturedLength(0));
    text.replace(thanks, QString());

    std::optional<TalkOperation> op = [&]() -> std::optional<TalkOperation> {
        // 1. Label changes.
        if (std::optional<TalkOperation> labels = TalkNamedFields::namedLabelChanges(text))
            return labels;
        // 2. Priority.
        if (const auto m = firstWhole({t("(?:(?:change|set|make|move|bump|mark|put)\\s+(?:", "\\s+)?(?:to\\s+|as\\s+|at\\s+)?)?(?:a\\s+)?(?:priority\\s*|p)([1-4])"),
                                      QStringLiteral("(?:change|set|make)\\s+(?:the\\s+|its\\s+)?priority\\s+(?:to\\s+)?(?:p)?([1-4])")},
                                     text)) {
            TalkOperation p = operation(Action::taskPriority);
            p.number = m->last().toInt();
            return p;
        }
        // 3. Reopen; 4. done.
        if (firstWhole({t("(?:mark|set)\\s+(?:", "\\s+)?(?:as\\s+)?(?:not done|undone|incomplete|open)"),
                        t("(?:reopen|uncheck|uncomplete)(?:\\s+", ")?")},
                       text))
            return operation(Action::taskUncomplete);
        if (firstWhole({t("(?:mark|set)\\s+(?:", "\\s+)?(?:as\\s+)?(?:done|complete|completed|finished)"),
                        t("(?:complete|finish|check off)(?:\\s+", ")?"), t("check\\s+", "\\s+off")},
                       text))
            return operation(Action::taskComplete);
        // 5. Clear the date.
        if (wholeMatch(QStringLiteral("(?:remove|clear|drop)\\s+(?:the\\s+|its\\s+)?(?:due\\s+)?date"), text))
            return operation(Action::taskDue);
        return std::nullopt;
    }();
    bool final = false;
    if (!op) {
        // 6. A new date, else a project of that name (final).
        if (const auto m = firstWhole({t("(?:move|push|bump|reschedule|postpone|defer|schedule|set|change)\\s+(?:",
                                         "\\s+|(?:the\\s+|its\\s+)?(?:due\\s+)?date\\s+)?(?:to|for|until|till|on)\\s+(.+)"),
                                       t("(?:(?:make|set)\\s+(?:", "\\s+)?)?due\\s+(?:on\\s+|by\\s+)?(.+)")},
                                      text)) {
            final = true;
            const QString phrase = stripQuotes(m->last());
            if (!phrase.isEmpty() && store.dateParser().parse(phrase, store.now())) {
                op = operation(Action::taskDue);
                op->value = phrase;
            } else if (const std::optional<QString> project = projectNamed(phrase, store)) {
                op = operation(Action::taskProject);
                op->destination = *project;
            }
        }
    }
    if (!op && !final) {
        // 7. Into a project (falls through when none has that name).
        if (const auto m = wholeMatch(t("(?:move|put)\\s+(?:", "\\s+)?(?:in|into|under)\\s+(.+)"), text))
            if (const std::optional<QString> project = projectNamed(stripQuotes(m->last()), store)) {
                op = operation(Action::taskProject);
                op->destination = *project;
            }
    }
    if (!op && !final) {
        // 8. Rename (final).
        if (const auto m = firstWhole({t("(?:rename|retitle)\\s+(?:", "\\s+)?(?:to\\s+|as\\s+)?(.+)"),
                                       QStringLiteral("call\\s+(?:it|this)\\s+(.+)"),
                                       QStringLiteral("change\\s+(?:the|its)\\s+(?:name|title)\\s+to\\s+(.+)")},
                                      text)) {
            final = true;
            if (const QString title = stripQuotes(m->last()); !title.isEmpty()) {
                op = operation(Action::taskRename);
                op->value = title;
            }
        }
    }
    if (!op && !final) {
        // 9. Subtasks (final).
        if (const auto m = wholeMatch(
                QStringLiteral("add\\s+(?:a\\s+|another\\s+)?(?:subtask|sub-task|step)(s?)\\s*(?::|called|named)?\\s+(.+)"), text)) {
            final = true;
            static const QRegularExpression these(QStringLiteral("\\b(?:these|those|them|each)\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
            const QString titles = m->at(2);
            if (!these.match(titles).hasMatch()) {
                QStringList values;
                if (m->at(1).compare(QStringLiteral("s"), Qt::CaseInsensitive) == 0) {
                    static const QString quotes = QStringLiteral("\"'\u201C\u201D");
                    for (const QString& piece : titles.split(QLatin1Char(',')))
                        for (const QString& part : piece.split(QStringLiteral(" and "))) {
                            QString s = part.trimmed();
                            while (!s.isEmpty() && (quotes.contains(s.front()) || s.front().isSpace()))
                                s.remove(0, 1);
                            while (!s.isEmpty() && (quotes.contains(s.back()) || s.back().isSpace()))
                                s.chop(1);
                            if (!s.isEmpty())
                                values << s;
                        }
                } else if (const QString one = stripQuotes(titles); !one.isEmpty()) {
                    values << one;
                }
                if (!values.isEmpty()) {
                    op = operation(Action::taskSubtask);
                    op->values = values;
                }
            }
        }
    }
    if (!op && !final) {
        // 10. Start; 11. hand over.
        if (firstWhole({t("(?:start|begin|work)\\s+on\\s+", ""), t("start(?:\\s+", ")?"),
                        t("(?:give|hand)\\s+(?:", "\\s+)?(?:to\\s+(?:kiv|you)|over)"),
                        QStringLiteral("take\\s+(?:it|this)\\s+over")},
                       text))
            op = operation(Action::agentStart);
    }
    if (!op)
        return std::nullopt;
    // A label change said of "them" acts on the subtasks the last reply listed.
    const bool labels = op->action == Action::taskLabelsAdd || op->action == Action::taskLabelsRemove;
    op->scope = labels && TaskChatTools::hasWholeWord(message, {QStringLiteral("them"), QStringLiteral("those"), QStringLiteral("these")})
                    ? TalkOperation::Scope::last
                    : TalkOperation::Scope::open;
    return toolsIntent(std::move(*op));
}

}  // namespace qiro::TaskChatGrammar
