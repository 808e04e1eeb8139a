#include "QiroCore/Assistant/TalkPresentation.h"

#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/TalkActions.h"
#include "QiroCore/Assistant/TalkReplies.h"
#include "QiroCore/Assistant/TalkReplyText.h"
#include "QiroCore/Foundation/IcuText.h"
#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"

#include <unicode/rbnf.h>

#include <QHash>
#include <QSet>
#include <memory>

namespace qiro::TalkPresentation {

const QStringList& fixedConfirmationTexts() {
    static const QStringList texts{QStringLiteral("Added."), QStringLiteral("Started."),
                                   QStringLiteral("Already with Kiv."), QStringLiteral("Undone."),
                                   TalkActions::startedLocallyText()};
    return texts;
}

QString spelledCount(qsizetype count) {
    // One formatter per thread and locale (ICU formatters are not thread-safe),
    // and the words of small counts kept once spelled.
    thread_local QString locale;
    thread_local std::unique_ptr<icu::RuleBasedNumberFormat> format;
    thread_local QHash<qsizetype, QString> spelled;
    const QString wanted = text::collationLocale();
    if (!format || locale != wanted) {
        UErrorCode status = U_ZERO_ERROR;
        format = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT,
                                                              icu::Locale(wanted.toUtf8().constData()), status);
        if (U_FAILURE(status))
            format.reset();
        locale = wanted;
        spelled.clear();
    }
    if (!format)
        return QString::number(count);
    if (const auto it = spelled.constFind(count); it != spelled.cend())
        return it.value();
    icu::UnicodeString out;
    format->format(static_cast<int64_t>(count), out);
    QString words = icutext::toQString(out);
    if (words.isEmpty())
        words = QString::number(count);
    if (count >= 0 && count < 1000)
        spelled.insert(count, words);
    return words;
}

QString taskListSummary(const QList<QUuid>& ids, const TalkToolContext& context) {
    const Store& store = context.store;
    QList<TaskItem> tasks;
    for (const QUuid& id : ids)
        if (const std::optional<TaskItem> t = store.task(id))
            tasks.append(*t);
    if (tasks.isEmpty())
        return QStringLiteral("Those tasks are no longer here.");

    const Instant now = store.now();
    const CivilCalendar& calendar = store.calendar();
    const CivilDate today = calendar.date(now);
    QStringList phrases;
    QList<qsizetype> counts;
    QHash<long long, QString> dayNames;
    for (const TaskItem& task : tasks) {
        QString phrase;
        const bool doneOutcome = task.result() && task.result()->handoff &&
                                 *task.result()->handoff == AgentHandoff::Outcome::done();
        const TalkHandoff* draft = context.draft(task.id());
        if (task.isCompleted() || doneOutcome) {
            phrase = QStringLiteral("finished");
        } else if (context.taskNeedsYou(task)) {
            phrase = QStringLiteral("needs you");
        } else if ((draft && std::holds_alternative<AgentHandoff::Working>(draft->flow.state())) ||
                   task.status() == TaskStatus::working) {
            phrase = QStringLiteral("in progress");
        } else if (!task.due()) {
            phrase = QStringLiteral("waiting for you");
        } else {
            // A list often shares due days; each day is read and worded once.
            const Instant due = task.due()->date;
            const CivilDate dueDay = calendar.date(due);
            auto named = dayNames.constFind(dueDay.dayNumber());
            if (named == dayNames.cend())
                named = dayNames.insert(dueDay.dayNumber(), TalkReplyText::relativeDayName(due, dueDay, today, calendar));
            if (dueDay < today)
                phrase = QStringLiteral("overdue from ") + *named;
            else
                phrase = QStringLiteral("due ") + *named;
        }
        const qsizetype at = phrases.indexOf(phrase);
        if (at >= 0) {
            ++counts[at];
        } else {
            phrases.append(phrase);
            counts.append(1);
        }
    }

    QStringList parts;
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        const QString c = spelledCount(counts[i]);
        if (phrases[i] == u"needs you")
            parts.append(c + u' ' + plural::form(counts[i], u"needs you", u"need you"));
        else
            parts.append(c + u' ' + plural::form(counts[i], u"is", u"are") + u' ' + phrases[i]);
    }
    QString project;
    const QUuid projectID = tasks.front().projectID();
    const bool oneProject = std::all_of(tasks.cbegin(), tasks.cend(),
                                        [&](const TaskItem& t) { return t.projectID() == projectID; });
    if (oneProject)
        if (const std::optional<Project> p = store.project(projectID))
            project = u' ' + p->name;
    return QStringLiteral("You have ") + spelledCount(tasks.size()) + project +
           u' ' + plural::form(tasks.size(), u"task", u"tasks") + QStringLiteral(": ") +
           text::formatList(parts) + u'.';
}

Outcome presentOutcome(const Outcome& message, const TalkToolContext& context) {
    if (message.owner)
        return message;
    const Store& store = context.store;
    Outcome out = message;
    const QString kind = message.resultKind.value_or(QString());
    if (kind == u"query") {
        out.text = TalkActions::oneTaskAnswer(message.field, message.tasks, store)
                       .value_or(TalkActions::matchCountSentence(message.tasks, store));
        return out;
    }
    if (kind == u"action" || kind == u"outcome") {
        if (out.entities)
            for (TalkEntityRow& row : *out.entities)
                row.detail = TalkReplies::entityChangeLabel(row.detail);
        return out;
    }

    if (out.entities)
        for (TalkEntityRow& row : *out.entities)
            if (const std::optional<AppCommandRegistry::Action> action = TalkReplies::actionTitled(row.detail))
                row.detail = TalkReplies::actionLabel(*action);

    QSet<QUuid> seen;
    out.tasks.clear();
    for (const QUuid& id : message.tasks)
        if (!seen.contains(id)) {
            seen.insert(id);
            out.tasks.append(id);
        }
    out.chips.clear();
    for (const QUuid& id : message.chips) {
        if (seen.contains(id))
            continue;
        seen.insert(id);
        const std::optional<TaskItem> task = store.task(id);
        if (task && containsIgnoringCase(message.text, task->content()))
            out.chips.append(id);
    }

    if (message.asksSomething || kind == u"choice" || out.tasks.isEmpty() ||
        fixedConfirmationTexts().contains(message.text))
        out.text = TalkReplyText::cleanReplyText(message.text, store.now(), store.calendar());
    else
        out.text = taskListSummary(out.tasks, context);
    return out;
}

}  // namespace qiro::TalkPresentation
