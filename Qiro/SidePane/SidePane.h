#pragma once
// The side pane beside the page: the open task, or a project's brief, or a
// pane the capture palette opened (the settings pane or the commands), by
// that precedence; whether the pane shows; the
// assistant's check of a task; the list keys' move of the selection, which an
// open pane follows; and the room the page keeps free under the assistant's
// sheet (its clearance, once the sheet's height has been still for 0.28 s).
// Opening a task closes the brief and the reverse; either ends the check and
// the palette's slash pane. Showing or hiding the pane holds the main window
// still for a moment. The settings pane is the command bar showing the
// settings word; the words typed before it wait in the conversation's
// `settingsDraft`.
//
// Used by the pane, the rows, the boards' and pages' bottom room, the sheet
// and the shell columns (qml/detail, qml/rows, qml/shell, ... as
// `AppModel.sidePane`); in C++ by the list keys, the day grid and timeline,
// the command bar, the assistant's tools and surfaces, the task detail's brief
// link and the shell's task links. The brief comes from `Briefs`, the selection
// from `Selection`, the page and its order from the navigator, the unread
// mark from the page's list. The capture palette and the model connection's
// settings are made after the pane and handed over once they exist; a task
// it opens is announced (`taskOpened`, the recent tasks follow) and one it
// shows beside the assistant's sheet is asked of the page first
// (`revealRequested`, the conversation answers).
//
// Main thread only. The application model makes one and keeps it for the life
// of the process; the store, the scheduler and the objects it is given outlive
// it. Jobs hold it weakly.

#include "Qiro/Base/Destination.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Base/ObservedField.h"
#include "Qiro/Base/SidePanes.h"
#include "Qiro/Platform/DelayScheduler.h"
#include "Qiro/Roles/CommandBarPanes.h"
#include "Qiro/Roles/TaskPaneOpener.h"
#include "QiroCore/Model/TaskItem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qiro {

class Briefs;
class CurrentPageTasks;
class PageNavigator;
class RouterSettings;
class SettingsCommandLine;
class SettingsPaneBar;
class Selection;
class Store;
class TalkState;
class TaskChatSession;
class ViewRequests;
class WindowState;

class SidePane final : public QObject, public TaskPaneOpener, public CommandBarPanes {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")

    Q_PROPERTY(QString checkTask READ checkTaskText WRITE setCheckTaskText NOTIFY checkTaskChanged)
    Q_PROPERTY(qreal sheetClearance READ sheetClearance NOTIFY sheetClearanceChanged)
    Q_PROPERTY(QString openTask READ openTaskText WRITE setOpenTaskText NOTIFY openTaskChanged FINAL)
    Q_PROPERTY(bool paneShown READ paneShown NOTIFY paneShownChanged)
    Q_PROPERTY(QString paneContentKind READ paneContentKind NOTIFY paneContentChanged)
    Q_PROPERTY(QString paneContentID READ paneContentID NOTIFY paneContentChanged)
    // "settings", "commands", or "" when no slash pane is open
    Q_PROPERTY(QString slashPane READ slashPaneName WRITE setSlashPaneName NOTIFY slashPaneChanged)

public:
    SidePane(Store& store, DelayScheduler& scheduler, Selection& selection, Briefs& briefs, ViewRequests& requests,
             TalkState& talk, TaskChatSession& taskChat, PageNavigator& navigator, CurrentPageTasks& pageTasks,
             WindowState& window, QObject* parent);
    ~SidePane() override;

    // The command bar and the capture panel; none before the palette exists.
    void setCapture(SettingsPaneBar& capture) { m_capture = &capture; }
    // The model connection's settings cards the settings pane acts on.
    void setRouterSettings(RouterSettings& settings) { m_routerSettings = &settings; }

    // MARK: Pane content

    // What the side pane shows, by precedence: the slash pane, else the open
    // brief, else the open task. Kind "slash", "brief", "task" or "" with the
    // slash pane's name or the id as `paneContentID`.
    QString paneContentKind() const;
    QString paneContentID() const;
    bool paneShown() const { return m_paneShown; }

    // MARK: The open task and the list keys' selection

    const std::optional<QUuid>& openTask() const override { return m_openTask; }
    void setOpenTask(const std::optional<QUuid>& taskID);
    // Records the task as recent and shows it in the side pane.
    void openTaskInPane(const QUuid& taskID) override;
    Q_INVOKABLE void openTaskInPane(const QString& taskID);
    // Clears the open task and the open brief.
    Q_INVOKABLE void closePane();
    // Moves the single selection one task down (+1) or up (-1) through the
    // page order (clamped), from the selected task, else the open one, else
    // the first (down) or last (up); opens it in the pane when one is open.
    // The new task, none on an empty page.
    std::optional<QUuid> moveSelection(int step);

