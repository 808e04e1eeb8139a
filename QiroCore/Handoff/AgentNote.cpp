#include "QiroCore/Handoff/AgentNote.h"

namespace qiro {

Json AgentNote::toJson() const {
    Json j = Json::object();
    j["author"] = author.toStdString();
    j["text"] = text.toStdString();
    return j;
}

AgentNote AgentNote::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    return {o.string("author"), o.string("text")};
}

}  // namespace qiro
