// The onboarding's hooks on the application model: the launch check, opening
// and leaving the start page, the progress writers, and the small queries other
// screens ask (the sidebar's Start row, the command bar's focus, the tray's
// connection name).

#include "Qiro/Model/AppModel.h"
#include "Qiro/Briefs/Briefs.h"
#include "Qiro/CommandPaletteModel/CapturePalette.h"
#include "Qiro/StartFlow/StartDetector.h"

namespace qiro {

// MARK: Launch, open, leave

void AppModel::checkStartAtLaunch(bool viewPreferencesFileExists) {
    if (!m_viewPreferencesFile || viewPreferencesFileExists)
        return;
    if (m_store.savingDisabled() || m_store.storageError())
        return;
    const Snapshot& snapshot = m_store.snapshot();
    if (!snapshot.tasks.isEmpty() || !m_store.userProjects().isEmpty() || !snapshot.comments.isEmpty() ||
        !m_store.aboutMe().isEmpty())
        return;
    setStartProgress(StartProgress{});
    setDestination(Destination::fixed(Destination::Kind::start));
}

void AppModel::openStartFlow() {
    const StartFlow::Step step = stepAfterTask();
    if (m_startFlow) {
        m_startFlow->setStep(step);
        return;
    }
    m_startFlow = new StartFlow(step, this);
    Q_EMIT startFlowChanged();
}

void AppModel::leaveStartFlow() {
    cancelPendingConnection();
    if (m_startFlow) {
        m_startFlow->stopSignIn();
        m_startFlow->stopLocalJobs();
        m_startFlow->setDoorLine(std::nullopt);
    }
    if (m_startProgress && !m_startProgress->isFinished()) {
        const std::array<bool, 3> stones = startSolidStones();
        if (stones[0] && stones[1] && stones[2])
            finishStartProgress();
    }
}

// MARK: Hooks of other screens

void AppModel::startTaskAdded(const TaskItem& task) {
    if (m_destination.kind() != Destination::Kind::start || !m_startFlow)
        return;
    const std::optional<TaskItem> current = startTask();
    if (!current || isCompletedOrPending(*current)) {
        m_startPickedTask = task.id();
        recordStartTask(task);
    }
    if (m_startFlow->step() == StartFlow::Step::task)
        m_startFlow->setStep(stepAfterTask());
}

void AppModel::startFlowNeedsConnection() {
    if (m_destination.kind() == Destination::Kind::start && m_startFlow)
        m_startFlow->setStep(StartFlow::Step::doors);
}

void AppModel::startFlowHandedOff(const QUuid& taskID, bool reduced) {
    if (m_destination.kind() != Destination::Kind::start || !m_startFlow)
        return;
    m_startPickedTask = taskID;
    updateStartProgress([&taskID](StartProgress& p) {
        p.gave = true;
        p.task = taskID;
    });
    m_startFlow->setStep(StartFlow::Step::give);
    m_startEndJob.cancel();
    QPointer<StartFlow> flow = m_startFlow;
    // The job is owned by the model: it is dropped with it.
    m_startEndJob = m_scheduler->schedule(reduced ? 0.5 : 1.4, this, [this, flow] {
        if (m_destination.kind() == Destination::Kind::start && flow && flow->step() == StartFlow::Step::give)
            flow->setStep(StartFlow::Step::done);
    });
}

void AppModel::refreshStartFlowAfterConnection() {
    if (!m_startFlow)
        return;
    m_startFlow->setKeyState(StartFlow::KeyState{});
    m_startFlow->setSignIn(StartFlow::SignIn::idle);
    m_startFlow->setDoorLine(std::nullopt);
    const StartFlow::Step step = m_startFlow->step();
    if (m_destination.kind() == Destination::Kind::start &&
        (step == StartFlow::Step::doors || step == StartFlow::Step::key || step == StartFlow::Step::local))
        m_startFlow->setStep(stepAfterTask());
}

bool AppModel::showsStartInSidebar() const {
    if (m_destination.kind() == Destination::Kind::start)
        return true;
    if (!m_startProgress || m_startProgress->isFinished())
        return false;
    const std::array<bool, 3> stones = startSolidStones();
    return !(stones[0] && stones[1] && stones[2]);
}

bool AppModel::startPageHasFocus() const {
    return m_destination.kind() == Destination::Kind::start && !m_openTask && !m_briefs->briefOpen() &&
           !m_capture->palettePresented() && !m_checkTask;
}

std::optional<QString> AppModel::connectionName() const {
    if (!hasHandoffConnection())
        return std::nullopt;
    if (sendsHandoffsToServer())
        return QStringLiteral("Kiv server");
    if (m_localModelName) {
        const QStringList pieces = m_localModelName->split(QLatin1Char(':'), Qt::SkipEmptyParts);
        return pieces.isEmpty() ? *m_localModelName : pieces.first();
    }
    return QStringLiteral("OpenRouter");
}

void AppModel::setStartDetector(std::shared_ptr<StartDetector> detector) {
    if (detector)
        m_startDetector = std::move(detector);
}

// MARK: Progress writers

void AppModel::updateStartProgress(const std::function<void(StartProgress&)>& change) {
    if (!m_startProgress)
        return;
    StartProgress copy = *m_startProgress;
    change(copy);
    if (copy == *m_startProgress)
        return;
    setStartProgress(copy);
    scheduleViewPreferencesSave();
}

void AppModel::finishStartProgress() {
    updateStartProgress([](StartProgress& p) { p.finished = true; });
}

void AppModel::recordStartTask(const TaskItem& task) {
    updateStartProgress([&task](StartProgress& p) { p.task = task.id(); });
}

// MARK: Derived values

std::optional<TaskItem> AppModel::startTask() const {
    if (m_startProgress && m_startProgress->task)
        if (std::optional<TaskItem> task = m_store.task(*m_startProgress->task))
            return task;
    if (m_startPickedTask)
        if (std::optional<TaskItem> task = m_store.task(*m_startPickedTask))
            return task;
    return std::nullopt;
}

bool AppModel::isCompletedOrPending(const TaskItem& task) const {
    return task.isCompleted() || m_pendingCompletions.contains(task.id());
}

std::array<bool, 3> AppModel::startSolidStones() const {
    return {!m_store.snapshot().tasks.isEmpty(), hasHandoffConnection(),
            m_startProgress && m_startProgress->hasGiven()};
}

StartFlow::Step AppModel::stepAfterTask() const {
    const std::optional<TaskItem> task = startTask();
    if (!task || isCompletedOrPending(*task))
        return StartFlow::Step::task;
    return hasHandoffConnection() ? StartFlow::Step::give : StartFlow::Step::doors;
}

}  // namespace qiro
