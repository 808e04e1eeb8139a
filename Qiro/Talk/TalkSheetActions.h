#pragma once
// What the Talk views ask of the application: the waiting change's Confirm,
// Cancel, No and Choose, Undo of a message, the arrow keys' walk over the
// conversation's tasks, "Show all" and the saved-commands editor's rows. The
// dispatcher does the work; every change to the archive is followed by the
// view-preferences save (the archive lives there).
//
// QML reaches them through the singleton `TalkSheetActions`, which acts on the
// engine's application model; C++ calls the static forms.
//
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace qiro {

class AppModel;
class SidePane;
class Store;
class TalkSession;
class TalkState;

class TalkSheetActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TalkSheetActions(AppModel* model, QObject* parent = nullptr);
    static TalkSheetActions* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // The owner's yes to the waiting change (Confirm, or accepting a proposal).
    static void confirmPending(AppModel& model);
    // Cancel: the waiting change is dropped and its messages read "Cancelled".
    static void cancelPending(AppModel& model);
    // No on a proposal card: dropped with the proposal's own words.
    static void declinePendingProposal(AppModel& model);
    // Choose on a candidate row of the waiting pick.
    static void choosePendingTask(AppModel& model, const QString& taskID);
    // Whether the message's change can still be undone, and Undo of it.
    static bool canUndo(const AppModel& model, const QString& messageID);
    static void undoTalkMessage(AppModel& model, const QString& messageID);
    // The arrow keys' walk over the conversation's task rows and chips.
    static void moveTalkSelection(AppModel& model, int delta);
    static void moveTalkSelection(TalkState& talk, const TalkSession& session, const Store& store, SidePane& sidePane,
                                  int delta);
    // "Show all N" of one message (memory only).
    static void showAllTalkTasks(AppModel& model, const QString& messageID);
    // The saved-commands editor's row actions.
    static void editTalkCommand(AppModel& model, const QString& commandID);
    static void deleteTalkCommand(AppModel& model, const QString& commandID);

    // The same for QML, on the engine's model.
    Q_INVOKABLE void confirmPending();
    Q_INVOKABLE void cancelPending();
    Q_INVOKABLE void declinePendingProposal();
    Q_INVOKABLE void choosePendingTask(const QString& taskID);
    Q_INVOKABLE bool canUndo(const QString& messageID) const;
    Q_INVOKABLE void undoTalkMessage(const QString& messageID);
    Q_INVOKABLE void showAllTalkTasks(const QString& messageID);
    Q_INVOKABLE void editTalkCommand(const QString& commandID);
    Q_INVOKABLE void deleteTalkCommand(const QString& commandID);

private:
    QPointer<AppModel> m_model;
};

}  // namespace qiro
