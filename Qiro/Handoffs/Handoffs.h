#pragma once
// Handing tasks to the assistant and what follows: the hand-off drafts (kept
// in the hand-off state), handing off and taking back, the wait for a
// connection and the connection panel's key and server address, the owner's
// follow-ups of a hand-off (answers, words, suggestions, ready drafts, the
// spending limit, learned lines) and the result card.
//
// Used by the rows, the hold control, the ownership line, the connection
// panel and overlay, the task conversation and the result card (qml/rows,
// qml/handoff, qml/detail, qml/dayplan) as `AppModel.handoffs`; in C++ by the
// run routes (direct runs, the hand-off link and its connection, the router
// route), the conversation's hand-off route and tool undo, task chat, the
// start page, the briefs' learned lines, completion and the list keys. It
// reads the chosen local model through the preferences; what it asks of
// direct runs and the task's run, and the preferences' note that a task was
// handed over, go out as signals the application model connects.
//
// Main thread only. The application model makes one and keeps it for the
// life of the process; the store, the scheduler, the hand-off state, the run
// routes and completion outlive it.

#include "Qiro/Roles/ConnectionWait.h"
#include "Qiro/Roles/HandoffConnection.h"
#include "Qiro/Roles/HandoffFollowUps.h"
#include "Qiro/Roles/LearnedLines.h"
#include "Qiro/Roles/RunningDirectHandoffs.h"
#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Handoffs/HoldWakeClip.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Model/AgentHandoff.h"
#include "QiroCore/Model/Comment.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace qiro {

class AssistantPreferences;
class Completion;
class HandoffRuns;
class HandoffState;
class HoldPressDriver;
class LinkOpener;
class PageNavigator;
class Selection;
class Store;
class TaskClipboard;

