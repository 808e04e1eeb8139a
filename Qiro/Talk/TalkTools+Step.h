#pragma once
// The state of one dispatcher call, shared by its planning, apply and
// recording files. Not a header for anyone else.

#include "Qiro/HandoffState/CompletionHold.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Talk/TalkTools.h"
#include "QiroCore/Assistant/AppCommandRegistry.h"
#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/OwnerRequestVerdict.h"
#include "QiroCore/Assistant/TalkDisplayState.h"
#include "QiroCore/Assistant/TalkHandoff.h"
#include "QiroCore/Assistant/TalkViewState.h"
#include "QiroCore/Store/Snapshot.h"

namespace qiro {

struct TalkTools::Step {
    // The call.
    QString request;
    bool confirmed = false;
    std::optional<QList<QUuid>> confirmedIDs;
    bool picked = false;
    Sink sink;
    std::optional<QUuid> taskID;
    std::optional<InstructionEdit> proposal;  // confirmed: its text is written exactly
    // The owner's words read once; every permission decision of the step reads it.
    OwnerRequest owner;
    OwnerRequestVerdict::Source source = OwnerRequestVerdict::Source::turn;

    // Taken before any handler runs.
    TalkMessage reply;
    Snapshot storeBefore;
    TalkViewState viewsBefore;
    QString zoneBefore;
    TalkDisplayState displayBefore;
    TalkHandoffs draftsBefore;
    QHash<QUuid, HandoffDraft> fullDraftsBefore;

    // Filled by the handlers.
    QMap<QUuid, QUuid> started;
    QList<QUuid> stopped;
    CompletionHolds holds;
    QList<QUuid> touched;
    QList<TalkEntityRow> rows;
    QList<TalkApplied> applied;
    std::optional<QString> failure;
    // The step's changes are still to be written: its reply waits for the
    // write's outcome.
    bool writeBeforeReply = false;
    std::optional<QString> placement;
    std::optional<TalkMessage> followUp;
    std::optional<TalkOperation> localReading;

    // The ids the planning pass recorded (first occurrence kept): the set a
    // bulk confirmation would have stored.
    QList<QUuid> allowed;
};

namespace TalkToolsDetail {

using Action = AppCommandRegistry::Action;

// Raw value begins with "task" (not taskCreate) or with "agent".
bool isTaskSetAction(Action action);
bool isStandalone(Action action);
bool isProposal(Action action);
bool isPlacement(Action action);
bool isHistoryAction(Action action);
// The distinct ids in order.
QList<QUuid> distinct(const QList<QUuid>& ids);
// The store's tasks of the ids, missing ones skipped.
QList<TaskItem> currentTasks(const QList<QUuid>& ids, const Store& store);
// The message of a failure: a tool's own sentence, else `otherwise`.
QString failureText(const std::exception_ptr& error, const QString& otherwise);

}  // namespace TalkToolsDetail

}  // namespace qiro
