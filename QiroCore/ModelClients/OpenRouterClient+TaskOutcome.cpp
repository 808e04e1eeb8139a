// The OpenRouter task outcome request of a direct run: research (unless handed
// in), then one structured request for the task's outcome under its own hold.

#include "QiroCore/ModelClients/OpenRouterClient.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/ModelClients/OutcomeFinishing.h"
#include "QiroCore/ModelClients/OwnCopy.h"
#include "QiroCore/ModelClients/RouterReceipt.h"
#include "QiroCore/ModelClients/TaskOutcomeInput.h"
#include "QiroCore/ModelClients/TaskOutcomeTexts.h"

namespace qiro {
namespace {

constexpr qsizetype kInputLimit = 48'000;
constexpr qsizetype kInputLimitWithTools = 32'000;
constexpr double kOutcomeTimeout = 20;
constexpr int kOutcomeTokens = 1024;

// Settles the outcome request's cost with the caller: spent (0 when unknown),
// whether more may still be billed, and the outcome hold.
QCoro::Task<> settleOutcome(SpendObserver observeSpend, std::optional<std::int64_t> cost, std::int64_t held) {
    if (observeSpend)
        co_await observeSpend(cost.value_or(0), !cost.has_value(), held);
}

}  // namespace

QCoro::Task<OpenRouterReply> OpenRouterClient::taskOutcomeNow(TaskOutcome request, CancelToken cancel) const {
    const std::int64_t outcomeHold = outcomeHoldMicros(request.model);

    OpenRouterResearch research;
    if (request.research) {
        research = *request.research;
    } else {
        const std::int64_t estimate = researchSpendEstimate(request.fields.title);
        if (request.hold) {
            co_await request.hold(estimate);
            cancel.throwIfCancelled();
        }
        research = co_await researchNow(request.fields.title, request.key, request.observeSpend, estimate, cancel);
        if (request.researchFinished) {
            co_await request.researchFinished(research);
            cancel.throwIfCancelled();
        }
    }
    cancel.throwIfCancelled();

    // Searches ran and found nothing citable: say so without asking the model.
    if (research.searches && *research.searches >= 1 && research.sources.isEmpty()) {
        const QString words = QStringLiteral("Search returned no sources I could verify.");
        OpenRouterReply reply;
        reply.outcome = AgentHandoff::Outcome::yours(words);
        reply.text = words;
        reply.searches = research.searches;
        reply.costMicros = research.costMicros;
        reply.outcomeCostMicros = 0;
        co_return reply;
    }

    const QByteArray input =
        fitOutcomeInput(OutcomeInput::cut(request.fields, research.text, request.tools), research.sources,
                        request.tools ? kInputLimitWithTools : kInputLimit);
    if (request.hold) {
        co_await request.hold(outcomeHold);
        cancel.throwIfCancelled();
    }

    auto receipt = std::make_shared<RouterReceipt>();
    Chat chat;
    chat.input = QString::fromUtf8(input);
    chat.instructions = outcomeInstructions(taskOutcomeInstructions(), request.tools);
    chat.schema =
        QByteArray::fromStdString(writeJson(request.tools ? taskToolsOutcomeSchema() : taskOutcomeSchema()));
    chat.model = request.model;
    chat.key = request.key;
    chat.maxTokens = kOutcomeTokens;
    chat.reportCost = [receipt](std::optional<std::int64_t> cost) { receipt->record(cost); };
    chat.settleCost = [observeSpend = request.observeSpend, outcomeHold](std::optional<std::int64_t> cost) {
        return settleOutcome(observeSpend, cost, outcomeHold);
    };
    chat.timeout = std::min(m_handoffTimeout, kOutcomeTimeout);

    std::optional<QByteArray> answer;
    std::exception_ptr failure;
    try {
        answer = co_await respondNow(std::move(chat), cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    const Instant now = request.now ? request.now() : Instant{};
    co_return finishTaskOutcome(answer, failure, *receipt, research, now, request.calendar);
}

QCoro::Task<OpenRouterReply> OpenRouterClient::taskOutcome(TaskOutcome request, CancelToken cancel) const {
    return onOwnCopy(*this, &OpenRouterClient::taskOutcomeNow, std::move(request), std::move(cancel));
}

}  // namespace qiro
