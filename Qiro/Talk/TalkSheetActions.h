#pragma once
// What the Talk views ask of the application: the waiting change's Confirm,
// Cancel, No and Choose, Undo of a message, the arrow keys' walk over the
// conversation's tasks, "Show all" and the saved-commands editor's rows. The
// dispatcher does the work; every change to the archive is followed by the
// view-preferences save (the archive lives there).
//
// QML reaches them through the singleton `TalkSheetActions`, which acts on the
// engine's application model (made in Qiro/Model/TalkWiring, over the
// model's sheet reach); C++ calls the static forms.
//
// Main thread only.

#include "Qiro/Talk/TalkSheetReach.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace qiro {

class TaskPaneOpener;
class Store;
class TalkSession;
class TalkState;

class TalkSheetActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // None: the engine has no model, and every call does nothing.
    explicit TalkSheetActions(std::optional<TalkSheetReach> reach, QObject* parent = nullptr);
    static TalkSheetActions* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // The owner's yes to the waiting change (Confirm, or accepting a proposal).
    static void confirmPending(const TalkSheetReach& reach);
    // Cancel: the waiting change is dropped and its messages read "Cancelled".
    static void cancelPending(const TalkSheetReach& reach);
    // No on a proposal card: dropped with the proposal's own words.
    static void declinePendingProposal(const TalkSheetReach& reach);
    // Choose on a candidate row of the waiting pick.
    static void choosePendingTask(const TalkSheetReach& reach, const QString& taskID);
    // Undo of the message's change.
    static void undoTalkMessage(const TalkSheetReach& reach, const QString& messageID);
    // The arrow keys' walk over the conversation's task rows and chips.
    static void moveTalkSelection(const TalkSheetReach& reach, int delta);
    static void moveTalkSelection(TalkState& talk, const TalkSession& session, const Store& store, TaskPaneOpener& sidePane,
                                  int delta);
    // "Show all N" of one message (memory only).
    static void showAllTalkTasks(const TalkSheetReach& reach, const QString& messageID);
    // The saved-commands editor's row actions.
    static void editTalkCommand(const TalkSheetReach& reach, const QString& commandID);
    static void deleteTalkCommand(const TalkSheetReach& reach, const QString& commandID);

    // The same for QML, on the engine's model.
    Q_INVOKABLE void confirmPending();
    Q_INVOKABLE void cancelPending();
    Q_INVOKABLE void declinePendingProposal();
    Q_INVOKABLE void choosePendingTask(const QString& taskID);
    Q_INVOKABLE void undoTalkMessage(const QString& messageID);
    Q_INVOKABLE void showAllTalkTasks(const QString& messageID);
    Q_INVOKABLE void editTalkCommand(const QString& commandID);
    Q_INVOKABLE void deleteTalkCommand(const QString& commandID);

private:
    std::optional<TalkSheetReach> m_reach;
};

}  // namespace qiro
