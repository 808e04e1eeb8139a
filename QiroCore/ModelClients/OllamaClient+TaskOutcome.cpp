// The local task outcome request of a direct run: the owner's fields, the
// text-only helper instructions and the outcome schema, sent to the local model.

#include "QiroCore/ModelClients/OllamaClient.h"

#include "QiroCore/Foundation/Json.h"
#include "QiroCore/ModelClients/ModelClientLog.h"
#include "QiroCore/ModelClients/OpenRouterClient.h"
#include "QiroCore/ModelClients/OwnCopy.h"
#include "QiroCore/ModelClients/TaskOutcomeInput.h"

namespace qiro {

QCoro::Task<OpenRouterReply> OllamaClient::taskOutcomeNow(TaskOutcomeFields fields, QString model,
                                                          std::optional<OpenRouterTaskTools> tools,
                                                          std::function<Instant()> now, CivilCalendar calendar,
                                                          CancelToken cancel) const {
    Chat chat;
    chat.input = QString::fromUtf8(renderLocalOutcomeInput(fields, tools));
    chat.instructions = outcomeInstructions(textOnlyTaskHelperInstructions(), tools);
    chat.schema = QByteArray::fromStdString(writeJson(tools ? taskToolsOutcomeSchema() : taskOutcomeSchema()));
    chat.model = model;
    chat.maxTokens = 1024;
    const QByteArray answer = co_await respondNow(std::move(chat), cancel);
    try {
        co_return OpenRouterClient::parseOutcome(QString::fromUtf8(answer), now ? now() : Instant{}, calendar);
    } catch (...) {  // whatever the parser refuses, the local answer is unusable
        qCDebug(lcModelClients, "Ollama: the answer is not a task outcome");
        throw OllamaError(Failure::unusable, QStringLiteral("the answer is not a task outcome"));
    }
}

QCoro::Task<OpenRouterReply> OllamaClient::taskOutcome(TaskOutcomeFields fields, QString model,
                                                       std::optional<OpenRouterTaskTools> tools,
                                                       std::function<Instant()> now, CivilCalendar calendar,
                                                       CancelToken cancel) const {
    return onOwnCopy(*this, &OllamaClient::taskOutcomeNow, std::move(fields), std::move(model), std::move(tools),
                     std::move(now), std::move(calendar), std::move(cancel));
}

}  // namespace qiro
