#pragma once
// Undo and redo of what the assistant's tools applied: whether an effect's
// before side can still be put back, putting it back, and the present view,
// display and zone values an effect is recorded and checked against.
//
// Restoring puts the store back first and does nothing irreversible before
// that has worked: only then are the hand-offs the change started taken back
// (their own writes to the tasks reverted), the views, zone and display set,
// A run the change started may have moved on since (its comments, result,
// unread mark and state): Undo takes the hand-off back as taking a task back
// does and reverts what the run wrote, so the change can still be undone.
// the drafts and held completions put back and the stopped hand-offs handed
// off again. A failed write after the rows are back still counts as restored;
// the store's storageError tells the owner.
//
// Main thread only.

#include "Qiro/HandoffState/CompletionHold.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Talk/TalkUndoReach.h"
#include "QiroCore/Assistant/TalkDisplayState.h"
#include "QiroCore/Assistant/TalkEffect.h"
#include "QiroCore/Assistant/TalkMessage.h"
#include "QiroCore/Assistant/TalkViewState.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <functional>

namespace qiro {

class DisplayControls;
class PageViewRecord;
class Store;
class TalkHandoffRoute;
class TalkLocalActions;

// The full hand-off state an agent-undo record puts back: the drafts the
// tasks had before the change (only those the model held) and the
// completions the change held back. Kept beside TalkState.agentUndo under the
// same runtime key, in memory only.
struct TalkAgentRestore {
    QHash<QUuid, HandoffDraft> draftsBefore;
    CompletionHolds holds;
    // The comments each task the change handed to Kiv had right after it: what
    // the run wrote since (its comments, result and unread mark) is taken back
    // with the hand-off.
    QHash<QUuid, QSet<QUuid>> commentsAtStart;
};

// What undo needs besides its reach: the hand-off route the tools use, the
// full records under runtime keys, and the shell's login-item hook.
struct TalkUndoContext {
    const TalkUndoReach& reach;
    TalkHandoffRoute& handoffs;
    QHash<QUuid, TalkAgentRestore>& agentRestores;
    std::function<void(bool on)> applyOpenAtLogin;  // none: the model's value only
};

namespace TalkToolUndo {

// The page's saved filters, view options, who and mark as the tools' Undo keeps them.
TalkViewState currentViewState(const PageViewRecord& page);
TalkDisplayState currentDisplayState(const DisplayControls& display);
QString currentZone(const Store& store);

// The present state an effect is checked against.
TalkEffect::Present present(const TalkUndoContext& context, const TalkEffect& effect);

bool canRestore(const TalkEffect& effect, const TalkUndoContext& context);

enum class Restore {
    refused,          // nothing changed: the checks failed or the store refused the delta
    restored,         // everything put back and saved
    restoredNotSaved  // everything put back; the store's write failed (storageError says so)
};
// `waitForWrite` false starts the writes without waiting for them (the
// transcript's, the task chat's Undo and Redo, which say nothing of saving): a failure shows in
// storageError only, and the answer is `restored`.
Restore restore(const TalkEffect& effect, const TalkUndoContext& context, bool waitForWrite = true);

// AppModel.canUndo of a transcript message: its effect, else its created
// tasks, else its local change.
bool canUndo(const TalkMessage& message, const TalkUndoContext& context, const TalkLocalActions& local);
// AppModel.undoMessage: undoes the message with that id; false (nothing
// changed) when there is none or it can no longer be undone.
bool undoMessage(const QUuid& messageID, const TalkUndoContext& context, TalkLocalActions& local);

}  // namespace TalkToolUndo

}  // namespace qiro
