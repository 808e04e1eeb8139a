#pragma once
// The description field of the task detail and what it writes to the store.
//
// While the field has no focus it follows the stored description. While it
// has focus, typing is coalesced: one write after a short idle pause, and at
// once on focus loss, pane switch, the view going away and quit (`flush`).
// Each write compares the store with the text this session last read or
// wrote (`base`):
// - stored unchanged: the typed text is written;
// - changed underneath and the owner typed nothing since: the stored text is
//   taken into the field;
// - both changed: the two edits are merged when they touch different
//   stretches; when they overlap, the "Edit description" step running so far
//   is closed first (so its Undo brings the other writer's text back) and the
//   owner's text is written as the start of a new step.
// Nothing is silently dropped. The edit runs from focus gain to focus loss,
// which registers the "Edit description" Undo step.
//
// QML makes it (TaskDetailView.qml) over the store, the undo toasts (the
// step), the task detail (the editing mark and the hand-off edit) and
// `delays` (the idle write); it reads and writes nothing until all are set.
// Main thread only.

#include "Qiro/Platform/DelayScheduler.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class Delays;
class Store;
class TaskDetail;
class UndoToasts;

class DescriptionSession : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Qiro/Platform/Delays.h")
    Q_MOC_INCLUDE("Qiro/TaskDetail/TaskDetail.h")
    Q_MOC_INCLUDE("Qiro/UndoToasts/UndoToasts.h")
    Q_MOC_INCLUDE("QiroCore/Store/Store.h")
    QML_ELEMENT

    Q_PROPERTY(qiro::Store* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(qiro::UndoToasts* undoToasts READ undoToasts WRITE setUndoToasts NOTIFY undoToastsChanged)
    Q_PROPERTY(qiro::TaskDetail* taskDetail READ taskDetail WRITE setTaskDetail NOTIFY taskDetailChanged)
    Q_PROPERTY(qiro::Delays* delays READ delays WRITE setDelays NOTIFY delaysChanged)
    Q_PROPERTY(QString taskID READ taskIDText WRITE setTaskIDText NOTIFY taskIDChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool focused READ focused NOTIFY focusedChanged)

public:
    static constexpr double kIdleWriteSeconds = 0.6;

    explicit DescriptionSession(QObject* parent = nullptr);
    ~DescriptionSession() override;

    Store* store() const;
    void setStore(Store* store);
    UndoToasts* undoToasts() const;
    void setUndoToasts(UndoToasts* undo);
    TaskDetail* taskDetail() const;
    void setTaskDetail(TaskDetail* detail);
    Delays* delays() const;
    void setDelays(Delays* delays);
    QString taskIDText() const;
    void setTaskIDText(const QString& id);
    const QString& text() const { return m_text; }
    bool focused() const { return m_focused; }
    const QString& base() const { return m_base; }
    bool hasPendingWrite() const { return m_writeJob.isPending(); }

    // A keystroke (or paste, or chip): the field's whole text.
    Q_INVOKABLE void edit(const QString& text);
    // Focus gained begins an edit; lost flushes and ends it.
    Q_INVOKABLE void setFocused(bool focused);
    // Writes what is pending now.
    Q_INVOKABLE void flush();
    // Registers the "Edit description" step of the running edit (after a flush).
    Q_INVOKABLE void finishEdit();
    // The field shows the stored description again (appearing).
    Q_INVOKABLE void loadFromStore();

Q_SIGNALS:
    void storeChanged();
    void undoToastsChanged();
    void taskDetailChanged();
    void delaysChanged();
    void taskIDChanged();
    void textChanged();
    void focusedChanged();

private:
    // All features are set.
    bool ready() const;
    // What is pending is written before a feature changes; the field then
    // follows the store it has, once it has all.
    template <typename T>
    void setFeature(QPointer<T>& slot, T* value, void (DescriptionSession::*changed)());
    void setText(const QString& text);
    std::optional<QString> storedDescription() const;
    void write(const QString& text);
    void followStore();

    QPointer<Store> m_store;
    QPointer<UndoToasts> m_undo;
    QPointer<TaskDetail> m_detail;
    QPointer<Delays> m_delays;
    QMetaObject::Connection m_storeWatch;
    std::optional<QUuid> m_taskID;
    QString m_text;
    QString m_base;  // the description this session last read or wrote
    std::optional<QString> m_editStart;
    bool m_focused = false;
    bool m_dirty = false;
    bool m_writing = false;
    ScheduledJob m_writeJob;
};

}  // namespace qiro
