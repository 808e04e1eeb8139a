// The onboarding's launch check, opening and leaving the start page, the hooks
// other screens run, the progress writers, and the small queries other screens
// ask (the sidebar's Start row, the command bar's focus).

#include "Qiro/Roles/HandoffConnection.h"
#include "Qiro/Roles/HeldCompletions.h"
#include "Qiro/Roles/PageCover.h"
#include "Qiro/WindowState/WindowState.h"
#include "Qiro/Onboarding/Onboarding.h"

#include "Qiro/Base/Hooks.h"
#include "Qiro/Base/ObservedField.h"
#include "Qiro/Onboarding/StartDetector.h"
#include "Qiro/Roles/PageNavigator.h"
#include "QiroCore/Store/Store.h"

namespace qiro {

Onboarding::Onboarding(Store& store, RouterConnection* connection, std::shared_ptr<DelayScheduler> scheduler,
                       bool hasPreferencesFile, PageNavigator& navigator, const PageCover& cover,
                       const WindowState& window, const HandoffConnection& handoffConnection,
                       const HeldCompletions& completions, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_connection(connection),
      m_scheduler(std::move(scheduler)),
      m_hasPreferencesFile(hasPreferencesFile),
      m_navigator(navigator),
      m_cover(cover),
      m_window(window),
      m_handoffConnection(handoffConnection),
      m_completions(completions),
      m_startDetector(StartDetector::createDefault()) {}

bool Onboarding::hasHandoffConnection() const {
    return m_handoffConnection.hasHandoffConnection();
}

QWindow* Onboarding::mainWindow() const {
    return m_window.mainWindow();
}

bool Onboarding::onStartPage() const {
    return m_navigator.page().kind() == Destination::Kind::start;
}

void Onboarding::showPage(Destination::Kind kind) {
    m_navigator.showPage(Destination::fixed(kind));
}

std::optional<Json> Onboarding::startProgressRecord() const {
    return m_startProgress ? std::optional<Json>(m_startProgress->toJson()) : std::nullopt;
}

void Onboarding::setStartProgress(const std::optional<StartProgress>& progress) {
    assignObserved(*this, m_startProgress, progress, &Onboarding::startProgressChanged);
}

// MARK: Launch, open, leave

void Onboarding::checkStartAtLaunch(bool viewPreferencesFileExists) {
    if (!m_hasPreferencesFile || viewPreferencesFileExists)
        return;
    if (m_store.savingDisabled() || m_store.storageError())
        return;
    const Snapshot& snapshot = m_store.snapshot();
    if (!snapshot.tasks.isEmpty() || !m_store.userProjects().isEmpty() || !snapshot.comments.isEmpty() ||
        !m_store.aboutMe().isEmpty())
        return;
    setStartProgress(StartProgress{});
    showPage(Destination::Kind::start);
}

void Onboarding::openStartFlow() {
    const StartFlow::Step step = stepAfterTask();
    if (m_flow) {
        m_flow->setStep(step);
        return;
    }
    m_flow = new StartFlow(step, this);
    Q_EMIT flowChanged();
}

void Onboarding::leaveStartFlow() {
    Q_EMIT pendingConnectionCancelled();
    if (m_flow) {
        m_flow->stopSignIn();
        m_flow->stopLocalJobs();
        m_flow->setDoorLine(std::nullopt);
    }
    if (m_startProgress && !m_startProgress->isFinished()) {
        const std::array<bool, 3> stones = startSolidStones();
        if (stones[0] && stones[1] && stones[2])
            finishStartProgress();
    }
}

// MARK: Hooks of other screens

void Onboarding::startTaskAdded(const TaskItem& task) {
    if (!onStartPage() || !m_flow)
        return;
    const std::optional<TaskItem> current = startTask();
    if (!current || isCompletedOrPending(*current)) {
        m_startPickedTask = task.id();
        recordStartTask(task);
    }
    if (m_flow->step() == StartFlow::Step::task)
        m_flow->setStep(stepAfterTask());
}

void Onboarding::startFlowNeedsConnection() {
    if (onStartPage() && m_flow)
        m_flow->setStep(StartFlow::Step::doors);
}

void Onboarding::startFlowHandedOff(const QUuid& taskID, bool reduced) {
    if (!onStartPage() || !m_flow)
        return;
    m_startPickedTask = taskID;
    updateStartProgress([&taskID](StartProgress& p) {
        p.gave = true;
        p.task = taskID;
    });
    m_flow->setStep(StartFlow::Step::give);
    m_startEndJob.cancel();
    QPointer<StartFlow> flow = m_flow;
    // The job is owned by this object: it is dropped with it.
    m_startEndJob = m_scheduler->schedule(reduced ? 0.5 : 1.4, this, [this, flow] {
        if (onStartPage() && flow && flow->step() == StartFlow::Step::give)
            flow->setStep(StartFlow::Step::done);
    });
}

void Onboarding::refreshStartFlowAfterConnection() {
    if (!m_flow)
        return;
    m_flow->setKeyState(StartFlow::KeyState{});
    m_flow->setSignIn(StartFlow::SignIn::idle);
    m_flow->setDoorLine(std::nullopt);
    const StartFlow::Step step = m_flow->step();
    if (onStartPage() &&
        (step == StartFlow::Step::doors || step == StartFlow::Step::key || step == StartFlow::Step::local))
        m_flow->setStep(stepAfterTask());
}

bool Onboarding::showsStartInSidebar() const {
    if (onStartPage())
        return true;
    if (!m_startProgress || m_startProgress->isFinished())
        return false;
    const std::array<bool, 3> stones = startSolidStones();
    return !(stones[0] && stones[1] && stones[2]);
}

bool Onboarding::startPageHasFocus() const {
    return onStartPage() && !m_cover.surfaceOver();
}

void Onboarding::setStartDetector(std::shared_ptr<StartDetector> detector) {
    if (detector)
        m_startDetector = std::move(detector);
}

// MARK: Progress writers

void Onboarding::updateStartProgress(const std::function<void(StartProgress&)>& change) {
    if (!m_startProgress)
        return;
    StartProgress copy = *m_startProgress;
    change(copy);
    if (copy == *m_startProgress)
        return;
    setStartProgress(copy);
    Q_EMIT startProgressUpdated();
}

void Onboarding::finishStartProgress() {
    updateStartProgress([](StartProgress& p) { p.finished = true; });
}

void Onboarding::recordStartTask(const TaskItem& task) {
    updateStartProgress([&task](StartProgress& p) { p.task = task.id(); });
}

// MARK: Derived values

std::optional<TaskItem> Onboarding::startTask() const {
    if (m_startProgress && m_startProgress->task)
        if (std::optional<TaskItem> task = m_store.task(*m_startProgress->task))
            return task;
    if (m_startPickedTask)
        if (std::optional<TaskItem> task = m_store.task(*m_startPickedTask))
            return task;
    return std::nullopt;
}

bool Onboarding::isCompletedOrPending(const TaskItem& task) const {
    return task.isCompleted() || m_completions.pendingCompletions().contains(task.id());
}

std::array<bool, 3> Onboarding::startSolidStones() const {
    return {!m_store.snapshot().tasks.isEmpty(), hasHandoffConnection(),
            m_startProgress && m_startProgress->hasGiven()};
}

StartFlow::Step Onboarding::stepAfterTask() const {
    const std::optional<TaskItem> task = startTask();
    if (!task || isCompletedOrPending(*task))
        return StartFlow::Step::task;
    return hasHandoffConnection() ? StartFlow::Step::give : StartFlow::Step::doors;
}

}  // namespace qiro
