#include "QiroCore/Handoff/AgentRun.h"

namespace qiro {

Json AgentRun::toJson() const {
    Json j = Json::object();
    j["runId"] = runId.toStdString();
    j["taskId"] = taskId.toStdString();
    j["status"] = status.toStdString();
    if (reply) j["reply"] = reply->toJson();
    if (looked) j["looked"] = *looked;
    return j;
}

AgentRun AgentRun::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    AgentRun r;
    r.runId = o.string("runId");
    r.taskId = o.string("taskId");
    r.status = o.string("status");
    if (const Json* reply = o.find("reply")) r.reply = AgentReply::fromJson(*reply, o.pathOf("reply"));
    r.looked = o.optNumber("looked");
    return r;
}

AgentEvent AgentEvent::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    AgentEvent e;
    e.sequence = o.integer("sequence");
    e.run = AgentRun::fromJson(o.at("run"), o.pathOf("run"));
    return e;
}

QList<AgentEvent> AgentEvent::decodeBatch(std::string_view text) {
    const Json parsed = parseJson(text);
    const JsonObject batch(parsed);
    const Json& list = batch.array("events");
    QList<AgentEvent> events;
    events.reserve(static_cast<qsizetype>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) events.push_back(fromJson(list[i], indexPath("events", i)));
    return events;
}

AgentEventPage AgentEventPage::read(std::string_view text, std::int64_t after, bool cut) {
    using Event = Json::parse_event_t;
    AgentEventPage page;
    std::string key;          // the top-level key being read
    bool begun = false;       // the "events" array has started
    bool inEvents = false;    // … and has not ended
    const auto number = [&] { return after + page.events.size() + 1; };
    const auto take = [&](const Json& element) {
        const std::int64_t expected = number();
        try {
            page.events.append(AgentEvent::fromJson(element, indexPath("events", std::size_t(page.events.size()))));
        } catch (const JsonError& e) {
            AgentEvent skipped;
            skipped.sequence = expected;
            skipped.unreadable = QStringLiteral("not an event (") + QString::fromStdString(e.what()) + QLatin1Char(')');
            page.events.append(std::move(skipped));
        }
    };
    // Each whole element is decoded as soon as it ends and then dropped, so
    // the page is never held twice.
    const Json::parser_callback_t callback = [&](int depth, Event event, Json& parsed) -> bool {
        if (depth == 1 && event == Event::key) {
            key = parsed.get<std::string>();
        } else if (depth == 1 && event == Event::array_start && key == "events" && !begun) {
            begun = inEvents = true;
        } else if (depth == 1 && event == Event::array_end && inEvents) {
            inEvents = false;
        } else if (depth == 2 && inEvents && (event == Event::object_end || event == Event::array_end || event == Event::value)) {
            take(parsed);
            return false;
        }
        return true;
    };
    bool broken = false;
    try {
        broken = Json::parse(text.begin(), text.end(), callback, false).is_discarded();
    } catch (const Json::exception&) {  // a number out of range
        broken = true;
    }
    if (!begun)
        throw JsonError("events", cut ? "the reply stopped at its size cap before any event"
                                      : (broken ? "not valid JSON" : "no events array"));
    if (!broken || !inEvents)
        return page;  // whole, or broken only after the array ended
    page.more = true;
    if (cut && !page.events.isEmpty())
        return page;  // read on from the last whole event
    AgentEvent skipped;
    skipped.sequence = number();
    skipped.unreadable = cut ? QStringLiteral("over the reply's size cap") : QStringLiteral("not valid JSON");
    page.events.append(std::move(skipped));
    return page;
}

}  // namespace qiro
