// Requests one view sends another: the landing highlight of a task or project
// just added (cleared 1.25 seconds later), scrolling a list to a task, and the
// focus and settings section counters.

#include "Qiro/ViewRequests/ViewRequests.h"

#include "Qiro/Base/IdText.h"
#include "Qiro/Base/ObservedField.h"

namespace qiro {

namespace {

constexpr double kLandingHighlight = 1.25;

}  // namespace

ViewRequests::ViewRequests(DelayScheduler& scheduler, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_landingID(QUuid::createUuid()) {}

ViewRequests::~ViewRequests() {
    m_landingJob.cancel();
}

// MARK: Landing

void ViewRequests::setLandedTask(const std::optional<QUuid>& taskID) {
    assignObserved(*this, m_landedTask, taskID, &ViewRequests::landedTaskChanged);
}

void ViewRequests::setLandedProject(const std::optional<QUuid>& projectID) {
    assignObserved(*this, m_landedProject, projectID, &ViewRequests::landedProjectChanged);
}

void ViewRequests::showLandingTask(const QUuid& taskID) {
    showLanding(taskID, std::nullopt);
}

void ViewRequests::showLandingProject(const QUuid& projectID) {
    showLanding(std::nullopt, projectID);
}

void ViewRequests::clearLanding() {
    showLanding(std::nullopt, std::nullopt);
}

void ViewRequests::showLanding(const std::optional<QUuid>& taskID, const std::optional<QUuid>& projectID) {
    m_landingJob.cancel();
    assignObserved(*this, m_landingID, QUuid::createUuid(), &ViewRequests::landingIDChanged);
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
    // The scheduler drops the job with its owner.
    m_landingJob = m_scheduler.schedule(kLandingHighlight, this, [this] {
        setLandedTask(std::nullopt);
        setLandedProject(std::nullopt);
    });
}

QString ViewRequests::landingIDText() const {
    return idText(m_landingID);
}

QString ViewRequests::landedProjectText() const {
    return idText(m_landedProject);
}

// MARK: Reveal

void ViewRequests::setTaskReveal(const std::optional<TaskReveal>& reveal) {
    assignObserved(*this, m_taskReveal, reveal, &ViewRequests::taskRevealChanged);
}

void ViewRequests::revealTask(const QUuid& taskID, std::optional<QPointF> anchor) {
    setTaskReveal(TaskReveal{taskID, anchor, QUuid::createUuid()});
}

void ViewRequests::revealProject(const QUuid& projectID) {
    m_revealedProject = projectID;
    ++m_projectRevealRequest;
    Q_EMIT projectRevealRequestChanged();
}

QString ViewRequests::revealedProjectText() const {
    return idText(m_revealedProject);
}

// MARK: Focus and settings section

void ViewRequests::raiseRowFocus() {
    ++m_rowFocusToken;
    Q_EMIT rowFocusTokenChanged();
}

void ViewRequests::setPaneFocus() {
    ++m_paneFocusRequest;
    Q_EMIT paneFocusRequestChanged();
}

void ViewRequests::setSettingsSection(const std::optional<SettingsSection>& section) {
    assignObserved(*this, m_settingsSection, section, &ViewRequests::settingsSectionChanged);
}

void ViewRequests::raiseSettingsSectionRequest() {
    // Always raised, so a page already showing that section scrolls again.
    ++m_settingsSectionRequest;
    Q_EMIT settingsSectionRequestChanged();
}

void ViewRequests::requestSettingsSection(SettingsSection section) {
    setSettingsSection(section);
    raiseSettingsSectionRequest();
}

void ViewRequests::openSettingsSection(const std::optional<SettingsSection>& section) {
    setSettingsSection(section);
    raiseSettingsSectionRequest();
    Q_EMIT settingsPageRequested();
}

QString ViewRequests::settingsSectionName() const {
    if (!m_settingsSection)
        return {};
    return *m_settingsSection == SettingsSection::aboutMe ? QStringLiteral("aboutMe") : QStringLiteral("access");
}

}  // namespace qiro
