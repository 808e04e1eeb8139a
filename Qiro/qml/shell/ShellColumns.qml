import QtQuick
import QiroDesign
import Qiro

// The window's columns: the sidebar (the main menu's button above whatever
// fills the sidebar slot), a one-pixel divider, the page and the side pane,
// which slides in from the right edge while the model shows a pane. Each slot is a Loader that
// its part of the program fills through the component properties; the pane
// is given by its file, so that its types load only when it is first made.
//
// In a narrow window an open pane sends the sidebar away: it slides out to
// the left and the page takes its width. The page column then shows a bar
// with the sidebar button, which lets the sidebar peek over the page
// (AppModel.sidePane.sidebarPeek) until it is hidden again, the page is clicked or
// the pane closes.
Item {
    id: columns

    objectName: "shellColumns"

    property Component sidebar
    property Component page
    // The side pane's file; none hides the pane and its divider.
    property url pane

    readonly property alias sidebarItem: sidebarSlot.item
    readonly property alias pageItem: pageSlot.item
    // The page column's slot, where the command bar floats.
    readonly property alias pageArea: pageSlot
    readonly property alias paneItem: paneSlot.item
    readonly property bool paneOpen: hasPane && AppModel.sidePane.paneShown
    readonly property bool hasPane: pane.toString().length > 0
    // The part of the page slot in view, in the columns' coordinates (the
    // command bar floats there): right of a peeking sidebar.
    readonly property real pageAreaX: pageColumn.x + pageSlot.x + (sidebarPeeking ? sidebarColumn.width + Tokens.hairlineWidth : 0)
    readonly property real pageAreaY: pageColumn.y + pageSlot.y
    readonly property real pageAreaWidth: Math.max(0, pageColumn.x + pageSlot.x + pageSlot.width - pageAreaX)
    readonly property real pageAreaHeight: pageSlot.height
    readonly property bool sidebarAway: layout.narrow && paneOpen
    // Followed at all times, not only while the sidebar is away.
    readonly property bool peek: AppModel.sidePane.sidebarPeek
    readonly property bool sidebarPeeking: sidebarAway && peek
    readonly property bool sidebarShown: !sidebarAway || peek

    // Sidebar, divider, page and side pane, placed by ShellLayout: the pane
    // keeps its full width at the right edge and slides out from there.
    ShellLayout {
        id: layout
        objectName: "shellLayout"
        anchors.fill: parent
        paneOpen: columns.paneOpen
        sidebarAway: columns.sidebarAway

        Rectangle {
            id: sidebarColumn
            objectName: "sidebarColumn"
            color: Tokens.sidebarBg
            // Over the page while it peeks; out of sight once slid away.
            z: columns.sidebarAway ? 2 : 0
            visible: columns.sidebarShown || sidebarSlide.running
            transform: Translate {
                x: columns.sidebarShown ? 0 : -sidebarColumn.width - Tokens.hairlineWidth
                Behavior on x {
                    enabled: !AppModel.windowState.reduceMotion
                    NumberAnimation {
                        id: sidebarSlide
                        duration: NavigationStyle.peekSlideMs
                        easing.type: Easing.OutCubic
                    }
                }
            }

            // The strip above the sidebar rows, as high as the page's toolbar.
            Item {
                id: sidebarTopStrip
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: Tokens.toolbarHeight

                MainMenu {
                    anchors.left: parent.left
                    anchors.leftMargin: Tokens.sidebarInset
                    anchors.verticalCenter: parent.verticalCenter
                }
                // While it peeks, the sidebar covers the page's button: its own hides it.
                Loader {
                    anchors.right: parent.right
                    anchors.rightMargin: Tokens.sidebarInset
                    anchors.verticalCenter: parent.verticalCenter
                    active: columns.sidebarPeeking
                    sourceComponent: SidebarPeekButton { objectName: "sidebarHideButton" }
                }
            }

            Loader {
                id: sidebarSlot
                objectName: "sidebarSlot"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: sidebarTopStrip.bottom
                anchors.bottom: parent.bottom
                sourceComponent: columns.sidebar
            }
        }

        Hairline {
            id: sidebarDivider
            vertical: true
            z: sidebarColumn.z
            visible: columns.sidebarShown && !sidebarSlide.running
        }

        // The page, below the sidebar bar while the sidebar is away.
        Item {
            id: pageColumn
            objectName: "pageColumn"

            // Made while the sidebar is away.
            Loader {
                id: peekBar
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: item ? item.implicitHeight : 0
                active: columns.sidebarAway
                sourceComponent: Rectangle {
                    objectName: "sidebarPeekBar"
                    implicitHeight: peekButton.implicitHeight + 2 * NavigationStyle.peekBarPadV + Tokens.hairlineWidth
                    color: Tokens.pageBg

                    SidebarPeekButton {
                        id: peekButton
                        objectName: "sidebarPeekButton"
                        anchors.left: parent.left
                        anchors.leftMargin: NavigationStyle.peekBarPadH
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.verticalCenterOffset: -Tokens.hairlineWidth / 2
                        showsTitle: true
                    }
                    Hairline {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                    }
                }
            }

            Loader {
                id: pageSlot
                objectName: "pageSlot"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: peekBar.bottom
                anchors.bottom: parent.bottom
                sourceComponent: columns.page
            }

            // A click on the page puts a peeking sidebar away again.
            MouseArea {
                objectName: "sidebarPeekDismiss"
                anchors.fill: parent
                enabled: columns.sidebarPeeking
                visible: enabled
                onPressed: AppModel.sidePane.sidebarPeek = false
            }
        }

        // The pane draws its own left border.
        Loader {
            id: paneSlot
            objectName: "paneSlot"
            // After the first frame (the pane then makes its task column
            // ahead), or at once when something opens it sooner.
            active: columns.hasPane && (AppModel.windowState.isInteractive || columns.paneOpen)
            source: columns.pane
            // Shown while open and while sliding out, never while resting closed.
            property bool leaving: false
            visible: columns.paneOpen || leaving
            Connections {
                target: columns
                function onPaneOpenChanged() { paneSlot.leaving = !columns.paneOpen && !AppModel.windowState.reduceMotion }
            }
            opacity: AppModel.windowState.reduceMotion ? (columns.paneOpen ? 1 : 0) : 1
            transform: Translate {
                id: slide
                x: columns.paneOpen || AppModel.windowState.reduceMotion ? 0 : paneSlot.width
                Behavior on x {
                    enabled: !AppModel.windowState.reduceMotion
                    NumberAnimation {
                        onRunningChanged: if (!running) paneSlot.leaving = false
                        duration: columns.paneOpen ? DetailStyle.sheetInMs : DetailStyle.sheetOutMs
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: columns.paneOpen ? [0.2, 0, 0, 1, 1, 1] : [0.4, 0, 1, 1, 1, 1]
                    }
                }
            }
            Behavior on opacity {
                enabled: AppModel.windowState.reduceMotion
                NumberAnimation { duration: Tokens.motionShort }
            }
        }
    }
}
