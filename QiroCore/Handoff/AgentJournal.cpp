#include "QiroCore/Handoff/AgentJournal.h"

#include "QiroCore/Handoff/AgentError.h"

namespace qiro {

namespace {

Json idList(const RunIdSet& ids) { return toJson(ids.values()); }

}  // namespace

const QStringList& AgentJournal::openStatuses() {
    static const QStringList statuses = {QStringLiteral("queued"),   QStringLiteral("working"),
                                         QStringLiteral("waiting"),  QStringLiteral("question"),
                                         QStringLiteral("ready"),    QStringLiteral("suggest")};
    return statuses;
}

bool AgentJournal::isOpen(const AgentRun& run) { return openStatuses().contains(run.status); }

bool AgentJournal::hasOpenRun() const {
    for (const AgentRun& run : runs)
        if (isOpen(run)) return true;
    return false;
}

void AgentJournal::prune() {
    for (auto it = runs.begin(); it != runs.end();) {
        const AgentRun& run = it.value();
        const bool keep = isOpen(run) || (run.status == QLatin1String("done") && !observed.contains(it.key()));
        it = keep ? std::next(it) : runs.erase(it);
    }
    observed.retainIf([&](const QString& id) { return runs.contains(id); });
    for (auto it = queuedAt.begin(); it != queuedAt.end();) it = runs.contains(it.key()) ? std::next(it) : queuedAt.erase(it);
    stopped.keepNewest(kStoppedKept);
}

RunIdSet AgentJournal::tasksQueuedHere() const {
    RunIdSet tasks;
    const auto taskOfRun = [this](const QString& runId) {
        const auto run = runs.constFind(runId);
        return run == runs.cend() ? QString() : run->taskId.toLower();
    };
    for (const AgentCommand& command : outbox) {
        const QString task = command.taskId ? command.taskId->toLower() : taskOfRun(command.runId);
        if (!task.isEmpty()) tasks.insert(task);
    }
    for (auto it = queuedAt.cbegin(); it != queuedAt.cend(); ++it)
        if (const QString task = taskOfRun(it.key()); !task.isEmpty()) tasks.insert(task);
    if (interruptedTasks)
        for (const QString& task : interruptedTasks->values()) tasks.insert(task.toLower());
    return tasks;
}

RunIdSet AgentJournal::tasksOfRuns() const {
    RunIdSet tasks;
    for (const AgentRun& run : runs) tasks.insert(run.taskId.toLower());
    return tasks;
}

qsizetype AgentJournal::keepRunsOfTasks(const RunIdSet& keep) {
    QSet<QString> sending;
    for (const AgentCommand& command : outbox) sending.insert(command.runId);
    qsizetype left = 0;
    for (auto it = runs.begin(); it != runs.end();) {
        if (keep.contains(it->taskId.toLower()) || sending.contains(it.key())) {
            ++it;
            continue;
        }
        queuedAt.remove(it.key());
        it = runs.erase(it);
        ++left;
    }
    return left;
}

QByteArray AgentJournal::encoded() const {
    Json j = Json::object();
    j["cursor"] = cursor;
    Json commands = Json::array();
    for (const AgentCommand& command : outbox) commands.push_back(command.toJson());
    j["outbox"] = std::move(commands);
    Json runMap = Json::object();
    for (auto it = runs.cbegin(); it != runs.cend(); ++it) runMap[it.key().toStdString()] = it.value().toJson();
    j["runs"] = std::move(runMap);
    j["stopped"] = idList(stopped);
    j["enrolled"] = enrolled;
    j["observed"] = idList(observed);
    Json times = Json::object();
    for (auto it = queuedAt.cbegin(); it != queuedAt.cend(); ++it) times[it.key().toStdString()] = it.value().secondsSince2001;
    j["queuedAt"] = std::move(times);
    if (needsLegacyRecovery.value_or(false)) j["needsLegacyRecovery"] = true;
    if (interruptedTasks) j["interruptedTasks"] = idList(*interruptedTasks);
    return QByteArray::fromStdString(writeJson(j));
}

AgentJournal AgentJournal::decode(const QByteArray& bytes) {
    try {
        const Json json = parseJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        const JsonObject o(json);
        AgentJournal journal;
        journal.cursor = o.integer("cursor");
        const Json& commands = o.array("outbox");
        journal.outbox.reserve(static_cast<qsizetype>(commands.size()));
        for (std::size_t i = 0; i < commands.size(); ++i)
            journal.outbox.push_back(AgentCommand::fromJson(commands[i], indexPath("outbox", i)));
        const JsonObject runs = o.object("runs");
        for (const auto& [id, run] : runs.json().items())
            journal.runs.insert(QString::fromStdString(id), AgentRun::fromJson(run, runs.pathOf(id)));
        journal.stopped = RunIdSet(jsonStringList(o.array("stopped"), "stopped"));
        journal.enrolled = o.boolean("enrolled");
        journal.observed = RunIdSet(jsonStringList(o.array("observed"), "observed"));
        const JsonObject times = o.object("queuedAt");
        for (const auto& [id, time] : times.json().items())
            journal.queuedAt.insert(QString::fromStdString(id), Instant{jsonNumber(time, times.pathOf(id))});
        if (o.optBoolean("needsLegacyRecovery").value_or(false)) journal.needsLegacyRecovery = true;
        if (const Json* tasks = o.optArray("interruptedTasks"))
            journal.interruptedTasks = RunIdSet(jsonStringList(*tasks, "interruptedTasks"));
        return journal;
    } catch (const JsonError& e) {
        throw AgentError(AgentError::Code::dataCorrupted, QStringLiteral("hand-off journal: ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace qiro
