// The side pane: it shows the open task, or a project's brief, or a pane the
// capture palette opened (its content kind and id say which). Opening a task
// makes it the task chat's task too; the list keys move the selection and an
// open pane follows it. Opening a task closes the brief and the reverse;
// either ends the assistant's check of a task. Showing or hiding the pane
// holds the main window still for a moment. The page keeps free the room the
// assistant sheet takes, once the sheet's height has been still for 0.28 s.
// The settings pane is the command bar showing the settings word; the words
// typed before it wait in the conversation's `settingsDraft`.

#include "Qiro/Model/AppModel.h"
#include "Qiro/Page/Page.h"

#include "Qiro/Selection/Selection.h"

#include "Qiro/Briefs/Briefs.h"
#include "Qiro/CommandPaletteModel/CapturePalette.h"
#include "Qiro/CommandPaletteModel/CommandPaletteModel.h"

#include "Qiro/Model/CurrentPageTasks.h"
#include "Qiro/Talk/TalkSession.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "QiroCore/Store/Store.h"

#include <cmath>

namespace qiro {

namespace {

constexpr double kPaneHold = 0.3;
constexpr double kClearanceQuiet = 0.28;
constexpr double kSheetHeightSlack = 1.0;
const QString kSettingsWord = QStringLiteral("/settings");

}  // namespace

// MARK: Pane content

QString AppModel::paneContentKind() const {
    if (m_slashPane)
        return QStringLiteral("slash");
    if (m_briefs->briefOpen())
        return QStringLiteral("brief");
    if (m_openTask)
        return QStringLiteral("task");
    return {};
}

QString AppModel::paneContentID() const {
    if (m_slashPane)
        return slashPaneName();
    if (m_briefs->briefOpen())
        return idText(m_briefs->briefOpen());
    return idText(m_openTask);
}

// MARK: Opening a task and moving the selection

void AppModel::openTaskInPane(const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task)
        return;
    // With the assistant sheet open over the page, the task is shown on the
    // page first and the command bar takes its focus back afterwards.
    const bool revealed = m_capture->palettePresented() && m_talk->expanded();
    if (revealed)
        m_talkSession->revealTalkTask(*task);
    noteRecentTask(taskID);
    TaskChatSession::of(*this).setConversationTask(taskID);
    setOpenTask(taskID);
    if (revealed && m_capture->palette())
        m_capture->palette()->requestFocus();
}

void AppModel::openTaskInPane(const QString& taskID) {
    if (const std::optional<QUuid> id = idFromText(taskID))
        openTaskInPane(*id);
}

void AppModel::closePane() {
    if (m_openTask)
        setOpenTask(std::nullopt);
    if (m_briefs->briefOpen())
        m_briefs->setBriefOpen(std::nullopt);
    openSettingsFromPalette();
}

std::optional<QUuid> AppModel::moveSelection(int step) {
    const QList<QUuid> order = pageTaskOrder();
    if (order.isEmpty())
        return std::nullopt;
    const std::optional<QUuid> current = m_selection->selectedTask() ? m_selection->selectedTask() : m_openTask;
    const qsizetype from = current ? order.indexOf(*current) : -1;
    const qsizetype to = from < 0 ? (step < 0 ? order.size() - 1 : 0)
                                  : std::clamp<qsizetype>(from + qsizetype(step), 0, order.size() - 1);
    const QUuid target = order.at(to);
    if (!m_selection->selectedTasks().isEmpty())
        m_selection->setSelectedTasks({});
    if (m_selection->selectedTask() != target || (m_openTask && *m_openTask != target)) {
        m_selection->setSelectionAnchor(target);
        m_selection->setSelectedTask(target);
        // The open pane follows the selection; a closed pane stays closed.
        if (m_openTask && m_store.task(target)) {
            TaskChatSession::of(*this).setConversationTask(target);
            setOpenTask(target);
        }
    }
    return target;
}

// MARK: Briefs in the pane