    // MARK: Briefs in the pane

    // Shows the project's brief, at a template when one is named.
    void openBrief(const QString& projectID, const QString& templateName = {});
    // What the account menu's Briefs entry opens: the project page's brief,
    // else the Inbox page with the Inbox's brief.
    void openBriefs();
    // The briefs' open brief changed (their hook).
    void followBriefOpen();

    // MARK: Slash panes and the settings pane in the command bar

    const std::optional<SlashPane>& slashPane() const override { return m_slashPane; }
    void setSlashPane(const std::optional<SlashPane>& pane) override;
    void showSettingsPane() override;
    void leaveSettingsPane() override;
    void closeSlashPane();
    // Moves the highlighted settings card of the settings pane by `step`.
    Q_INVOKABLE void openSettingsPane(int step);
    // Acts on the settings card at `index` (0 OpenRouter, 1 ChatGPT).
    void activateSettingsCard(int index) override;

    // MARK: Check

    const std::optional<QUuid>& checkTask() const { return m_checkTask; }
    void setCheckTask(const std::optional<QUuid>& taskID);
    bool checkReading() const { return m_checkReading; }
    void setCheckReading(bool reading);
    const QString& checkSaid() const { return m_checkSaid; }
    void setCheckSaid(const QString& said) { m_checkSaid = said; }
    // Ends the assistant's check of a task.
    void resetCheck();

    // MARK: Sheet clearance

    double sheetHeight() const { return m_sheetHeight; }
    // The assistant sheet's measured height; changes of 1 point or less are ignored.
    Q_INVOKABLE void setSheetHeight(double height);
    // Closing the command bar lowers the sheet.
    void lowerSheet() override { setSheetHeight(0); }
    double sheetClearance() const { return m_sheetClearance; }

Q_SIGNALS:
    void checkTaskChanged();
    void sheetClearanceChanged();
    void openTaskChanged();
    void paneShownChanged();
    // What the side pane shows.
    void paneContentChanged();
    void slashPaneChanged();
    // A task was opened in the pane by the owner: it is the most recent one.
    void taskOpened(const QUuid& taskID);
    // The task opens while the assistant's sheet covers the page: show it on the page.
    void revealRequested(const qiro::TaskItem& task);

private:
    template <typename T>
    bool assign(T& field, T value, void (SidePane::*changed)());

    // QML faces of the fields.
    QString checkTaskText() const { return idText(m_checkTask); }
    void setCheckTaskText(const QString& text) { setCheckTask(idFromText(text)); }
    QString openTaskText() const { return idText(m_openTask); }
    void setOpenTaskText(const QString& text) { setOpenTask(idFromText(text)); }
    QString slashPaneName() const;
    void setSlashPaneName(const QString& name);

    void openTaskObserver(const std::optional<QUuid>& old);
    void checkTaskObserver();
    void updatePane();
    void setPaneShown(bool shown);
    void setSheetClearance(double clearance);
    void scheduleClearance(double height);
    // A task or brief takes the side pane: the palette's slash pane ends.
    void openSettingsFromPalette();
    // The command bar's model; none before the palette exists or made its bar.
    SettingsCommandLine* commandPalette() const;
    // The sign-out card's question ends with any move of the settings pane.
    void endSignOutConfirmation();

    Store& m_store;
    DelayScheduler& m_scheduler;
    Selection& m_selection;
    Briefs& m_briefs;
    ViewRequests& m_requests;
    TalkState& m_talk;
    TaskChatSession& m_taskChat;
    PageNavigator& m_navigator;
    CurrentPageTasks& m_pageTasks;
    WindowState& m_window;
    SettingsPaneBar* m_capture = nullptr;
    RouterSettings* m_routerSettings = nullptr;

    std::optional<QUuid> m_checkTask;
    bool m_checkReading = false;
    QString m_checkSaid;
    double m_sheetHeight = 0;
    ScheduledJob m_clearanceJob;
    double m_sheetClearance = 0;
    std::optional<QUuid> m_openTask;
    bool m_paneShown = false;
    std::optional<SlashPane> m_slashPane;
};

template <typename T>
bool SidePane::assign(T& field, T value, void (SidePane::*changed)()) {
    return assignObserved(*this, field, std::move(value), changed);
}

}  // namespace qiro
