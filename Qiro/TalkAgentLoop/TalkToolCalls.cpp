#include "Qiro/TalkAgentLoop/TalkToolCalls.h"

#include "Qiro/Model/AppModel.h"
#include "QiroCore/Assistant/EqualNames.h"
#include "QiroCore/Assistant/TalkToolContext.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

namespace {

using Action = AppCommandRegistry::Action;

void reply(AppModel& owner, TalkMessage message) {
    owner.talk()->modifyArchive([&](TalkArchive& archive) { archive.messages.append(std::move(message)); });
}

// A page word, project, saved filter or label by name; none when nothing has it.
std::optional<Destination> pageNamed(AppModel& owner, const QString& target) {
    if (target == QLatin1String("kiv"))
        return Destination::savedFilter(SavedFilter::kivWork().id);
    if (target == QLatin1String("settings"))
        return std::nullopt;
    if (std::optional<Destination> fixed = Destination::fixedNamed(target))
        return fixed;
    const Store& store = owner.store();
    for (const Project& project : store.activeProjects()) {
        if (sameNameIgnoringCase(project.name, target))
            return project.isInbox ? Destination::fixed(Destination::Kind::inbox) : Destination::project(project.id);
    }
    for (const SavedFilter& filter : owner.allSavedFilters()) {
        if (sameNameIgnoringCase(filter.name, target))
            return Destination::savedFilter(filter.id);
    }
    for (const QString& label : store.labels()) {
        if (sameNameIgnoringCase(label, target))
            return Destination::labelPage(label);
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
        owner.setSearchQuery(intent.text);
        owner.setDestination(Destination::fixed(Destination::Kind::search));
        reply(owner, TalkMessage::reply(QStringLiteral("Searching for \u201C%1\u201D.").arg(intent.text)));
        return;
    }
    if (intent.operations.size() == 1) {
        const TalkOperation& operation = intent.operations.first();
        if (operation.action == Action::viewOpen) {
            if (operation.target == QLatin1String("settings")) {
                owner.showSettingsPane();
                reply(owner, TalkMessage::reply(QStringLiteral("Opened Settings.")));
                return;
            }
            if (const std::optional<Destination> page = pageNamed(owner, operation.target)) {
                owner.setDestination(*page);
                reply(owner, TalkMessage::reply(QStringLiteral("Opened %1.").arg(owner.pageTitle())));
                return;
            }
            reply(owner, TalkMessage::reply(QStringLiteral("I couldn't find a page called \u201C%1\u201D.")
                                                .arg(operation.target)));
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
    return TalkReadTools::runReadTool(intent, owner.talkToolContext());
}

}  // namespace qiro
