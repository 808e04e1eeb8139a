#include "QiroCore/Model/LearnedLine.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

std::string_view rawValue(LearnedLine::Home home) {
    return home == LearnedLine::Home::brief ? "brief" : "about";
}

std::string_view rawValue(LearnedLine::State state) {
    switch (state) {
    case LearnedLine::State::asked: return "asked";
    case LearnedLine::State::added: return "added";
    case LearnedLine::State::declined: return "declined";
    }
    return "asked";
}

std::optional<LearnedLine::Home> learnedLineHomeFromRaw(std::string_view raw) {
    for (auto h : {LearnedLine::Home::brief, LearnedLine::Home::about})
        if (rawValue(h) == raw)
            return h;
    return std::nullopt;
}

std::optional<LearnedLine::State> learnedLineStateFromRaw(std::string_view raw) {
    for (auto s : {LearnedLine::State::asked, LearnedLine::State::added, LearnedLine::State::declined})
        if (rawValue(s) == raw)
            return s;
    return std::nullopt;
}

Json LearnedLine::toJson() const {
    Json o = Json::object();
    o["line"] = qiro::toJson(line);
    o["section"] = qiro::toJson(section);
    o["home"] = recordjson::rawJson(rawValue(home));
    o["state"] = recordjson::rawJson(rawValue(state));
    if (addedTo)
        o["addedTo"] = recordjson::rawJson(rawValue(*addedTo));
    return o;
}

LearnedLine LearnedLine::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    const auto homeFrom = [](std::string_view s) { return learnedLineHomeFromRaw(s); };
    LearnedLine l;
    l.line = o.string("line");
    l.section = o.string("section");
    l.home = recordjson::enumAt<Home>(o, "home", homeFrom);
    l.state = recordjson::enumAt<State>(o, "state", [](std::string_view s) { return learnedLineStateFromRaw(s); });
    l.addedTo = recordjson::optEnumAt<Home>(o, "addedTo", homeFrom);
    return l;
}

void LearnedLine::hashInto(Hasher& h) const {
    h.add(line);
    h.add(section);
    h.add(rawValue(home));
    h.add(rawValue(state));
    if (addedTo) {
        h.addWord(1);
        h.add(rawValue(*addedTo));
    } else {
        h.addWord(0);
    }
}

bool operator==(const LearnedLine& a, const LearnedLine& b) {
    return sameText(a.line, b.line) && sameText(a.section, b.section) && a.home == b.home && a.state == b.state &&
           a.addedTo == b.addedTo;
}

}  // namespace qiro
