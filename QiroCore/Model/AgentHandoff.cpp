#include "QiroCore/Model/AgentHandoff.h"

#include "QiroCore/Foundation/Plural.h"
#include "QiroCore/Model/Hasher.h"
#include "QiroCore/Model/RecordJson.h"

namespace qiro {

namespace {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

constexpr std::string_view kCaseNames[] = {"done", "ready", "question", "yours", "suggest"};

bool questionIsAnswerable(const AgentHandoff::Question& q) {
    return !q.options.isEmpty() && q.suggested >= 0 && q.suggested < q.options.size();
}

}  // namespace

// MARK: Question

Json AgentHandoff::Question::toJson() const {
    Json o = Json::object();
    o["text"] = qiro::toJson(text);
    o["options"] = recordjson::stringList(options);
    o["suggested"] = suggested;
    return o;
}

AgentHandoff::Question AgentHandoff::Question::fromJson(const Json& value, const std::string& path) {
    const JsonObject o(value, path);
    Question q;
    q.text = o.string("text");
    q.options = recordjson::stringListFrom(o.array("options"), o.pathOf("options"));
    q.suggested = o.integer("suggested");
    return q;
}

void AgentHandoff::Question::hashInto(Hasher& h) const {
    h.add(text);
    h.add(options);
    h.add(suggested);
}

bool operator==(const AgentHandoff::Question& a, const AgentHandoff::Question& b) {
    return sameText(a.text, b.text) && sameTexts(a.options, b.options) && a.suggested == b.suggested;
}

bool operator==(const AgentHandoff::Outcome::Ready& a, const AgentHandoff::Outcome::Ready& b) {
    return sameText(a.action, b.action) && sameText(a.detail, b.detail);
}

bool operator==(const AgentHandoff::Outcome::Yours& a, const AgentHandoff::Outcome::Yours& b) {
    return sameText(a.reason, b.reason);
}

bool operator==(const AgentHandoff::Outcome::Suggest& a, const AgentHandoff::Outcome::Suggest& b) {
    return sameTexts(a.titles, b.titles);
}

// MARK: Outcome

std::string_view AgentHandoff::Outcome::caseName() const {
    return kCaseNames[m_value.index()];
}

QString AgentHandoff::Outcome::title() const {
    return std::visit(Overloaded{
                          [](const Done&) { return QStringLiteral("Done"); },
                          [](const Ready&) { return QStringLiteral("Ready for you"); },
                          [](const Question&) { return QStringLiteral("One question"); },
                          [](const Yours&) { return QStringLiteral("This one's yours"); },
                          [](const Suggest&) { return QStringLiteral("Suggested subtasks"); },
                      },
                      m_value);
}

QString AgentHandoff::Outcome::detailText() const {
    return std::visit(Overloaded{
                          [](const Done&) { return QStringLiteral("Done."); },
                          [](const Ready& r) { return r.detail; },
                          [](const Question& q) { return q.text; },
                          [](const Yours& y) { return y.reason; },
                          [](const Suggest& s) {
                              return QStringLiteral("Suggested ") + plural::counted(s.titles.size(), u"subtask", u"subtasks");
                          },
                      },
                      m_value);
}

std::optional<QString> AgentHandoff::Outcome::summaryLine() const {
    if (const Yours* y = as<Yours>())
        return QStringLiteral("Back with you · ") + y->reason;
    return std::nullopt;
}

Json AgentHandoff::Outcome::toJson() const {
    Json payload = std::visit(Overloaded{
                                  [](const Done&) { return Json::object(); },
                                  [](const Ready& r) {
                                      Json o = Json::object();
                                      o["action"] = qiro::toJson(r.action);
                                      o["detail"] = qiro::toJson(r.detail);
                                      return o;
                                  },
                                  [](const Question& q) {
                                      Json o = Json::object();
                                      o["_0"] = q.toJson();
                                      return o;
                                  },
                                  [](const Yours& y) {
                                      Json o = Json::object();
                                      o["reason"] = qiro::toJson(y.reason);
                                      return o;
                                  },
                                  [](const Suggest& s) {
                                      Json o = Json::object();
                                      o["titles"] = recordjson::stringList(s.titles);
                                      return o;
                                  },
                              },
                              m_value);
    Json outer = Json::object();
    outer[std::string(caseName())] = std::move(payload);
    return outer;
}

AgentHandoff::Outcome AgentHandoff::Outcome::fromJson(const Json& value, const std::string& path) {
    const auto [index, payloadJson] =
        recordjson::payloadCaseFrom(value, path, {kCaseNames[0], kCaseNames[1], kCaseNames[2], kCaseNames[3],
                                                  kCaseNames[4]});
    const std::string casePath = path.empty() ? std::string(kCaseNames[index])
                                              : path + "." + std::string(kCaseNames[index]);
    const JsonObject payload(*payloadJson, casePath);
    switch (index) {
    case 0: return done();
    case 1: {
        QString action = payload.string("action");
        QString detail = payload.string("detail");
        return ready(std::move(action), std::move(detail));
    }
    case 2: return question(Question::fromJson(payload.at("_0"), payload.pathOf("_0")));
    case 3: return yours(payload.string("reason"));
    default: return suggest(recordjson::stringListFrom(payload.array("titles"), payload.pathOf("titles")));
    }
}

void AgentHandoff::Outcome::hashInto(Hasher& h) const {
    h.add(caseName());
    std::visit(Overloaded{
                   [](const Done&) {},
                   [&h](const Ready& r) {
                       h.add(r.action);
                       h.add(r.detail);
                   },
                   [&h](const Question& q) { q.hashInto(h); },
                   [&h](const Yours& y) { h.add(y.reason); },
                   [&h](const Suggest& s) { h.add(s.titles); },
               },
               m_value);
}

bool operator==(const AgentHandoff::Outcome& a, const AgentHandoff::Outcome& b) {
    return a.m_value == b.m_value;
}

// MARK: AgentHandoff

const AgentHandoff::Outcome* AgentHandoff::outcome() const {
    const Finished* f = std::get_if<Finished>(&m_state);
    return f ? &f->outcome : nullptr;
}

bool AgentHandoff::isOpen() const {
    if (std::holds_alternative<Working>(m_state))
        return true;
    const Outcome* o = outcome();
    return o && (o->as<Outcome::Ready>() || o->as<Question>() || o->as<Outcome::Suggest>());
}

bool AgentHandoff::finish(const Outcome& outcome) {
    if (!std::holds_alternative<Working>(m_state))
        return false;
    if (const Question* q = outcome.as<Question>(); q && !questionIsAnswerable(*q))
        return false;
    m_state = Finished{outcome};
    return true;
}

bool AgentHandoff::choose(std::int64_t option) {
    const Outcome* o = outcome();
    const Question* q = o ? o->as<Question>() : nullptr;
    if (!q || option < 0 || option >= q->options.size())
        return false;
    m_state = Working{};
    return true;
}

bool AgentHandoff::reopen() {
    if (std::holds_alternative<Working>(m_state) || !isOpen())
        return false;
    m_state = Working{};
    return true;
}

void AgentHandoff::complete() {
    m_state = Finished{Outcome::done()};
}

void AgentHandoff::takeBack() {
    m_state = TakenBack{};
}

bool operator==(const AgentHandoff& a, const AgentHandoff& b) {
    return a.m_state == b.m_state;
}

}  // namespace qiro
