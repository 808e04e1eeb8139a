#include "QiroCore/Snapshot/CompletionRecord.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

Json CompletionRecord::toJson() const {
    Json o = Json::object();
    o["id"] = uuidToJson(id);
    o["taskID"] = uuidToJson(taskID);
    o["content"] = content.toStdString();
    o["projectID"] = uuidToJson(projectID);
    o["at"] = recordjson::date(at, "at");
    return o;
}

CompletionRecord CompletionRecord::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    CompletionRecord r;
    r.id = o.uuid("id");
    r.taskID = o.uuid("taskID");
    r.content = o.string("content");
    r.projectID = o.uuid("projectID");
    r.at = o.date("at");
    return r;
}

void CompletionRecord::hashInto(Hasher& h) const {
    h.add(id);
    h.add(taskID);
    h.add(content);
    h.add(projectID);
    h.add(at);
}

bool operator==(const CompletionRecord& a, const CompletionRecord& b) {
    return a.id == b.id && a.taskID == b.taskID && sameText(a.content, b.content) &&
           a.projectID == b.projectID && a.at == b.at;
}

std::size_t qHash(const CompletionRecord& record, std::size_t seed) {
    return hashOf(record, seed);
}

}  // namespace qiro
