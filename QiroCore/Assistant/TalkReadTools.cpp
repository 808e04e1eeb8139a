#include "QiroCore/Assistant/TalkReadTools.h"

#include "QiroCore/Assistant/SystemWords.h"
#include "QiroCore/Assistant/TalkFreeTime.h"
#include "QiroCore/Assistant/TalkMatch.h"
#include "QiroCore/Assistant/TalkQueries.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Model/RecordJson.h"
#include "QiroCore/Rules/PageSelection.h"
#include "QiroCore/Store/Store.h"

namespace qiro::TalkReadTools {

namespace {

using Read = AppCommandRegistry::Read;

Json text(const QString& s) {
    return toJson(s);
}

QString dayKey(const std::optional<Instant>& moment, const CivilCalendar& calendar) {
    return moment ? TalkIntent::dayText(*moment, calendar) : QString();
}

Json queryEcho(const TalkIntent& intent) {
    Json q = Json::object();
    q["status"] = std::string(rawValue(intent.status));
    q["due"] = std::string(rawValue(intent.due));
    q["from"] = text(intent.from);
    q["to"] = text(intent.to);
    q["completedFrom"] = text(intent.completedFrom);
    q["completedTo"] = text(intent.completedTo);
    q["project"] = text(intent.project);
    q["holder"] = std::string(rawValue(intent.holder));
    q["text"] = text(intent.text);
    return q;
}

// The body of the task's latest assistant comment that is no run notice.
std::optional<QString> latestProgress(const TaskItem& task, const Store& store) {
    const QList<Comment> comments = store.comments(task.id());
    for (auto it = comments.crbegin(); it != comments.crend(); ++it)
        if (it->author == Comment::Author::agent && !SystemWords::isLimitStop(*it))
            return it->body;
    return std::nullopt;
}

bool kivWork(const TaskItem& task, const TalkToolContext& context, const QSet<QUuid>& closedDrafts) {
    return PageViewRules::isKivWork(task, context.agentTaskIDs, QSet<QUuid>(), closedDrafts);
}

bool unknownSpend(const TaskItem& task, const TalkToolContext& context, const QSet<QUuid>& closedDrafts) {
    if (!task.directRun())
        return kivWork(task, context, closedDrafts);
    return !task.directRun()->spentMicros.has_value();
}

ReadResult listTasks(const TalkIntent& intent, const TalkToolContext& context) {
    const Store& store = context.store;
    TalkIntent query = intent;
    const bool detailed = intent.read == Read::get_task || intent.read == Read::agent_status;
    if (detailed)
        query.status = TalkIntent::Status::any;
    const QSet<QUuid> closedDrafts = closedHandoffIDs(context.handoffDrafts);  // once, not per task
    QList<TaskItem> selected;
    if (!intent.readIDs.isEmpty()) {
        for (const QUuid& id : intent.readIDs)
            if (!store.task(id))
                talkToolFailure(QStringLiteral("That task no longer exists. Look it up again."));
        for (const QUuid& id : intent.readIDs) {
            const TaskItem task = *store.task(id);
            if (!store.isProjectArchived(task.projectID()))
                selected.append(task);
        }
    } else {
        selected = TalkQueries::matchingTasks(query, context);
        if (intent.read == Read::agent_status && intent.text.isEmpty())
            selected.removeIf([&](const TaskItem& t) { return !t.directRun() && !kivWork(t, context, closedDrafts); });
    }

    std::int64_t spent = 0;
    std::int64_t held = 0;
    std::int64_t unknown = 0;
    for (const TaskItem& t : selected) {
        if (t.directRun()) {
            spent += t.directRun()->spentOrZero();
            held += t.directRun()->heldOrZero();
        }
        if (unknownSpend(t, context, closedDrafts))
            ++unknown;
    }

    ReadResult result;
    Json rows = Json::array();
    // The compact array's size grows by each row and one comma: the same cut a
    // rewrite of the whole array after each row would give.
    std::size_t bytes = 2;
    const qsizetype limit = std::max<qsizetype>(0, static_cast<qsizetype>(intent.limit));
    for (qsizetype i = 0; i < selected.size() && i < limit; ++i) {
        Json row = taskReadRow(selected[i], detailed, context);
        const std::size_t size = writeJson(row).size() + (rows.empty() ? 0 : 1);
        if (bytes + size > kRowBudgetBytes)
            break;
        bytes += size;
        rows.push_back(std::move(row));
        result.taskIDs.append(selected[i].id());
    }

    Json out = Json::object();
    out["tool"] = std::string(AppCommandRegistry::rawValue(intent.read));
    out["query"] = queryEcho(intent);
    out["total"] = static_cast<std::int64_t>(selected.size());
    out["truncated"] = result.taskIDs.size() < selected.size();
    out["spentMicros"] = spent;
    out["heldMicros"] = held;
    out["unknownSpendTasks"] = unknown;
    out["rows"] = std::move(rows);
    result.object = std::move(out);
    return result;
}

}  // namespace

QString lastCharacters(const QString& s, int count) {
    const int total = text::graphemeCount(s);
    if (total <= count)
        return s;
    return s.mid(text::graphemePrefix(s, total - count).size());
}

bool isAssistantWork(const TaskItem& task, const TalkToolContext& context) {
    return kivWork(task, context, closedHandoffIDs(context.handoffDrafts));
}

bool spendUnknown(const TaskItem& task, const TalkToolContext& context) {
    return unknownSpend(task, context, closedHandoffIDs(context.handoffDrafts));
}

Json questionRow(const std::optional<AgentQuestion>& question) {
    Json out = Json::object();
    if (!question)
        return out;
    out["prompt"] = text(question->prompt);
    out["options"] = recordjson::stringList(question->options);
    out["allowFreeText"] = question->allowFreeText;
    return out;
}

Json savedFilterRow(const SavedFilter& filter) {
    Json out = Json::object();
    out["id"] = uuidToJson(filter.id);
    out["name"] = text(filter.name);
    out["options"] = parseJson(writeJson(filter.options.toJson()));
    return out;
}

Json taskReadRow(const TaskItem& task, bool detailed, const TalkToolContext& context) {
    const Store& store = context.store;
    const CivilCalendar& calendar = store.calendar();
    Json row = Json::object();
    row["id"] = uuidToJson(task.id());
    row["title"] = text(text::graphemePrefix(task.content(), 500));
    const std::optional<Project> project = store.project(task.projectID());
    row["project"] = text(project ? project->name : QString());
    row["projectID"] = uuidToJson(task.projectID());
    row["section"] = text(task.sectionID() ? TalkMatch::sectionName(*task.sectionID(), store).value_or(QString()) : QString());
    row["labels"] = recordjson::stringList(task.labels());
    row["priority"] = rawValue(task.priority());
    row["completed"] = task.isCompleted();
    row["holder"] = isAssistantWork(task, context) ? "kiv" : "owner";
    row["due"] = text(task.due() ? TalkIntent::dayText(task.due()->date, calendar) : QString());
    row["dueTime"] = text(task.due() && task.due()->hasTime ? TalkFreeTime::timestamp(task.due()->date) : QString());
    row["start"] = text(dayKey(task.startDate(), calendar));
    const std::optional<std::int64_t> minutes = store.duration(task.id());
    row["duration"] = minutes.value_or(30);
    row["durationSet"] = minutes.has_value();
    row["created"] = text(TalkFreeTime::timestamp(task.createdAt()));
    row["completedAt"] = text(task.completedAt() ? TalkFreeTime::timestamp(*task.completedAt()) : QString());
    if (!detailed)
        return row;

    row["description"] = text(text::graphemePrefix(task.description(), 4000));
    Json reminders = Json::array();
    for (const Reminder& r : store.upcomingReminders(task.id())) {
        if (const Reminder::Kind::Relative* relative = r.kind.asRelative())
            reminders.push_back(std::to_string(relative->minutesBefore) + " minutes before");
        else if (const Reminder::Kind::Absolute* absolute = r.kind.asAbsolute())
            reminders.push_back(TalkFreeTime::timestamp(absolute->at).toStdString());
    }
    row["reminders"] = std::move(reminders);
    row["question"] = questionRow(task.question());
    QString progress;
    if (task.directRun() && task.directRun()->partialText)
        progress = *task.directRun()->partialText;
    else
        progress = latestProgress(task, store).value_or(QString());
    row["progress"] = text(lastCharacters(progress, 4000));
    row["result"] = text(task.result() ? text::graphemePrefix(task.result()->body, 6000) : QString());
    const std::optional<DirectRun>& run = task.directRun();
    row["agentState"] = std::string(run ? rawValue(run->state) : rawValue(task.status()));
    row["spendKnown"] = run && run->spentMicros.has_value();
    row["spentMicros"] = run ? run->spentMicros.value_or(0) : 0;
    row["heldMicros"] = run ? run->heldMicros.value_or(0) : 0;
    row["limitMicros"] = run ? run->limitOrDefault() : DirectRun::kDefaultLimitMicros;
    return row;
}

ReadResult runReadTool(const TalkIntent& intent, const TalkToolContext& context, const Calendar& calendar) {
    const Store& store = context.store;
    switch (intent.read) {
    case Read::none:
        talkToolFailure(QStringLiteral("Choose a read tool."));
    case Read::find_tasks:
    case Read::get_task:
    case Read::agent_status:
        return listTasks(intent, context);
    case Read::free_time:
        return ReadResult{TalkFreeTime::freeTime(intent.date, store, calendar.entries, calendar.enabled), {}};
    case Read::list_projects:
    case Read::list_labels:
    case Read::list_filters:
        break;
    }
    Json rows = Json::array();
    if (intent.read == Read::list_projects) {
        for (const Project& p : store.activeProjects()) {
            if (rows.size() >= 100)
                break;
            rows.push_back(Json{{"id", uuidToJson(p.id)}, {"name", text(p.name)}});
        }
    } else if (intent.read == Read::list_labels) {
        for (const QString& label : store.labels()) {
            if (rows.size() >= 100)
                break;
            rows.push_back(text(label));
        }
    } else {
        for (const SavedFilter& f : context.allSavedFilters()) {
            if (rows.size() >= 100)
                break;
            rows.push_back(savedFilterRow(f));
        }
    }
    Json out = Json::object();
    out["tool"] = std::string(AppCommandRegistry::rawValue(intent.read));
    out["rows"] = std::move(rows);
    return ReadResult{std::move(out), {}};
}

}  // namespace qiro::TalkReadTools
