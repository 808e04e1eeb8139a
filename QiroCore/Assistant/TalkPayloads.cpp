#include "QiroCore/Assistant/TalkPayloads.h"

#include "QiroCore/Assistant/OwnerNames.h"
#include "QiroCore/Assistant/OwnerWords.h"

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/SystemWords.h"
#include "QiroCore/Assistant/TalkFieldText.h"
#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Assistant/TalkNamedFields.h"
#include "QiroCore/Assistant/TalkNames.h"
#include "QiroCore/Assistant/TalkPermissions.h"
#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Assistant/TalkResolution.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Store/Store.h"

#include <QSet>
#include <limits>

namespace qiro::TalkPayloads {

namespace {

using A = AppCommandRegistry::Action;
using TalkNames::Groups;

const Regex& pattern(const QString& text) {
    static thread_local QHash<QString, Regex> kept;
    auto it = kept.constFind(text);
    if (it == kept.cend())
        it = kept.insert(text, Regex(text));
    return it.value();
}

bool foundIn(const QString& regex, const QString& text) {
    return pattern(regex).hasMatch(text);
}

QString group(const Groups& groups, int i) {
    return i < groups.size() && groups[i] ? *groups[i] : QString();
}

bool isCompletion(A action) {
    return TalkPermissions::completionActions().contains(action);
}

[[noreturn]] void ask(const char* sentence) {
    talkToolFailure(QString::fromUtf8(sentence));
}

// The facts of the owner's words, read once before any operation.
struct Facts {
    std::optional<std::int64_t> count;
    bool countConfirmed = false;
    bool creationAsked = false;
    bool dateWords = false;
    bool remindWords = false;
    bool labelWords = false;
    std::optional<QString> movePhrase;
};

std::optional<std::int64_t> requestedCount(const QString& request) {
    static const QStringList numberWords{QStringLiteral("one"),   QStringLiteral("two"),   QStringLiteral("three"),
                                         QStringLiteral("four"),  QStringLiteral("five"),  QStringLiteral("six"),
                                         QStringLiteral("seven"), QStringLiteral("eight"), QStringLiteral("nine"),
                                         QStringLiteral("ten")};
    const std::optional<RegexMatch> m =
        pattern(QStringLiteral("\\b(?:add|create)\\s+(?:[0-9]+|one|two|three|four|five|six|seven|eight|nine|ten)\\s+"
                               "subtasks?\\b"))
            .firstMatch(request);
    if (!m)
        return std::nullopt;
    const QStringList words = m->captured(request).toLower().simplified().split(QLatin1Char(' '));
    if (words.size() < 2)
        return std::nullopt;
    bool ok = false;
    const qlonglong n = words[1].toLongLong(&ok);
    if (ok)
        return n;
    const qsizetype at = numberWords.indexOf(words[1]);
    if (at >= 0)
        return at + 1;
    return std::nullopt;
}

QStringList subtaskTitles(const QList<TalkOperation>& operations) {
    QStringList out;
    for (const TalkOperation& op : operations) {
        if (op.action != A::taskSubtask)
            continue;
        for (const QString& title : QStringList{op.value} + op.values)
            if (!title.trimmed().isEmpty())
                out.append(title.trimmed());
    }
    return out;
}

bool readsAsDate(const QString& phrase, const Store& store) {
    return !phrase.isEmpty() && store.dateParser().parse(phrase, store.now()).has_value();
}

// Some request of the owner's leads with one of the verbs.
bool asksWithVerb(const OwnerRequest& owner, std::initializer_list<const char*> verbs) {
    for (const OwnerRequest::Ask* ask : owner.requests())
        for (const char* verb : verbs)
            if (ask->verb == QLatin1String(verb))
                return true;
    return false;
}

Facts readFacts(const QList<TalkOperation>& proposed, const QList<TalkOperation>& operations, const OwnerRequest& owner,
                const QString& politeFree, const Store& store) {
    const QString& request = owner.words;
    Facts f;
    f.count = requestedCount(request);
    f.countConfirmed = f.count && *f.count == subtaskTitles(proposed).size();
    f.creationAsked =
        (owner.asksFor(OwnerRequest::Change::add) && asksWithVerb(owner, {"add", "create"})) ||
        TalkNames::wholeMatchGroups(QStringLiteral("remind\\s+me\\s+to\\s+.+"), politeFree).has_value();
    const QuickAddResult parsed = store.quickAddParser().parse(request, {}, store.now());
    f.dateWords = parsed.due.has_value() || parsed.startDate.has_value() ||
                  foundIn(QStringLiteral("\\b(?:due|date|today|tomorrow|tonight|yesterday|next|every)\\b"), request);
    f.remindWords = foundIn(QStringLiteral("\\b(?:remind|reminders?|notify|alert)\\b"), request);
    f.labelWords = request.contains(u'@') ||
                   foundIn(QStringLiteral("\\b(?:labels?|tags?|tagged|labeled|labelled)\\b"), request);

    qsizetype dueOperations = 0;
    for (const TalkOperation& op : operations)
        if (op.action == A::taskDue)
            ++dueOperations;
    if (dueOperations == 1) {
        if (const std::optional<Groups> g = TalkNames::wholeMatchGroups(
                QStringLiteral("(?:move|reschedule|postpone|defer|push)\\s+.+\\s+(?:to|until)\\s+(.+?)(?:\\s+(?:and|then)"
                               "\\s+(?:make|set|mark|change)\\s+(?:them|those|these|it|that|this)\\s+(?:to\\s+)?(?:p[1-4]"
                               "|priority\\s+[1-4]))?"),
                politeFree)) {
            const QString phrase = group(*g, 1);
            if (!foundIn(QStringLiteral("\\b(?:and|then)\\b"), phrase) && readsAsDate(phrase, store))
                f.movePhrase = phrase;
        }
    }
    return f;
}

// Completion with reset: empty subtask and reopen operations beside it go.
QList<TalkOperation> withoutResetLeftovers(const QList<TalkOperation>& operations, const OwnerRequest& owner) {
    const bool anyCompletion = std::any_of(operations.cbegin(), operations.cend(),
                                           [](const TalkOperation& op) { return isCompletion(op.action); });
    if (!owner.asksFor(OwnerRequest::Change::complete) || !foundIn(QStringLiteral("\\breset\\b"), owner.words) ||
        !anyCompletion)
        return operations;
    const bool keepUncomplete = owner.asksFor(OwnerRequest::Change::reopen);
    QList<TalkOperation> out;
    for (const TalkOperation& op : operations) {
        const bool empty = op.value.isEmpty() &&
                           std::all_of(op.values.cbegin(), op.values.cend(), [](const QString& v) { return v.isEmpty(); });
        const bool leftover = op.action == A::taskSubtask ||
                              (op.action == A::taskUncomplete && op.target.isEmpty() && !keepUncomplete);
        if (!(empty && leftover))
            out.append(op);
    }
    return out;
}

void completeReminder(TalkOperation& op, const QString& request, const QString& politeFree, const Store& store) {
    if (const std::optional<Groups> g = TalkNames::wholeMatchGroups(
            QStringLiteral("remind\\s+me\\s+(?:about|of)\\s+.+?\\s+(\\d+)\\s+(minutes?|hours?)\\s+before"), politeFree)) {
        bool ok = false;
        const qulonglong amount = group(*g, 1).toULongLong(&ok);
        if (ok && amount <= 153722867280912930ULL) {
            const std::int64_t minutes = static_cast<std::int64_t>(amount) * (group(*g, 2).toLower().startsWith(u"hour") ? 60 : 1);
            op.number = minutes;
            op.value.clear();
            op.reminder.clear();
            op.reminderOffset = -1;
        }
    } else if (const std::optional<Groups> at = TalkNames::wholeMatchGroups(
                   QStringLiteral("remind\\s+me\\s+(?:about|of)\\s+.+?\\s+(?:at|on)\\s+(.+)"), politeFree)) {
        const QString phrase = group(*at, 1);
        const std::optional<ParsedDate> parsed = store.dateParser().parse(phrase, store.now());
        if (parsed && parsed->hasTime) {
            op.value = phrase;
            op.reminder.clear();
            op.reminderOffset = -1;
        }
    }
    if (!op.reminder.isEmpty()) {
        if (!op.value.isEmpty() && op.value != op.reminder)
            ask("The reminder dates disagree. When should I remind you?");
        if (op.value.isEmpty())
            op.value = op.reminder;
    }
    if (op.reminderOffset >= 0) {
        if (op.number != 0 && op.number != op.reminderOffset)
            ask("The reminder offsets disagree. How many minutes before?");
        op.number = op.reminderOffset;
    }
    op.reminder.clear();
    op.reminderOffset = -1;
    if (op.value.isEmpty() && op.number == 0 &&
        !foundIn(QStringLiteral("\\b(?:before|due\\s+time|at\\s+(?:the\\s+)?time)\\b"), request))
        ask("When should I remind you? Give a date and time or minutes before the due time.");
}

void completeNewTask(TalkOperation& op, TalkIntent& intent, const Facts& facts, const QString& request,
                     const Store& store) {
    if (!facts.dateWords) {
        op.due.clear();
        intent.date.clear();
        if (readsAsDate(intent.label, store))
            intent.label.clear();
    }
    if (!facts.remindWords) {
        op.reminder.clear();
        op.reminderOffset = -1;
        intent.to.clear();
    }
    if (facts.labelWords) {
        QStringList kept;
        for (const QString& label : std::as_const(op.values))
            if (TalkNames::containsNameWords(label, request))
                kept.append(label);
        op.values = kept;
    } else {
        op.values.clear();
    }
    for (QString* field : {&op.due, &op.start, &op.recurrence, &op.reminder}) {
        const TalkFieldText::Normalized n = TalkFieldText::normalizeFieldText(*field);
        *field = n.text;
        if (op.number == 0 && n.priority)
            op.number = rawValue(*n.priority);
    }
    if (!op.project.isEmpty() && !ownerNamedPlace(op.project, request) &&
        !(!op.section.isEmpty() && ownerNamedPlace(op.section, request))) {
        op.project.clear();
        op.section.clear();
    }
}

void completeDescription(TalkOperation& op, const QString& politeFree) {
    const bool clearAsked =
        TalkNames::wholeMatchGroups(QStringLiteral("(?:clear|remove)\\s+(?:(?:its|the|this|that|task's)\\s+)?description"
                                                   "(?:\\s+(?:of|on|from|for)\\s+.+)?"),
                                    politeFree)
            .has_value();
    if (!op.value.isEmpty() && !op.notes.isEmpty() && op.value != op.notes)
        ask("The description values disagree. What should the description be?");
    if (clearAsked) {
        if (!op.value.isEmpty() || !op.notes.isEmpty())
            ask("Should I clear or replace the description?");
    } else if (op.value.isEmpty()) {
        if (op.notes.isEmpty())
            ask("What should the description be? Say clear its description to remove it.");
        op.value = op.notes;
    }
    op.notes.clear();
}

void completeRecurrence(TalkOperation& op, const Store& store) {
    const QString r1 = TalkFieldText::normalizeFieldText(op.value).text.trimmed();
    const QString r2 = TalkFieldText::normalizeFieldText(op.recurrence).text.trimmed();
    if (!r1.isEmpty() && !r2.isEmpty() && !sameNameIgnoringCase(r1, r2))
        ask("The repeating schedules disagree. Which schedule should I use?");
    op.value = r1.isEmpty() ? r2 : r1;
    op.recurrence.clear();
    op.start = TalkFieldText::normalizeFieldText(op.start).text;
    if (!op.value.isEmpty()) {
        const std::optional<ParsedDate> parsed = store.dateParser().parse(op.value, store.now());
        if (!parsed || !parsed->isRecurring)
            ask("What repeating schedule should I use?");
    }
    if (!op.start.isEmpty() && !readsAsDate(op.start, store))
        ask("Which start date should I use?");
}

void completeSubtaskTitles(TalkOperation& op, const Facts& facts) {
    if (!op.value.isEmpty()) {
        const bool repeat = !op.values.isEmpty() && op.values.front() == op.value;
        if (!(repeat && !facts.countConfirmed))
            op.values.prepend(op.value);
        op.value.clear();
    }
    QStringList titles;
    for (const QString& v : std::as_const(op.values))
        if (!v.trimmed().isEmpty())
            titles.append(v.trimmed());
    op.values = titles;
}

// An answer goes to the agent as a message when none of the tasks has a question to answer.
bool freeForMessage(const QList<QUuid>& ids, const TalkToolContext& context) {
    for (const QUuid& id : ids) {
        if (context.draft(id) || context.handoffAwaitsOwner(id))
            return false;
        if (const std::optional<TaskItem> task = context.store.task(id); task && context.taskNeedsYou(*task))
            return false;
    }
    return true;
}

}  // namespace

bool ownerNamedPlace(const QString& name, const QString& request) {
    static const QSet<QString> stop{QStringLiteral("the"), QStringLiteral("and"), QStringLiteral("for"),
                                    QStringLiteral("my"),  QStringLiteral("to"),  QStringLiteral("of"),
                                    QStringLiteral("in"),  QStringLiteral("a"),   QStringLiteral("an"),
                                    QStringLiteral("on"),  QStringLiteral("at"),  QStringLiteral("with")};
    const QString foldedRequest = TalkMatch::folded(request);
    QSet<QString> requestWords;
    for (QStringView w : SystemWords::words(foldedRequest))
        requestWords.insert(w.toString());
    const QString foldedName = TalkMatch::folded(name);
    for (QStringView w : SystemWords::words(foldedName)) {
        const QString word = w.toString();
        if (stop.contains(word) || text::graphemeCount(word) < 2)
            continue;
        if (requestWords.contains(word))
            return true;
    }
    return false;
}

bool mentionsExistingTask(const QString& request, const Store& store) {
    // The request's own phrases looked up among the titles: no title is
    // folded unless a phrase has its length.
    const OwnerWords::Line line = OwnerWords::tokenize(request);
    const OwnerRequestContext context(store);
    return OwnerNames::Finder(line, context).holdsTaskTitle();
}

TalkIntent completePayload(const TalkIntent& proposed, const OwnerRequest& owner, const TalkToolContext& context) {
    const Store& store = context.store;
    const QString& request = owner.words;
    const QString politeFree = TalkNames::stripCourtesyWords(request);
    TalkIntent intent = proposed;
    intent.operations = withoutResetLeftovers(proposed.operations, owner);
    const Facts facts = readFacts(proposed.operations, intent.operations, owner, politeFree, store);
    const bool asksToStop = owner.stops;
    const bool asksToComplete = owner.asksFor(OwnerRequest::Change::complete);

    QList<TalkOperation> completed;
    for (const TalkOperation& proposedOperation : std::as_const(intent.operations)) {
        TalkOperation op = TalkNamedFields::completeNamedFields(proposedOperation, request, store);
        if (op.action == A::taskDue && facts.movePhrase) {
            op.value = *facts.movePhrase;
            op.due.clear();
        }
        if ((isCompletion(op.action) || op.action == A::agentStart || op.action == A::agentRetry) && asksToStop)
            op.action = A::agentStop;
        if (isCompletion(op.action) && asksToComplete) {
            if (foundIn(QStringLiteral("\\bforever\\b"), request))
                op.action = A::taskCompleteForever;
            else if (foundIn(QStringLiteral("\\breset\\b"), request))
                op.action = A::taskCompleteReset;
        }
        if (op.action == A::agentStop && asksToStop && TalkResolution::asksForAll(request) && op.target.isEmpty()) {
            op.scope = TalkOperation::Scope::query;
            intent.status = TalkIntent::Status::withAgent;
        }
        if (op.action == A::agentAnswer) {
            QList<QUuid> ids;
            try {
                ids = TalkResolution::resolveTaskSet(op, intent, std::nullopt, std::nullopt, context);
            } catch (const std::exception&) {
                ids.clear();  // a failed lookup keeps the answer
            }
            if (!ids.isEmpty() && freeForMessage(ids, context))
                op.action = A::agent_message;
        }
        if (op.action == A::taskReminderAdd)
            completeReminder(op, request, politeFree, store);
        if ((op.action == A::taskCreate || op.action == A::taskSubtask) && !facts.creationAsked) {
            if (foundIn(QStringLiteral("\\b(?:make|move|turn)\\b.+\\b(?:subtask\\s+of|under|into\\s+a\\s+subtask)\\b"),
                        request))
                ask("Talk cannot move an existing task under another task. No task was created.");
            if (asksWithVerb(owner, {"duplicate", "copy", "clone", "set", "change", "move", "make", "delegate", "hand"}) ||
                mentionsExistingTask(request, store))
                ask("That asks to change an existing task. No task was created; please specify the change.");
        }
        if (op.action == A::taskCreate)
            completeNewTask(op, intent, facts, request, store);
        if (op.action == A::taskDescription)
            completeDescription(op, politeFree);
        if (op.action == A::taskRecurrence)
            completeRecurrence(op, store);
        if (op.action == A::taskSubtask)
            completeSubtaskTitles(op, facts);
        completed.append(op);
    }
    intent.operations = completed;

    if (facts.count) {
        bool anySubtask = false;
        qsizetype titles = 0;
        for (const TalkOperation& op : std::as_const(intent.operations)) {
            if (op.action != A::taskSubtask)
                continue;
            anySubtask = true;
            titles += op.values.size();
        }
        if (anySubtask && titles != *facts.count)
            ask("The subtask count doesn't match. Which titles should I add?");
    }
    return intent;
}

}  // namespace qiro::TalkPayloads
