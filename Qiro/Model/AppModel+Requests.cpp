// Requests one view sends another through the model: the landing highlight of
// a task or project just added (cleared 1.25 seconds later), scrolling a list
// to a task, and the focus and editor counters.

#include "Qiro/Model/AppModel.h"

namespace qiro {

namespace {

constexpr double kLandingHighlight = 1.25;

}  // namespace

// MARK: Landing

void AppModel::setLandedTask(const std::optional<QUuid>& taskID) {
    assign(m_landedTask, taskID, &AppModel::landedTaskChanged);
}

void AppModel::setLandedProject(const std::optional<QUuid>& projectID) {
    assign(m_landedProject, projectID, &AppModel::landedProjectChanged);
}

void AppModel::setLandingJob(ScheduledJob job) {
    m_landingJob = std::move(job);
}

void AppModel::showLandingTask(const QUuid& taskID) {
    showLanding(taskID, std::nullopt);
}

void AppModel::showLandingProject(const QUuid& projectID) {
    showLanding(std::nullopt, projectID);
}

void AppModel::clearLanding() {
    showLanding(std::nullopt, std::nullopt);
}

void AppModel::showLanding(const std::optional<QUuid>& taskID, const std::optional<QUuid>& projectID) {
    m_landingJob.cancel();
    assign(m_landingID, QUuid::createUuid(), &AppModel::landingIDChanged);
    setLandedTask(std::nullopt);
    setLandedProject(std::nullopt);
    if (!taskID && !projectID)
        return;
    // One mark: a task's row, or a project's sidebar row. Callers that want the
    // project of a task the page does not list pass the project.
    if (taskID)
        setLandedTask(taskID);
    else
        setLandedProject(projectID);
    // Only the newest job can get this far: a newer landing cancels it first.
    QPointer<AppModel> self(this);
    setLandingJob(m_scheduler->schedule(kLandingHighlight, this, [self] {
        if (!self)
            return;
        self->setLandedTask(std::nullopt);
        self->setLandedProject(std::nullopt);
    }));
}

// MARK: Reveal and counters

void AppModel::setTaskReveal(const std::optional<TaskReveal>& reveal) {
    assign(m_taskReveal, reveal, &AppModel::taskRevealChanged);
}

void AppModel::revealTask(const QUuid& taskID, std::optional<QPointF> anchor) {
    setTaskReveal(TaskReveal{taskID, anchor, QUuid::createUuid()});
}

void AppModel::setPaneFocus() {
    assign(m_paneFocusRequest, m_paneFocusRequest + 1, &AppModel::paneFocusRequestChanged);
}

void AppModel::setRowFocusToken(qint64 token) {
    assign(m_rowFocusToken, token, &AppModel::rowFocusTokenChanged);
}

void AppModel::setSettingsSection(const std::optional<SettingsSection>& section) {
    assign(m_settingsSection, section, &AppModel::settingsSectionChanged);
}

void AppModel::requestSettingsSection(SettingsSection section) {
    setSettingsSection(section);
    assign(m_settingsSectionRequest, m_settingsSectionRequest + 1, &AppModel::settingsSectionRequestChanged);
}

void AppModel::openSettingsSection(const std::optional<SettingsSection>& section) {
    setSettingsSection(section);
    // Always raised, so a page already showing that section scrolls again.
    ++m_settingsSectionRequest;
    Q_EMIT settingsSectionRequestChanged();
    showSettings();
}

QString AppModel::settingsSectionName() const {
    if (!m_settingsSection)
        return {};
    return *m_settingsSection == SettingsSection::aboutMe ? QStringLiteral("aboutMe") : QStringLiteral("access");
}

void AppModel::setSettingsSectionName(const QString& name) {
    if (name.isEmpty())
        setSettingsSection(std::nullopt);
    else if (name == QLatin1String("aboutMe"))
        setSettingsSection(SettingsSection::aboutMe);
    else if (name == QLatin1String("access"))
        setSettingsSection(SettingsSection::access);
}

}  // namespace qiro
