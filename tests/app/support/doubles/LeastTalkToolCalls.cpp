#include "app/support/doubles/LeastTalkToolCalls.h"

#include "Qiro/Talk/TalkReach.h"
#include "Qiro/Model/AppModel.h"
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

namespace qiro {

namespace {

using Action = AppCommandRegistry::Action;

// The shown page's title as its header says it: read off the model that owns
// the reach (none without one).
QString shownPageTitle(const TalkReach& reach) {
    const auto* model = qobject_cast<const AppModel*>(reach.owner.data());
    return model ? model->page()->pageTitle() : QString();
}

void reply(const TalkReach& reach, TalkMessage message) {
    reach.talk.modifyArchive([&](TalkArchive& archive) { archive.messages.append(std::move(message)); });
}

// Opens what the operation names through the entity tools' page opener (the
// only change of the least runner that needs no confirmation). The failure's
// sentence, or none once opened.
std::optional<QString> openNamedPage(const TalkReach& reach, const TalkIntent& intent, const TalkOperation& operation) {
    TalkHandoffRoute& route = *reach.handoffRoute;
    TalkTaskTools taskTools(reach.store, reach.taskLinks, route);
    TalkAppServices services;
    TalkEntityTools tools(reach.entities, taskTools, route, services);
    QList<TalkEntityRow> rows;
    QList<QUuid> touched;
    try {
        tools.runEntityTool(operation, intent, reach.talkSession.talkToolContext(), rows, touched);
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

void LeastTalkToolCalls::applyToolCalls(const TalkReach&, const TalkIntent&, const OwnerRequest&, bool,
                                        const std::optional<QString>&, bool, const Report& report,
                                        const std::optional<QUuid>&) {
    report(TalkMessage::reply(unavailableText()));
}

void LeastTalkToolCalls::runActionIntent(const TalkReach& reach, const TalkIntent& intent, const OwnerRequest&) {
    if (intent.operations.isEmpty() && !intent.text.isEmpty()) {
        reach.search.setQuery(intent.text);
        reach.page.navigator.showPage(Destination::fixed(Destination::Kind::search));
        reply(reach, TalkMessage::reply(QStringLiteral("Searching for \u201C%1\u201D.").arg(intent.text)));
        return;
    }
    if (intent.operations.size() == 1) {
        const TalkOperation& operation = intent.operations.first();
        if (operation.action == Action::viewOpen) {
            if (const std::optional<QString> failure = openNamedPage(reach, intent, operation)) {
                reply(reach, TalkMessage::reply(*failure));
                return;
            }
            const QString opened = reach.sidePane.slashPane() == SlashPane::settings
                                       ? QStringLiteral("Settings")
                                       : shownPageTitle(reach);
            reply(reach, TalkMessage::reply(QStringLiteral("Opened %1.").arg(opened)));
            return;
        }
        if (operation.action == Action::taskCreate) {
            if (const std::optional<TaskItem> task = reach.store.quickAdd(operation.value)) {
                TalkMessage message = TalkMessage::reply(QStringLiteral("Added \u201C%1\u201D.").arg(task->content()));
                message.tasks = {task->id()};
                message.chips = {task->id()};
                message.created = {*task};
                message.resultKind = QStringLiteral("action");
                reply(reach, std::move(message));
                return;
            }
        }
    }
    reply(reach, TalkMessage::reply(unavailableText()));
}

TalkReadTools::ReadResult LeastTalkToolCalls::runReadTool(const TalkReach& reach, const TalkIntent& intent) {
    return TalkReadTools::runReadTool(intent, reach.talkSession.talkToolContext());
}

}  // namespace qiro
