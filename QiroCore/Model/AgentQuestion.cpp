#include "QiroCore/Model/AgentQuestion.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

Json AgentQuestion::toJson() const {
    Json o = Json::object();
    o["prompt"] = qiro::toJson(prompt);
    o["options"] = recordjson::stringList(options);
    o["allowFreeText"] = allowFreeText;
    if (answer)
        o["answer"] = qiro::toJson(*answer);
    return o;
}

AgentQuestion AgentQuestion::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    AgentQuestion q;
    q.prompt = o.string("prompt");
    q.options = recordjson::stringListFrom(o.array("options"), o.pathOf("options"));
    q.allowFreeText = o.boolean("allowFreeText");
    q.answer = o.optString("answer");
    return q;
}

void AgentQuestion::hashInto(Hasher& h) const {
    h.add(prompt);
    h.add(options);
    h.add(allowFreeText);
    h.add(answer);
}

bool operator==(const AgentQuestion& a, const AgentQuestion& b) {
    return sameText(a.prompt, b.prompt) && sameTexts(a.options, b.options) && a.allowFreeText == b.allowFreeText &&
           sameText(a.answer, b.answer);
}

}  // namespace qiro
