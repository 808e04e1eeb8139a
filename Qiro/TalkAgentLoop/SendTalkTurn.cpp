#include "Qiro/TalkAgentLoop/SendTalkTurn.h"

#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Talk/TalkServices.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkToolCalls.h"
#include "Qiro/Talk/TalkTurnReach.h"
#include "Qiro/TalkAgentLoop/AgentLoop.h"
#include "QiroCore/Assistant/TalkInstructions.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Foundation/CivilCalendar.h"

namespace qiro {

QCoro::Task<> sendTalkRequest(TalkTurnInputs inputs, CancelToken cancel, quint64 generation) {
    if (!inputs.reach)
        co_return;
    const TalkTurnReach reach = *inputs.reach;
    const QPointer<QObject>& owner = reach.owner;
    TalkFailureInputs failure{inputs.words, inputs.owner, inputs.localModelName.has_value(), static_cast<bool>(inputs.link)};
    const auto isCurrent = [&] {
        const std::optional<TalkState::Job>& job = reach.talk.job;
        return !job || job->generation == generation;
    };
    const auto endReading = [&] {
        if (isCurrent())
            reach.talk.setReading(false);
    };
    std::exception_ptr error;
    try {
        if (!owner)
            co_return;
        // 1. The instruction document (the owner's voice file).
        QString instructions;
        try {
            const std::optional<QString>& views = reach.preferences.file();
            instructions = TalkInstructions::talkInstructions(
                views ? std::optional<QString>(TalkInstructions::voiceFileFor(*views)) : std::nullopt);
        } catch (...) {
            failure.voiceFile = true;
            throw;
        }
        // 2. The context document; 3. the schema bytes, once per turn.
        const Store& store = reach.store;
        const Json context = talkContextDocument(inputs.words, inputs.history, store.now(), store.calendar(),
                                                 reach.talk.hasLastResultFlag(), inputs.projects, inputs.labels);
        const std::string schemaText = writeJson(TalkIntent::schema());
        const QByteArray schema = QByteArray::fromStdString(schemaText);
        // 6. The turn's account.
        auto spend = std::make_shared<TalkTurnSpend>();
        TalkRoute route;
        route.kind = TalkRoute::choose(inputs.routerKey, inputs.localModelName, static_cast<bool>(inputs.link));
        route.routerKey = inputs.routerKey;
        route.localModelName = inputs.localModelName;
        route.routerClient = inputs.routerClient;
        route.localClient = inputs.localClient;
        route.link = inputs.link;
        TalkStep step = talkStepRequest(std::move(route), std::move(instructions), schema, spend, inputs.replyCapture,
                                        reach.talk.cacheSession(), cancel);
        if (reach.services.stepHook)
            step = reach.services.stepHook(std::move(step), spend);
        // 7. The loop, once a reply still waiting for its write is in: the
        // transcript keeps the order of the owner's words.
        co_await reach.services.tools->afterWaitingReplies();
        if (!owner)
            co_return;
        cancel.throwIfCancelled();
        const std::optional<TalkIntent> answer =
            co_await runAgentSteps(context, inputs.owner, std::nullopt, std::move(step), reach.loop, cancel);
        // 8. A single-step answer runs at once.
        if (!owner)
            co_return;
        cancel.throwIfCancelled();
        if (answer)
            reach.services.tools->runActionIntent(reach.loop, *answer, inputs.owner);
        endReading();
        reach.preferences.scheduleSave();
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (!owner)
        co_return;
    const bool current = isCurrent();
    endReading();
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        failure.cancelled = true;
    } catch (...) {
    }
    failure.cancelled = failure.cancelled || cancel.isCancelled();
    if (current)
        reportTurnFailure(
            reach.failureReport,
            [&reach](const TalkIntent& intent, const OwnerRequest& owner) {
                reach.services.tools->runActionIntent(reach.loop, intent, owner);
            },
            error, failure);
}

}  // namespace qiro
