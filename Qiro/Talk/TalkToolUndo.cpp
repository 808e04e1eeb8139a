#include "Qiro/Talk/TalkToolUndo.h"

#include "Qiro/Completion/Completion.h"
#include "Qiro/Handoff/HandoffRuns.h"
#include "Qiro/Handoff/Handoffs.h"
#include "Qiro/Model/AppModel.h"
#include "Qiro/Preferences/Preferences.h"
#include "Qiro/Model/LaunchPreferences.h"
#include "Qiro/Page/Page.h"
#include "Qiro/Settings/DisplaySettings.h"
#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkLocalActions.h"
#include "Qiro/Talk/TalkState.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Store/Store.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Store/Snapshot.h"

#include <QHash>

namespace qiro::TalkToolUndo {

TalkViewState currentViewState(const AppModel& model) {
    TalkViewState state;
    state.filters = model.page()->savedFilters();
    for (auto it = model.page()->viewOptions().cbegin(); it != model.page()->viewOptions().cend(); ++it)
        state.options.insert(it.key(), it.value());
    state.who = model.page()->pageWho();
    state.mark = model.page()->pageMark();
    return state;
}

TalkDisplayState currentDisplayState(const AppModel& model) {
    TalkDisplayState state;
    const DisplaySettings& display = model.display();
    state.appearance = rawValue(display.appearance());
    state.textSize = display.textSizeStep();
    state.weekStart = display.firstDayOfWeek();
    state.openAtLogin = display.openAtLogin();
    return state;
}

QString currentZone(const Store& store) {
    return store.calendar().timeZoneId();
}

TalkEffect::Present present(const TalkUndoContext& context, const TalkEffect& effect) {
    TalkEffect::Present now;
    now.snapshot = &context.model.store().snapshot();
    now.views = currentViewState(context.model);
    now.zone = currentZone(context.model.store());
    now.display = currentDisplayState(context.model);
    now.drafts = context.handoffs.drafts();
    if (effect.runtimeKey) {
        const auto& records = context.model.talk()->agentUndo;
        const auto record = records.constFind(*effect.runtimeKey);
        if (record != records.cend())
            now.agentUndo = TalkEffect::Present::AgentUndo{record->ids, record->after};
    }
    return now;
}

bool canRestore(const TalkEffect& effect, const TalkUndoContext& context) {
    return effect.canRestore(present(context, effect));
}

namespace {

void setViews(AppModel& model, const TalkViewState& views) {
    model.page()->setSavedFilters(views.filters);
    QHash<QString, PageViewOptions> options;
    for (auto it = views.options.cbegin(); it != views.options.cend(); ++it)
        options.insert(it.key(), it.value());
    model.page()->setViewOptions(options);
    model.page()->setPageWho(views.who);
    model.page()->setPageMark(views.mark);
}

void setDisplay(const TalkUndoContext& context, const TalkDisplayState& display) {
    context.model.display().setDisplayPreferences(appearanceFromRaw(display.appearance), int(display.textSize),
                                                  int(display.weekStart));
    // The model's value first; the shell's hook then writes "openAtLogin" and
    // the desktop's autostart entry (its own failure is ignored there).
    context.model.display().setOpenAtLogin(display.openAtLogin);
    if (context.applyOpenAtLogin)
        context.applyOpenAtLogin(display.openAtLogin);
}

void restoreAgentState(const TalkUndoContext& context, const QUuid& key) {
    TalkState& talk = *context.model.talk();
    const auto found = talk.agentUndo.find(key);
    if (found == talk.agentUndo.end())
        return;
    const TalkAgentUndo record = *found;
    talk.agentUndo.erase(found);
    const TalkAgentRestore full = context.agentRestores.take(key);
    for (const QUuid& taskID : record.ids) {
        HandoffRuns& runs = context.model.handoffRuns();
        if (runs.hasJob(taskID))
            runs.cancelJob(taskID, true);
        if (const auto hold = full.holds.constFind(taskID); hold != full.holds.cend()) {
            context.model.completion()->restoreHold(*hold, taskID);
            continue;
        }
        if (const auto before = full.draftsBefore.constFind(taskID); before != full.draftsBefore.cend())
            context.model.handoffs()->storeHandoffDraft(taskID, *before);
        else if (!record.before.contains(taskID))
            context.handoffs.removeDraft(taskID);
    }
}

}  // namespace

Restore restore(const TalkEffect& effect, const TalkUndoContext& context) {
    if (!canRestore(effect, context))
        return Restore::refused;
    AppModel& model = context.model;
    Store& store = model.store();
    const std::optional<QString> zone =
        CivilCalendar::isValidTimeZone(effect.zoneBefore) ? std::optional<QString>(effect.zoneBefore) : std::nullopt;
    // The rows first: a delta that no longer fits refuses before anything else moves.
    if (!store.restore(effect.delta, zone))
        return Restore::refused;

    // Take back the runs the change started; their own writes (comments) are reverted.
    if (!effect.started.isEmpty()) {
        const Snapshot beforeTakeBacks = store.snapshot();
        for (auto it = effect.started.cbegin(); it != effect.started.cend(); ++it)
            context.handoffs.takeBack(it.key(), false);
        const TalkStoreDelta writes = TalkStoreDelta::between(beforeTakeBacks, store.snapshot());
        if (!writes.isEmpty())
            store.restore(writes, std::nullopt);
    }
    if (!(effect.viewsBefore == effect.viewsAfter))
        setViews(model, effect.viewsBefore);
    if (effect.zoneBefore != effect.zoneAfter)
        model.talk()->modifyArchive([&](TalkArchive& archive) { archive.timeZone = effect.zoneBefore; });
    if (effect.displayBefore)
        setDisplay(context, *effect.displayBefore);
    if (effect.runtimeKey)
        restoreAgentState(context, *effect.runtimeKey);
    for (const QUuid& taskID : effect.stopped) {
        const std::optional<TaskItem> task = store.task(taskID);
        if (!task || task->isCompleted())
            continue;
        context.handoffs.removeDraft(taskID);
        context.handoffs.handOffTask(taskID, false);
    }
    store.save();
    model.preferences()->scheduleSave();
    return store.saveFailed() ? Restore::restoredNotSaved : Restore::restored;
}

bool canUndo(const TalkMessage& message, const TalkUndoContext& context, const TalkLocalActions& local) {
    if (message.effect)
        return canRestore(*message.effect, context);
    return local.canUndo(message.created, message.change);
}

bool undoMessage(const QUuid& messageID, const TalkUndoContext& context, TalkLocalActions& local) {
    TalkState& talk = *context.model.talk();
    const QList<TalkMessage>& messages = talk.archive().messages;
    const auto found = std::find_if(messages.cbegin(), messages.cend(),
                                    [&](const TalkMessage& message) { return message.id == messageID; });
    if (found == messages.cend())
        return false;
    const TalkMessage message = *found;
    const Store& store = context.model.store();
    if (message.effect) {
        if (restore(*message.effect, context) == Restore::refused)
            return false;
        talk.redoEffect = message.effect->reversed();
        talk.redoTask.reset();
        QList<QUuid> tasks;
        for (const TaskItem& row : message.effect->delta.before.tasks) {
            if (store.task(row.id()))
                tasks.append(row.id());
        }
        talk.modifyArchive([&](TalkArchive& archive) {
            for (TalkMessage& kept : archive.messages) {
                if (kept.id != messageID)
                    continue;
                kept.effect.reset();
                kept.text = QStringLiteral("Undone.");
                kept.deleted.reset();
                kept.tasks = tasks;
            }
            archive.lastResult = tasks;
        });
        context.model.preferences()->scheduleSave();
        return true;
    }
    if (!local.undoLocal(message.created, message.change))
        return false;
    const bool hadCreated = !message.created.isEmpty();
    talk.modifyArchive([&](TalkArchive& archive) {
        for (TalkMessage& kept : archive.messages) {
            if (kept.id != messageID)
                continue;
            kept.text = QStringLiteral("Undone.");
            kept.created.clear();
            kept.change.reset();
            if (hadCreated)
                kept.tasks.clear();
        }
        if (hadCreated)
            archive.lastResult = QList<QUuid>();
    });
    context.model.preferences()->scheduleSave();
    return true;
}

}  // namespace qiro::TalkToolUndo
