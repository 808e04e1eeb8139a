#pragma once
// The assistant's tools' hand-off route as the application has it, over the
// store, the hand-off layer, its run routes and its drafts: the drafts, the
// connection, hand-off and take-back, and its follow-ups (the owner's words,
// answers, keep watching, suggestions, ready drafts). Words Kiv relays keep
// Kiv as their author and reach the agent marked as relayed. Without a
// connection, starting a hand-off is refused with the owner's sentence.
// The root makes one per model and puts it in the assistant's reach.
//
// Main thread only.

#include "Qiro/Talk/TalkHandoffRoute.h"
#include "Qiro/Talk/TalkHandoffUndo.h"

namespace qiro {

class HandoffRuns;
class HandoffState;
class Handoffs;
class Store;

class ModelHandoffRoute final : public TalkHandoffRoute, public TalkHandoffUndo {
public:
    ModelHandoffRoute(Store& store, Handoffs& handoffs, HandoffRuns& runs, HandoffState& drafts)
        : m_store(store), m_handoffs(handoffs), m_runs(runs), m_drafts(drafts) {}

    TalkHandoffs drafts() const override;
    bool hasConnection() const override;
    void handOffTask(const QUuid& taskID, bool reducedWake) override;
    void handOffOrWait(const QUuid& taskID, bool reducedWake) override;
    void takeBack(const QUuid& taskID, bool quiet) override;
    void removeDraft(const QUuid& taskID) override;
    void sendOwnerWords(const QString& words, const QUuid& taskID, bool relayedByKiv) override;
    void answerHandoffQuestion(const QUuid& taskID, std::int64_t index) override;
    void keepWatching(const QUuid& taskID) override;
    void addSuggestedSubtasks(const QUuid& taskID) override;
    void holdSuggestedSubtasks(const QUuid& taskID) override;
    void copyHandoffDraft(const QUuid& taskID) override;
    void finishHandoff(const QUuid& taskID, const QString& closingWords) override;
    void closeHandoffForCompletion(const QUuid& taskID) override;
    void restoreAllForCompletion(const QUuid& taskID, bool forever) override;

    QHash<QUuid, HandoffDraft> fullDrafts() const override;
    void restoreDraft(const QUuid& taskID, const HandoffDraft& draft) override;
    void stopRunJob(const QUuid& taskID) override;

private:
    // Ends the finished hand-off as the owner's choice (done).
    void closeFinished(const QUuid& taskID);

    Store& m_store;
    Handoffs& m_handoffs;
    HandoffRuns& m_runs;
    HandoffState& m_drafts;
};

}  // namespace qiro
