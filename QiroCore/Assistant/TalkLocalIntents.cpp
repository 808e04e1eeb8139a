#include "QiroCore/Assistant/TalkLocalIntents.h"

#include "QiroCore/Assistant/TalkDaySchedule.h"
#include "QiroCore/Assistant/TalkNamedFields.h"
#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Assistant/TalkRequestRecovery.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Store/Store.h"

namespace qiro::TalkLocalIntents {

namespace {

using A = AppCommandRegistry::Action;
TalkIntent toolsIntent(const TalkOperation& op) {
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    intent.operations = {op};
    return intent;
}

// The one kind of change the request asks, when the whole message was read.
const OwnerRequest::Ask* onlyRequest(const OwnerRequest& owner) {
    const QList<const OwnerRequest::Ask*> requests = owner.requests();
    if (requests.size() != 1 || owner.grantsNothing())
        return nullptr;
    return requests.front();
}

std::optional<TalkOperation> chooseAction(const OwnerRequest& owner, const QString& T, const TalkToolContext& context) {
    auto op = [](A action) { return TalkOperation(action, TalkOperation::Scope::last, QString(), QString()); };
    if (owner.reply == OwnerRequest::Reply::yes && context.pendingConfirmation.value_or(false))
        return op(A::confirm);
    if (owner.reply == OwnerRequest::Reply::no && context.pendingConfirmation.has_value())
        return op(A::cancel);
    if (owner.history == OwnerRequest::History::redo)
        return op(A::redo);
    if (owner.history == OwnerRequest::History::undo)
        return op(A::undo);
    if (owner.stops && !owner.asksChange())
        return op(A::agentStop);
    const OwnerRequest::Ask* ask = onlyRequest(owner);
    if (!ask)
        return owner.stops ? std::optional<TalkOperation>(op(A::agentStop)) : std::nullopt;
    switch (ask->change) {
    case OwnerRequest::Change::reopen:
        return op(A::taskUncomplete);
    case OwnerRequest::Change::complete:
        if (ask->particles.contains(QStringLiteral("forever")) || T.contains(u"forever"))
            return op(A::taskCompleteForever);
        if (ask->particles.contains(QStringLiteral("reset")) || T.contains(u"reset"))
            return op(A::taskCompleteReset);
        return op(A::taskComplete);
    case OwnerRequest::Change::set:
    case OwnerRequest::Change::prioritize: {
        static const Regex priority(QStringLiteral("\\bp[1-4]\\b"));
        if (const std::optional<RegexMatch> m = priority.firstMatch(T)) {
            TalkOperation o = op(A::taskPriority);
            o.number = T[m->start() + 1].unicode() - u'0';
            return o;
        }
        return std::nullopt;
    }
    case OwnerRequest::Change::takeBack:
        return op(A::agentStop);
    default:
        return std::nullopt;
    }
}

// Binds the operation to the task the words name; false when they name none.
bool bindTarget(TalkOperation& op, const QString& words, const QString& T, const TalkToolContext& context) {
    if (op.action == A::agentStop)
        if (const std::optional<TaskItem> task = stopTarget(words, context)) {
            op.scope = TalkOperation::Scope::named;
            op.target = task->content();
            return true;
        }
    if (const qsizetype open = words.indexOf(u'"'); open >= 0) {
        if (const qsizetype close = words.indexOf(u'"', open + 1); close >= 0) {
            op.scope = TalkOperation::Scope::named;
            op.target = words.mid(open + 1, close - open - 1);
            return true;
        }
    }
    if (const std::optional<TaskItem> task = TalkQueries::taskNamedIn(words, op.action, context.store)) {
        op.scope = TalkOperation::Scope::named;
        op.target = task->content();
        return true;
    }
    static const Regex reference(QStringLiteral(
        "\\b(?:it|that|them|those|these|one|ones|first|second|this(?!\\s+(?:week|month|year|morning|afternoon|"
        "evening))|last(?!\\s+(?:week|month|year)))\\b"));
    if (reference.hasMatch(T))
        return true;
    return op.action == A::confirm || op.action == A::cancel || op.action == A::undo || op.action == A::redo;
}

}  // namespace

QSet<QString> wordSet(const QString& text) {
    QSet<QString> out;
    QString current;
    const QString lower = text.toLower();
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar c = lower[i];
        char32_t code = c.unicode();
        qsizetype width = 1;
        if (c.isHighSurrogate() && i + 1 < lower.size() && lower[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, lower[i + 1]);
            width = 2;
        }
        if (QChar::isLetterOrNumber(code)) {
            current += lower.mid(i, width);
        } else if (!current.isEmpty()) {
            out.insert(current);
            current.clear();
        }
        i += width - 1;
    }
    if (!current.isEmpty())
        out.insert(current);
    return out;
}

std::optional<TaskItem> stopTarget(const QString& words, const TalkToolContext& context) {
    static const QSet<QString> stopWords = [] {
        QSet<QString> set;
        for (const char* w : {"stop", "stopping", "doing", "do", "working", "work", "on", "the", "a", "an", "take",
                              "back", "from", "kiv", "cancel", "halt", "quit", "please", "with", "that", "this", "task",
                              "agent", "it", "for", "me", "my", "you", "can", "could", "now"})
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    QSet<QString> content = wordSet(words);
    content.subtract(stopWords);
    if (content.isEmpty())
        return std::nullopt;
    std::optional<TaskItem> found;
    for (const TaskItem& task : context.store.snapshot().tasks) {
        if (task.isCompleted() || !context.hasOpenHandoff(task.id()))
            continue;
        if (!wordSet(task.content()).contains(content))
            continue;
        if (found)
            return std::nullopt;
        found = task;
    }
    return found;
}

std::optional<TalkIntent> localIntent(const OwnerRequest& owner, const TalkToolContext& context) {
    const QString& words = owner.words;
    if (TalkDaySchedule::isDayScheduleRequest(words))
        return toolsIntent(TalkOperation(A::daySchedule, TalkOperation::Scope::last, QString(), QString()));
    if (!owner.onlyAsks() && !owner.grantsNothing()) {
        if (std::optional<TalkOperation> label = TalkNamedFields::namedLabelChanges(words)) {
            if (label->scope == TalkOperation::Scope::open && !context.openTask)
                label->scope = TalkOperation::Scope::last;
            return toolsIntent(*label);
        }
    }
    const QString T = words.toLower().trimmed();
    std::optional<TalkOperation> op = chooseAction(owner, T, context);
    if (!op || !bindTarget(*op, words, T, context))
        return std::nullopt;
    TalkIntent intent = toolsIntent(*op);
    if (T.contains(u"first")) {
        intent.selection = TalkIntent::Selection::first;
    } else if (T.contains(u"second")) {
        intent.selection = TalkIntent::Selection::index;
        intent.index = 2;
    } else if (T.contains(u"last one")) {
        intent.selection = TalkIntent::Selection::last;
    }
    return intent;
}

}  // namespace qiro::TalkLocalIntents
