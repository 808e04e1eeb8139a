#pragma once
// What Undo of one applied assistant change restores: the store rows before and
// after, the view settings, the time zone and the display settings before and
// after, the hand-offs the change started or stopped, and the key of the
// memory-only record of hand-off drafts and held completions. Undo always goes
// back to the before side; redo restores `reversed()`, whose sides are swapped.
//
// The pure half lives here: the record, its JSON form, `reversed` and the
// checks of `canRestore` on the present state handed in as values. Restoring
// (the store, the view settings, the display settings, taking back and handing
// off again) is the application's.
//
// JSON: {"delta", "viewsBefore", "viewsAfter", "zoneBefore", "zoneAfter",
// "started": {task id: token}, "stopped": [task id], "runtimeKey"?,
// "displayBefore"?, "displayAfter"?}; the optional keys are left out when absent.
// A plain value; any thread.

#include "QiroCore/Assistant/TalkDisplayState.h"
#include "QiroCore/Assistant/TalkHandoff.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Assistant/TalkViewState.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

namespace qiro {

struct TalkEffect {
    TalkStoreDelta delta;
    TalkViewState viewsBefore;
    TalkViewState viewsAfter;
    QString zoneBefore;  // IANA id of the store calendar's zone before the change
    QString zoneAfter;
    QMap<QUuid, QUuid> started;  // task id -> token of the hand-off the change started
    QList<QUuid> stopped;        // tasks whose hand-off the change stopped
    std::optional<QUuid> runtimeKey;
    std::optional<TalkDisplayState> displayBefore;
    std::optional<TalkDisplayState> displayAfter;

    // The present state an effect's before side is checked against.
    struct Present {
        const Snapshot* snapshot = nullptr;  // the store's document now
        // The store's index when `snapshot` is the store's own document: the
        // check then reads only the rows the change touched.
        const StoreIndex* index = nullptr;
        TalkViewState views;
        QString zone;  // the store calendar's zone id now
        TalkDisplayState display;
        TalkHandoffs drafts;  // the hand-off drafts now
        // The agent-undo record under `runtimeKey`, when the conversation holds
        // one: the task ids it covers and their drafts right after the change.
        struct AgentUndo {
            QSet<QUuid> ids;
            TalkHandoffs after;
        };
        std::optional<AgentUndo> agentUndo;
    };

    // Whether the before side can be restored now without overwriting anything
    // that happened since. Checks in order: the delta applies to the document;
    // the views (when the sides differ) are still `viewsAfter`; the zone (when
    // the sides differ) is still `zoneAfter`; the display (when `displayAfter`)
    // is still it; with a `runtimeKey`, its record exists and every task of it is
    // unchanged since; every started hand-off is still the current run.
    bool canRestore(const Present& present) const;

    // The opposite direction for redo: the delta's rows, views, zones and display
    // states swapped; none when the change started or stopped hand-offs or has a
    // `runtimeKey`.
    std::optional<TalkEffect> reversed() const;

    Json toJson() const;
    static TalkEffect fromJson(const Json& value, const std::string& path = {});
};

// The task's current draft and the record's `after` draft share token and flow;
// a task with neither counts as unchanged.
bool agentStateUnchanged(const QUuid& taskID, const TalkHandoffs& after, const TalkHandoffs& current);
// The task has a current draft whose token is the started one.
bool startedRunCurrent(const QUuid& taskID, const QUuid& token, const TalkHandoffs& current);

}  // namespace qiro