void AppModel::openBrief(const QString& projectID, const QString& templateName) {
    const std::optional<QUuid> id = idFromText(projectID);
    if (!id)
        return;
    // The project's page with its brief in the pane, landing on the template.
    setOpenTask(std::nullopt);
    m_pageFeature->setDestination(Destination::project(*id));
    m_briefs->setBriefOpen(id);
    m_briefs->setBriefTemplate(templateName.isEmpty() ? std::nullopt : std::optional<QString>(templateName));
}

void AppModel::openBriefs() {
    if (m_pageFeature->destination().kind() == Destination::Kind::project &&
        m_store.project(m_pageFeature->destination().id())) {
        openBrief(idText(m_pageFeature->destination().id()));
        return;
    }
    setOpenTask(std::nullopt);
    m_pageFeature->setDestination(Destination::fixed(Destination::Kind::inbox));
    m_briefs->setBriefOpen(Project::inboxID());
    m_briefs->setBriefTemplate(std::nullopt);
}

// MARK: Open task and brief

void AppModel::setOpenTask(const std::optional<QUuid>& taskID) {
    const std::optional<QUuid> old = m_openTask;
    assign(m_openTask, taskID, &AppModel::openTaskChanged);
    openTaskObserver(old);
}

void AppModel::openTaskObserver(const std::optional<QUuid>& old) {
    if (m_openTask == old)
        return;
    if (!m_openTask) {
        m_requests->raiseRowFocus();  // focus goes back to the rows
        updatePane();
        return;
    }
    const QUuid task = *m_openTask;
    setCheckTask(std::nullopt);
    if (m_briefs->briefOpen())
        m_briefs->setBriefOpen(std::nullopt);
    openSettingsFromPalette();
    m_selection->setSelectedTask(task);
    if (const std::optional<TaskItem> stored = m_store.task(task); stored && stored->unread().value_or(false)) {
        m_pageTasks->updatePageMark(task);
        m_store.update(task, [](TaskItem& t) { t.setUnread(std::nullopt); });
    }
    updatePane();
}

void AppModel::briefOpenObserver() {
    // The briefs ended the last brief's session already.
    if (m_briefs->briefOpen()) {
        setCheckTask(std::nullopt);
        if (m_openTask)
            setOpenTask(std::nullopt);
        openSettingsFromPalette();
    }
    updatePane();
}

void AppModel::openSettingsFromPalette() {
    // A task or brief takes the side pane: the palette's slash pane ends.
    closeSlashPane();
}

// MARK: The settings pane in the command bar

void AppModel::showSettingsPane() {
    if (m_capture->capturePanelPresented())
        m_capture->closeCapturePanel();
    if (!m_capture->palettePresented())
        m_capture->openPalette();
    CommandPaletteModel* palette = m_capture->palette();
    if (palette) {
        // Keep the bar's words to come back to, unless the line already is the
        // settings word or a caller has set the draft itself.
        if (!palette->isSettingsCommand() && !m_talk->settingsDraft())
            m_talk->setSettingsDraft(palette->text());
        palette->setText(kSettingsWord);
        palette->setShowsAgents(false);
        palette->setSettingsSelection(-1);
    }
    m_routerSettings->clearSignedOut();
    if (palette)
        palette->requestFocus();
}

void AppModel::leaveSettingsPane() {
    m_routerSettings->setRouterSignOutConfirmation(false);
    CommandPaletteModel* palette = m_capture->palette();
    if (palette)
        palette->setText(m_talk->settingsDraft().value_or(QString()));
    m_talk->setSettingsDraft(std::nullopt);
    if (palette)
        palette->requestFocus();
}

void AppModel::closeSlashPane() {
    CommandPaletteModel* palette = m_capture->palette();
    if (!palette || !m_slashPane)
        return;
    if (palette->isSettingsCommand())
        leaveSettingsPane();
    else
        palette->setText(QString());
}

