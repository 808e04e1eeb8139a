#pragma once
// The capture palette: the one palette model the command bar and the capture
// panel share, whether each is presented, the bar's words put aside while the
// capture panel borrows the line, and the quick add on the capture's Return
// with the page's defaults (a project page's project, today on Today).
//
// Used by the palette views (palette/*, talk/FloatingCommandBar, talk/TalkSheet,
// settings/BarSettingsCards, the rows and hold controls that stand back while
// the bar shows, Main's capture slot); in C++ by the shell (the global key,
// "--toggle-palette", the tray's Quick Add, Ctrl+K), the bar's and overlay's
// view models, the capture chips, the day plan's naming and the conversation,
// which reads and writes the bar's words. The panes the bar opens come as a
// role the side pane plays, the landing marks through the view requests, the
// window's hold from the window state, the Undo step from the undo toasts,
// and what it does to the page around it (the page, the selection) as a role
// the root plays; the start flow hears of an add through `taskAdded`. The
// side pane's settings pane reaches the bar through SettingsPaneBar.
//
// Main thread only. The application model makes one and keeps it for the life
// of the process; the palette model itself is made on first use and kept.

#include "Qiro/Base/Destination.h"
#include "Qiro/Base/IdText.h"
#include "Qiro/Base/ObservedField.h"
#include "Qiro/Base/SidePanes.h"
#include "Qiro/Roles/CommandBarPresenter.h"
#include "Qiro/Roles/SettingsPaneBar.h"
#include "QiroCore/Model/Due.h"
#include "QiroCore/Model/TaskItem.h"
#include "QiroCore/Store/Snapshot.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace qiro {

class CapturePage;
class CommandBarPanes;
class CommandPaletteModel;
class PageNavigator;
class Store;
class TalkState;
class UndoToasts;
class ViewRequests;
class WindowState;

class CapturePalette final : public QObject, public CommandBarPresenter, public SettingsPaneBar {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application model")
    Q_MOC_INCLUDE("Qiro/CapturePalette/CommandPaletteModel.h")

    // None until made (after the first frame, or on first use).
    Q_PROPERTY(qiro::CommandPaletteModel* palette READ palette NOTIFY paletteChanged)
    Q_PROPERTY(bool palettePresented READ palettePresented NOTIFY palettePresentedChanged FINAL)
    Q_PROPERTY(bool capturePanelPresented READ capturePanelPresented NOTIFY capturePanelPresentedChanged)
    // The project of the page shown when it is a project page, else "".
    Q_PROPERTY(QString captureProjectID READ captureProjectText NOTIFY captureProjectIDChanged)

public:
    // `navigator`: the page shown, whose defaults a capture takes; `panes`: the
    // slash and settings panes the bar opens, and the sheet it lowers;
    // `requests`: the landing mark of an add and the sidebar's scroll to a new
    // project; `window`: held still while a presentation settles; `undo`: the
    // Undo step of an add, with its toast; `page`: uncovered by a
    // presentation, and what an add keeps listed and deselects.
    CapturePalette(Store& store, TalkState& talk, const PageNavigator& navigator, CommandBarPanes& panes,
                   ViewRequests& requests, WindowState& window, UndoToasts& undo, CapturePage& page,
                   QObject* parent);

    CommandPaletteModel* palette() const { return m_palette; }
    bool palettePresented() const override { return m_palettePresented; }
    // The conversation shows the bar as it stands (no focus or clearing).
    void setPalettePresented(bool presented) override;
    bool capturePanelPresented() const override { return m_capturePanelPresented; }
    SettingsCommandLine* settingsLine() const override;
    const QString& talkWordsUnderCapture() const { return m_talkWordsUnderCapture; }
    // Makes the palette model once (after the first frame, or on first use).
    void makeCapturePalette() override;
    TalkCommandBar* commandBar() const override;
    void focusCommandBar() override;
    // The project a capture falls back to: a project page's, else none.
    std::optional<QUuid> captureProjectID() const;
    // Today's due on the Today page, none elsewhere.
    std::optional<Due> captureDue() const;
    // The page changed: the capture project follows.
    void pageChanged();

    // The quick add on Return; the added task as stored, or none.
    std::optional<TaskItem> addFromPalette(bool reduceMotion);
    // The same for QML: the new task's id text, "" when nothing was added.
    Q_INVOKABLE QString addFromPaletteText(bool reduceMotion);
    void presentCapturePanel();
    Q_INVOKABLE void closeCapturePanel() override;
    void openPalette() override;
    Q_INVOKABLE void closePalette();
    void togglePalette(bool closesWhenShown);

Q_SIGNALS:
    void paletteChanged();
    void palettePresentedChanged();
    void capturePanelPresentedChanged();
    void captureProjectIDChanged();
    // A task was added from the palette (the start flow counts it), after its
    // landing and before its Undo step.
    void taskAdded(const qiro::TaskItem& task);

private:
    void setCapturePanelPresented(bool presented);
    QString captureProjectText() const { return idText(captureProjectID()); }
    // While the capture shows, the line is read with today's parser, names and time.
    void refreshCaptureContext();
    // The landing mark after an add: the row when the page lists the task,
    // else its project; nothing with reduce motion.
    void showLanding(const TaskItem& task, bool reduceMotion);

    Store& m_store;
    TalkState& m_talk;
    const PageNavigator& m_navigator;
    CommandBarPanes& m_panes;
    ViewRequests& m_requests;
    WindowState& m_window;
    UndoToasts& m_undo;
    CapturePage& m_page;
    CommandPaletteModel* m_palette = nullptr;  // a child
    bool m_palettePresented = false;
    bool m_capturePanelPresented = false;
    QString m_talkWordsUnderCapture;
    std::optional<QUuid> m_captureProject;  // as last notified
};

}  // namespace qiro
