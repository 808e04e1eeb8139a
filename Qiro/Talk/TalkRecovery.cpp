#include "Qiro/Talk/TalkRecovery.h"

#include "QiroCore/Assistant/TalkActions.h"
#include "QiroCore/Assistant/TalkRequestRecovery.h"
#include "QiroCore/Store/Store.h"

namespace qiro::TalkRecovery {

namespace {

using Case = TalkRequestRecovery::Case;

TalkIntent oneTool(AppCommandRegistry::Action action) {
    TalkIntent intent;
    intent.kind = TalkIntent::Kind::tools;
    intent.operations = {TalkOperation(action, TalkOperation::Scope::last, QString(), QString())};
    return intent;
}

TalkActionReply answer(const QString& text) {
    TalkActionReply reply;
    reply.text = text;
    return reply;
}

}  // namespace

bool answerLocally(const OwnerRequest& owner, TalkRecoveryHost& host, const Store& store) {
    const TalkRequestRecovery::Decision decision = TalkRequestRecovery::decide(owner.words, host.confirmedBy(owner));
    switch (decision.which) {
    case Case::confirm:
        host.confirmPending();
        return true;
    case Case::help:
        host.append(answer(TalkRequestRecovery::helpText()));
        return true;
    case Case::daySchedule:
        host.cancelPending();
        host.applyToolCalls(oneTool(AppCommandRegistry::Action::daySchedule), owner);
        return true;
    case Case::refusal:
        host.discardPending();
        host.append(answer(decision.answer));
        return true;
    case Case::restore:
        if (host.lastRestorableReplyDeleted())
            host.applyToolCalls(oneTool(AppCommandRegistry::Action::undo), owner);
        else
            host.append(answer(TalkRequestRecovery::nothingToRestoreText()));
        return true;
    case Case::showAll: {
        const auto listed = host.lastListedTaskIDs();
        if (!listed) {
            host.append(answer(TalkRequestRecovery::noListText()));
            return true;
        }
        QList<QUuid> kept;
        for (const QUuid& id : *listed)
            if (const auto task = store.task(id); task && !store.isProjectArchived(task->projectID()))
                kept << id;
        TalkActionReply reply = answer(TalkActions::matchCountSentence(kept, store));
        reply.tasks = kept;
        reply.resultKind = QStringLiteral("query");
        reply.displayLimit = kept.size();
        reply.lastResult = kept;
        host.append(reply);
        return true;
    }
    case Case::none:
        return false;
    }
    return false;
}

}  // namespace qiro::TalkRecovery
