#pragma once
// The application model's hand-off state: the hand-off drafts (the one
// dictionary every surface reads), the sample row states and the asleep set,
// each keyed by task id. Every change emits `changed`. Storing or removing a
// draft, and every change of sample rows or the asleep set, raises the
// model's `agentRevision` in the same write; a draft changed in place does
// not (the needs-you cache follows this state's own change count instead).
//
// It answers the model's two hand-off seams from this one state: the page
// reads (HandoffInputs: needs-you list cached against store revision, this
// state's changes and the pending set; agent, owner and asleep ids) and the
// completion reads (CompletionHandoffs: a draft's flow, removing finished-done
// drafts and done sample rows, and the model's completion holds).
//
// Main thread only. Pacing jobs hold the state weakly. The application model
// makes one before completion exists and hands it completion's pending set
// and holds afterwards (setCompletions); agentStateChanged raises the rows'
// agentRevision.

#include "Qiro/Roles/CompletionHandoffs.h"
#include "Qiro/Roles/HandoffInputs.h"
#include "Qiro/Roles/HeldCompletions.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/HandoffState/SampleRowState.h"
#include "Qiro/HandoffState/RowHandoffRules.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

namespace qiro {

class DelayScheduler;
class Store;

class HandoffState final : public QObject, public HandoffInputs, public CompletionHandoffs {
    Q_OBJECT

public:
    HandoffState(Store& store, DelayScheduler& scheduler);

    // The completions whose pending tasks leave the needs-you list and whose
    // holds this state keeps; set once, before anything reads or holds.
    void setCompletions(HeldCompletions& completions) { m_completions = &completions; }

    const QHash<QUuid, HandoffDraft>& drafts() const { return m_drafts; }
    const QHash<QUuid, SampleRowState>& sampleRows() const { return m_sampleRows; }
    const QSet<QUuid>& asleep() const { return m_asleep; }
    std::optional<HandoffDraft> draft(const QUuid& taskID) const;

    // Stores the draft under a new token, or with none removes it; raises
    // agentRevision when something was stored or removed.
    void setDraft(const QUuid& taskID, std::optional<HandoffDraft> draft);
    // Changes the task's draft in place; nothing without one. No agentRevision.
    void modifyDraft(const QUuid& taskID, const std::function<void(HandoffDraft&)>& change);
    // Each write raises agentRevision and emits `changed`, also for removals.
    void setSampleRow(const QUuid& taskID, const std::optional<SampleRowState>& row);
    // `lookedAtMs`: when the server last looked, in ms since 1970 (0: unknown).
    void setAsleep(const QUuid& taskID, bool asleep, double lookedAtMs = 0);
    std::optional<double> lookedAt(const QUuid& taskID) const;

    HandoffFacts facts() const;

    // Asks for a new work stage of a running hand-off; a visible stage stays at
    // least 3 seconds (scheduler clock). A newer request, or a new run, drops
    // an older one still waiting.
    void scheduleDirectRunStage(HandoffDraft::WorkStage stage, const QUuid& taskID);
    static constexpr double minimumStageSeconds = 3.0;

    // The comments that are a hand-off's progress reports: each is kept in the
    // record, and the record view folds a run of them into its latest.
    void markProgressLine(const QUuid& commentID) { m_progressLines.insert(commentID); }
    bool isProgressLine(const QUuid& commentID) const { return m_progressLines.contains(commentID); }

    // Saves the owner's pick of an offered answer (sample row or task question).
    void answerWithChoice(const QUuid& taskID, const QString& choice);

    // HandoffInputs
    QList<TaskItem> needsYouTasks(const Store& store) const override;
    QSet<QUuid> agentTaskIDs() const override;
    QSet<QUuid> ownerTaskIDs() const override;
    QSet<QUuid> asleepTaskIDs() const override;
    // CompletionHandoffs
    std::optional<AgentHandoff> draftFlow(const QUuid& taskID) const override;
    void removeDraftFinishedDone(const QUuid& taskID) override;
    bool removeDoneSampleRow(const QUuid& taskID) override;
    void holdForCompletion(const QUuid& taskID, bool forever) override;
    void releaseHolds(const QUuid& taskID) override;

    // How many times the needs-you list was worked out (a miss), for tests.
    int needsYouMisses() const { return m_misses; }

Q_SIGNALS:
    void changed();
    // A draft, sample row or asleep task came or went.
    void agentStateChanged();

private:
    struct WaitingKey {
        quint64 revision = 0;
        quint64 changes = 0;
        QSet<QUuid> pending;
        friend bool operator==(const WaitingKey&, const WaitingKey&) = default;
    };
    // `raise`: the change adds or removes something (agentRevision moves).
    void noteChange(bool raise = true);
    HeldCompletions& completions() const;
    void applyStage(HandoffDraft::WorkStage stage, const QUuid& taskID, const QUuid& token);

    Store& m_store;
    DelayScheduler& m_scheduler;
    HeldCompletions* m_completions = nullptr;
    QHash<QUuid, HandoffDraft> m_drafts;
    QHash<QUuid, SampleRowState> m_sampleRows;
    QSet<QUuid> m_asleep;
    QHash<QUuid, double> m_lookedAt;
    QSet<QUuid> m_progressLines;
    quint64 m_changes = 0;
    mutable std::optional<std::pair<WaitingKey, QList<TaskItem>>> m_waitingCache;
    mutable int m_misses = 0;
};

}  // namespace qiro
