#include "QiroCore/Assistant/TalkCommand.h"

namespace qiro {

Json TalkCommand::toJson() const {
    Json out = Json::object();
    out["id"] = uuidToJson(id);
    out["name"] = qiro::toJson(name);
    out["sentence"] = qiro::toJson(sentence);
    return out;
}

TalkCommand TalkCommand::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    return TalkCommand{o.uuid("id"), o.string("name"), o.string("sentence")};
}

}  // namespace qiro
