// The research request's body and its spend estimate: one chat completion with
// OpenRouter's web-search tool switched on and tightly capped.

#include "QiroCore/ModelClients/OpenRouterClient.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/ModelClients/TaskOutcomeTexts.h"

namespace qiro {
namespace {

constexpr int kQuestionBytes = 2048;

}  // namespace

std::int64_t OpenRouterClient::researchSpendEstimate(const QString& question) {
    const std::int64_t asked = text::utf8Prefix(question, kQuestionBytes).size();
    const std::int64_t instructions = researchInstructions().toUtf8().size();
    const std::int64_t base = asked + instructions + 4096;
    // Three steps, k = 0, 1, 2: base + 1,024 k, plus 22,784 for each step after the first.
    const std::int64_t tokens = 3 * base + 48'640;
    // Times 2.5, a fraction raised to the next whole number, plus the fixed parts.
    return (tokens * 5 + 1) / 2 + 30'720 + 14'000;
}

QByteArray OpenRouterClient::researchBody(const QString& question) {
    const QByteArray asked = text::utf8Prefix(question, kQuestionBytes);
    Json body = Json::object();
    body["max_tokens"] = 1024;
    body["max_tool_calls"] = 2;
    Json messages = Json::array();
    messages.push_back(Json{{"content", researchInstructions().toStdString()}, {"role", "system"}});
    messages.push_back(Json{{"content", asked.toStdString()}, {"role", "user"}});
    body["messages"] = std::move(messages);
    body["model"] = modelID(Model::strong).toStdString();
    body["provider"] = Json{{"data_collection", "deny"},
                            {"max_price", Json{{"completion", 10}, {"prompt", 2}, {"request", 0}}},
                            {"require_parameters", true}};
    body["reasoning"] = Json{{"effort", "low"}};
    const double capDollars = static_cast<double>(researchSpendEstimate(question)) / 1'000'000.0;
    Json stops = Json::array();
    stops.push_back(Json{{"step_count", 2}, {"type", "step_count_is"}});
    stops.push_back(Json{{"max_cost_in_dollars", capDollars}, {"type", "max_cost"}});
    body["stop_server_tools_when"] = std::move(stops);
    Json tools = Json::array();
    tools.push_back(Json{{"parameters", Json{{"engine", "exa"},
                                             {"max_characters", 400},
                                             {"max_results", 2},
                                             {"max_total_results", 4},
                                             {"max_uses", 2}}},
                         {"type", "openrouter:web_search"}});
    body["tools"] = std::move(tools);
    return QByteArray::fromStdString(writeSortedJson(body));
}

}  // namespace qiro
