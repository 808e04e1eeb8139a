import QtQuick
import QtQuick.Controls
import QiroDesign
import Qiro
import "qrc:/qt/qml/QiroDesign/Controls/KivOnUse.js" as KivOnUse

// The main window, top to bottom: a notice while saving has a problem, the
// one-time notices, the columns (sidebar, page, side pane) above the bulk-edit
// bar's inset; then the overlays in this order, each a slot its part of the
// program fills: the command bar overlay, the filters panel, the capture
// overlay, the connection overlay and, on top, the undo toast; the delete
// confirmations are sheets. The shell shows the window once loaded, so that
// it decides whether the window takes the focus.
ApplicationWindow {
    id: window

    objectName: "mainWindow"
    title: "Qiro"
    width: Tokens.windowWidth
    height: Tokens.windowHeight
    minimumWidth: Tokens.windowMinWidth
    minimumHeight: Tokens.windowMinHeight
    visible: false
    color: Tokens.pageBg

    // The window's commands. Undo and Redo are not here: the shell's key
    // router gives Ctrl+Z to the focused field first.
    Shortcut {
        // Spelled out rather than StandardKey.Quit, which some platform themes
        // leave unbound. Quitting goes through the shell's one quit path.
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: ShellState.quit()
    }
    Shortcut {
        sequence: "Ctrl+,"
        onActivated: ShellState.run(ShellState.Settings)
    }
    Shortcut {
        sequence: "Ctrl+Shift+A"
        onActivated: AppModel.accountMenu.toggleAccountMenu()
    }
    Shortcut {
        sequence: "Ctrl+/"
        enabled: ShellState.offers(ShellState.KeyboardShortcuts)
        onActivated: ShellState.run(ShellState.KeyboardShortcuts)
    }
    Shortcut {
        sequence: "Ctrl+K"
        enabled: ShellState.offers(ShellState.CommandBar)
        onActivated: ShellState.run(ShellState.CommandBar)
    }
    Shortcut {
        sequence: "Ctrl+F"
        enabled: ShellState.offers(ShellState.Search)
        onActivated: ShellState.run(ShellState.Search)
    }
    // The fixed pages, in the sidebar's order, then the two without a row.
    Shortcut {
        sequence: "Ctrl+1"
        onActivated: ShellState.run(ShellState.GoToInbox)
    }
    Shortcut {
        sequence: "Ctrl+2"
        onActivated: ShellState.run(ShellState.GoToToday)
    }
    Shortcut {
        sequence: "Ctrl+3"
        onActivated: ShellState.run(ShellState.GoToUpcoming)
    }
    Shortcut {
        sequence: "Ctrl+4"
        onActivated: ShellState.run(ShellState.GoToLabels)
    }
    Shortcut {
        sequence: "Ctrl+5"
        onActivated: ShellState.run(ShellState.GoToCompleted)
    }
    Shortcut {
        // Plus is shifted on most layouts; Ctrl+= is the same key.
        sequences: ["Ctrl++", "Ctrl+="]
        onActivated: ShellState.run(ShellState.LargerText)
    }
    Shortcut {
        sequence: "Ctrl+-"
        onActivated: ShellState.run(ShellState.SmallerText)
    }
    Shortcut {
        sequence: "Ctrl+0"
        onActivated: ShellState.run(ShellState.ActualSize)
    }

    // Made while saving has a problem to tell.
    Loader {
        id: storageNotice
        objectName: "storageNoticeSlot"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: item ? item.implicitHeight : 0
        active: ShellState.storageError.length > 0
        source: "shell/StorageNotice.qml"
    }

    WindowNoticeStrips {
        id: windowNotices
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: storageNotice.bottom
    }

    ShellColumns {
        id: columns
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: windowNotices.bottom
        anchors.bottom: bulkBarInset.top

        sidebar: Component {
            SidebarView {}
        }
        page: Component {
            PageContent { focus: true }
        }
        pane: Qt.resolvedUrl("detail/WindowTaskPane.qml")
    }

    BulkBarInset {
        id: bulkBarInset
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: implicitHeight
        bar: Qt.resolvedUrl("bulk/BulkTaskBar.qml")
    }

    // The overlays, bottom to top. An empty slot costs nothing.
    // The command bar floats over the foot of the page area (the page
    // column, with the day plan beside it on Today), under every panel and
    // scrim that covers the window.
    Loader {
        objectName: "commandBarOverlaySlot"
        readonly property Item area: columns.pageArea
        x: area ? columns.x + columns.pageAreaX : 0
        y: area ? columns.y + columns.pageAreaY : 0
        width: area ? columns.pageAreaWidth : 0
        height: area ? columns.pageAreaHeight : 0
        sourceComponent: CommandBarOverlay {}
    }
    Loader {
        objectName: "filtersPanelSlot"
        anchors.fill: parent
        // A fresh panel each time it is presented.
        active: AppModel.page.filtersPresented
        source: "filters/FiltersPanel.qml"
    }
    Loader {
        id: captureSlot
        objectName: "captureOverlaySlot"
        anchors.fill: parent
        // The capture panel (a click on its scrim closes it): made when first
        // presented, then kept while hidden so its card keeps its input.
        property bool presented: false
        active: presented
        function follow() {
            if (AppModel.capturePalette.capturePanelPresented)
                captureSlot.presented = true
        }
        Component.onCompleted: follow()
        Connections {
            target: AppModel.capturePalette
            function onCapturePanelPresentedChanged() { captureSlot.follow() }
        }
        source: "palette/CaptureOverlay.qml"
    }
    Loader {
        objectName: "connectionOverlaySlot"
        anchors.fill: parent
        // A task waiting for a connection: the connection panel over a scrim.
        active: AppModel.handoffs.showsConnectionPrompt
        source: "handoff/ConnectionOverlay.qml"
    }

    Loader {
        objectName: "activitySheetSlot"
        anchors.fill: parent
        active: AppModel.activityLog.activityScope !== ""
        source: "account/ActivitySheet.qml"
    }
    Loader {
        objectName: "shortcutsSheetSlot"
        anchors.fill: parent
        active: AppModel.accountMenu.shortcutsPresented
        source: "account/KeyboardShortcutsSheet.qml"
    }
    Loader {
        objectName: "backupsSheetSlot"
        anchors.fill: parent
        active: DataFiles.backups.presented
        source: "account/BackupsSheet.qml"
    }
    Loader {
        objectName: "accountMenuSlot"
        anchors.fill: parent
        active: AppModel.accountMenu.accountMenuPresented
        source: "account/AccountMenuOverlay.qml"
    }

    // Above the bulk bar while it shows, as the command bar is.
    UndoToastOverlay {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bulkBarInset.top
    }

    // The delete confirmations: a task menu's Delete, and a delete request
    // of the list keys or the bulk bar. Each is made at its first request
    // (which it is then handed) and answers the later ones itself.
    property QtObject taskDeleteSheet: null
    property QtObject bulkDeleteSheet: null
    // Loaded by file at the first request, so their types cost nothing at start.
    function makeSheet(file) {
        return KivOnUse.make(Qt.createComponent(file), window)
    }
    Connections {
        target: AppModel.taskActions
        enabled: window.taskDeleteSheet === null
        function onDeleteConfirmationRequested(taskID, title, detail) {
            window.taskDeleteSheet = window.makeSheet("rows/TaskDeleteSheet.qml")
            if (window.taskDeleteSheet)
                window.taskDeleteSheet.present(taskID, title, detail)
        }
    }
    Connections {
        target: AppModel.taskDeletion
        enabled: window.bulkDeleteSheet === null
        function onBulkDeleteRequestChanged() {
            if (!AppModel.taskDeletion.bulkDeletePending)
                return
            window.bulkDeleteSheet = window.makeSheet("bulk/BulkDeleteSheet.qml")
            if (window.bulkDeleteSheet)
                window.bulkDeleteSheet.ask()
        }
    }

    // Made only when there is something to say: a dialog costs start-up time.
    Loader {
        active: ShellState.quitNotice.length > 0
        source: "shell/QuitNotice.qml"
    }
}
