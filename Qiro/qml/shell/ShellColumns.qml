import QtQuick
import QiroDesign
import Qiro

// The window's columns: the sidebar (the main menu's button above whatever
// fills the sidebar slot), a one-pixel divider, the page and the side pane,
// which slides in from the right edge while the model shows a pane. Each slot is a Loader that
// its part of the program fills through the component properties.
Item {
    id: columns

    objectName: "shellColumns"

    property Component sidebar
    property Component page
    // The side pane; none hides the pane and its divider.
    property Component pane

    readonly property alias sidebarItem: sidebarSlot.item
    readonly property alias pageItem: pageSlot.item
    // The page column's slot, where the command bar floats.
    readonly property alias pageArea: pageSlot
    readonly property alias paneItem: paneSlot.item
    readonly property bool paneOpen: pane !== null && AppModel.paneShown

    // Sidebar, divider, page and side pane, placed by ShellLayout: the pane
    // keeps its full width at the right edge and slides out from there.
    ShellLayout {
        id: layout
        objectName: "shellLayout"
        anchors.fill: parent
        paneOpen: columns.paneOpen

        Rectangle {
            id: sidebarColumn
            objectName: "sidebarColumn"
            color: Tokens.sidebarBg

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
        }

        Loader {
            id: pageSlot
            objectName: "pageSlot"
            sourceComponent: columns.page
        }

        // The pane draws its own left border.
        Loader {
            id: paneSlot
            objectName: "paneSlot"
            active: columns.pane !== null
            sourceComponent: columns.pane
            // Shown while open and while sliding out, never while resting closed.
            property bool leaving: false
            visible: columns.paneOpen || leaving
            Connections {
                target: columns
                function onPaneOpenChanged() { paneSlot.leaving = !columns.paneOpen && !AppModel.reduceMotion }
            }
            opacity: AppModel.reduceMotion ? (columns.paneOpen ? 1 : 0) : 1
            transform: Translate {
                id: slide
                x: columns.paneOpen || AppModel.reduceMotion ? 0 : paneSlot.width
                Behavior on x {
                    enabled: !AppModel.reduceMotion
                    NumberAnimation {
                        onRunningChanged: if (!running) paneSlot.leaving = false
                        duration: columns.paneOpen ? DetailStyle.sheetInMs : DetailStyle.sheetOutMs
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: columns.paneOpen ? [0.2, 0, 0, 1, 1, 1] : [0.4, 0, 1, 1, 1, 1]
                    }
                }
            }
            Behavior on opacity {
                enabled: AppModel.reduceMotion
                NumberAnimation { duration: Tokens.motionShort }
            }
        }
    }
}
