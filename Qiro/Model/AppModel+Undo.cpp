// Undo registration and the undo toast.
//
// A step keeps the store delta between the data before and after a change,
// never a hand-written reverse: Undo writes the delta's before side back
// through the store, and the same registration, run while undoing, records the
// inverse delta for Redo under the same name. A change that altered nothing
// registers nothing.
//
// The toast says what a change did and offers Undo (and, while saves fail,
// that the change is not saved yet). It is tied to the undo
// manager: any closed group, undo or redo hides it, so while it shows, the
// newest step is the one it announced. It hides by itself 6 seconds after it
// appeared, on the continuous clock; a newer toast is never hidden by an
// older one's timer.

#include "Qiro/Model/AppModel.h"

#include "Qiro/Model/ModelLogging.h"
#include "Qiro/Model/UndoManager.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"

#include <QThread>

#include <utility>

namespace qiro {

namespace {

constexpr double kToastLifetime = 6.0;

}  // namespace

// MARK: Registration

void AppModel::registerUndo(const QString& name, const Snapshot& before, const std::optional<QString>& toast) {
    auto delta = std::make_shared<const TalkStoreDelta>(TalkStoreDelta::between(before, m_store.snapshot()));
    if (delta->isEmpty())
        return;
    // An undo or redo pass collects the registration into its own step.
    const bool group = !m_undoManager->isUndoing() && !m_undoManager->isRedoing();
    if (group)
        m_undoManager->beginUndoGrouping();
    QPointer<AppModel> self(this);
    m_undoManager->registerUndo([self, delta, name] {
        if (self)
            self->undoStep(delta, name);
    });
    m_undoManager->setActionName(name);
    if (group)
        m_undoManager->endUndoGrouping();
    // After the group closed: its notice must not hide the toast of this very step.
    if (toast)
        showUndoToast(*toast, true);
}

void AppModel::undoStep(const std::shared_ptr<const TalkStoreDelta>& delta, const QString& name) {
    Q_ASSERT(QThread::currentThread() == thread());
    const Snapshot now = m_store.snapshot();
    // The store answers true whenever it wrote the data back, also when the
    // save that follows fails (that shows through its storage error), so the
    // inverse step and the selection clean-up follow every restore.
    if (m_store.restore(*delta, std::nullopt)) {
        registerUndo(name, now, std::nullopt);
        dropMissingSelection();
    } else {
        beep();
    }
}

void AppModel::registerDescriptionUndo(const QString& name, const QUuid& taskID, const QString& previous) {
    Snapshot before = m_store.snapshot();
    if (before.tasks.isEmpty())
        return;
    for (TaskItem& task : before.tasks) {
        if (task.id() == taskID) {
            task.setDescription(previous);
            registerUndo(name, before, std::nullopt);
            return;
        }
    }
}

void AppModel::dropMissingSelection() {
    if (m_openTask && !m_store.task(*m_openTask))
        setOpenTask(std::nullopt);
    if (m_selectedTask && !m_store.task(*m_selectedTask))
        setSelectedTask(std::nullopt);
    for (const QUuid& id : m_selectedTasks) {
        if (m_store.task(id))
            continue;
        QSet<QUuid> kept;
        for (const QUuid& other : m_selectedTasks) {
            if (m_store.task(other))
                kept.insert(other);
        }
        setSelectedTasks(kept);
        return;
    }
}

void AppModel::undo() {
    m_undoManager->undo();
}

void AppModel::redo() {
    m_undoManager->redo();
}

void AppModel::beep() {
    // There is no system beep here; the refusal only goes to the log.
    qCDebug(lcModel) << "undo refused: the data changed since";
}

// MARK: Toast

void AppModel::setUndoToast(const std::optional<UndoToast>& toast) {
    assign(m_undoToast, toast, &AppModel::undoToastChanged);
}

namespace {

// A toast is one line: a text of any length (a quoted title of a megabyte) is
// cut in its middle before the view lays it out, keeping its end (a closing
// quote, a count).
QString oneLine(const QString& text) {
    constexpr int kLimit = 300;
    if (!text::longerThan(text, kLimit))
        return text;
    const QString head = text::shownPart(text, kLimit - 40);
    QString tail = text.right(40);
    if (tail.front().isLowSurrogate())
        tail.remove(0, 1);
    return head + tail;
}

}  // namespace

void AppModel::showUndoToast(const QString& given, bool allowsUndo) {
    presentToast(given, allowsUndo, {}, nullptr);
}

void AppModel::presentToast(const QString& given, bool allowsUndo, const QString& actionTitle,
                            std::function<void()> action) {
    watchUndoManager();
    forgetQuietChange();
    const QString text = oneLine(given);
    m_undoToastText = text;
    // A change's toast confirms the change: while saves fail it says the
    // change is not saved yet. Notices without Undo say what they say.
    const UndoToast toast{QUuid::createUuid(), allowsUndo ? withSavingNote(text) : text, allowsUndo,
                          action ? actionTitle : QString()};
    m_toastAction = std::move(action);
    setUndoToast(toast);
    m_undoToastJob.cancel();
    QPointer<AppModel> self(this);
    m_undoToastJob = m_scheduler->schedule(kToastLifetime, this, [self, id = toast.id] {
        if (self && self->m_undoToast && self->m_undoToast->id == id)
            self->setUndoToast(std::nullopt);
    });
}

QString AppModel::withSavingNote(const QString& text) const {
    if (!m_saveRetry || !m_saveRetry->unsaved() || text.isEmpty())
        return text;
    const QChar last = text.back();
    const bool ended = last == u'.' || last == u'!' || last == u'?';
    return text + (ended ? QStringLiteral(" ") : QStringLiteral(". ")) + QStringLiteral("Not saved yet.");
}

void AppModel::noteQuietChange(const QString& text) {
    if (m_saveRetry && m_saveRetry->unsaved()) {
        showUndoToast(text, true);
        return;
    }
    // Its save is still on its way: a failure within a toast's lifetime
    // shows it (refreshToastSavingNote), as it would have been on show.
    m_quietToastText = text;
    m_quietToastJob.cancel();
    QPointer<AppModel> self(this);
    m_quietToastJob = m_scheduler->schedule(kToastLifetime, this, [self] {
        if (self)
            self->m_quietToastText.clear();
    });
}

void AppModel::forgetQuietChange() {
    m_quietToastJob.cancel();
    m_quietToastJob = ScheduledJob();
    m_quietToastText.clear();
}

void AppModel::refreshToastSavingNote() {
    if (!m_undoToast && !m_quietToastText.isEmpty() && m_saveRetry && m_saveRetry->unsaved()) {
        const QString text = m_quietToastText;  // showing it forgets the member
        showUndoToast(text, true);
        return;
    }
    if (!m_undoToast || !m_undoToast->allowsUndo)
        return;
    UndoToast toast = *m_undoToast;
    toast.text = withSavingNote(m_undoToastText);
    setUndoToast(toast);  // the same toast (same id), its words brought up to date
}

void AppModel::watchUndoManager() {
    if (!m_undoToastWatch.isEmpty())
        return;
    const auto dismiss = [this] {
        Q_ASSERT(QThread::currentThread() == thread());
        dismissUndoToast();
    };
    m_undoToastWatch << connect(m_undoManager, &UndoManager::didCloseUndoGroup, this, dismiss)
                     << connect(m_undoManager, &UndoManager::didUndo, this, dismiss)
                     << connect(m_undoManager, &UndoManager::didRedo, this, dismiss);
}

void AppModel::dismissUndoToast() {
    forgetQuietChange();
    m_undoToastJob.cancel();
    m_undoToastJob = ScheduledJob();
    m_toastAction = nullptr;
    setUndoToast(std::nullopt);
}

void AppModel::showActionToast(const QString& text, const QString& actionTitle, std::function<void()> action) {
    presentToast(text, false, actionTitle, actionTitle.isEmpty() ? nullptr : std::move(action));
}

void AppModel::actOnToast() {
    // Taken first: the action may show another toast.
    std::function<void()> action = std::exchange(m_toastAction, nullptr);
    dismissUndoToast();
    if (action)
        action();
}

void AppModel::undoFromToast() {
    if (m_undoToast && m_undoToast->allowsUndo && m_undoManager->canUndo()) {
        m_undoManager->undo();  // its did-undo notice hides the toast
        return;
    }
    dismissUndoToast();
}

}  // namespace qiro
