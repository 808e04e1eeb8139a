#include "Qiro/Talk/TalkToolUndo.h"

#include "Qiro/Roles/AssistantCompletions.h"
#include "Qiro/Roles/AssistantPreferences.h"
#include "Qiro/Roles/DisplayControls.h"
#include "Qiro/Roles/PageViewRecord.h"
#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkHandoffUndo.h"
#include "Qiro/Talk/TalkLocalActions.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/Talk/TalkUndoReach.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Foundation/CivilCalendar.h"
#include "QiroCore/Rules/PageViewOptions.h"
#include "QiroCore/Store/Snapshot.h"
#include "QiroCore/Store/Store.h"

#include <QHash>

namespace qiro::TalkToolUndo {

TalkViewState currentViewState(const PageViewRecord& page) {
    TalkViewState state;
    state.filters = page.savedFilters();
    for (auto it = page.viewOptions().cbegin(); it != page.viewOptions().cend(); ++it)
        state.options.insert(it.key(), it.value());
    state.who = page.pageWho();
    state.mark = page.pageMark();
    return state;
}

TalkDisplayState currentDisplayState(const DisplayControls& display) {
    TalkDisplayState state;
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
    now.snapshot = &context.reach.store.snapshot();
    now.index = &context.reach.store.index();
    now.views = currentViewState(context.reach.page.record);
    now.zone = currentZone(context.reach.store);
    now.display = currentDisplayState(context.reach.display);
    now.drafts = context.handoffs.drafts();
    if (effect.runtimeKey) {
        const auto& records = context.reach.talk.agentUndo;
        const auto record = records.constFind(*effect.runtimeKey);
        if (record != records.cend())
            now.agentUndo = TalkEffect::Present::AgentUndo{record->ids, record->after};
    }
    return now;
}

namespace {

// The store as it would be with the writes of the runs the change started
// taken back: their tasks as the change left them, and without the comments
// written since. None when the change started no run Undo can follow.
std::optional<Snapshot> withoutRunWrites(const TalkEffect& effect, const TalkUndoContext& context) {
    if (effect.started.isEmpty() || !effect.runtimeKey)
        return std::nullopt;
    const auto restoreRecord = context.agentRestores.constFind(*effect.runtimeKey);
    if (restoreRecord == context.agentRestores.cend())
        return std::nullopt;
    Snapshot runless = context.reach.store.snapshot();
    for (auto it = effect.started.cbegin(); it != effect.started.cend(); ++it) {
        const QUuid& taskID = it.key();
        for (const TaskItem& left : effect.delta.after.tasks) {
            if (left.id() != taskID)
                continue;
            for (TaskItem& now : runless.tasks)
                if (now.id() == taskID)
                    now = left;
        }
        const QSet<QUuid> kept = restoreRecord->commentsAtStart.value(taskID);
        runless.comments.removeIf(
            [&](const Comment& c) { return c.taskID == taskID && !kept.contains(c.id); });
    }
    return runless;
}

}  // namespace

bool canRestore(const TalkEffect& effect, const TalkUndoContext& context) {
    TalkEffect::Present now = present(context, effect);
    const std::optional<Snapshot> runless = withoutRunWrites(effect, context);
    if (runless) {
        now.snapshot = &*runless;
        now.index = nullptr;  // the store's index describes the store's own document only
        // The started runs are taken back whatever state they reached.
        if (now.agentUndo)
            for (auto it = effect.started.cbegin(); it != effect.started.cend(); ++it)
                now.agentUndo->ids.remove(it.key());
    }
    return effect.canRestore(now);
}

namespace {

void setViews(const TalkUndoReach& reach, const TalkViewState& views) {
    reach.page.record.setSavedFilters(views.filters);
    QHash<QString, PageViewOptions> options;
    for (auto it = views.options.cbegin(); it != views.options.cend(); ++it)
        options.insert(it.key(), it.value());
    reach.page.record.setViewOptions(options);
    reach.page.record.setPageWho(views.who);
    reach.page.record.setPageMark(views.mark);
}

void setDisplay(const TalkUndoContext& context, const TalkDisplayState& display) {
    context.reach.display.setDisplayPreferences(appearanceFromRaw(display.appearance), int(display.textSize),
                                                  int(display.weekStart));
    // The model's value first; the shell's hook then writes "openAtLogin" and
    // the desktop's autostart entry (its own failure is ignored there).
    context.reach.display.setOpenAtLogin(display.openAtLogin);
    if (context.applyOpenAtLogin)
        context.applyOpenAtLogin(display.openAtLogin);
}

void restoreAgentState(const TalkUndoContext& context, const QUuid& key) {
    TalkState& talk = context.reach.talk;
    const auto found = talk.agentUndo.find(key);
    if (found == talk.agentUndo.end())
        return;
    const TalkAgentUndo record = *found;
    talk.agentUndo.erase(found);
    const TalkAgentRestore full = context.agentRestores.take(key);
    for (const QUuid& taskID : record.ids) {
        context.reach.handoffUndo->stopRunJob(taskID);
        if (const auto hold = full.holds.constFind(taskID); hold != full.holds.cend()) {
            context.reach.completion.restoreHold(*hold, taskID);
            continue;
        }
        if (const auto before = full.draftsBefore.constFind(taskID); before != full.draftsBefore.cend())
            context.reach.handoffUndo->restoreDraft(taskID, *before);
        else if (!record.before.contains(taskID))
            context.handoffs.removeDraft(taskID);
    }
}

}  // namespace

Restore restore(const TalkEffect& effect, const TalkUndoContext& context, bool waitForWrite) {
    if (!canRestore(effect, context))
        return Restore::refused;
    const TalkUndoReach& reach = context.reach;
    Store& store = reach.store;
    const std::optional<QString> zone =
        CivilCalendar::isValidTimeZone(effect.zoneBefore) ? std::optional<QString>(effect.zoneBefore) : std::nullopt;
    // A run the change started that moved on: taken back, and what it wrote reverted first.
    if (withoutRunWrites(effect, context)) {
        for (auto it = effect.started.cbegin(); it != effect.started.cend(); ++it)
            context.handoffs.takeBack(it.key(), true);
        if (const std::optional<Snapshot> runless = withoutRunWrites(effect, context)) {
            // A delta restores its old side: the run's writes, seen from the store as the change left it.
            const TalkStoreDelta runWrites = TalkStoreDelta::between(*runless, store.snapshot());
            if (!runWrites.isEmpty())
                store.restore(runWrites, std::nullopt, waitForWrite);
        }
    }
    // The rows first: a delta that no longer fits refuses before anything else moves.
    if (!store.restore(effect.delta, zone, waitForWrite))
        return Restore::refused;

    // Take back the runs the change started; their own writes (comments) are reverted.
    if (!effect.started.isEmpty()) {
        const Snapshot beforeTakeBacks = store.snapshot();
        for (auto it = effect.started.cbegin(); it != effect.started.cend(); ++it)
            context.handoffs.takeBack(it.key(), false);
        const TalkStoreDelta writes = TalkStoreDelta::between(beforeTakeBacks, store.snapshot());
        if (!writes.isEmpty())
            store.restore(writes, std::nullopt, waitForWrite);
    }
    if (!(effect.viewsBefore == effect.viewsAfter))
        setViews(reach, effect.viewsBefore);
    if (effect.zoneBefore != effect.zoneAfter)
        reach.talk.modifyArchive([&](TalkArchive& archive) { archive.timeZone = effect.zoneBefore; });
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
    reach.preferences.scheduleSave();
    if (!waitForWrite)
        return Restore::restored;  // the changes above are written by the store's next save
    store.save();
    return store.saveFailed() ? Restore::restoredNotSaved : Restore::restored;
}

bool canUndo(const TalkMessage& message, const TalkUndoContext& context, const TalkLocalActions& local) {
    if (message.effect)
        return canRestore(*message.effect, context);
    return local.canUndo(message.created, message.change);
}

bool undoMessage(const QUuid& messageID, const TalkUndoContext& context, TalkLocalActions& local) {
    TalkState& talk = context.reach.talk;
    const QList<TalkMessage>& messages = talk.archive().messages;
    const auto found = std::find_if(messages.cbegin(), messages.cend(),
                                    [&](const TalkMessage& message) { return message.id == messageID; });
    if (found == messages.cend())
        return false;
    const TalkMessage message = *found;
    const Store& store = context.reach.store;
    if (message.effect) {
        if (restore(*message.effect, context, false) == Restore::refused)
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
        context.reach.preferences.scheduleSave();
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
    context.reach.preferences.scheduleSave();
    return true;
}

}  // namespace qiro::TalkToolUndo
