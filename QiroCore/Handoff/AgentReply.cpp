#include "QiroCore/Handoff/AgentReply.h"

namespace qiro {

QStringList jsonStringList(const Json& value, const std::string& path) {
    if (!value.is_array()) throw JsonError(path, "expected an array of strings");
    QStringList list;
    list.reserve(static_cast<qsizetype>(value.size()));
    for (std::size_t i = 0; i < value.size(); ++i) list.push_back(jsonString(value[i], indexPath(path, i)));
    return list;
}

Json toJson(const QStringList& list) {
    Json j = Json::array();
    for (const QString& s : list) j.push_back(s.toStdString());
    return j;
}

Json AgentReply::toJson() const {
    Json j = Json::object();
    j["kind"] = kind.toStdString();
    j["text"] = text.toStdString();
    j["options"] = qiro::toJson(options);
    j["suggested"] = suggested;
    if (to) j["to"] = to->toStdString();
    if (draft) j["draft"] = draft->toStdString();
    if (subtasks) j["subtasks"] = qiro::toJson(*subtasks);
    if (system) j["system"] = *system;
    if (line) j["line"] = line->toStdString();
    if (section) j["section"] = section->toStdString();
    if (scope) j["scope"] = scope->toStdString();
    return j;
}

AgentReply AgentReply::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    AgentReply r;
    r.kind = o.string("kind");
    r.text = o.string("text");
    r.options = jsonStringList(o.array("options"), o.pathOf("options"));
    r.suggested = o.integer("suggested");
    r.to = o.optString("to");
    r.draft = o.optString("draft");
    if (const Json* list = o.optArray("subtasks")) r.subtasks = jsonStringList(*list, o.pathOf("subtasks"));
    r.system = o.optBoolean("system");
    r.line = o.optString("line");
    r.section = o.optString("section");
    r.scope = o.optString("scope");
    return r;
}

}  // namespace qiro
