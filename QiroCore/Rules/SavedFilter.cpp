#include "QiroCore/Rules/SavedFilter.h"

#include "QiroCore/Model/Hasher.h"

namespace qiro {

const SavedFilter& SavedFilter::kivWork() {
    static const SavedFilter filter = [] {
        SavedFilter f;
        f.id = parseUuid(std::string_view("5C1E11D2-5C1E-4C1E-8C1E-5C1E11D25C1E"));
        f.name = QStringLiteral("Kiv");
        f.options.grouping = PageViewOptions::Grouping::who;
        f.options.who = PageViewOptions::Who::work;
        f.isFavorite = false;
        return f;
    }();
    return filter;
}

QList<SavedFilter> SavedFilter::withKivWork(const QList<SavedFilter>& owners) {
    QList<SavedFilter> all;
    all.reserve(owners.size() + 1);
    all.append(kivWork());
    all.append(owners);
    return all;
}

Json SavedFilter::toJson() const {
    Json o = Json::object();
    o["id"] = uuidToJson(id);
    o["name"] = qiro::toJson(name);
    o["options"] = options.toJson();
    o["isFavorite"] = isFavorite;
    return o;
}

SavedFilter SavedFilter::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    SavedFilter out;
    out.id = o.uuid("id");
    out.name = o.string("name");
    out.options = PageViewOptions::fromJson(o.at("options"), o.pathOf("options"));
    out.isFavorite = o.boolean("isFavorite");
    return out;
}

std::size_t qHash(const SavedFilter& filter, std::size_t seed) {
    Hasher h(seed);
    h.add(filter.id);
    h.add(filter.name);
    h.addWord(qHash(filter.options));
    h.add(filter.isFavorite);
    return h.finish();
}

}  // namespace qiro
