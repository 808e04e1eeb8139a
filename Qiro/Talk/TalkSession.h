#pragma once
// The conversation's application side: sending what the owner typed in the
// command bar (slash commands, the size limits, answers that need no model,
// the reachability check, the model turn), the saved commands, the route
// values the send reads, the waiting changes of the conversation and of task
// chats, what the assistant's tools read of the application, and revealing a
// task the owner points at from the conversation.
//
// Used by the command bar and the transcript's chips (qml/talk) as
// `AppModel.talkSession`; in C++ by the floating command bar's model, the
// transcript model, the agent loop, the tools, the failure report and the
// task chats. What it reads and changes of the features above it (the
// connection, the page, the display calendar, the day planner) comes in
// `Features`; the turn itself through the runner the application model hands
// over once it exists; the view preferences' save follows `archiveChanged`.
//
// Main thread only. The application model makes one and keeps it for the
// life of the process; the store, the conversation state, the capture
// palette, the services, the hand-off runs and inputs, completion, the
// selection and the view requests outlive it.

#include "Qiro/HandoffState/HandoffDraft.h"
#include "Qiro/Base/Destination.h"
#include "Qiro/Roles/RouterKeyInUse.h"
#include "Qiro/Talk/TalkServices.h"
#include "QiroCore/Assistant/OwnerRequest.h"
#include "QiroCore/Assistant/TalkCommand.h"
#include "QiroCore/Assistant/TalkHandoff.h"
#include "QiroCore/Assistant/TalkPending.h"
#include "QiroCore/Foundation/CancelToken.h"
#include "QiroCore/Model/Project.h"
#include "QiroCore/Rules/SavedFilter.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class AssistantPreferences;
class CommandBarPresenter;
class HeldCompletions;
class DayBlockWords;
class DisplayCalendar;
class HandoffInputs;
class HandoffState;
class ModelConnectionState;
class PageListingControl;
class RunRouteState;
class PageNavigator;
class SavedFilterList;
class Selection;
class Store;
class TalkCommandBar;
class TalkState;
class TalkTurnRunner;
class TaskPaneOpener;
class TaskItem;
class ViewRequests;
class TalkIntent;
struct TalkToolContext;
struct TalkTurnInputs;

class TalkSession final : public QObject, public RouterKeyInUse {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

public:
    // What it reads and changes of the features above it; each outlives it.
    struct Features {
        // The model connection's key, the network path, the key route.
        const ModelConnectionState& connection;
        const SavedFilterList& savedFilters;
        // The page a revealed task must be listed on.
        PageListingControl& page;
        const DisplayCalendar& calendar;
        // The day plan's block command, tried before any model hears the words.
        DayBlockWords& dayBlocks;
    };

    TalkSession(Store& store, TalkState& talk, CommandBarPresenter& capture, const TalkServices& services,
                const RunRouteState& runs, const HandoffInputs& handoffInputs, const HandoffState& drafts,
                const HeldCompletions& completion, const AssistantPreferences& preferences, TaskPaneOpener& pane,
                Selection& selection, ViewRequests& requests, PageNavigator& navigator, Features features,
                QObject* parent);
    ~TalkSession() override;

    // The runner of the model turns and at-once intents, made after the
    // session; sending before it is handed over stops the program.
    void setTurns(TalkTurnRunner& turns) { m_turns = &turns; }

    // MARK: Command bar

    // The command bar (the capture palette), or none before it is made.
    TalkCommandBar* commandBar() const;
    QString commandBarText() const;
    void setCommandBarText(const QString& text);

    // MARK: Route values

    std::optional<QString> routerKey() const override;
    bool routerOnline() const;
    // The key route's connection, or the hand-off server's enrolment.
    bool openRouterConnected() const;
    // The hand-off server's Talk step, while the server route holds a link;
    // none otherwise.
    TalkLink talkLink() const;

    // MARK: Sending

    Q_INVOKABLE void sendTalk();
    // Records the words and runs the intent at once (no model).
    void runLocalIntent(const TalkIntent& intent, const OwnerRequest& owner);
    // The saved filters' names for the local phrases: the built-in one first.
    QStringList talkFilterNames() const;

    // MARK: Slash commands

    QList<TalkCommand> slashCommands() const;
    QVariantList slashCommandList() const;
    // Runs the named command, or the one the bar's words name.
    void runSlashCommand(const std::optional<QString>& name);
    Q_INVOKABLE void saveTalkCommand();

    // MARK: Jumping and connections

    Q_INVOKABLE void jumpToTask(const QString& taskID);
    void jumpToTask(const QUuid& taskID);
    void openConnectionsFromBar();

    // MARK: Waiting changes of the conversation (no task id) and of task chats

    std::optional<TalkPending> taskToolPending(const std::optional<QUuid>& taskID) const;
    void setTaskToolPending(std::optional<TalkPending> pending, const std::optional<QUuid>& taskID);
    void clearTaskToolPending(const QString& result, const std::optional<QUuid>& taskID);

    // MARK: What the assistant reads

    // The hand-off drafts as the assistant reads them.
    TalkHandoffs talkHandoffDrafts() const;
    // What the assistant's tools read of the application now.
    TalkToolContext talkToolContext() const;
    // The assistant's tools (the services' own).
    TalkToolCalls* tools() const { return m_services.tools.get(); }

    // MARK: Revealing a task

    // Opens the way to the task's row (sections, collapsed ancestors), puts it
    // on a page that lists it and selects it. A page that already lists the
    // task keeps its page, layout and retained rows.
    void revealTalkTask(const TaskItem& task);
    bool revealingTalkTask() const { return m_revealingTalkTask; }

Q_SIGNALS:
    // The transcript or a waiting change changed: the view preferences carry them.
    void archiveChanged();

private:
    TalkTurnRunner& turns() const;

    Store& m_store;
    TalkState& m_talk;
    CommandBarPresenter& m_capture;
    const TalkServices& m_services;
    const RunRouteState& m_runs;
    const HandoffInputs& m_handoffInputs;
    // The hand-off drafts the context lists.
    const HandoffState& m_drafts;
    const HeldCompletions& m_completion;
    // The chosen local model.
    const AssistantPreferences& m_preferences;
    // The settings pane and a task's pane the conversation opens.
    TaskPaneOpener& m_pane;
    Selection& m_selection;
    ViewRequests& m_requests;
    // The page a revealed task must be listed on, and the task open in the pane.
    PageNavigator& m_navigator;
    Features m_features;
    TalkTurnRunner* m_turns = nullptr;
    bool m_revealingTalkTask = false;
};

}  // namespace qiro
