#include "QiroCore/Model/ContextReceipt.h"

#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

namespace {

ContextReceipt::Layer receiptLayer(const KivContext::Layer& layer, const std::optional<QUuid>& source) {
    ContextReceipt::Layer r;
    r.kind = layer.kind;
    r.name = layer.name;
    r.source = source;
    r.sent = text::graphemeCount(layer.text);
    r.characters = layer.characters;
    r.fingerprint = layer.fingerprint;
    return r;
}

KivContext::Kind kindFrom(const JsonObject& o, std::string_view key) {
    return recordjson::enumAt<KivContext::Kind>(o, key, [](std::string_view r) { return kivContextKindFromRaw(r); });
}

}  // namespace

std::string_view rawValue(ContextReceipt::Route route) {
    switch (route) {
    case ContextReceipt::Route::openRouter: return "openRouter";
    case ContextReceipt::Route::localModel: return "localModel";
    case ContextReceipt::Route::hosted: return "hosted";
    }
    return "hosted";
}

std::optional<ContextReceipt::Route> contextRouteFromRaw(std::string_view raw) {
    for (auto r : {ContextReceipt::Route::openRouter, ContextReceipt::Route::localModel, ContextReceipt::Route::hosted})
        if (rawValue(r) == raw)
            return r;
    return std::nullopt;
}

// MARK: Layer

Json ContextReceipt::Layer::toJson() const {
    Json o = Json::object();
    o["kind"] = recordjson::rawJson(rawValue(kind));
    o["name"] = qiro::toJson(name);
    if (source)
        o["source"] = uuidToJson(*source);
    o["sent"] = sent;
    o["characters"] = characters;
    o["fingerprint"] = qiro::toJson(fingerprint);
    return o;
}

ContextReceipt::Layer ContextReceipt::Layer::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    Layer l;
    l.kind = kindFrom(o, "kind");
    l.name = o.string("name");
    l.source = o.optUuid("source");
    l.sent = o.integer("sent");
    l.characters = o.integer("characters");
    l.fingerprint = o.string("fingerprint");
    return l;
}

void ContextReceipt::Layer::hashInto(Hasher& h) const {
    h.add(rawValue(kind));
    h.add(name);
    h.add(source);
    h.add(sent);
    h.add(characters);
    h.add(fingerprint);
}

bool operator==(const ContextReceipt::Layer& a, const ContextReceipt::Layer& b) {
    return a.kind == b.kind && sameText(a.name, b.name) && a.source == b.source && a.sent == b.sent &&
           a.characters == b.characters && sameText(a.fingerprint, b.fingerprint);
}

// MARK: Receipt

ContextReceipt::ContextReceipt(const KivContext& context, Route route, const std::optional<QUuid>& projectID,
                               const QUuid& taskID, std::optional<QString> model, Instant read)
    : route(route), model(std::move(model)), read(read) {
    for (const KivContext::Layer& l : context.layers) {
        std::optional<QUuid> source;
        if (l.kind == KivContext::Kind::brief)
            source = projectID;
        else if (l.kind == KivContext::Kind::notes)
            source = taskID;
        layers.append(receiptLayer(l, source));
    }
}

void ContextReceipt::refresh(KivContext::Kind kind, const KivContext& context, const std::optional<QUuid>& source) {
    layers.removeIf([kind](const Layer& l) { return l.kind == kind; });
    const std::optional<KivContext::Layer> fresh = context.layer(kind);
    if (!fresh)
        return;
    qsizetype at = layers.size();
    for (qsizetype i = 0; i < layers.size(); ++i) {
        if (layers[i].kind > kind) {  // case order: about, brief, notes
            at = i;
            break;
        }
    }
    layers.insert(at, receiptLayer(*fresh, source));
}

std::optional<ContextReceipt::Layer> ContextReceipt::layer(KivContext::Kind kind) const {
    for (const Layer& l : layers)
        if (l.kind == kind)
            return l;
    return std::nullopt;
}

std::optional<QString> ContextReceipt::usedLine() const {
    QStringList names;
    for (auto it = layers.crbegin(); it != layers.crend(); ++it)
        names.append(it->kind == KivContext::Kind::notes ? QStringLiteral("the description") : it->name);
    if (searches && *searches > 0)
        names.append(QStringLiteral("web search"));
    if (names.isEmpty())
        return std::nullopt;
    if (names.size() == 1)
        return QStringLiteral("Used ") + names.first();
    const QString last = names.takeLast();
    return QStringLiteral("Used ") + names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

Json ContextReceipt::toJson() const {
    Json o = Json::object();
    Json list = Json::array();
    for (const Layer& l : layers)
        list.push_back(l.toJson());
    o["layers"] = std::move(list);
    o["route"] = recordjson::rawJson(rawValue(route));
    if (model)
        o["model"] = qiro::toJson(*model);
    o["read"] = recordjson::date(read, "read");
    o["compiler"] = compiler;
    if (searches)
        o["searches"] = *searches;
    return o;
}

ContextReceipt ContextReceipt::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    ContextReceipt r;
    const Json& list = o.array("layers");
    const std::string listPath = o.pathOf("layers");
    r.layers.reserve(static_cast<qsizetype>(list.size()));
    std::size_t i = 0;
    for (const Json& e : list)
        r.layers.append(Layer::fromJson(e, indexPath(listPath, i++)));
    r.route = recordjson::enumAt<Route>(o, "route", [](std::string_view s) { return contextRouteFromRaw(s); });
    r.model = o.optString("model");
    r.read = o.date("read");
    r.compiler = o.integer("compiler");
    r.searches = o.optInteger("searches");
    return r;
}

void ContextReceipt::hashInto(Hasher& h) const {
    h.addList(layers);
    h.add(rawValue(route));
    h.add(model);
    h.add(read);
    h.add(compiler);
    h.add(searches);
}

bool operator==(const ContextReceipt& a, const ContextReceipt& b) {
    return a.layers == b.layers && a.route == b.route && sameText(a.model, b.model) && a.read == b.read &&
           a.compiler == b.compiler && a.searches == b.searches;
}

}  // namespace qiro
