#include "QiroCore/Assistant/TaskToolReference.h"

#include "QiroCore/Model/RecordJson.h"

namespace qiro {

Json TaskToolReference::toJson() const {
    Json out = Json::object();
    out["commentID"] = uuidToJson(commentID);
    out["ids"] = recordjson::uuidList(ids);
    if (appWide)
        out["appWide"] = true;
    return out;
}

TaskToolReference TaskToolReference::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    TaskToolReference reference;
    reference.commentID = o.uuid("commentID");
    reference.ids = recordjson::uuidListFrom(o.at("ids"), o.pathOf("ids"));
    reference.appWide = o.optBoolean("appWide").value_or(false);
    return reference;
}

}  // namespace qiro
