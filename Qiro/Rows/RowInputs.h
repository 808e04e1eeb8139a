#pragma once
// The row inputs: everything a task row, a board card or a day-plan box
// draws of a task (TaskRowInput, its face, its needs-you mark and status
// words), the two counters views re-read them by (`rowRevision`, raised
// whenever something a row input reads may have changed, and
// `agentRevision`, raised after each change of hand-off state), and the
// row-facing reads of the hand-off state (its drafts, sample rows and asleep
// set, and the needs-you, agent, owner and asleep sets the pages filter by).
//
// Used by QML as `AppModel.rowInputs` (the rows, cards, the detail pane, the day
// page and every view that binds to `rowRevision`); in C++ by the list and
// board models, the roadmap, the conversation's transcript and context, the
// task chat's readings and the hand-off runs, which write the hand-off state
// it hands out. What it reads of the selection, completion, the page and the
// landing marks comes from those objects; the rest (whether the window is
// interactive, whether rows may be reordered, the task waiting for a
// connection) comes through `Hooks`, set by the application model, which
// also raises `rowRevision` for the inputs it owns (the clock's minute, the
// open task).
//
// Main thread only. The application model makes one and keeps it for the life
// of the process; the store and every object it reads outlive it.

#include "Qiro/Roles/AgentRevision.h"
#include "Qiro/Roles/RowChangeBatch.h"
#include "Qiro/Roles/RowFaces.h"
#include "Qiro/Rows/TaskRowInput.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class Completion;
class CompletionHandoffs;
class ConnectionWait;
class HandoffInputs;
class HandoffState;
class Page;
class Selection;
class Store;
class TaskItem;
class ViewRequests;
class WindowState;

class RowInputs final : public QObject, public AgentRevision, public RowFaces, public RowChangeBatch {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    // Raised by one after each change of hand-off state.
    Q_PROPERTY(quint64 agentRevision READ agentRevision NOTIFY agentRevisionChanged)
    // Raised whenever something a row input reads may have changed.
    Q_PROPERTY(quint64 rowRevision READ rowRevision NOTIFY rowRevisionChanged)

public:
    // The features a row reads.
    struct Features {
        Selection& selection;
        Completion& completion;
        // Its rules say whether rows may be dragged.
        Page& page;
        ViewRequests& requests;
        // Rows take drags only once the window is interactive.
        WindowState& window;
    };
    // The hand-off state and the two seams it answers (tests may give others).
    struct Handoffs {
        HandoffState& state;
        HandoffInputs& inputs;
        CompletionHandoffs& drafts;
        // The task handed off while no connection exists.
        ConnectionWait& wait;
    };
    RowInputs(Store& store, Features features, Handoffs handoffs, QObject* parent);

    // MARK: The counters

    quint64 agentRevision() const override { return m_agentRevision; }
    void raiseAgentRevision();
    // Covers the store, the hand-off state, pending completions, the page,
    // the selection and editing, and the landing; the model calls
    // `bumpRowRevision` for the inputs it owns.
    quint64 rowRevision() const { return m_rowRevision; }
    void bumpRowRevision();
    // Within a batch the revision waits, and is raised once at its end.
    void beginRowChanges() override;
    void endRowChanges() override;

    // MARK: What a row draws

    // Everything a row draws. `current` comes from the task's RowMark.
    TaskRowInput rowInput(const TaskItem& task, const std::optional<QString>& title, bool showProject,
                          RowOrderKey orderKey, bool calendarRail, bool boardCard, bool isSnapshot);
    // The row input of a task by its QML id text, ordered as the current page
    // orders; empty for an unknown task.
    Q_INVOKABLE qiro::TaskRowInput rowInputFor(const QString& taskID, bool showProject = false,
                                               const QString& title = {}, bool boardCard = false,
                                               bool calendarRail = false);
    bool taskNeedsYou(const TaskItem& task) const;
    std::optional<QString> statusWords(const TaskItem& task) const;
    // The face the task's conversation gives its row (none: no face).
    std::optional<RobotFace> rowState(const TaskItem& task) const;
    std::optional<RobotFace> rowFace(const TaskItem& task) const override { return rowState(task); }

    // MARK: Hand-off state

    // The drafts, sample rows and asleep set; every change raises agentRevision.
    HandoffState& handoffState() const { return m_handoffState; }
    const HandoffInputs& handoffInputs() const { return m_handoffInputs; }
    // Whether the task has a hand-off draft (its subtasks stay closed in lists).
    bool hasHandoffDraft(const QUuid& taskID) const;
    // The sets the pages read (empty until the hand-off surfaces answer).
    QList<TaskItem> needsYouTasks() const;
    QSet<QUuid> agentTaskIDs() const;
    // The tasks whose hand-off came back to the owner.
    QSet<QUuid> ownerTaskIDs() const;
    // The tasks the Waiting mark and the tally treat as waiting for the assistant.
    QSet<QUuid> asleepTaskIDs() const;

Q_SIGNALS:
    void agentRevisionChanged();
    void rowRevisionChanged();

private:
    void followRowInputs();

    Store& m_store;
    Selection& m_selection;
    Completion& m_completion;
    Page& m_page;
    ViewRequests& m_requests;
    HandoffState& m_handoffState;
    HandoffInputs& m_handoffInputs;
    CompletionHandoffs& m_drafts;
    WindowState& m_window;
    ConnectionWait& m_wait;
    quint64 m_agentRevision = 0;
    quint64 m_rowRevision = 0;
    int m_batchDepth = 0;
    bool m_bumpWaiting = false;
};

}  // namespace qiro