class Handoffs final : public QObject,
                       public ConnectionWait,
                       public HandoffConnection,
                       public HandoffFollowUps,
                       public LearnedLines,
                       public RunningDirectHandoffs {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")
    Q_MOC_INCLUDE("Qiro/Handoffs/HoldPressDriver.h")

    // The task waiting for a connection; "" for none.
    Q_PROPERTY(QString pendingConnectionTask READ pendingConnectionTaskText NOTIFY pendingConnectionTaskChanged FINAL)
    Q_PROPERTY(bool showsConnectionPrompt READ showsConnectionPrompt NOTIFY pendingConnectionTaskChanged)
    Q_PROPERTY(QString connectionError READ connectionErrorText NOTIFY connectionErrorChanged)
    Q_PROPERTY(bool chatGPTComingSoon READ chatGPTComingSoon NOTIFY chatGPTComingSoonChanged)
    Q_PROPERTY(bool sendsHandoffsToServer READ sendsHandoffsToServer NOTIFY connectionRouteChanged)
    Q_PROPERTY(QString connectionServerDraft READ connectionServerDraft WRITE setConnectionServerDraft NOTIFY
                   connectionServerDraftChanged)
    Q_PROPERTY(bool connectionSaving READ connectionSaving NOTIFY connectionSavingChanged)

public:
    // `navigator`: the page on screen (the connection panel stays off the
    // Start page) and the open task, which a task handed off selects.
    // `preferences`: the chosen local model, a connection of its own.
    Handoffs(Store& store, std::shared_ptr<DelayScheduler> scheduler, std::shared_ptr<HandoffState> state,
             std::shared_ptr<HandoffRuns> runs, Completion& completion, Selection& selection,
             const PageNavigator& navigator, std::shared_ptr<TaskClipboard> clipboard,
             std::shared_ptr<LinkOpener> linkOpener, const AssistantPreferences& preferences,
             QObject* parent = nullptr);
    ~Handoffs() override;

    // MARK: Drafts

    const QHash<QUuid, HandoffDraft>& handoffDrafts() const;
    std::optional<HandoffDraft> handoffDraft(const QUuid& taskID) const;
    // Stores (a new token is given) or, with none, removes the task's draft,
    // raising the agent revision in the same change.
    void storeHandoffDraft(const QUuid& taskID, std::optional<HandoffDraft> draft);
    // Changes the task's draft in place (one notification, no agent
    // revision); nothing without one.
    void modifyHandoffDraft(const QUuid& taskID, const std::function<void(HandoffDraft&)>& change);
    // The task's draft is finished with ready, question or suggest.
    bool handoffAwaitsOwner(const QUuid& taskID) const;
    // The task's draft state for views: "" (none), "working", "takenBack", or
    // the outcome's case name ("ready", "question", "suggest", "yours", "done").
    Q_INVOKABLE QString handoffStateName(const QString& taskID) const;

    // MARK: Handing off and taking back

    bool hasHandoffConnection() const override;
    bool sendsHandoffsToServer() const;
    // Hands the task to the assistant, or takes it back when its draft is
    // open; without a connection the task waits for one (the connection panel).
    // `playsWake`: the box is live (not a snapshot) and plays the wake.
    void handOffTask(const QUuid& taskID, bool reduceMotion, bool playsWake, HoldWakeClip* clip);
    Q_INVOKABLE void handOffTask(const QString& taskID, bool reduceMotion = false, bool playsWake = false,
                                 qiro::HoldWakeClip* clip = nullptr);
    // Stops the task's run and marks its draft taken back; `quiet` leaves no
    // "Took it back" comment.
    void takeBackHandoff(const QUuid& taskID, bool quiet);
    // The task menu's: handing off without motion, taking back with its comment.
    void handOffFromMenu(const QUuid& taskID) { handOffTask(taskID, false, false, nullptr); }
    void takeBackFromMenu(const QUuid& taskID) { takeBackHandoff(taskID, false); }
    Q_INVOKABLE void takeBackHandoff(const QString& taskID, bool quiet = false);
    // A completion box's ownership action for the task (as
    // HoldCompletionRules::ownershipAction names it): "complete",
    // "handOff" or "takeBack"; another name does nothing.
    Q_INVOKABLE void runOwnershipAction(const QString& taskID, const QString& action, bool reduceMotion = false,
                                        bool playsWake = false, qiro::HoldWakeClip* clip = nullptr);
    // Decides the ownership action from the box's state and runs it; the action.
    Q_INVOKABLE QString runOwnership(const QString& taskID, bool done, bool withKiv, bool reduceMotion = false,
                                     bool playsWake = false, qiro::HoldWakeClip* clip = nullptr);
    // Ends what is left of the task's hand-off, keeping its result (marked stopped).
    void finishHandoff(const QUuid& taskID);
    // Posts an assistant comment unless (without `always`) it repeats the last one.
    void recordHandoffResult(const QString& text, const QUuid& taskID, const std::optional<QString>& draft,
                             const std::optional<QString>& recipient, bool system, bool always);
    // The open hand-offs a model key is working on: open, not samples, and
    // only while hand-offs do not go to the server. Signing out takes these
    // back, so the sign-out question counts the same set.
    QList<QUuid> openDirectHandoffs() const;
    int runningDirectHandoffCount() const override { return int(openDirectHandoffs().size()); }
    // Takes back the open hand-offs that run directly (the key was forgotten).
    void takeBackOpenDirectHandoffs();
    // A completion box's press begins: beginPress with the driver's cancel as
    // the completion's cancelHold.
    Q_INVOKABLE void beginHoldPress(const QString& taskID, qiro::HoldPressDriver* driver);

    // MARK: The wait for a connection

    const std::optional<QUuid>& pendingConnectionTask() const override { return m_pendingConnectionTask; }
    void setPendingConnectionTask(const std::optional<QUuid>& taskID);
    const std::optional<bool>& pendingWakeReduced() const { return m_pendingWakeReduced; }
    HoldWakeClip* pendingWakeClip() const { return m_pendingWakeClip.data(); }
    const std::optional<QString>& connectionError() const { return m_connectionError; }
    void setConnectionError(const std::optional<QString>& error);
    bool chatGPTComingSoon() const { return m_chatGPTComingSoon; }
    Q_INVOKABLE void setChatGPTComingSoon(bool comingSoon);
    // The connection panel shows: a task waits for a connection off the Start page.
    bool showsConnectionPrompt() const;
    // An answer to the waiting task's question that waits for the connection.
    const std::optional<qint64>& pendingConnectionAnswer() const { return m_pendingConnectionAnswer; }
    // Ends the wait: the waiting clip sinks back and the pending state clears.
    Q_INVOKABLE void cancelPendingConnection();
    // A connection came (a key loaded or saved, the server route connected):
    // the waiting task is handed off, or its waiting answer given.
    void routerKeyChanged();

    // MARK: The connection panel

    const QString& connectionServerDraft() const { return m_connectionServerDraft; }
    void setConnectionServerDraft(const QString& text);
    // The key last typed on the key route; plain (no notification).
    Q_INVOKABLE QString connectionKeyDraft() const { return m_connectionKeyDraft; }
    Q_INVOKABLE void setConnectionKeyDraft(const QString& text) { m_connectionKeyDraft = text; }
    bool connectionSaving() const { return m_connectionSaving; }
    // Trims the key; a blank key, one with white space inside or of 513
    // characters or more is refused with a sentence; otherwise it is saved and
    // checked while `connectionSaving` holds.
    Q_INVOKABLE void connectRouterKey(const QString& key);
    // Enrols this computer with the server named by `connectionServerDraft`.
    Q_INVOKABLE void enrollWithServer(const QString& code);
    // Ends a connection attempt: saving stops; an error sentence shows.
    void finishConnectionAttempt(const std::optional<QString>& error);
    // The run routes report that the route (key or server) changed.
    void noteConnectionRouteChanged() { Q_EMIT connectionRouteChanged(); }

    // MARK: Follow-ups

    // "Looked <month day> · nothing new" for a waiting server run that looked; none otherwise.
    std::optional<QString> lookedLine(const QUuid& taskID) const override;
    QString lookedLine(const QString& taskID) const;
    void keepWatching(const QUuid& taskID);
    // Answers the draft's question with option `index`; nothing out of range.
    void answerHandoffQuestion(const QUuid& taskID, qint64 index);
    // The owner's comment, queued for a running direct run, then routed.
    void sendOwnerWords(const QString& words, const QUuid& taskID);
    void routeOwnerWords(const QString& words, const QUuid& taskID);
    // The task sheet's main follow-up: keep a proposed learned line, answer
    // the suggested option, add the suggestions, or complete a done task.
    void performHandoffFollowUp(const QUuid& taskID) override;
    void addSuggestedSubtasks(const QUuid& taskID);
    void declineHandoffSuggestions(const QUuid& taskID);
    void closeHandoffSuggestion(const QUuid& taskID, const QString& text, qint64 index);
    void copyReadyDraft(const QUuid& taskID);
    void declineReadyHandoff(const QUuid& taskID);
    void closeReadyHandoff(const QUuid& taskID, const QString& text);
    // Lets a direct run at its spending limit go on with 0.50 $ more.
    void continueAtLimit(const QUuid& taskID);
    // The task's comment with a proposed (asked) learned line, latest first.
    std::optional<Comment> learnedLineComment(const QUuid& taskID) const override;
    bool proposesLearnedLine(const QUuid& taskID) const override { return learnedLineComment(taskID).has_value(); }
    // Keeps the line in `home`; a full home gets a system comment of Kiv.
    void keepLearnedLine(const Comment& comment, const QUuid& taskID, LearnedLine::Home home) override;
    // For views: "keepWatching", "answer" (argument: the index), "follow",
    // "addSuggestions", "declineSuggestions", "copyReady", "declineReady",
    // "continueAtLimit".
    Q_INVOKABLE void runHandoffFollowUp(const QString& action, const QString& taskID,
                                        const QVariant& argument = QVariant());

    // MARK: The result card

    // The hand-off state shown for the task: its draft's flow; else taken back
    // for a stopped hand-off's result, finished with the result's outcome; else none.
    std::optional<AgentHandoff> shownResult(const QUuid& taskID) const;
    // The task's result for the card: {kind, title, note, body, primaryLabel,
    // recipient, hasHandoff}; empty without a result.
    Q_INVOKABLE QVariantMap resultCard(const QString& taskID) const;
    // The body as sanitised rich text (cached).
    Q_INVOKABLE QString resultBodyText(const QString& body) const;
    Q_INVOKABLE bool resultShowsPrimaryAction(const QString& taskID, bool hasHandoff) const;
    Q_INVOKABLE void dismissTaskResult(const QString& taskID);
    Q_INVOKABLE void saveTaskResultDraft(const QString& taskID, const QString& text);
    // Saves the draft being edited, mails a draft reply, finishes the hand-off
    // and accepts the result. `result` is the card's copy.
    Q_INVOKABLE void acceptTaskResult(const QString& taskID, const QVariantMap& result, bool editing,
                                      const QString& draft);

Q_SIGNALS:
    void pendingConnectionTaskChanged();
    void connectionErrorChanged();
    void chatGPTComingSoonChanged();
    void connectionRouteChanged();
    void connectionServerDraftChanged();
    void connectionSavingChanged();
    // The start flow's steps: a hand-off waits for a connection, a task was handed off.
    void handoffWaitsForConnection();
    void taskHandedOff(const QUuid& taskID, bool reduceMotion);
    // A task is being handed over (sent before its draft is stored).
    void handingOff();
    // The task's paused direct run should continue.
    void directRunResumeAsked(const QUuid& taskID);
    // Interrupted direct runs should come back paused (the server route started).
    void directRunsResumeAsked();
    // The owner's hand-off server connected or went.
    void serverConnectedChanged();
    // The owner's words, now a comment, go on to the task's running hand-off.
    void ownerWordsForRun(const QString& words, const QUuid& taskID);

private:
    // Seconds on the continuous clock: the time base of drafts and presses.
    double uptime() const { return m_scheduler->now(); }
    void setPendingWakeReduced(const std::optional<bool>& reduced) { m_pendingWakeReduced = reduced; }
    void setConnectionSaving(bool saving);
    void addOwnerComment(const QString& text, const QUuid& taskID);
    QString pendingConnectionTaskText() const;
    QString connectionErrorText() const { return m_connectionError.value_or(QString()); }

    Store& m_store;
    std::shared_ptr<DelayScheduler> m_scheduler;
    std::shared_ptr<HandoffState> m_state;
    std::shared_ptr<HandoffRuns> m_runs;
    Completion& m_completion;
    Selection& m_selection;
    const PageNavigator& m_navigator;
    std::shared_ptr<TaskClipboard> m_clipboard;
    std::shared_ptr<LinkOpener> m_linkOpener;
    const AssistantPreferences& m_preferences;

    std::optional<QUuid> m_pendingConnectionTask;
    std::optional<bool> m_pendingWakeReduced;
    std::optional<qint64> m_pendingConnectionAnswer;
    QPointer<HoldWakeClip> m_pendingWakeClip;
    std::optional<QString> m_connectionError;
    bool m_chatGPTComingSoon = false;
    QString m_connectionServerDraft;
    QString m_connectionKeyDraft;
    bool m_connectionSaving = false;
};

}  // namespace qiro
