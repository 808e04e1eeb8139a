#pragma once
// Requests one view sends another: the "just added" mark on a task's row or a
// project's sidebar row (1.25 seconds, each landing with a new id so the wash
// replays), scrolling a list to a task, moving focus into the side pane or
// back to the rows, and the settings section to scroll to.
//
// QML reads it as `AppModel.viewRequests`: the sidebar (landing, project reveal), the list page
// and the boards (taskReveal), the task and brief composers (paneFocusRequest)
// and the settings page (settingsSection). In C++ the capture palette and the
// assistant's creation tool land tasks; the list keys, the task actions and
// the conversation reveal them; the rows read the landing and the row focus
// token; the account menu and the assistant's settings tools ask for a
// section. Opening the settings page itself is asked for with
// `settingsPageRequested`, which the application model connects to the window.
//
// Main thread only. The application model makes one and keeps it for the
// life of the process; the scheduler outlives it.

#include "Qiro/Base/SidePanes.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/ViewRequests/TaskReveal.h"

#include <QObject>
#include <QPointF>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class ViewRequests final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    // A new id for every landing, so a view keyed by it replays its wash.
    Q_PROPERTY(QString landingID READ landingIDText NOTIFY landingIDChanged)
    Q_PROPERTY(QString landedProject READ landedProjectText NOTIFY landedProjectChanged)
    Q_PROPERTY(qiro::TaskReveal taskReveal READ taskRevealValue NOTIFY taskRevealChanged)
    // "aboutMe", "access", or ""
    Q_PROPERTY(QString settingsSection READ settingsSectionName NOTIFY settingsSectionChanged)
    Q_PROPERTY(qint64 settingsSectionRequest READ settingsSectionRequest NOTIFY settingsSectionRequestChanged)
    Q_PROPERTY(qint64 paneFocusRequest READ paneFocusRequest NOTIFY paneFocusRequestChanged)
    // The sidebar scrolls its row of `revealedProject` into view on each request.
    Q_PROPERTY(QString revealedProject READ revealedProjectText NOTIFY projectRevealRequestChanged)
    Q_PROPERTY(qint64 projectRevealRequest READ projectRevealRequest NOTIFY projectRevealRequestChanged)

public:
    ViewRequests(DelayScheduler& scheduler, QObject* parent);
    ~ViewRequests() override;

    // MARK: Landing

    const QUuid& landingID() const { return m_landingID; }
    const std::optional<QUuid>& landedTask() const { return m_landedTask; }
    const std::optional<QUuid>& landedProject() const { return m_landedProject; }
    bool landingPending() const { return m_landingJob.isPending(); }
    // Marks a task (or a project) as just added for 1.25 seconds; clearLanding
    // only clears the marks. Each gives a new landingID.
    void showLandingTask(const QUuid& taskID);
    void showLandingProject(const QUuid& projectID);
    void clearLanding();

    // MARK: Reveal

    const std::optional<TaskReveal>& taskReveal() const { return m_taskReveal; }
    void setTaskReveal(const std::optional<TaskReveal>& reveal);
    // Asks the lists to scroll to the task: a new request every time.
    void revealTask(const QUuid& taskID, std::optional<QPointF> anchor = std::nullopt);
    // Asks the sidebar to scroll to the project's row (a project just made).
    void revealProject(const QUuid& projectID);
    qint64 projectRevealRequest() const { return m_projectRevealRequest; }

    // MARK: Focus and settings section

    qint64 rowFocusToken() const { return m_rowFocusToken; }
    // Focus goes back to the rows.
    void raiseRowFocus();
    qint64 paneFocusRequest() const { return m_paneFocusRequest; }
    // Focus goes into the open task's (or brief's) composer.
    void setPaneFocus();
    const std::optional<SettingsSection>& settingsSection() const { return m_settingsSection; }
    qint64 settingsSectionRequest() const { return m_settingsSectionRequest; }
    // Shows `section` in settings: sets it and raises the request counter.
    void requestSettingsSection(SettingsSection section);
    // Opens the settings page at `section` (none: the top).
    void openSettingsSection(const std::optional<SettingsSection>& section);

Q_SIGNALS:
    void landingIDChanged();
    void landedTaskChanged();
    void landedProjectChanged();
    void taskRevealChanged();
    void rowFocusTokenChanged();
    void paneFocusRequestChanged();
    void projectRevealRequestChanged();
    void settingsSectionChanged();
    void settingsSectionRequestChanged();
    // Opening a section asks for the settings page itself, after the section is set.
    void settingsPageRequested();

private:
    void showLanding(const std::optional<QUuid>& taskID, const std::optional<QUuid>& projectID);
    void setLandedTask(const std::optional<QUuid>& taskID);
    void setLandedProject(const std::optional<QUuid>& projectID);
    void setSettingsSection(const std::optional<SettingsSection>& section);
    void raiseSettingsSectionRequest();

    QString landingIDText() const;
    QString landedProjectText() const;
    QString revealedProjectText() const;
    TaskReveal taskRevealValue() const { return m_taskReveal.value_or(TaskReveal{}); }
    QString settingsSectionName() const;

    DelayScheduler& m_scheduler;
    QUuid m_landingID;
    std::optional<QUuid> m_landedTask;
    std::optional<QUuid> m_landedProject;
    ScheduledJob m_landingJob;
    std::optional<TaskReveal> m_taskReveal;
    qint64 m_rowFocusToken = 0;
    qint64 m_paneFocusRequest = 0;
    QUuid m_revealedProject;
    qint64 m_projectRevealRequest = 0;
    std::optional<SettingsSection> m_settingsSection;
    qint64 m_settingsSectionRequest = 0;
};

}  // namespace qiro
