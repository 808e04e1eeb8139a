import QtQuick
import QtQuick.Controls
import QiroDesign
import Qiro

// The main window: a notice while saving has a problem, then the sidebar, a
// one-pixel divider and the page. The shell shows it once loaded, so that it
// decides whether the window takes the focus.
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

    // Spelled out rather than StandardKey.Quit, which some platform themes
    // leave unbound. Quitting goes through the shell's one quit path.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: ShellState.quit()
    }

    StorageNotice {
        id: storageNotice
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: implicitHeight
    }

    SidebarView {
        id: sidebar
        anchors.left: parent.left
        anchors.top: storageNotice.bottom
        anchors.bottom: parent.bottom
        width: Tokens.sidebarWidth
    }

    Hairline {
        id: divider
        vertical: true
        anchors.left: sidebar.right
        anchors.top: storageNotice.bottom
        anchors.bottom: parent.bottom
    }

    PageView {
        anchors.left: divider.right
        anchors.right: parent.right
        anchors.top: storageNotice.bottom
        anchors.bottom: parent.bottom
        title: sidebar.currentTitle
    }

    // Made only when there is something to say: a dialog costs start-up time.
    Loader {
        anchors.fill: parent
        active: ShellState.quitNotice.length > 0
        sourceComponent: QuitNotice {}
    }

    // A task waiting for a connection: the connection panel over a scrim.
    ConnectionOverlay {
        anchors.fill: parent
    }

    // The top layer: the undo toast over everything else.
    UndoToastOverlay {
        anchors.fill: parent
    }
}
