#pragma once
// Undo registration and the undo toast: the undo manager of every undoable
// data change, the steps registered on it as store deltas, and the one toast
// that says what a change did (with Undo, with a notice's own action, or
// alone) and, while saves fail, that the change is not saved yet.
//
// Used by the toast view (undo/UndoToastOverlay) and the single-line fields'
// length notice; in C++ by every feature that changes data undoably (the
// model's edits, the day plan, the roadmap, data files, the capture palette,
// task chat, the recovery offer), by the shell's Undo/Redo menu and keys
// through the manager. It shows the saving object's "Save again" outcome
// itself. A restore says so with `storeRestored`, which the application model
// connects to the selection's clean-up.
//
// Main thread only. The application model makes one and keeps it for the
// life of the process; the store, the scheduler and the saving object outlive
// it. Its jobs and undo steps hold it weakly and do nothing once it is gone.

#include "Qiro/Roles/UndoableSteps.h"
#include "Qiro/UndoToasts/UndoToast.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "QiroCore/Store/Snapshot.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace qiro {

class SaveRetry;
class Store;
class TalkStoreDelta;
class UndoManager;

class UndoToasts final : public QObject, public UndoableSteps {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    Q_PROPERTY(qiro::UndoToast undoToast READ undoToastValue NOTIFY undoToastChanged)

public:
    // `saving` tells whether changes are on disk; its changes update the toast,
    // and its "Save again" outcome shows as a toast without Undo.
    UndoToasts(Store& store, DelayScheduler& scheduler, SaveRetry& saving, QObject* parent);
    ~UndoToasts() override;

    // The manager of every undoable data change (a child of this object).
    UndoManager* undoManager() const { return m_undoManager; }
    const std::optional<UndoToast>& undoToast() const { return m_undoToast; }

    // Registers the change from `before` to the store's current data as one
    // step named `name`, and shows `toast` with Undo when given. A change that
    // altered nothing registers nothing and shows nothing.
    void registerUndo(const QString& name, const Snapshot& before, const std::optional<QString>& toast = std::nullopt);
    // Runs `change` (which changes the store) as one named step; returns what it returns.
    template <typename Change>
    auto undoableEdit(const QString& name, const std::optional<QString>& toast, Change&& change)
        -> std::invoke_result_t<Change&>;
    // An edit already written while the owner typed, registered once when
    // editing ends: `previous` is the description before it.
    void registerDescriptionUndo(const QString& name, const QUuid& taskID, const QString& previous);
    // Runs `apply` as one named step, with `toast` and Undo on screen, for a
    // change outside the store's data: Undo runs `revert`, Redo `apply` again.
    void undoableAction(const QString& name, std::function<void()> apply, std::function<void()> revert,
                        const QString& toast);
    void undo();
    void redo();

    // Replaces any toast on screen; it hides after 6 seconds on the continuous
    // clock, or at the next closed group, undo or redo of the undo manager.
    void showUndoToast(const QString& text, bool allowsUndo);
    void dismissUndoToast();
    // The toast's Undo button.
    Q_INVOKABLE void undoFromToast();
    // A notice in the toast's place, without Undo (a view's one sentence).
    Q_INVOKABLE void showNotice(const QString& text) override { showUndoToast(text, false); }
    void runUndoableStep(const QString& name, const QString& toast, const std::function<void()>& change) override {
        undoableEdit(name, toast, change);
    }
    // A notice with one action of its own instead of Undo ("Show Folder"),
    // shown and hidden as any toast; `action` runs at most once, on the button.
    void showActionToast(const QString& text, const QString& actionTitle, std::function<void()> action);
    // The notice's action button.
    Q_INVOKABLE void actOnToast();
    // A change that shows no toast (the inline add) still says it is not
    // saved yet: while saves fail, or when its own save fails within a
    // toast's lifetime, its `text` shows as its toast, with the note.
    void noteQuietChange(const QString& text);

Q_SIGNALS:
    void undoToastChanged();
    // Undo or Redo wrote data back: ids the store no longer holds leave the
    // open task and the selection.
    void storeRestored();

private:
    UndoToast undoToastValue() const { return m_undoToast.value_or(UndoToast{}); }
    Snapshot storeSnapshotForUndo() const;
    void showSaveOutcome(const QString& text) { showUndoToast(text, false); }
    void undoStep(const std::shared_ptr<const TalkStoreDelta>& delta, const QString& name);
    void watchUndoManager();
    void setUndoToast(const std::optional<UndoToast>& toast);
    // Shows a new toast (a new id), with Undo or with a notice's own action.
    void presentToast(const QString& text, bool allowsUndo, const QString& actionTitle, std::function<void()> action);
    // A change's toast says when the change is not on disk yet ("… Not saved
    // yet."), and stops saying so once it is.
    QString withSavingNote(const QString& text) const;
    void refreshToastSavingNote();
    void forgetQuietChange();
    static void beep();

    Store& m_store;
    DelayScheduler& m_scheduler;
    SaveRetry& m_saving;
    UndoManager* m_undoManager;  // "completionUndoManager"; a child of this object
    std::optional<UndoToast> m_undoToast;
    ScheduledJob m_undoToastJob;
    QString m_quietToastText;  // noteQuietChange's text while its save may still fail
    ScheduledJob m_quietToastJob;
    QList<QMetaObject::Connection> m_undoToastWatch;
    // The text the latest toast was shown with, before any note on saving.
    QString m_undoToastText;
    std::function<void()> m_toastAction;  // the action of the notice on screen
};

// MARK: Template members

template <typename Change>
auto UndoToasts::undoableEdit(const QString& name, const std::optional<QString>& toast, Change&& change)
    -> std::invoke_result_t<Change&> {
    const Snapshot before = storeSnapshotForUndo();
    if constexpr (std::is_void_v<std::invoke_result_t<Change&>>) {
        change();
        registerUndo(name, before, toast);
    } else {
        auto result = change();
        registerUndo(name, before, toast);
        return result;
    }
}

}  // namespace qiro
