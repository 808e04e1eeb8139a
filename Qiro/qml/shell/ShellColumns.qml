import QtQuick
import QiroDesign
import Qiro

// The window's columns: the sidebar (the main menu's button above whatever
// fills the sidebar slot), a one-pixel divider, the page and the side pane,
// which slides in from the right edge while the model shows a pane. Each slot is a Loader that
// its part of the program fills through the component properties; the pane
// is given by its file, so that its types load only when it is first made.
//
// In a narrow window the open pane lies over the page instead of taking
// width from it: the sidebar and the page stay where they are, so nothing
// moves under the pointer when a task opens.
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
    // command bar floats there): left of a pane that lies over the page.
    readonly property real pageAreaX: pageColumn.x + pageSlot.x
    readonly property real pageAreaY: pageColumn.y + pageSlot.y
    readonly property real pageAreaWidth: Math.max(0, pageSlot.width - (paneOver ? paneSlot.width : 0))
    readonly property real pageAreaHeight: pageSlot.height
    // The window is too narrow for the three side by side.
    readonly property bool paneOver: layout.narrow && paneOpen

    // Sidebar, divider, page and side pane, placed by ShellLayout: the pane
    // keeps its full width at the right edge and slides out from there.
    ShellLayout {
        id: layout
        objectName: "shellLayout"
        anchors.fill: parent
        // Only a pane beside the page takes width from it.
        paneOpen: columns.paneOpen && !layout.narrow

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

        Item {
            id: pageColumn
            objectName: "pageColumn"

            Loader {
                id: pageSlot
                objectName: "pageSlot"
                anchors.fill: parent
                sourceComponent: columns.page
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
            // Over the page, a shadow at its edge tells it lies on top.
            KivShadow {
                anchors.fill: parent
                z: -1
                visible: layout.narrow
                verticalOffset: 0
                horizontalOffset: -Tokens.hairlineWidth
            }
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
