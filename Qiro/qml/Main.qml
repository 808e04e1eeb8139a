import QtQuick
import QtQuick.Controls
import QiroDesign
import Qiro

// The main window: the sidebar, a one-pixel divider and the page. The shell
// shows it once loaded, so that it decides whether the window takes the focus.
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
    // leave unbound. Quitting goes through the application so that the
    // shell's clean-up runs as it does when the last window closes.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }

    SidebarView {
        id: sidebar
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Tokens.sidebarWidth
    }

    Hairline {
        id: divider
        vertical: true
        anchors.left: sidebar.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }

    PageContent {
        anchors.left: divider.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        focus: true
    }

    // The top layer: the undo toast over everything else.
    UndoToastOverlay {
        anchors.fill: parent
    }
}
