#include "app/support/doubles/LeastTalkToolCalls.h"

#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"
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
#include "Qiro/Model/Destination.h"
#include "Qiro/Model/SidePanes.h"
#include "Qiro/Talk/TalkState.h"

namespace qiro {

namespace {

using Action = AppCommandRegistry::Action;

void reply(AppModel& owner, TalkMessage message) {
    owner.talk()->modifyArchive([&](TalkArchive& archive) { archive.messages.append(std::move(message)); });
}

// Opens what the operation names through the entity tools' page opener (the
// only change of the least runner that needs no confirmation). The failure's
// sentence, or none once opened.
std::optional<QString> openNamedPage(AppModel& owner, const TalkIntent& intent, const TalkOperation& operation) {
    ModelHandoffRoute route(owner);
    TalkTaskTools taskTools(owner, route);
    TalkAppServices services;
    TalkEntityTools tools(owner, taskTools, route, services);
    QList<TalkEntityRow> rows;
    QList<QUuid> touched;
    try {
        tools.runEntityTool(operation, intent, owner.talkSession()->talkToolContext(), rows, touched);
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

void LeastTalkToolCalls::applyToolCalls(AppModel&, const TalkIntent&, const QString&, bool,
                                        const std::optional<QString>&, bool, const Report& report,
                                        const std::optional<QUuid>&) {
    report(TalkMessage::reply(unavailableText()));
}

void LeastTalkToolCalls::runActionIntent(AppModel& owner, const TalkIntent& intent, const QString&) {
    if (intent.operations.isEmpty() && !intent.text.isEmpty()) {
        owner.search()->setQuery(intent.text);
        owner.page()->setDestination(Destination::fixed(Destination::Kind::search));
        reply(owner, TalkMessage::reply(QStringLiteral("Searching for \u201C%1\u201D.").arg(intent.text)));
        return;
    }
    if (intent.operations.size() == 1) {
        const TalkOperation& operation = intent.operations.first();
        if (operation.action == Action::viewOpen) {
            if (const std::optional<QString> failure = openNamedPage(owner, intent, operation)) {
                reply(owner, TalkMessage::reply(*failure));
                return;
            }
            const QString opened = owner.sidePane()->slashPane() == SlashPane::settings
                                       ? QStringLiteral("Settings")
                                       : owner.page()->pageTitle();
            reply(owner, TalkMessage::reply(QStringLiteral("Opened %1.").arg(opened)));
            return;
        }
        if (operation.action == Action::taskCreate) {
            if (const std::optional<TaskItem> task = owner.store().quickAdd(operation.value)) {
                TalkMessage message = TalkMessage::reply(QStringLiteral("Added \u201C%1\u201D.").arg(task->content()));
                message.tasks = {task->id()};
                message.chips = {task->id()};
                message.created = {*task};
                message.resultKind = QStringLiteral("action");
                reply(owner, std::move(message));
                return;
            }
        }
    }
    reply(owner, TalkMessage::reply(unavailableText()));
}

TalkReadTools::ReadResult LeastTalkToolCalls::runReadTool(AppModel& owner, const TalkIntent& intent) {
    return TalkReadTools::runReadTool(intent, owner.talkSession()->talkToolContext());
}

}  // namespace qiro
