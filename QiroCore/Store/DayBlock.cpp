#include "QiroCore/Store/DayBlock.h"

#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

Json DaySpan::toJson() const {
    Json o = Json::object();
    o["start"] = start;
    o["end"] = end;
    return o;
}

DaySpan DaySpan::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    const std::int64_t s = o.integer("start");
    const std::int64_t e = o.integer("end");
    return DaySpan{s, e};
}

void DaySpan::hashInto(Hasher& h) const {
    h.add(start);
    h.add(end);
}

std::optional<QUuid> DayBlock::Kind::taskID() const {
    if (const QUuid* id = std::get_if<0>(&m_value))
        return *id;
    return std::nullopt;
}

std::optional<QString> DayBlock::Kind::ghostText() const {
    if (const QString* text = std::get_if<1>(&m_value))
        return *text;
    return std::nullopt;
}

Json DayBlock::Kind::toJson() const {
    if (const QUuid* id = std::get_if<0>(&m_value))
        return payloadCase("task", uuidToJson(*id));
    return payloadCase("ghost", std::get<1>(m_value).toStdString());
}

DayBlock::Kind DayBlock::Kind::fromJson(const Json& value, const std::string& path) {
    auto [index, payload] = recordjson::payloadCaseFrom(value, path, {"task", "ghost"});
    const std::string casePath = path + (index == 0 ? ".task" : ".ghost");
    const JsonObject inner(*payload, casePath);
    if (index == 0)
        return task(inner.uuid("_0"));
    return ghost(inner.string("_0"));
}

void DayBlock::Kind::hashInto(Hasher& h) const {
    h.add(static_cast<std::int64_t>(m_value.index()));
    if (const QUuid* id = std::get_if<0>(&m_value))
        h.add(*id);
    else
        h.add(std::get<1>(m_value));
}

bool operator==(const DayBlock::Kind& a, const DayBlock::Kind& b) {
    if (a.m_value.index() != b.m_value.index())
        return false;
    if (a.m_value.index() == 0)
        return std::get<0>(a.m_value) == std::get<0>(b.m_value);
    return sameText(std::get<1>(a.m_value), std::get<1>(b.m_value));
}

Json DayBlock::toJson() const {
    Json o = Json::object();
    o["id"] = uuidToJson(id);
    o["day"] = recordjson::date(day, "day");
    o["span"] = span.toJson();
    o["kind"] = kind.toJson();
    return o;
}

DayBlock DayBlock::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    const QUuid id = o.uuid("id");
    const Instant day = o.date("day");
    const DaySpan span = DaySpan::fromJson(o.at("span"), o.pathOf("span"));
    Kind kind = Kind::fromJson(o.at("kind"), o.pathOf("kind"));
    return DayBlock{id, day, span, std::move(kind)};
}

void DayBlock::hashInto(Hasher& h) const {
    h.add(id);
    h.add(day);
    span.hashInto(h);
    kind.hashInto(h);
}

bool operator==(const DayBlock& a, const DayBlock& b) {
    return a.id == b.id && a.day == b.day && a.span == b.span && a.kind == b.kind;
}

std::size_t qHash(const DayBlock& block, std::size_t seed) {
    Hasher h(seed);
    block.hashInto(h);
    return h.finish();
}

}  // namespace qiro
