#pragma once
// Server hand-offs as the application keeps them: the hand-off link, the run
// that belongs to each task (`agentRuns`), the task's words as last seen
// (`agentWords`) and the one job chain through which every command reaches
// the link (`agentJob`). Here server runs become drafts, results and comments
// (ServerHandoffs.cpp, which also holds the one place every hand-off outcome
// is applied), the envelope of a new hand-off is built (+Envelope.cpp), and
// starts, answers, comments, stops, edits and interrupted hand-offs are
// handled (+Commands.cpp).
//
// Owned by ServerHandoffRuns (the model's run routes), or by the direct runs
// when there is no server route. Reads the store, the hand-offs and their
// drafts' state, the run routes, completion, the briefs, the conversation,
// the remembered choices, where the window is and the words being edited for
// the assistant, as it is given them
// (`Inputs`, made by the application model's wiring), and outlives none of
// them. A paused direct run is handed back to the model through the
// hand-offs' `directRunResumeAsked`. Main thread only; link jobs hold this object and the
// hand-offs weakly.

#include "Qiro/Handoffs/AgentJobChain.h"
#include "QiroCore/Assistant/TalkIntent.h"
#include "QiroCore/Handoff/AgentCommand.h"
#include "QiroCore/Handoff/AgentRun.h"
#include "QiroCore/Model/AgentHandoff.h"
#include "QiroCore/Model/KivContext.h"
#include "QiroCore/Model/OpenRouterFailure.h"
#include "QiroCore/Model/OpenRouterSource.h"
#include "QiroCore/Model/TaskItem.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace qiro {

class AgentLink;
class AgentWordsEditing;
class AssistantPreferences;
class Briefs;
class Completion;
class DelayScheduler;
class HandoffRuns;
class HandoffState;
class Handoffs;
class PageNavigator;
class Store;
class TalkState;

class ServerHandoffs final : public std::enable_shared_from_this<ServerHandoffs> {
public:
    struct Inputs {
        Store& store;
        Handoffs& handoffs;
        HandoffState& handoffState;
        // The model's run routes.
        HandoffRuns& runs;
        Completion& completion;
        Briefs& briefs;
        TalkState& talk;
        // Saves what is remembered between runs (the conversation's lines).
        AssistantPreferences& preferences;
        // The task open in the side pane.
        const PageNavigator& navigator;
        // Words being edited for the assistant wait for the edit to end.
        const AgentWordsEditing& editing;
        std::shared_ptr<DelayScheduler> scheduler;
    };

    explicit ServerHandoffs(Inputs inputs);

    const std::shared_ptr<AgentLink>& agentLink() const { return m_agentLink; }
    void setAgentLink(std::shared_ptr<AgentLink> link) { m_agentLink = std::move(link); }
    const QHash<QUuid, QString>& agentRuns() const { return m_agentRuns; }
    const QHash<QUuid, QString>& agentWords() const { return m_agentWords; }
    AgentJobChain& agentJob() { return m_agentJob; }
    // A model key is set: hand-offs run directly and server runs are not applied.
    bool hasRouterKey() const;
    // A direct run's key was refused; the key and the local model are kept.
    bool routerSignInRefused() const { return m_routerSignInRefused; }

    // MARK: Runs and outcomes (ServerHandoffs.cpp)

    void applyAgentRuns(const QList<AgentRun>& runs);
    // A server's progress report ("plan"): recorded as Kiv's comment and
    // marked as progress, so the record view folds a run of them into one.
    void showProgress(const QUuid& taskID, const QString& text);
    // `always` false keeps the comment from repeating the last one (server runs).
    void applyHandoffUpdate(const QUuid& taskID, const AgentHandoff::Outcome& outcome,
                            const std::optional<QString>& text, const std::optional<OpenRouterFailure>& failure,
                            const std::optional<QString>& recipient, bool looked, bool system,
                            const std::optional<OpenRouterSources>& sources, bool always = true);
    // The owner answered this reply already: its comment is the latest assistant
    // one and an owner comment follows it.
    bool ownerAnsweredReply(const QUuid& taskID, const AgentReply& reply) const;
    // "<title> · <outcome line>", the conversation's line for an outcome.
    QString handoffTalkLineText(const TaskItem& task, const AgentHandoff::Outcome& outcome) const;
    void postHandoffTalkLine(const QUuid& taskID, const AgentHandoff::Outcome& outcome);
    // "start on <title>": an intent to hand that one open task to Kiv, or none.
    std::optional<TalkIntent> startOnCommand(const QString& text) const;
    void continuePausedDirectRun(const QUuid& taskID);

    // MARK: The envelope (ServerHandoffs+Envelope.cpp)

    KivContext compileTaskContext(const TaskItem& task) const;
    std::pair<AgentEnvelope, KivContext> makeAgentEnvelope(const TaskItem& task, const QString& runID) const;
    QList<AgentNote> agentNotes(const QUuid& taskID) const;
    std::optional<QString> agentDueText(const TaskItem& task) const;
    void fitEnvelopeContext(AgentEnvelope& envelope, KivContext& context) const;
    static qint64 remainingBytes(const AgentEnvelope& envelope);
    QString handoffWords(const TaskItem& task) const;

    // MARK: Commands (ServerHandoffs+Commands.cpp)

    void startServerHandoff(const QUuid& taskID);
    void enqueueAgentCommand(const AgentCommand& command, std::shared_ptr<AgentLink> link, const QUuid& taskID);
    void handoffSendFailed(const QUuid& taskID, std::exception_ptr error, std::shared_ptr<AgentLink> link);
    void withdrawServerHandoffs();
    void answerHandoff(const QUuid& taskID, qint64 index);
    void answerHandoff(const QUuid& taskID, const QString& text);
    void commentOnHandoff(const QUuid& taskID, const QString& text);
    void sendHandoffText(const QUuid& taskID, const QString& text,
                         AgentCommand (*build)(const QString& runId, const QString& text));
    void stopServerHandoff(const QUuid& taskID);
    // The edit pass: changed words of running hand-offs go out as "/v1/edit".
    void sendHandoffEdit(bool toServer, const std::optional<QUuid>& exempt);

    static inline const QString interruptedText = QStringLiteral("This hand-off was interrupted. It's back with you.");
    bool holdsInterruptedHandoff(const TaskItem& task) const;
    std::optional<QStringList> returnInterruptedHandoffs();
    // The tasks whose hand-off this computer holds: a draft, a completion
    // hold, a working state or a run it follows (ids in upper case).
    QStringList handoffsHeldHere() const;

private:
    Store& store() const;
    double uptime() const;

    Inputs m_in;
    std::shared_ptr<AgentLink> m_agentLink;
    QHash<QUuid, QString> m_agentRuns;
    QHash<QUuid, QString> m_agentWords;
    AgentJobChain m_agentJob;
    bool m_routerSignInRefused = false;
};

}  // namespace qiro
