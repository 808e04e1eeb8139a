#include "app/support/doubles/LeastTalkToolCalls.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Model/TalkWiring.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/Search/Search.h"
#include "Qiro/SidePane/SidePane.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkAppServices.h"
#include "Qiro/Talk/TalkEntityTools.h"
#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkTaskTools.h"
#include "QiroCore/Assistant/TalkToolFailure.h"
#include "QiroCore/Assistant/TalkToolContext.h"
#include "QiroCore/Store/Store.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Base/SidePanes.h"
#include "Qiro/Talk/TalkState.h"

#include <stdexcept>

namespace qiro {

namespace {

using Action = AppCommandRegistry::Action;

// The model that owns the loop's reach: the runner reaches its features
// through the model's own wiring, as a test that builds the whole model does.
const AppModel& ownerModel(const TalkLoopReach& loop) {
    const auto* model = qobject_cast<const AppModel*>(loop.owner.data());
    if (!model)
        throw std::logic_error("the least tool calls run over an application model");
    return *model;
}

// The shown page's title as its header says it.
QString shownPageTitle(const TalkLoopReach& loop) {
    return ownerModel(loop).page()->pageTitle();
}

void reply(const TalkLoopReach& loop, TalkMessage message) {
    loop.talk.modifyArchive([&](TalkArchive& archive) { archive.messages.append(std::move(message)); });
}

// Opens what the operation names through the entity tools' page opener (the
// only change of the least runner that needs no confirmation). The failure's
// sentence, or none once opened.
std::optional<QString> openNamedPage(const TalkLoopReach& loop, const TalkIntent& intent,
                                     const TalkOperation& operation) {
    const TalkReach& reach = talkReach(ownerModel(loop));
    TalkHandoffRoute& route = *reach.handoffRoute;
    TalkTaskTools taskTools(reach.store, reach.taskLinks, route);
    TalkAppServices services;
    TalkEntityTools tools(reach.entities, taskTools, route, services);
    QList<TalkEntityRow> rows;
    QList<QUuid> touched;
    try {
        tools.runEntityTool(operation, intent, loop.session.talkToolContext(), rows, touched);
    } catch (const TalkToolFailure& failure) {
        return failure.message();
    }
    return std::nullopt;
}

}  // namespace

const QString& LeastTalkToolCalls::unavailableText() {
    static const QString text = QStringLiteral("That change isn't available here yet.");
    return text;
}

QCoro::Task<void> LeastTalkToolCalls::applyToolCalls(const TalkLoopReach&, const TalkIntent&, const OwnerRequest&,
                                                     bool, const std::optional<QString>&, bool, const Report& report,
                                                     const std::optional<QUuid>&) {
    report(TalkMessage::reply(unavailableText()));
    co_return;
}

void LeastTalkToolCalls::runActionIntent(const TalkLoopReach& loop, const TalkIntent& intent, const OwnerRequest&) {
    const TalkReach& reach = talkReach(ownerModel(loop));
    if (intent.operations.isEmpty() && !intent.text.isEmpty()) {
        reach.search.setQuery(intent.text);
        reach.page.navigator.showPage(Destination::fixed(Destination::Kind::search));
        reply(loop, TalkMessage::reply(QStringLiteral("Searching for \u201C%1\u201D.").arg(intent.text)));
        return;
    }
    if (intent.operations.size() == 1) {
        const TalkOperation& operation = intent.operations.first();
        if (operation.action == Action::viewOpen) {
            if (const std::optional<QString> failure = openNamedPage(loop, intent, operation)) {
                reply(loop, TalkMessage::reply(*failure));
                return;
            }
            const QString opened = reach.sidePane.slashPane() == SlashPane::settings
                                       ? QStringLiteral("Settings")
                                       : shownPageTitle(loop);
            reply(loop, TalkMessage::reply(QStringLiteral("Opened %1.").arg(opened)));
            return;
        }
        if (operation.action == Action::taskCreate) {
            if (const std::optional<TaskItem> task = reach.store.quickAdd(operation.value)) {
                TalkMessage message = TalkMessage::reply(QStringLiteral("Added \u201C%1\u201D.").arg(task->content()));
                message.tasks = {task->id()};
                message.chips = {task->id()};
                message.created = {*task};
                message.resultKind = QStringLiteral("action");
                reply(loop, std::move(message));
                return;
            }
        }
    }
    reply(loop, TalkMessage::reply(unavailableText()));
}

TalkReadTools::ReadResult LeastTalkToolCalls::runReadTool(const TalkLoopReach& loop, const TalkIntent& intent) {
    return TalkReadTools::runReadTool(intent, loop.session.talkToolContext());
}

}  // namespace qiro
