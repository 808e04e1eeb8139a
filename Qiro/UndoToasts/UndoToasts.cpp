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

#include "Qiro/UndoToasts/UndoToasts.h"

#include "Qiro/Base/ModelLogging.h"
#include "Qiro/Base/ObservedField.h"
#include "Qiro/UndoToasts/UndoManager.h"
#include "Qiro/Saving/SaveRetry.h"
#include "QiroCore/Assistant/TalkStoreDelta.h"
#include "QiroCore/Foundation/Text.h"
#include "QiroCore/Store/Store.h"

#include <QPointer>
#include <QThread>

#include <utility>

namespace qiro {

namespace {

constexpr double kToastLifetime = 6.0;

// The two sides of a step outside the store's data.
struct Alternation {
    std::function<void()> apply;
    std::function<void()> revert;
};

// Registers one side (`reverting`: the revert); running it registers the
// other, so Undo and Redo alternate. The steps hold the pair, never each
// other, so a step the stack drops frees both sides.
void registerSide(const QPointer<UndoManager>& undo, const std::shared_ptr<const Alternation>& sides, bool reverting) {
    undo->registerUndo([undo, sides, reverting] {
        (reverting ? sides->revert : sides->apply)();
        if (undo)
            registerSide(undo, sides, !reverting);
    });
}

}  // namespace

UndoToasts::UndoToasts(Store& store, DelayScheduler& scheduler, SaveRetry& saving, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_scheduler(scheduler),
      m_saving(saving),
      m_undoManager(new UndoManager(this)) {
    connect(&m_saving, &SaveRetry::unsavedChanged, this, &UndoToasts::refreshToastSavingNote);
    connect(&m_saving, &SaveRetry::savedAgain, this, &UndoToasts::showSaveOutcome);
}

UndoToasts::~UndoToasts() {
    m_undoToastJob.cancel();
    m_quietToastJob.cancel();
}

Snapshot UndoToasts::storeSnapshotForUndo() const {
    return m_store.snapshot();
}

// MARK: Registration

void UndoToasts::registerUndo(const QString& name, const Snapshot& before, const std::optional<QString>& toast) {
    auto delta = std::make_shared<const TalkStoreDelta>(TalkStoreDelta::between(before, m_store.snapshot()));
    if (delta->isEmpty())
        return;
    // An undo or redo pass collects the registration into its own step.
    const bool group = !m_undoManager->isUndoing() && !m_undoManager->isRedoing();
    if (group)
        m_undoManager->beginUndoGrouping();
    QPointer<UndoToasts> self(this);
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

void UndoToasts::undoStep(const std::shared_ptr<const TalkStoreDelta>& delta, const QString& name) {
    Q_ASSERT(QThread::currentThread() == thread());
    const Snapshot now = m_store.snapshot();
    // The store answers true whenever it wrote the data back, also when the
    // save that follows fails (that shows through its storage error), so the
    // inverse step and the selection clean-up follow every restore.
    // The write starts at once but is not waited for: the window stays free
    // while thousands of rows go to disk.
    if (m_store.restore(*delta, std::nullopt, false)) {
        registerUndo(name, now, std::nullopt);
        Q_EMIT storeRestored();
    } else {
        beep();
    }
}

void UndoToasts::registerDescriptionUndo(const QString& name, const QUuid& taskID, const QString& previous) {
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

void UndoToasts::undoableAction(const QString& name, std::function<void()> apply, std::function<void()> revert,
                                const QString& toast) {
    auto sides = std::make_shared<const Alternation>(Alternation{std::move(apply), std::move(revert)});
    const bool grouping = !m_undoManager->isUndoing() && !m_undoManager->isRedoing();
    if (grouping)
        m_undoManager->beginUndoGrouping();
    sides->apply();
    registerSide(m_undoManager, sides, true);
    m_undoManager->setActionName(name);
    if (grouping)
        m_undoManager->endUndoGrouping();
    showUndoToast(toast, true);
}

void UndoToasts::undo() {
    m_undoManager->undo();
}

void UndoToasts::redo() {
    m_undoManager->redo();
}

void UndoToasts::beep() {
    // There is no system beep here; the refusal only goes to the log.
    qCDebug(lcModel) << "undo refused: the data changed since";
}

// MARK: Toast

void UndoToasts::setUndoToast(const std::optional<UndoToast>& toast) {
    assignObserved(*this, m_undoToast, toast, &UndoToasts::undoToastChanged);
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

void UndoToasts::showUndoToast(const QString& given, bool allowsUndo) {
    presentToast(given, allowsUndo, {}, nullptr);
}

void UndoToasts::presentToast(const QString& given, bool allowsUndo, const QString& actionTitle,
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
    QPointer<UndoToasts> self(this);
    m_undoToastJob = m_scheduler.schedule(kToastLifetime, this, [self, id = toast.id] {
        if (self && self->m_undoToast && self->m_undoToast->id == id)
            self->setUndoToast(std::nullopt);
    });
}

QString UndoToasts::withSavingNote(const QString& text) const {
    if (!m_saving.unsaved() || text.isEmpty())
        return text;
    const QChar last = text.back();
    const bool ended = last == u'.' || last == u'!' || last == u'?';
    return text + (ended ? QStringLiteral(" ") : QStringLiteral(". ")) + QStringLiteral("Not saved yet.");
}

void UndoToasts::noteQuietChange(const QString& text) {
    if (m_saving.unsaved()) {
        showUndoToast(text, true);
        return;
    }
    // Its save is still on its way: a failure within a toast's lifetime
    // shows it (refreshToastSavingNote), as it would have been on show.
    m_quietToastText = text;
    m_quietToastJob.cancel();
    QPointer<UndoToasts> self(this);
    m_quietToastJob = m_scheduler.schedule(kToastLifetime, this, [self] {
        if (self)
            self->m_quietToastText.clear();
    });
}

void UndoToasts::forgetQuietChange() {
    m_quietToastJob.cancel();
    m_quietToastJob = ScheduledJob();
    m_quietToastText.clear();
}

void UndoToasts::refreshToastSavingNote() {
    if (!m_undoToast && !m_quietToastText.isEmpty() && m_saving.unsaved()) {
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

void UndoToasts::watchUndoManager() {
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

void UndoToasts::dismissUndoToast() {
    forgetQuietChange();
    m_undoToastJob.cancel();
    m_undoToastJob = ScheduledJob();
    m_toastAction = nullptr;
    setUndoToast(std::nullopt);
}

void UndoToasts::showActionToast(const QString& text, const QString& actionTitle, std::function<void()> action) {
    presentToast(text, false, actionTitle, actionTitle.isEmpty() ? nullptr : std::move(action));
}

void UndoToasts::actOnToast() {
    // Taken first: the action may show another toast.
    std::function<void()> action = std::exchange(m_toastAction, nullptr);
    dismissUndoToast();
    if (action)
        action();
}

void UndoToasts::undoFromToast() {
    if (m_undoToast && m_undoToast->allowsUndo && m_undoManager->canUndo()) {
        m_undoManager->undo();  // its did-undo notice hides the toast
        return;
    }
    dismissUndoToast();
}

}  // namespace qiro
