#include "QiroCore/Assistant/TalkViewState.h"

#include "QiroCore/Model/RecordJson.h"

namespace qiro {

Json TalkViewState::toJson() const {
    Json out = Json::object();
    Json list = Json::array();
    for (const SavedFilter& f : filters)
        list.push_back(f.toJson());
    out["filters"] = std::move(list);
    Json pages = Json::object();
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        pages[it.key().toStdString()] = it.value().toJson();
    out["options"] = std::move(pages);
    out["who"] = recordjson::rawJson(rawValue(who));
    out["mark"] = recordjson::rawJson(rawValue(mark));
    return out;
}

TalkViewState TalkViewState::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    TalkViewState state;
    const Json& list = o.array("filters");
    std::size_t i = 0;
    for (const Json& e : list)
        state.filters.append(SavedFilter::fromJson(e, indexPath(o.pathOf("filters"), i++)));
    const JsonObject pages = o.object("options");
    for (auto it = pages.json().cbegin(); it != pages.json().cend(); ++it)
        state.options.insert(QString::fromStdString(it.key()), PageViewOptions::fromJson(it.value(), pages.pathOf(it.key())));
    state.who = recordjson::enumAt<PageViewOptions::Who>(o, "who", whoFromRaw);
    state.mark = recordjson::enumAt<PageViewOptions::Mark>(o, "mark", markFromRaw);
    return state;
}

}  // namespace qiro