void AppModel::openSettingsPane(int step) {
    CommandPaletteModel* palette = m_capture->palette();
    if (!palette || !palette->isSettingsCommand())
        return;
    const int current = palette->settingsSelection();
    // From no highlight, Down lands on the first card and Up on the last.
    const int next = current < 0 ? (step >= 0 ? 0 : 1) : ((current + step) % 2 + 2) % 2;
    palette->setSettingsSelection(next);
    m_routerSettings->setRouterSignOutConfirmation(false);
}

void AppModel::activateSettingsCard(int index) {
    // Only a card the owner can see highlighted; a browser sign-in is never
    // started by a Return that no card was shown to take.
    if (index < 0 || index > 1)
        return;
    m_routerSettings->performRouterAction(index);
}

// MARK: The pane rule

void AppModel::setSlashPane(const std::optional<SlashPane>& pane) {
    if (assign(m_slashPane, pane, &AppModel::slashPaneChanged))
        updatePane();
}

QString AppModel::slashPaneName() const {
    if (!m_slashPane)
        return {};
    return *m_slashPane == SlashPane::settings ? QStringLiteral("settings") : QStringLiteral("commands");
}

void AppModel::setSlashPaneName(const QString& name) {
    if (name.isEmpty())
        setSlashPane(std::nullopt);
    else if (name == QLatin1String("settings"))
        setSlashPane(SlashPane::settings);
    else if (name == QLatin1String("commands"))
        setSlashPane(SlashPane::commands);
}

void AppModel::setSidebarPeek(bool peek) {
    assign(m_sidebarPeek, peek, &AppModel::sidebarPeekChanged);
}

void AppModel::setPaneShown(bool shown) {
    assign(m_paneShown, shown, &AppModel::paneShownChanged);
}

void AppModel::updatePane() {
    const bool shown = m_openTask || m_briefs->briefOpen() || m_slashPane;
    if (shown == m_paneShown)
        return;
    holdWindowStill(kPaneHold);
    setPaneShown(shown);
    if (!shown && m_sidebarPeek)
        setSidebarPeek(false);
}

void AppModel::holdWindowStill(double seconds) {
    const qint64 generation = ++m_stillness;
    m_windowHeld = true;
    if (m_setWindowMovable)
        m_setWindowMovable(false);
    QPointer<AppModel> self(this);
    m_scheduler->schedule(seconds, this, [self, generation] {
        if (!self || self->m_stillness != generation)
            return;  // a newer hold runs on
        self->m_windowHeld = false;
        if (self->m_setWindowMovable && self->m_mainWindow)
            self->m_setWindowMovable(true);
    });
}

// MARK: Check

void AppModel::setCheckTask(const std::optional<QUuid>& taskID) {
    assign(m_checkTask, taskID, &AppModel::checkTaskChanged);
    checkTaskObserver();
}

void AppModel::checkTaskObserver() {
    if (!m_checkTask)
        resetCheck();
}

void AppModel::setCheckReading(bool reading) {
    assign(m_checkReading, reading, &AppModel::checkReadingChanged);
}

void AppModel::resetCheck() {
    // The check's request and its proposals join here with the check itself.
    setCheckReading(false);
    m_checkSaid.clear();
}

// MARK: Sheet clearance

void AppModel::setSheetHeight(double height) {
    if (std::abs(height - m_sheetHeight) <= kSheetHeightSlack)
        return;
    m_sheetHeight = height;
    scheduleClearance(height < 0 ? 0 : height);
}

void AppModel::scheduleClearance(double height) {
    m_clearanceJob.cancel();
    QPointer<AppModel> self(this);
    m_clearanceJob = m_scheduler->schedule(kClearanceQuiet, this, [self, height] {
        if (self)
            self->setSheetClearance(height);
    });
}

void AppModel::setSheetClearance(double clearance) {
    assign(m_sheetClearance, clearance, &AppModel::sheetClearanceChanged);
}

}  // namespace qiro
