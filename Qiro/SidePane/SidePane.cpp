#include "Qiro/SidePane/SidePane.h"

#include "Qiro/Briefs/Briefs.h"
#include "Qiro/Roles/CurrentPageTasks.h"
#include "Qiro/Roles/PageNavigator.h"
#include "Qiro/Roles/SettingsCommandLine.h"
#include "Qiro/Roles/SettingsPaneBar.h"
#include "Qiro/RouterSettings/RouterSettings.h"
#include "Qiro/Selection/Selection.h"
#include "Qiro/Talk/TalkState.h"
#include "Qiro/TaskChat/TaskChatSession.h"
#include "Qiro/ViewRequests/ViewRequests.h"
#include "Qiro/WindowState/WindowState.h"
#include "QiroCore/Store/Store.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace qiro {

namespace {

constexpr double kPaneHold = 0.3;
constexpr double kClearanceQuiet = 0.28;
constexpr double kSheetHeightSlack = 1.0;
const QString kPaneSettingsWord = QStringLiteral("/settings");

}  // namespace

SidePane::SidePane(Store& store, DelayScheduler& scheduler, Selection& selection, Briefs& briefs,
                   ViewRequests& requests, TalkState& talk, TaskChatSession& taskChat, PageNavigator& navigator,
                   CurrentPageTasks& pageTasks, WindowState& window, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_scheduler(scheduler),
      m_selection(selection),
      m_briefs(briefs),
      m_requests(requests),
      m_talk(talk),
      m_taskChat(taskChat),
      m_navigator(navigator),
      m_pageTasks(pageTasks),
      m_window(window) {
    for (auto signal : {&SidePane::slashPaneChanged, &SidePane::openTaskChanged})
        connect(this, signal, this, &SidePane::paneContentChanged);
    connect(&m_briefs, &Briefs::briefOpenChanged, this, &SidePane::paneContentChanged);
}

SidePane::~SidePane() {
    m_clearanceJob.cancel();
}

// MARK: Pane content

QString SidePane::paneContentKind() const {
    if (m_slashPane)
        return QStringLiteral("slash");
    if (m_briefs.briefOpen())
        return QStringLiteral("brief");
    if (m_openTask)
        return QStringLiteral("task");
    return {};
}

QString SidePane::paneContentID() const {
    if (m_slashPane)
        return slashPaneName();
    if (m_briefs.briefOpen())
        return idText(m_briefs.briefOpen());
    return idText(m_openTask);
}

// MARK: Opening a task and moving the selection

void SidePane::openTaskInPane(const QUuid& taskID) {
    const std::optional<TaskItem> task = m_store.task(taskID);
    if (!task)
        return;
    // With the assistant sheet open over the page, the task is shown on the
    // page first and the command bar takes its focus back afterwards.
    const bool revealed = m_capture && m_capture->palettePresented() && m_talk.expanded();
    if (revealed)
        Q_EMIT revealRequested(*task);
    Q_EMIT taskOpened(taskID);
    m_taskChat.setConversationTask(taskID);
    setOpenTask(taskID);
    if (revealed && m_capture->settingsLine())
        m_capture->settingsLine()->requestFocus();
}

void SidePane::openTaskInPane(const QString& taskID) {
    if (const std::optional<QUuid> id = idFromText(taskID))
        openTaskInPane(*id);
}

void SidePane::closePane() {
    if (m_openTask)
        setOpenTask(std::nullopt);
    if (m_briefs.briefOpen())
        m_briefs.setBriefOpen(std::nullopt);
    openSettingsFromPalette();
}

std::optional<QUuid> SidePane::moveSelection(int step) {
    const QList<QUuid> order = m_navigator.pageTaskOrder();
    const std::optional<QUuid> before = m_selection.selectedTask();
    const std::optional<QUuid> target = m_selection.moveCurrent(order, step, m_openTask);
    if (!target)
        return std::nullopt;
    // The open pane follows the selection; a closed pane stays closed.
    if ((before != target || (m_openTask && *m_openTask != *target)) && m_openTask && m_store.task(*target)) {
        m_taskChat.setConversationTask(*target);
        setOpenTask(*target);
    }
    return target;
}

// MARK: Briefs in the pane

void SidePane::openBrief(const QString& projectID, const QString& templateName) {
    const std::optional<QUuid> id = idFromText(projectID);
    if (!id)
        return;
    // The project's page with its brief in the pane, landing on the template.
    setOpenTask(std::nullopt);
    m_navigator.showPage(Destination::project(*id));
    m_briefs.setBriefOpen(id);
    m_briefs.setBriefTemplate(templateName.isEmpty() ? std::nullopt : std::optional<QString>(templateName));
}

void SidePane::openBriefs() {
    const Destination page = m_navigator.page();
    if (page.kind() == Destination::Kind::project && m_store.project(page.id())) {
        openBrief(idText(page.id()));
        return;
    }
    setOpenTask(std::nullopt);
    m_navigator.showPage(Destination::fixed(Destination::Kind::inbox));
    m_briefs.setBriefOpen(Project::inboxID());
    m_briefs.setBriefTemplate(std::nullopt);
}

// MARK: Open task and brief

void SidePane::setOpenTask(const std::optional<QUuid>& taskID) {
    const std::optional<QUuid> old = m_openTask;
    assign(m_openTask, taskID, &SidePane::openTaskChanged);
    openTaskObserver(old);
}

void SidePane::openTaskObserver(const std::optional<QUuid>& old) {
    if (m_openTask == old)
        return;
    if (!m_openTask) {
        m_requests.raiseRowFocus();  // focus goes back to the rows
        updatePane();
        return;
    }
    const QUuid task = *m_openTask;
    setCheckTask(std::nullopt);
    if (m_briefs.briefOpen())
        m_briefs.setBriefOpen(std::nullopt);
    openSettingsFromPalette();
    m_selection.setSelectedTask(task);
    if (const std::optional<TaskItem> stored = m_store.task(task); stored && stored->unread().value_or(false)) {
        m_pageTasks.updatePageMark(task);
        m_store.update(task, [](TaskItem& t) { t.setUnread(std::nullopt); });
    }
    updatePane();
}

void SidePane::followBriefOpen() {
    // The briefs ended the last brief's session already.
    if (m_briefs.briefOpen()) {
        setCheckTask(std::nullopt);
        if (m_openTask)
            setOpenTask(std::nullopt);
        openSettingsFromPalette();
    }
    updatePane();
}

void SidePane::openSettingsFromPalette() {
    closeSlashPane();
}

SettingsCommandLine* SidePane::commandPalette() const {
    return m_capture ? m_capture->settingsLine() : nullptr;
}

void SidePane::endSignOutConfirmation() {
    if (m_routerSettings)
        m_routerSettings->setRouterSignOutConfirmation(false);
}

// MARK: The settings pane in the command bar

void SidePane::showSettingsPane() {
    if (!m_capture)
        return;
    if (m_capture->capturePanelPresented())
        m_capture->closeCapturePanel();
    if (!m_capture->palettePresented())
        m_capture->openPalette();
    SettingsCommandLine* palette = m_capture->settingsLine();
    if (palette) {
        // Keep the bar's words to come back to, unless the line already is the
        // settings word or a caller has set the draft itself.
        if (!palette->isSettingsCommand() && !m_talk.settingsDraft())
            m_talk.setSettingsDraft(palette->text());
        palette->setText(kPaneSettingsWord);
        palette->setShowsAgents(false);
        palette->setSettingsSelection(-1);
    }
    if (m_routerSettings)
        m_routerSettings->clearSignedOut();
    if (palette)
        palette->requestFocus();
}

void SidePane::leaveSettingsPane() {
    endSignOutConfirmation();
    SettingsCommandLine* palette = commandPalette();
    if (palette)
        palette->setText(m_talk.settingsDraft().value_or(QString()));
    m_talk.setSettingsDraft(std::nullopt);
    if (palette)
        palette->requestFocus();
}

void SidePane::closeSlashPane() {
    SettingsCommandLine* palette = commandPalette();
    if (!palette || !m_slashPane)
        return;
    if (palette->isSettingsCommand())
        leaveSettingsPane();
    else
        palette->setText(QString());
}

void SidePane::openSettingsPane(int step) {
    SettingsCommandLine* palette = commandPalette();
    if (!palette || !palette->isSettingsCommand())
        return;
    const int current = palette->settingsSelection();
    // From no highlight, Down lands on the first card and Up on the last.
    const int next = current < 0 ? (step >= 0 ? 0 : 1) : ((current + step) % 2 + 2) % 2;
    palette->setSettingsSelection(next);
    endSignOutConfirmation();
}

void SidePane::activateSettingsCard(int index) {
    // Only a card the owner can see highlighted; a browser sign-in is never
    // started by a Return that no card was shown to take.
    if (index < 0 || index > 1)
        return;
    if (m_routerSettings)
        m_routerSettings->performRouterAction(index);
}

// MARK: The pane rule

void SidePane::setSlashPane(const std::optional<SlashPane>& pane) {
    if (assign(m_slashPane, pane, &SidePane::slashPaneChanged))
        updatePane();
}

QString SidePane::slashPaneName() const {
    if (!m_slashPane)
        return {};
    return *m_slashPane == SlashPane::settings ? QStringLiteral("settings") : QStringLiteral("commands");
}

void SidePane::setSlashPaneName(const QString& name) {
    if (name.isEmpty())
        setSlashPane(std::nullopt);
    else if (name == QLatin1String("settings"))
        setSlashPane(SlashPane::settings);
    else if (name == QLatin1String("commands"))
        setSlashPane(SlashPane::commands);
}

void SidePane::setPaneShown(bool shown) {
    assign(m_paneShown, shown, &SidePane::paneShownChanged);
}

void SidePane::updatePane() {
    const bool shown = m_openTask || m_briefs.briefOpen() || m_slashPane;
    if (shown == m_paneShown)
        return;
    m_window.holdWindowStill(kPaneHold);
    setPaneShown(shown);
}

// MARK: Check

void SidePane::setCheckTask(const std::optional<QUuid>& taskID) {
    assign(m_checkTask, taskID, &SidePane::checkTaskChanged);
    checkTaskObserver();
}

void SidePane::checkTaskObserver() {
    if (!m_checkTask)
        resetCheck();
}

void SidePane::setCheckReading(bool reading) {
    m_checkReading = reading;
}

void SidePane::resetCheck() {
    // The check's request and its proposals join here with the check itself.
    setCheckReading(false);
    m_checkSaid.clear();
}

// MARK: Sheet clearance

void SidePane::setSheetHeight(double height) {
    if (std::abs(height - m_sheetHeight) <= kSheetHeightSlack)
        return;
    m_sheetHeight = height;
    scheduleClearance(height < 0 ? 0 : height);
}

void SidePane::scheduleClearance(double height) {
    m_clearanceJob.cancel();
    QPointer<SidePane> self(this);
    m_clearanceJob = m_scheduler.schedule(kClearanceQuiet, this, [self, height] {
        if (self)
            self->setSheetClearance(height);
    });
}

void SidePane::setSheetClearance(double clearance) {
    assign(m_sheetClearance, clearance, &SidePane::sheetClearanceChanged);
}

}  // namespace qiro
