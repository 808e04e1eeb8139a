#include "QiroCore/Assistant/TalkActions.h"

#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Assistant/TalkReplyText.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Parsing/Regex.h"
#include "QiroCore/Store/Store.h"

#include <QSet>

namespace qiro::TalkActions {

namespace {

using IA = TalkIntent::Action;
using A = AppCommandRegistry::Action;

QString quoted(const QString& title) {
    return QChar(0x201C) + title + QChar(0x201D);
}

}  // namespace

std::optional<A> catalogueAction(IA action) {
    switch (action) {
    case IA::complete: return A::taskComplete;
    case IA::reschedule: return A::taskDue;
    case IA::start: return A::agentStart;
    case IA::open: return A::viewOpen;
    case IA::none: return std::nullopt;
    }
    return std::nullopt;
}

QString localChangeText(IA action, qsizetype count) {
    QString verb;
    switch (action) {
    case IA::complete: verb = QStringLiteral("Completed"); break;
    case IA::reschedule: verb = QStringLiteral("Rescheduled"); break;
    case IA::start: verb = QStringLiteral("Started"); break;
    default: return {};
    }
    return verb + u' ' + plural::counted(count, u"task", u"tasks") + u'.';
}

const QString& startedLocallyText() {
    static const QString text = QStringLiteral(
        "Started with the model on this computer. It can write text, but can't browse, watch pages or take external "
        "actions.");
    return text;
}

bool asksWhichTasks(const QString& reply) {
    static const Regex which(QStringLiteral("which tasks?"));
    return which.hasMatch(reply);
}

bool asksForeverOrReset(const QString& words) {
    static const Regex pattern(QStringLiteral("\\b(?:forever|reset)\\b"));
    return pattern.hasMatch(words);
}

bool changeStillHolds(const TaskItem& after, const TalkChange& change, const Store& store, const TalkHandoffs& drafts) {
    const std::optional<TaskItem> current = store.task(after.id());
    if (!current)
        return false;
    switch (change.action) {
    case IA::complete:
        return store.canUndoCompletion(after.id()) && current->completedAt() == after.completedAt() &&
               current->status() == after.status() && current->due() == after.due();
    case IA::reschedule:
        return current->due() == after.due() && current->startDate() == after.startDate();
    case IA::start: {
        const auto draft = drafts.constFind(after.id());
        const auto run = change.runs.constFind(after.id());
        return draft != drafts.cend() && run != change.runs.cend() && draft->token == run.value() && draft->isOpen();
    }
    case IA::none:
    case IA::open:
        return false;
    }
    return false;
}

bool createdStillUndoable(const QList<TaskItem>& created, const Store& store, const TalkHandoffs& drafts) {
    for (const TaskItem& copy : created) {
        const std::optional<TaskItem> current = store.task(copy.id());
        if (!current || !(*current == copy) || drafts.contains(copy.id()))
            return false;
    }
    return true;
}

bool canUndoLocal(const QList<TaskItem>& created, const std::optional<TalkChange>& change, const Store& store,
                  const TalkHandoffs& drafts) {
    if (!created.isEmpty())
        return createdStillUndoable(created, store, drafts);
    if (!change)
        return false;
    if (change->blocksAfter) {
        QList<QUuid> ids;
        for (const TaskItem& t : change->after)
            ids.append(t.id());
        const QList<DayBlock> now = TalkQueries::dayBlocksOfTasks(ids, store.snapshot());
        if (QSet<DayBlock>(now.cbegin(), now.cend()) !=
            QSet<DayBlock>(change->blocksAfter->cbegin(), change->blocksAfter->cend()))
            return false;
    }
    for (const TaskItem& after : change->after)
        if (!changeStillHolds(after, *change, store, drafts))
            return false;
    return true;
}

std::optional<QString> oneTaskAnswer(const std::optional<TalkIntent::Field>& field, const QList<QUuid>& tasks,
                                     const Store& store) {
    using F = TalkIntent::Field;
    if (!field || *field == F::none)
        return std::nullopt;
    QList<TaskItem> found;
    for (const QUuid& id : tasks)
        if (const std::optional<TaskItem> t = store.task(id))
            found.append(*t);
    if (found.size() != 1)
        return std::nullopt;
    const TaskItem& task = found.front();
    const QString T = quoted(task.content());
    const CivilCalendar& calendar = store.calendar();
    const Instant now = store.now();

    switch (*field) {
    case F::priority:
        return T + QStringLiteral(" is P") + QString::number(rawValue(task.priority())) + u'.';
    case F::due: {
        if (!task.due())
            return T + QStringLiteral(" has no due date.");
        const Due& due = *task.due();
        const bool past = due.hasTime ? due.date < now : calendar.startOfDay(due.date) < calendar.startOfDay(now);
        QString when = TalkReplyText::relativeDayName(due.date, now, calendar);
        if (due.hasTime)
            when += QStringLiteral(" at ") + TalkReplyText::timeText(due.date, calendar);
        if (due.isRecurring && !due.string.isEmpty())
            when += QStringLiteral(" (") + due.string + u')';
        return T + u' ' + (past ? QStringLiteral("was") : QStringLiteral("is")) + QStringLiteral(" due ") + when + u'.';
    }
    case F::labels: {
        if (task.labels().isEmpty())
            return T + QStringLiteral(" has no labels.");
        QStringList names;
        for (const QString& label : task.labels())
            names.append(QLatin1Char('@') + label);
        return T + QStringLiteral(" is labeled ") + text::formatList(names) + u'.';
    }
    case F::description: {
        const QString description = task.description().trimmed();
        if (description.isEmpty())
            return T + QStringLiteral(" has no description.");
        const QString shown = text::graphemeCount(description) > 600
                                  ? text::graphemePrefix(description, 600) + QChar(0x2026)
                                  : description;
        return QStringLiteral("The description of ") + T + QStringLiteral(": ") + shown;
    }
    case F::project: {
        const std::optional<Project> project = store.project(task.projectID());
        QString place = project ? project->name : QStringLiteral("the Inbox");
        if (task.sectionID())
            if (const std::optional<QString> section = TalkMatch::sectionName(*task.sectionID(), store))
                place += QStringLiteral(" \u203A ") + *section;
        return T + QStringLiteral(" is in ") + place + u'.';
    }
    case F::none:
        break;
    }
    return std::nullopt;
}

QString matchCountSentence(const QList<QUuid>& ids, const Store& store) {
    qsizetype count = 0;
    for (const QUuid& id : ids)
        if (store.task(id))
            ++count;
    if (count == 0)
        return QStringLiteral("No matching tasks.");
    if (count == 1)
        return QStringLiteral("Here is 1 matching task.");
    return QStringLiteral("Here are ") + QString::number(count) + QStringLiteral(" matching tasks.");
}

QList<TaskItem> visibleTasks(const QList<QUuid>& tasks, const std::optional<std::int64_t>& displayLimit, bool showAll,
                             const Store& store) {
    QList<TaskItem> out;
    const std::int64_t limit = displayLimit.value_or(8);
    for (const QUuid& id : tasks) {
        if (!showAll && static_cast<std::int64_t>(out.size()) >= limit)
            break;
        if (const std::optional<TaskItem> t = store.task(id))
            out.append(*t);
    }
    return out;
}

}  // namespace qiro::TalkActions
