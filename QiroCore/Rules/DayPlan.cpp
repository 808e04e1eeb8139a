#include "QiroCore/Rules/DayPlan.h"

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
    return {s, e};
}

void DaySpan::hashInto(Hasher& h) const {
    h.add(start);
    h.add(end);
}

Json DayBlock::Kind::toJson() const {
    if (const Task* t = std::get_if<Task>(&m_value))
        return payloadCase("task", uuidToJson(t->taskID));
    return payloadCase("ghost", qiro::toJson(std::get<Ghost>(m_value).text));
}

DayBlock::Kind DayBlock::Kind::fromJson(const Json& value, const std::string& path) {
    const auto [index, payload] = recordjson::payloadCaseFrom(value, path, {"task", "ghost"});
    const std::string casePath = path + (index == 0 ? ".task" : ".ghost");
    const JsonObject o(*payload, casePath);
    if (index == 0)
        return task(o.uuid("_0"));
    return ghost(o.string("_0"));
}

void DayBlock::Kind::hashInto(Hasher& h) const {
    if (const Task* t = std::get_if<Task>(&m_value)) {
        h.add(std::int64_t(0));
        h.add(t->taskID);
    } else {
        h.add(std::int64_t(1));
        h.add(std::get<Ghost>(m_value).text);
    }
}

std::optional<QUuid> DayBlock::Kind::taskID() const {
    if (const Task* t = std::get_if<Task>(&m_value))
        return t->taskID;
    return std::nullopt;
}

std::optional<QString> DayBlock::Kind::ghostText() const {
    if (const Ghost* g = std::get_if<Ghost>(&m_value))
        return g->text;
    return std::nullopt;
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
    return DayBlock(id, day, span, std::move(kind));
}

void DayBlock::hashInto(Hasher& h) const {
    h.add(id);
    h.add(day);
    span.hashInto(h);
    kind.hashInto(h);
}

QString DayEvent::id() const {
    if (identifier)
        return *identifier;
    return title + QString::number(span.start);
}

void DayEvent::hashInto(Hasher& h) const {
    h.add(identifier);
    h.add(title);
    span.hashInto(h);
}

std::size_t qHash(const DaySpan& span, std::size_t seed) {
    return hashOf(span, seed);
}

std::size_t qHash(const DayBlock& block, std::size_t seed) {
    return hashOf(block, seed);
}

std::size_t qHash(const DayEvent& event, std::size_t seed) {
    return hashOf(event, seed);
}

}  // namespace qiro
