#include "QiroCore/Handoff/AgentCommand.h"

#include <QUuid>

namespace qiro {

namespace {

void putText(Json& j, const char* key, const std::optional<QString>& value) {
    if (value) j[key] = value->toStdString();
}

void putInteger(Json& j, const char* key, const std::optional<std::int64_t>& value) {
    if (value) j[key] = *value;
}

AgentCommand made(const QString& runId, const QString& path) {
    AgentCommand c;
    c.runId = runId;
    c.path = path;
    c.commandId = AgentCommand::newIdentifier();
    return c;
}

}  // namespace

QString AgentCommand::newIdentifier() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(); }

AgentCommand AgentCommand::run(const AgentEnvelope& envelope) {
    AgentCommand c = made(envelope.runId, runsPath);
    c.taskId = envelope.taskId;
    c.title = envelope.title;
    c.notes = envelope.notes;
    c.due = envelope.due;
    c.project = envelope.project;
    c.priority = envelope.priority;
    c.comments = envelope.comments;
    c.about = envelope.about;
    c.brief = envelope.brief;
    return c;
}

AgentCommand AgentCommand::answerChoice(const QString& runId, std::int64_t index) {
    AgentCommand c = made(runId, answerPath);
    c.index = index;
    return c;
}

AgentCommand AgentCommand::withText(const QString& runId, const QString& text, const QString& path) {
    AgentCommand c = made(runId, path);
    c.text = text;
    return c;
}

AgentCommand AgentCommand::answerText(const QString& runId, const QString& text) {
    return withText(runId, text, answerPath);
}

AgentCommand AgentCommand::comment(const QString& runId, const QString& text) {
    return withText(runId, text, commentPath);
}

AgentCommand AgentCommand::stop(const QString& runId) { return made(runId, stopPath); }

AgentCommand AgentCommand::edit(const QString& runId, const QString& title, const QString& notes,
                                std::int64_t priority, const std::optional<QString>& due) {
    AgentCommand c = made(runId, editPath);
    c.title = title;
    c.notes = notes;
    c.priority = priority;
    c.due = due;
    return c;
}

Json AgentCommand::toJson() const {
    Json j = Json::object();
    j["runId"] = runId.toStdString();
    putText(j, "taskId", taskId);
    putText(j, "title", title);
    putText(j, "notes", notes);
    putInteger(j, "index", index);
    j["path"] = path.toStdString();
    j["commandId"] = commandId.toStdString();
    putText(j, "due", due);
    putText(j, "project", project);
    putInteger(j, "priority", priority);
    if (comments) {
        Json list = Json::array();
        for (const AgentNote& note : *comments) list.push_back(note.toJson());
        j["comments"] = std::move(list);
    }
    putText(j, "about", about);
    putText(j, "brief", brief);
    putText(j, "text", text);
    return j;
}

QByteArray AgentCommand::encoded() const { return QByteArray::fromStdString(writeJson(toJson())); }

AgentCommand AgentCommand::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    AgentCommand c;
    c.runId = o.string("runId");
    c.taskId = o.optString("taskId");
    c.title = o.optString("title");
    c.notes = o.optString("notes");
    c.index = o.optInteger("index");
    c.path = o.string("path");
    c.commandId = o.string("commandId");
    c.due = o.optString("due");
    c.project = o.optString("project");
    c.priority = o.optInteger("priority");
    if (const Json* list = o.optArray("comments")) {
        QList<AgentNote> notes;
        notes.reserve(static_cast<qsizetype>(list->size()));
        for (std::size_t i = 0; i < list->size(); ++i)
            notes.push_back(AgentNote::fromJson((*list)[i], indexPath(o.pathOf("comments"), i)));
        c.comments = std::move(notes);
    }
    c.about = o.optString("about");
    c.brief = o.optString("brief");
    c.text = o.optString("text");
    return c;
}

}  // namespace qiro
